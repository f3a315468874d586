#include "dateiart.h"

#include "zahl.h"

#include <cstring>

namespace pk {

bool leer(const Zeile& z) {
    bool ja = z.restLeer;
    for (std::size_t i = 0; ja && i < z.laenge; ++i) ja = istLeer(static_cast<unsigned char>(z.text[i]));
    return ja;
}

bool edbsSatz(const Zeile& z) {
    if (z.laenge < 16) return false;
    const char* art = z.text + 12;
    return std::memcmp(art, "AKND", 4) == 0 || std::memcmp(art, "FEIN", 4) == 0 || std::memcmp(art, "AEND", 4) == 0;
}

Dateiart dateiart(Leser& l) {
    Zeile z;
    while (l.lies(z) == Leser::Status::zeile)
        if (!leer(z)) return edbsSatz(z) ? Dateiart::edbs : Dateiart::kdl;
    return Dateiart::leer;
}

}  // namespace pk
