// An EDBS line: skipped, short, or a point whose KDL line is byte for byte
// what the literal reading of its columns and the printf layout give, also
// when a plain record is copied straight from the read buffer.
#include "format/edbs.h"
#include "gegenprobe.h"
#include "format/kdl.h"

#include <cstdlib>
#include <string>

#define PRUEFE(x) \
    if (!(x)) std::abort()

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* d, std::size_t n) {
    if (n == 0) return 0;
    bool umbruch = d[0] & 1;
    std::string z(reinterpret_cast<const char*>(d + 1), n - 1);
    if (z.find_first_of("\n\r\x1a", 0, 3) != std::string::npos || z.size() > pk::edbs::grenze) return 0;
    std::string t = z;
    pk::Zeile zeile;
    zeile.text = t.data();
    zeile.laenge = t.size();
    zeile.umbruch = umbruch;
    pk::kdl::Felder q;
    gegen::Punkt r;
    pk::edbs::Satz s = pk::edbs::liesFein(zeile, q);
    gegen::Satz rs = gegen::fein(z, umbruch, r);
    PRUEFE((s == pk::edbs::Satz::uebergehen) == (rs == gegen::Satz::uebergehen));
    PRUEFE((s == pk::edbs::Satz::kurz) == (rs == gegen::Satz::kurz));
    // the record as it stands in the read buffer: plain only for a point
    // with a line break
    const std::string roh = gegen::imPuffer(z, umbruch, d[0] & 2);
    const std::size_t gewohnt = pk::edbs::gewohnterSatz(roh.data());
    PRUEFE(gewohnt == 0 || (rs == gegen::Satz::punkt && umbruch && gewohnt == z.size() + (d[0] & 2 ? 2 : 1)));
    if (rs != gegen::Satz::punkt) return 0;
    char k[600];
    char* ke = pk::kdl::schreibePunktzeile(k, q);
    PRUEFE(std::string(k, ke) == gegen::kdlZeile(r));
    if (gewohnt != 0) {
        ke = pk::edbs::schreibeKdl(k, roh.data());
        PRUEFE(std::string(k, ke) == gegen::kdlZeile(r));
    }
    return 0;
}
