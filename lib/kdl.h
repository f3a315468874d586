// The KDL point line: one point per line, 58 characters, then CR LF.
//
//   cols  0-3  nb    right-aligned, blanks      35-41 yVk  seven digits
//   col   4    "."                              42    "."
//   cols  5-9  nr    five digits                43-45 yNk  three digits
//   col   12   pa    one digit                  47-53 xVk  seven digits
//   cols 14-16 va    three digits               54    "."
//   cols 27-29 ls    three digits               55-57 xNk  three digits
//   col   32   ps    one digit
//
// Digit fields carry leading zeros; a minus sign stands before them.
#pragma once

#include "dostext.h"

#include <cstdint>

namespace pk::kdl {

// The ten fields of a KDL point line, in the order of their declaration.
struct Felder {
    std::int16_t nb = 0, pa = 0, va = 0, ls = 0, ps = 0, yNk = 0, xNk = 0;
    std::int32_t nr = 0, yVk = 0, xVk = 0;
};

inline constexpr int laenge = 58;
// The reading splits the dotted numbers nb.nr, yVk.yNk and xVk.xNk exactly
// at these columns.
inline constexpr int punkte[3] = {4, 42, 54};

// Going from column a towards column e (included), every "0" and "." becomes
// a blank; the first other character, or the end of the line, ends the work.
void nulltoBlank(char* buf, std::size_t laenge, int a, int e);

enum class Ergebnis {
    leer,       // empty or whitespace only: no point
    ungueltig,  // not a point line the EDBS record can carry
    punkt,      // all ten fields read, each fits its FEIN columns
};

// Reads one line as the list reader delivered it. A point line is valid when
// its dots stand in columns 4, 42 and 54, it supplies all ten fields, and each
// value fits its columns of the FEIN record. f is changed only for a point.
Ergebnis liesPunktzeile(const Zeile& z, Felder& f);

// Writes one KDL point line and its CR LF; returns the end. At most
// `maxZeile` bytes.
inline constexpr int maxZeile = 10 * 24 + 40;
char* schreibePunktzeile(char* out, const Felder& f);

}  // namespace pk::kdl
