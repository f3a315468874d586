// The application number: all digits or error 9, at most six after leading
// zeros or error 12, and then its decimal value.
#include "auftrag/auftrag.h"

#include <cstdlib>
#include <string>

#define PRUEFE(x) \
    if (!(x)) std::abort()

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* d, std::size_t n) {
    std::string s(reinterpret_cast<const char*>(d), n);
    bool ziffern = true;
    for (char c : s) ziffern = ziffern && c >= '0' && c <= '9';
    PRUEFE(pkw::testANr(s) == (ziffern ? 1 : 0));
    std::size_t erste = s.find_first_not_of('0');
    std::string ohne = erste == std::string::npos ? "" : s.substr(erste);
    try {
        std::int32_t v = pkw::antragsnummer(s);
        PRUEFE(ziffern && ohne.size() <= 6);
        PRUEFE(v == (ohne.empty() ? 0 : std::stol(ohne)));
    } catch (const pkw::Meldung& m) {
        int err = pkw::status(m.fehler);
        PRUEFE(err == (ziffern ? 12 : 9));
        PRUEFE(err == 9 || ohne.size() > 6);
    }
    return 0;
}
