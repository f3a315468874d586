// pkpruef: checks a KDL list and its INF file as pkwandl reads them, or an
// EDBS file against the records pkwandl writes, and hints at what is valid
// but probably wrong. The run lives in pkpruef.cpp, the statuses and
// messages of its own failures in meldungen.cpp (a KDL list's failures are
// pkwandl's).
#pragma once

#include "lauf/meldung.h"

#include <cstdint>

namespace pkp {

// The statuses of the check of an EDBS file (a KDL list ends with pkwandl's,
// but for the spill file's).
enum class Fehler : std::uint8_t {
    aufruf,  // 1: the usage text
    nichtLesbar,  // 2: text the EDBS file's name
    belegt,  // 18: text the EDBS file's name
    fehlerhaft,  // 30: zahl the faulty lines
    konsole,  // 21: text the name of the file standard output goes into
    speicher,  // 22
    kdlListe,  // 1: text the name of the file, which is a KDL list
    leer,  // 30: the EDBS file has no line that is not blank
    // 22, as memory that runs out: the spill file of the hints cannot be
    // made or written, text its folder (a KDL list's run too)
    zwischendatei,
    anzahl
};
using Meldung = pk::Meldung<Fehler>;

using pk::fehler;

extern const pk::Tabelle<Fehler> meldungen;

}  // namespace pkp
