// A KDL point line: blank and skipped, or invalid, or ten values that each
// fit their FEIN columns, exactly as the literal reading gives them; a valid
// point goes into a FEIN record and back unchanged but for ps. A plain line
// gives the same record straight from its text.
#include "format/edbs.h"
#include "gegenprobe.h"
#include "format/kdl.h"

#include <cstdlib>
#include <cstring>
#include <string>

#define PRUEFE(x) \
    if (!(x)) std::abort()

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* d, std::size_t n) {
    if (n == 0) return 0;
    bool umbruch = d[0] & 1;
    std::string z(reinterpret_cast<const char*>(d + 1), n - 1);
    if (z.find_first_of("\n\r\x1a", 0, 3) != std::string::npos || z.size() > pk::kdl::grenze)
        return 0;  // no line of the reader
    std::string t = z;
    pk::Zeile zeile;
    zeile.text = t.data();
    zeile.laenge = t.size();
    zeile.umbruch = umbruch;
    pk::kdl::Felder f;
    gegen::Punkt r;
    pk::kdl::Ergebnis e = pk::kdl::liesPunktzeile(zeile, f);
    gegen::Art a = gegen::kdl(z, umbruch, r);
    PRUEFE(t == z);
    bool punkt = e == pk::kdl::Ergebnis::punkt;
    PRUEFE(punkt == (a == gegen::Art::punkt));
    PRUEFE((e == pk::kdl::Ergebnis::leer) == (a == gegen::Art::leer));
    // the line as it stands in the read buffer: plain only for a point
    // with a line break
    const std::string roh = gegen::imPuffer(z, umbruch, d[0] & 2);
    const std::size_t gewohnt = pk::kdl::gewohnteZeile(roh.data());
    PRUEFE(gewohnt == 0 || (punkt && umbruch && gewohnt == z.size() + (d[0] & 2 ? 2 : 1)));
    if (!punkt) return 0;
    PRUEFE(f.nb == r.nb && f.nr == r.nr && f.pa == r.pa && f.va == r.va && f.ls == r.ls && f.ps == r.ps &&
           f.yVk == r.yVk && f.yNk == r.yNk && f.xVk == r.xVk && f.xNk == r.xNk);

    const pk::edbs::FeinSatz vorlage(-999999, "ABCDEFGH", 999999, 7);
    char b[600];
    f.ps = 0;
    char* ende = vorlage.schreibe(b, "000001", static_cast<std::int16_t>(f.yVk / 100000),
                                  static_cast<std::int16_t>(f.xVk / 100000), f, 1);
    PRUEFE(ende - b == pk::edbs::fein::laenge + 2);
    if (gewohnt != 0) {
        char b2[600];
        char* ende2 = vorlage.schreibeGewohnt(b2, "000001", roh.data(), '1');
        PRUEFE(ende2 - b2 == ende - b && std::memcmp(b, b2, static_cast<std::size_t>(ende - b)) == 0);
    }

    std::string fs(b, pk::edbs::fein::laenge);
    pk::Zeile fz;
    fz.text = fs.data();
    fz.laenge = fs.size();
    fz.umbruch = true;
    pk::kdl::Felder q;
    pk::edbs::Satz s = pk::edbs::liesFein(fz, q);
    PRUEFE(s == pk::edbs::Satz::punkt);
    PRUEFE(q.nb == f.nb && q.nr == f.nr && q.pa == f.pa && q.va == f.va && q.ls == f.ls && q.ps == 0 &&
           q.yVk == f.yVk && q.yNk == f.yNk && q.xVk == f.xVk && q.xNk == f.xNk);
    char k[600];
    char* ke = pk::kdl::schreibePunktzeile(k, q);
    PRUEFE(ke - k == pk::kdl::laenge + 2);
    return 0;
}
