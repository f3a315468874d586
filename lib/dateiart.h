// The kind of a file that may be a KDL list or an EDBS file: an EDBS file
// when its first line that is not blank has "AKND", "FEIN" or "AEND" in
// columns 12-15, else a KDL list.
#pragma once

#include "dostext.h"

namespace pk {

// Empty, or whitespace only: the whole line, the characters passed over too.
bool leer(const Zeile& z);

// Whether a line is one of the three EDBS records by its type.
bool edbsSatz(const Zeile& z);

enum class Dateiart { kdl, edbs, leer };  // leer: no line that is not blank

// Reads from the start up to the first line that is not blank; a read error
// is taken as the end.
Dateiart dateiart(Leser& l);

}  // namespace pk
