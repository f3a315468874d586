// A point as the readers of both kinds of file give it: the ten fields of a
// KDL point line (or those pkrueck reads of a FEIN record), the line it
// stands in, and of a FEIN record its accuracy class.
#pragma once

#include "format/kdl.h"
#include "system/zahl.h"

#include <cstdint>
#include <string>

namespace pk {

struct Punkt {
    kdl::Felder f;
    std::int16_t lga = 0;  // a FEIN record's; a KDL line has none
    std::int64_t zeile = 0;  // from 1
};
// lga in the fields' padding: a program keeps up to 999999 of these
static_assert(sizeof(Punkt) == 40);

// The point number as the messages, the page and the plugin write it:
// nb, ".", nr in at least five digits, zero-filled after its minus sign
// (-12 as -0012).
inline std::string nummer(std::int32_t nb, std::int32_t nr) {
    char b[2 * maxZahlLaenge + 1];
    char* e = schreibeZahl(b, nb, 0, ' ');
    *e++ = '.';
    e = schreibeZahl(e, nr, 5, '0');
    return std::string(b, e);
}
inline std::string nummer(const kdl::Felder& f) { return nummer(f.nb, f.nr); }

// Rechtswert or Hochwert in millimetres from its two fields. The minus sign
// before vk is the whole value's (-0000005.123 is -5.123 m); vk 0 cannot
// carry it, so a value between -1 and 0 m carries it in nk (0000000.-12 is
// -0.012 m).
inline std::int64_t millimeter(std::int32_t vk, std::int16_t nk) {
    return static_cast<std::int64_t>(vk) * 1000 + (vk < 0 ? -nk : nk);
}

// The same in metres, exact to the millimetre: the whole millimetres first,
// so that a value and its negative differ only in sign.
inline double meter(std::int32_t vk, std::int16_t nk) { return static_cast<double>(millimeter(vk, nk)) / 1000.0; }

// And back: the two fields of mm millimetres by the same rule, nk 0 to 999
// but between -1 and 0 m. False when they do not fit their columns (seven
// for vk, three for nk: from -0.099 m to -0.001 m only).
inline bool felder(std::int64_t mm, std::int32_t& vk, std::int16_t& nk) {
    const std::int64_t b = mm < 0 ? -mm : mm;
    const std::int64_t m = mm < 0 ? -(b / 1000) : b / 1000;
    const std::int64_t r = m == 0 ? mm : b % 1000;
    if (!kdl::bereich::vk.hat(m) || !kdl::bereich::drei.hat(r)) return false;
    vk = static_cast<std::int32_t>(m);
    nk = static_cast<std::int16_t>(r);
    return true;
}

}  // namespace pk
