// The page: one HTML5 file with everything inside (styles, the plan as SVG,
// a small script for zoom, pan and highlighting), readable without the
// script, on screen and on paper.
#pragma once

#include "bestand.h"

#include <functional>
#include <string>
#include <string_view>

namespace pkl {

// The page for the file `datei` (its name as typed) and what was read from
// it, handed to `aus` in pieces, in order.
using Abfluss = std::function<void(std::string_view)>;
void seite(const Bestand& b, std::string_view datei, const Abfluss& aus);

}  // namespace pkl
