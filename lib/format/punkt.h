// A point as the readers of both kinds of file give it: the ten fields of a
// KDL point line (or those pkrueck reads of a FEIN record), the line it
// stands in, and of a FEIN record its accuracy class.
#pragma once

#include "format/kdl.h"

#include <cstdint>

namespace pk {

struct Punkt {
    kdl::Felder f;
    std::int16_t lga = 0;  // a FEIN record's; a KDL line has none
    std::int64_t zeile = 0;  // from 1
};
// lga in the fields' padding: a program keeps up to 999999 of these
static_assert(sizeof(Punkt) == 40);

// Rechtswert or Hochwert in metres, exact to the millimetre: the whole
// millimetres first, so that a value and its negative differ only in sign.
inline double meter(std::int32_t vk, std::int16_t nk) {
    const std::int64_t mm = static_cast<std::int64_t>(vk) * 1000 + (vk < 0 ? -nk : nk);
    return static_cast<double>(mm) / 1000.0;
}

}  // namespace pk
