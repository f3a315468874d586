// pkaus: the points of a KDL list or an EDBS file into a CSV file, a
// GeoJSON file or a DXF drawing, for a spreadsheet, a GIS and survey CAD.
// The run lives in pkaus.cpp, the command line in auftrag.cpp, the three
// writers in csv.cpp, geojson.cpp and dxf.cpp (ausgabe.h), the failures'
// statuses and messages in meldungen.cpp.
#pragma once

#include "lauf/meldung.h"

#include <cstdint>
#include <string>

namespace pka {

// Every way a run can fail, with its status and message in the table of
// meldungen.cpp (the status is in the comment).
enum class Fehler : std::uint8_t {
    aufruf,  // 1: zahl what is wrong (Aufruffehler), text the argument
    nichtLesbar,  // 2: text the input's name
    nichtSchreibbar,  // 3: text the output's name
    andereArt,  // 3: text the output's name, zahl its Format
    schreibfehler,  // 4: text the output's name
    belegt,  // 5: text the file's name
    konsole,  // 6: text the name of the file standard output goes into
    speicher,  // 7
    unbekanntesSystem,  // 8: text the value of -s as typed
    utmOhneZone,  // 8
    ungueltig,  // 9: zahl the invalid lines or faulty records, text2 "E" for an EDBS file
    zuVielePunkte,  // 9: a KDL list of more points than pkwandl converts
    istEingabe,  // 3: text the output's name
    zwischendatei,  // 4: text the folder of the hints' spill file
    anzahl
};
using Meldung = pk::Meldung<Fehler>;

using pk::fehler;

extern const pk::Tabelle<Fehler> meldungen;

// What is wrong with a command line, beyond the usage text itself.
enum Aufruffehler : std::int64_t {
    nurHilfe,  // the usage text alone
    unbekannteEndung,  // <ziel> names none of the three kinds
    unbekannteOption,
    doppelteOption,
};

// The kind of file written, by the extension of <ziel>.
enum class Format : std::uint8_t { csv, geojson, dxf };

// The command line: pkaus <quelle> <ziel> [-s=<srs>]
struct Auftrag {
    std::string quelle, ziel;
    Format format = Format::csv;
    int epsg = 0;  // -s's code, 0 without
};
Auftrag auftrag(int argc, char** argv);

}  // namespace pka
