// pkplan: the points of a KDL list or an EDBS file as one HTML page. The
// run lives in pkplan.cpp, its failures are the page's (seite/meldungen.h),
// its own messages in meldungen.cpp.
#pragma once

#include "lauf/meldung.h"
#include "seite/meldungen.h"

namespace pkl {

using Meldung = pk::Meldung<Fehler>;

using pk::fehler;

extern const pk::Tabelle<Fehler> meldungen;

}  // namespace pkl
