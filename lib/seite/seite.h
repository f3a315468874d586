// The page: one HTML5 file with everything inside (styles, the plan as SVG,
// a small script for zoom, pan and highlighting), readable without the
// script, on screen and on paper.
#pragma once

#include "seite/bestand.h"
#include "seite/html.h"
#include "seite/plan.h"

#include <functional>
#include <string>
#include <string_view>

namespace pkl {

// A file with no line that is not blank has no kind: read as a list it
// has neither a point nor an invalid line. Its page says so where the plan
// would be, and so does its verdict.
inline bool leer(const Bestand& b) { return !b.edbs && b.punkte.empty() && b.fehlerAnzahl == 0; }
inline constexpr const char* leerText = "Die Datei ist leer.";

// The page for the file `datei` (its name as typed) and what was read from
// it, handed to `aus` in pieces, in order.
using Abfluss = std::function<void(std::string_view)>;

// What another program adds to the page of its points (pkvergl: the shift
// vectors, its marks and its table); each part may be empty.
struct Ebene {
    std::function<void(Element&, const Ansicht&)> plan;  // in the zoomed plan, above the points
    std::function<void(Element&, const Ansicht&)> legende;  // under the plan's legend
    std::function<void(Element&)> tabellen;  // before the tables
};

void seite(const Bestand& b, std::string_view datei, const Abfluss& aus, const Ebene* ebene = nullptr);

}  // namespace pkl
