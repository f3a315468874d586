// The error reporter of pkwandl's parts, for the fuzz targets: no message,
// only the end of the run as the exception that the program's main catches.
#include "pkwandl.h"

namespace pkw {

void fehler(int err) { throw Abbruch{err}; }
void fehler(int err, std::string_view) { throw Abbruch{err}; }
void fehler(int err, std::int64_t, std::string_view) { throw Abbruch{err}; }
void fehler(int err, std::string_view, std::string_view) { throw Abbruch{err}; }

}  // namespace pkw
