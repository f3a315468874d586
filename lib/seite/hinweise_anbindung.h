// pkpruef's hints for the points that were read: each point's hints and
// the closing lines about the list's position and its hints, from the same
// code that pkpruef prints them with.
#pragma once

#include "seite/bestand.h"

namespace pkl {

void hinweise(Bestand& b);

}  // namespace pkl
