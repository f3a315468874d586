// pkvergl: two KDL lists or EDBS files compared point by point. The run
// lives in pkvergl.cpp, the command line in auftrag.cpp, the reading and the
// comparison in vergleich.cpp, the page in plan.cpp, the failures' statuses
// and messages in meldungen.cpp.
#pragma once

#include "lauf/meldung.h"

#include <cstdint>
#include <string>

namespace pkv {

// Every way a run can fail, with its status and message in the table of
// meldungen.cpp (the status is in the comment).
enum class Fehler : std::uint8_t {
    aufruf,  // 1: zahl what is wrong (Aufruffehler), text the argument
    nichtLesbar,  // 2: text the input's name
    nichtSchreibbar,  // 3: text the page's name
    keineSeite,  // 3: text the name of a file that is no page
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
