// The line loop every program runs over its input: the common line, plain
// and whole in the read buffer, is taken where it stands; every other line
// goes through the reader and is read field by field. Both paths give the
// same result (the cross-check and the fuzz targets hold them to it).
#pragma once

#include "system/dostext.h"

#include <cstddef>
#include <cstdint>

namespace pk {

// Each line of l in order, with its number (blank lines counted, from 1):
// `gewohnt(c)` gives the length of the common line at c with its line break
// (0 for any other; `vorrat` bytes may be read there), which then goes to
// `plain(c, nr)`; any other goes to `literal(z, nr)`. Gives the lines read
// and whether the input was read to its end (false: a read error).
struct Zeilen {
    std::int64_t anzahl = 0;
    bool ganz = true;
};

template <std::size_t vorrat, typename Gewohnt, typename Plain, typename Literal>
inline Zeilen jedeZeile(Leser& l, Gewohnt gewohnt, Plain plain, Literal literal) {
    Zeilen r;
    Zeile z;
    for (;;) {
        const char* c = l.vorrat(vorrat);
        if (std::size_t n = c != nullptr ? gewohnt(c) : 0; n != 0) {
            l.weiter(n);
            plain(c, ++r.anzahl);
        } else {
            const Leser::Status st = l.lies(z);
            if (st == Leser::Status::ende) return r;
            if (st == Leser::Status::fehler) {
                r.ganz = false;
                return r;
            }
            literal(z, ++r.anzahl);
        }
    }
}

}  // namespace pk
