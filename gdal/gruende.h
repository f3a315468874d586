// Why a line gives no point, in a surveyor's words (code page 437, without
// a line break), for the plugin's warnings: a KDL line that is no valid
// point line (the reason the check of a list gives), a record cut before its
// point fields, an EDBS file without its AEND record.
#pragma once

#include "kdl.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace pkg {

std::string grundText(const pk::kdl::Grund& g);
// A line with a record number that ends before the last point column.
std::string kurzerSatz(std::size_t laenge);
// No AEND record after the last point; `zeilen` the lines read.
std::string ohneAend(std::int64_t zeilen);

}  // namespace pkg
