/*
 * Sorts a file by its first non-blank line alone, using the two line tests here.
 */
#include "dateiart.h"

#include "edbs.h"
#include "zahl.h"

#include <cstring>

namespace pk {

bool leer(const Zeile& z) {
    bool ja = z.restLeer;
    // With no kept characters, restLeer alone decides.
    for (std::size_t i = 0; ja && i < z.laenge; ++i) ja = istLeer(static_cast<unsigned char>(z.text[i]));
    return ja;
}

bool edbsSatz(const Zeile& z) {
    return edbs::istArt(z, "AKND") || edbs::istArt(z, "FEIN") || edbs::istArt(z, "AEND");
}

Dateiart dateiart(Leser& l) {
    Zeile z;
    // The deciding line is consumed: l continues after it.
    while (l.lies(z) == Leser::Status::zeile)
        if (!leer(z)) return edbsSatz(z) ? Dateiart::edbs : Dateiart::kdl;
    return Dateiart::leer;
}

}  // namespace pk
