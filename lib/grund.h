// Why a KDL line is no valid point line, in a surveyor's words (code page
// 437): the reason pkpruef prints below the line, and pkplan's page beside it.
#pragma once

#include "kdl.h"

#include <string>

namespace pk::kdl {

std::string grundText(const Grund& g);

}  // namespace pk::kdl
