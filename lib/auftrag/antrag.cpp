// The application number (Antragsnummer), argument 2 of pkwandl.
#include "auftrag/auftrag.h"

#include "system/zahl.h"

namespace pkw {

int testANr(std::string_view t) {
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    for (char c : t)
        if (!pk::istZiffer(static_cast<unsigned char>(c))) return 0;
    return 1;
}

std::int32_t antragsnummer(std::string_view antrag) {
    if (!testANr(antrag)) fehler(Fehler::antragZiffern, {std::string(antrag)});
    std::string_view ziffern = antrag;
    while (!ziffern.empty() && ziffern[0] == '0') ziffern.remove_prefix(1);
    // Counted without leading zeros: 00123456 passes, 1234567 fails.
    if (ziffern.size() > 6) fehler(Fehler::antragLang, {std::string(antrag)});
    std::int32_t v = 0;
    // At most six digits are left, so v cannot exceed 999999; "042" gives 4, then 42.
    for (char c : ziffern) v = v * 10 + (c - '0');
    return v;
}

}  // namespace pkw
