// pkplan: the points of a KDL list or an EDBS file as one HTML page. The
// run lives in pkplan.cpp, its failures' statuses and messages in
// meldungen.cpp.
#pragma once

#include "lauf/meldung.h"

#include <cstdint>
#include <utility>

namespace pkl {

// Every way a run can fail, with its status and message in the table of
// meldungen.cpp (the status is in the comment).
enum class Fehler : std::uint8_t {
    aufruf,  // 1: the usage text
    nichtLesbar,  // 2: text the input's name
    nichtSchreibbar,  // 3: text the page's name
    keineSeite,  // 3: text the name of a file that is no page of pkplan's
    schreibfehler,  // 4: text the page's name
    belegt,  // 5: text the file's name
    konsole,  // 6: text the name of the file standard output goes into
    speicher,  // 7
    istEingabe,  // 3: text the page's name
    zwischendatei,  // 4: text the folder of the hints' spill file, which cannot be made or written
    anzahl
};
using Meldung = pk::Meldung<Fehler>;

using pk::fehler;

extern const pk::Tabelle<Fehler> meldungen;

}  // namespace pkl
