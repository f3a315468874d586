// pkein: the points of a CSV file, as a spreadsheet or a computation program
// writes it, into a KDL list in pkrueck's layout. The run lives in
// pkein.cpp, the command line in auftrag.cpp, the splitting of a CSV line
// and its text in csv.cpp, the header's names and the values of a line in
// werte.cpp, the failures' statuses and messages in meldungen.cpp.
#pragma once

#include "format/kdl.h"
#include "lauf/meldung.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pke {

// Every way a run can fail, with its status and message in the table of
// meldungen.cpp (the status is in the comment).
enum class Fehler : std::uint8_t {
    aufruf,  // 1: zahl what is wrong (Aufruffehler), text the argument
    nichtLesbar,  // 2: text the input's name
    nichtSchreibbar,  // 3: text the output's name
    andereArt,  // 3: text the output's name
    schreibfehler,  // 4: text the output's name
    belegt,  // 5: text the file's name
    konsole,  // 6: text the name of the file standard output goes into
    speicher,  // 7
    zwischendatei,  // 7: text the folder of the spill file
    spalteFehlt,  // 8: text a line for each missing column, each ending in "\n"
    ungueltig,  // 9: zahl the lines that give no point
    istEingabe,  // 3: text the output's name
    anzahl
};
using Meldung = pk::Meldung<Fehler>;

using pk::fehler;

extern const pk::Tabelle<Fehler> meldungen;

// What is wrong with a command line, beyond the usage text itself.
enum Aufruffehler : std::int64_t {
    nurHilfe,  // the usage text alone
    unbekannteOption,
    doppelteOption,
    lagestatus,  // -l outside 0 to 999
    trenner,  // -t other than ";", "," or "tab"
};

// The command line: pkein <quelle> <ziel> [-t=<trenner>] [-l=<ls>]
struct Auftrag {
    std::string quelle, ziel;
    char trenner = '\0';  // -t's, '\0' without
    int ls = -1;  // -l's value, -1 without
};
Auftrag auftrag(int argc, char** argv);

// The text of a CSV file: UTF-8 (when the whole file is valid UTF-8) or
// Windows-1252.
enum class Kodierung : std::uint8_t { utf8, cp1252 };

// One field of a line, or one name of the header, in code page 437: a
// character code page 437 lacks becomes "?".
std::string cp437(std::string_view text, Kodierung k);

// Whether the bytes are valid UTF-8 (an ASCII text is).
bool gueltigUtf8(std::string_view text);

// The fields of one CSV record. A field quoted with '"' may hold the
// separator, a line break and its quotes doubled; text after its closing
// quote is taken as it stands. The views point into the record's text or
// into `puffer`.
struct Felder {
    std::vector<std::string_view> feld;
    std::string puffer;
};
// False when a quote is still open at the end of `satz`: the record goes on
// in the next line.
bool zerlege(std::string_view satz, char trenner, Felder& f);

// The columns pkein knows, in the order their report names them.
enum Rolle : std::uint8_t { nummer, rechts, hoch, pa, va, ls, ps, rollen };
// The name the console gives a column that is missing, and the names it
// is found by ("Punktnummer, Punkt, PNR, Nummer, PunktNr").
std::string_view rollenName(Rolle r);
std::string gesucht(Rolle r);
// The role a header's name gives its column, or `rollen` for one passed
// over: compared without case, blanks and umlaut dots.
Rolle rolle(std::string_view name, Kodierung k);

// Why a line gives no point: the first column whose value is wrong, in
// the order of the columns in the line.
enum class Grund : std::uint8_t {
    keiner,  // the value is read
    zuWenige,  // "zu wenige Felder"
    keineNummer,  // Punktnummer "..." ist keine KDL-Nummer
    keineZahl,  // Spalte n (name) ist keine Zahl: "..."
    zuLang,  // ... hat mehr als sieben Stellen vor dem Komma
    bereich,  // ... liegt nicht zwischen 0 und <max>: "..."
    andereZone,  // ... trägt die Zonennummer z, die Ostwerte davor eine andere: "..."
    zeileZuLang,  // the line holds more characters than a line may
    offen,  // a quote opened and never closed
};

// The values of a line: the point's fields, or why it gives none (`spalte`
// from 0, its text as it stands). `zone`: the zone number in front of the
// eastings, once an easting has shown one (0: none yet); an easting with
// the other one is wrong, since a list holds one zone.
struct Lesart {
    int spalte[rollen];  // -1: no such column
    char trenner;
    int ls;  // -l's, -1 without
    // the columns there are, in their order in the line, and the fields a
    // line needs (up to the last of number, easting and northing)
    Rolle reihe[rollen];
    int anzahl;
    std::size_t noetig;
};
// The columns of a header's roles (-1 for those it lacks), in the order of
// the line.
Lesart lesart(const int (&spalte)[rollen], char trenner, int ls);
struct Befund {
    Grund grund;
    int spalte;
    std::string_view text;
};
bool werte(const Felder& f, const Lesart& l, int& zone, pk::kdl::Felder& p, Befund& b);

}  // namespace pke
