// Texts on the page: HTML5 in UTF-8. What comes from the files is code page
// 437; a control byte is shown in caret notation, as on a terminal, so that
// it can neither break the page nor hide in it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pkl {

// Appends the code page 437 text t, escaped for HTML text and attributes.
void cp437(std::string& aus, std::string_view t);

// Appends a file name as typed: UTF-8 when it is valid UTF-8 (as today's
// systems pass names), else read as code page 437; escaped like cp437.
void name(std::string& aus, std::string_view t);

// Appends v in decimal.
void zahl(std::string& aus, std::int64_t v);
// Appends v zero-filled to `breite` columns (the minus sign counts).
void zahl(std::string& aus, std::int64_t v, int breite);
// Appends v rounded to one decimal, without a trailing ".0".
void zehntel(std::string& aus, double v);

}  // namespace pkl
