// Why a line gives no point, in a surveyor's words, as pkpruef gives it and
// the GDAL plugin and a plan of the points beside it (code page 437). A KDL
// line that is no valid point line: what a user can mend first (a list saved
// as UTF-8, a line cut short), then the reader's own reason, a stray
// character blamed on the field in whose columns it stands; after every
// reason, a tab that moves the fields out of their columns. Columns are
// counted from 1, as editors show them. An EDBS record cut before its point
// fields, a file without its AEND record.
#pragma once

#include "system/dostext.h"
#include "format/kdl.h"
#include "system/meldezeile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pk::kdl {

// The reason in its parts: the program's own text before and after the
// characters it quotes from the line (only a field that is no number quotes
// any), and the second line about a tab, or empty.
struct Grundtext {
    std::string vorn;
    std::string_view zitat;  // bytes of the line, as they are
    std::string hinten;
    std::string tab;
};

// g: what liesPunktzeile found for the line `zeile` (its text without the
// line break); ersteZeile: it is line 1 of the list.
Grundtext grund(const Grund& g, std::string_view zeile, bool ersteZeile);

// The same as one text: the reason, and the tab's line after "\n" when
// there is one; without the four blanks pkpruef indents each line with and
// without a final line break.
std::string grundText(const Grund& g, std::string_view zeile, bool ersteZeile);

// The report of line `nr` as pkpruef gives it: "Ungültige Punktzeile in
// Zeile n: " and the line, then each line of the reason indented by four
// blanks; what it quotes of the line as its bytes.
std::vector<Meldezeile> bericht(const Zeile& z, std::int64_t nr, const Grund& g);

}  // namespace pk::kdl

namespace pk::edbs {

// A line with a record number that ends before the last point column, of
// `laenge` characters: "FEIN-Satz mit 139 statt 212 Zeichen: unvollstÃ¤ndig, ...".
std::string kurzerSatz(std::size_t laenge);
// No AEND record after the last line; `zeilen` the lines read.
std::string ohneAend(std::int64_t zeilen);

}  // namespace pk::edbs
