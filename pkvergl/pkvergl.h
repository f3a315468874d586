// pkvergl: two KDL lists or EDBS files compared point by point. The run
// lives in pkvergl.cpp, the command line in auftrag.cpp, the reading and the
// comparison in vergleich.cpp, the page in plan.cpp, the failures' statuses
// and messages in meldungen.cpp.
#pragma once

#include "lauf/meldung.h"
#include "seite/meldungen.h"

#include <cstdint>
#include <string>

namespace pkv {

// Every way a run can fail: the page's (seite/meldungen.h), its own
// messages in meldungen.cpp.
using Fehler = pkl::Fehler;
using Meldung = pk::Meldung<Fehler>;

using pk::fehler;

extern const pk::Tabelle<Fehler> meldungen;

// What is wrong with a command line, beyond the usage text itself.
enum Aufruffehler : std::int64_t {
    nurHilfe,  // the usage text alone
    zuWenig,  // fewer than two names
    unbekannteOption,  // an argument after the names that is no option
    doppelteOption,
    toleranz,  // -t not 0 to 999.999 with at most three decimals
    ohneSeite,  // -p without a name
};

// The command line: pkvergl <alt> <neu> [-t=<toleranz>] [-p=<seite>]
struct Auftrag {
    std::string alt, neu;
    std::int64_t toleranz = 0;  // whole millimetres
    std::string seite;  // empty: no page
};
Auftrag auftrag(int argc, char** argv);

}  // namespace pkv
