// The page: one HTML5 file with everything inside (styles, the plan as SVG,
// a small script for zoom, pan and highlighting), readable without the
// script, on screen and on paper.
#pragma once

#include "seite/bestand.h"
#include "seite/html.h"
#include "seite/plan.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pkl {

// A file with no line that is not blank has no kind: read as a list it
// has neither a point nor an invalid line. Its page says so where the plan
// would be, and so does its verdict.
inline bool leer(const Bestand& b) { return !b.edbs && b.punkte.empty() && b.fehlerAnzahl == 0; }
inline constexpr const char* leerText = "Die Datei ist leer.";

// The page for the file `datei` (its name as typed) and what was read from
// it, handed to `aus` in pieces, in order.
using Abfluss = std::function<void(std::string_view)>;

// A mark another program draws in the plan (in drawing units, the middle
// of a box of ringHalb), labelled as a hinted point is: placed with the
// hinted points' labels, always shown, never over another label, a dot or a
// mark. `ersetzt`: the index of a point whose own label it replaces, or -1.
struct Marke {
    double x = 0, y = 0;
    std::string name;  // code page 437
    std::int64_t ersetzt = -1;
};

// What another program adds to the page of its points (pkvergl: the shift
// vectors, its marks and its table); each part may be empty.
struct Ebene {
    std::function<void(Element&)> titel;  // the page's title, in place of pkplan's
    std::function<void(Element&)> vorPlan;  // between the header and the plan
    std::function<std::vector<Marke>(const Ansicht&)> marken;  // its marks' places and labels
    std::function<void(Element&, const Ansicht&)> plan;  // in the zoomed plan, above the points
    std::function<void(Element&, const Ansicht&)> legende;  // under the plan's legend
    std::function<void(Element&)> tabellen;  // before the tables
    std::vector<std::size_t> einzeln;  // points it names: drawn one by one, never in the raster
};

// The line of the page's print that stands on every sheet: the file's name
// and the local date and time the page was written ("TT.MM.JJJJ HH:MM"),
// taken from SOURCE_DATE_EPOCH when it holds a number of seconds.
std::string druckzeit();

void seite(const Bestand& b, std::string_view datei, const Abfluss& aus, const Ebene* ebene = nullptr);

}  // namespace pkl
