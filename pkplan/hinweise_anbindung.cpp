#include "hinweise_anbindung.h"

namespace pkl {

// Until the hints are in lib/, the plan marks none.
void hinweise(Bestand&) {}

}  // namespace pkl
