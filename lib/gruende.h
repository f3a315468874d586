// Why a line gives no point, in a surveyor's words (code page 437, without
// a line break): the reasons the check of a file reports for a KDL line that
// is no valid point line, a record cut before its point fields, an EDBS file
// without its AEND record.
#pragma once

#include "kdl.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace pk {

namespace kdl {
std::string grundText(const Grund& g);
}

namespace edbs {
// A line with a record number that ends before the last point column.
std::string kurzText(std::size_t laenge);
// No AEND record after the last point; `zeilen` the lines read.
std::string ohneAendText(std::int64_t zeilen);
}  // namespace edbs

}  // namespace pk
