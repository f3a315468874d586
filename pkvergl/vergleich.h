// Two lists read by the programs' one reading of each kind, then compared
// point by point: by number through a hash join, the points left over by
// their exact coordinates. The hashes take a seed of their own each run, so
// that no list can be made to collide with them: nothing is quadratic, and besides the points
// (40 bytes each) a list costs about 21 bytes a point while it is compared.
#pragma once

#include "seite/bestand.h"
#include "system/dostext.h"
#include "format/nachart.h"
#include "format/punkt.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pkv {

using pk::Punkt;

struct Liste {
    bool edbs = false;  // an EDBS file, else a KDL list (a file of blank lines too)
    std::int64_t punkte = 0;  // all points read, kept or not
    // invalid lines, or the lines of an EDBS file with faults
    std::int64_t fehler = 0;
    bool zuViele = false;  // more points than are kept
    // where the list lies, as the text after "Lage: " (empty: no point kept)
    std::string lage;
    // the kept points in b.punkte; for the page also the rows of the
    // invalid lines or faults, pkpruef's closing lines and the hints
    pkl::Bestand b;
};

// Reads the input `in`, opened and not read yet, to its end into l, as
// pkplan reads it, with its invalid lines that hold a point number: false
// when a read fails. `seite`: l is drawn on the page.
bool lies(pk::Eingabedatei& in, Liste& l, bool seite);

// One line of the comparison: a point of neu with its pair in alt (or
// none), a point of alt alone (alt set, neu null), or an invalid line that
// holds a point number (ungueltig: alt and neu the first valid points of
// that number, where there are any; that number is compared in neither).
struct Befund {
    enum class Art : std::uint8_t { paar, neu, entfallen, umnummeriert, doppeltNeu, doppeltAlt, ungueltig } art;
    const Punkt* alt = nullptr;
    const Punkt* neu = nullptr;
    std::int64_t dy = 0, dx = 0;  // paar: neu minus alt, whole millimetres
    bool verschoben = false;  // paar: farther than the tolerance
    // paar: the attributes that differ, bit 0 pa, 1 va, 2 ls, 3 ps
    unsigned attribute = 0;
    // ungueltig: the line and its number, in neu or in alt
    pkl::Nummernzeile zeile{0, 0, 0};
    bool inNeu = false;
};

// The line as the console prints it, without its line break; or appended to s.
std::string text(const Befund& b);
void text(std::string& s, const Befund& b);

struct Summe {
    std::int64_t verglichen = 0, unveraendert = 0, innerhalb = 0, verschoben = 0, attribute = 0;
    std::int64_t neu = 0, entfallen = 0, umnummeriert = 0, doppelt = 0;
    std::int64_t bewegt = 0;  // pairs with d > 0
    __extension__ unsigned __int128 quadrate = 0;  // the sum of their d², mm²
    __extension__ unsigned __int128 groesste = 0;  // the largest d², mm²
    const Punkt* groesster = nullptr;  // its point in neu
    bool zeilen = false;  // a line other than "doppelt"
};

// The lines after the comparison's, as the console prints them and the
// page shows them above the plan (code page 437): from "Verglichen:" to the
// verdict, or to the lines of the points not compared.
std::vector<std::string> zusammenfassung(const Summe& s, const Liste& alt, const Liste& neu);

// Compares alt with neu, tolerance t in millimetres: each line in the
// console's order to `zeile`, the counts at the end. ps counts only when
// both are KDL lists.
Summe vergleiche(const Liste& alt, const Liste& neu, std::int64_t t, const std::function<void(const Befund&)>& zeile);

// Metres with three decimals and a decimal comma, from whole millimetres:
// "0,030"; `vorzeichen`: "+0,030", "-0,042".
std::string meter(std::int64_t mm, bool vorzeichen = false);
// The root of z / n (n > 0), rounded to the nearest whole number (half
// up), exactly.
__extension__ std::int64_t wurzel(unsigned __int128 z, std::int64_t n = 1);

}  // namespace pkv
