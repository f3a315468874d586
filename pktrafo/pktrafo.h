// pktrafo: the points of a KDL list or an EDBS file from Gauß-Krüger (DHDN)
// to ETRS89/UTM, back, or between strips and zones. The run lives in
// pktrafo.cpp, what the command line asks for in auftrag.cpp, the
// transformation through PROJ in umrechnung.cpp, the failures' statuses and
// messages in meldungen.cpp.
#pragma once

#include "lauf/meldung.h"

#include <cstdint>
#include <string>
#include <utility>

namespace pkt {

// Every way a run can fail, with its status and message in the table of
// meldungen.cpp (the status is in the comment).
enum class Fehler : std::uint8_t {
    aufruf,  // 1: zahl what is wrong (Aufruffehler), text the argument
    nichtLesbar,  // 2: text the input's name
    nichtSchreibbar,  // 3: text the output's name
    andereArt,  // 3: text the output's name, zahl 1 when it had to be an EDBS file
    schreibfehler,  // 4: text the output's name
    belegt,  // 5: text the file's name
    konsole,  // 6: text the name of the file standard output goes into
    speicher,  // 7
    gitterFehlt,  // 8: text the grid's name, not in the data folders
    gitterNichtLesbar,  // 8: text the grid's name (no regular file, or a read failed)
    keinNtv2,  // 8: text the grid's name
    gitterBeschaedigt,  // 8: text the grid's name
    gitterNichtEtrs,  // 8: text the grid's name, text2 its SYSTEM_T
    gitterName,  // 8: text the grid's name, which PROJ would read otherwise
    proj,  // 8: text PROJ's reason
    ungueltig,  // 9: zahl the invalid lines or faulty records, text2 "E" for an EDBS file
    nichtUmrechenbar,  // 10: zahl the points
    istEingabe,  // 3: text the output's name
    anzahl
};
using Meldung = pk::Meldung<Fehler>;

using pk::fehler;

extern const pk::Tabelle<Fehler> meldungen;

// What is wrong with a command line, beyond the usage text itself.
enum Aufruffehler : std::int64_t {
    nurHilfe,  // the usage text alone
    unbekanntSystem,  // "<von>" or "<nach>" names no system
    gkAlsZiel,  // "<nach>" is GK without a strip
    gleichesSystem,  // the same system twice
    unbekannteOption,
    doppelteOption,
    lagestatus,  // -l outside 0 to 999
    ohneGitter,  // -g without a name
};

// A reference system: Gauß-Krüger (DHDN) in strip `nr` (0: each point in
// the strip its Rechtswert names) or ETRS89/UTM in zone `nr`.
struct System {
    enum class Art : std::uint8_t { gk, utm } art = Art::gk;
    int nr = 0;
    bool operator==(const System&) const = default;
};

// The command line: pktrafo <quelle> <ziel> <von> <nach> [-g=<gitter>] [-l=<ls>]
struct Auftrag {
    std::string quelle, ziel;
    System von, nach;
    std::string gitter;  // -g's name as typed, empty without
    int ls = -1;  // -l's value, -1 without
};
Auftrag auftrag(int argc, char** argv);

// "Gauß-Krüger (DHDN)", "Gauß-Krüger (DHDN), Meridianstreifen 4",
// "ETRS89/UTM, Zone 32" (code page 437).
std::string name(const System& s);

}  // namespace pkt
