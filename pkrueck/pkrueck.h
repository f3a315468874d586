// pkrueck: an EDBS file back into a KDL point list. The run lives in
// pkrueck.cpp, its failures' statuses and messages in meldungen.cpp.
#pragma once

#include "lauf/meldung.h"

#include <cstdint>

namespace pkr {

// Every way a run can fail, with its status and message in the table of
// meldungen.cpp (the status is in the comment).
enum class Fehler : std::uint8_t {
    aufruf,  // 1: the usage text
    nichtLesbar,  // 2: text the EDBS file's name
    nichtSchreibbar,  // 3: text the KDL list's name
    kurz,  // 4: zahl the line's number, text the line
    schreibfehler,  // 5: text the KDL list's name
    belegt,  // 6: text the file's name
    ohneAend,  // 7: zahl the lines read
    konsole,  // 8: text the name of the file standard output goes into
    speicher,  // 9
    istEingabe,  // 3: text the KDL list's name
    keineEdbs,  // 10: text the EDBS file's name, a KDL list
    keineKdl,  // 3: text the KDL list's name, an existing file of another kind
    geraet,  // 3: text the KDL list's name, a Windows device
    anzahl
};
using Meldung = pk::Meldung<Fehler>;

using pk::fehler;

extern const pk::Tabelle<Fehler> meldungen;

}  // namespace pkr
