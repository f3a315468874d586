// The INF file as a whole: it fails with error 5, 8, 13 or 14 (24 only when
// it is read as UTF-8), or it gives tables whose entries obey the rules of
// the INF format.
#include "auftrag/auftrag.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#define PRUEFE(x) \
    if (!(x)) std::abort()

static bool gutesName(const pkw::Sl& e) {
    std::size_t n = 0;
    while (n < sizeof e.name && e.name[n] != '\0') ++n;
    if (n == 0 || n > 8 || !(e.name[0] >= 'A' && e.name[0] <= 'Z')) return false;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(e.name[i]);
        if ((c >= 'a' && c <= 'z') || c == ' ' || (c >= '\t' && c <= '\r')) return false;
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* d, std::size_t n) {
    int fd = memfd_create("inf", 0);
    if (fd < 0 || write(fd, d, n) != static_cast<ssize_t>(n) || lseek(fd, 0, SEEK_SET) != 0) std::abort();
    pk::Leser l(pkw::infGrenze);
    l.uebernimm(fd);
    static pkw::Tabellen t;
    t = pkw::Tabellen{};
    pkw::Infart art;
    try {
        pkw::liesInf(l, "INF", t, art);
    } catch (const pkw::Meldung& m) {
        int err = pkw::status(m.fehler);
        PRUEFE(err == 5 || err == 8 || err == 13 || err == 14 || (err == 24 && art.utf8));
        return 0;
    }
    PRUEFE(!(art.utf8 && art.windows1252 != 0));
    PRUEFE(t.amtA >= 0 && t.amtA <= pkw::maxAmt && t.gemA >= 0 && t.gemA <= pkw::maxGem);
    for (int i = 0; i < t.amtA; ++i) {
        PRUEFE(gutesName(t.amt[i]));
        PRUEFE(t.amt[i].nr >= -999999 && t.amt[i].nr <= 9999999 && t.amt[i].lga == 0);
    }
    for (int i = 0; i < t.gemA; ++i) {
        PRUEFE(gutesName(t.gem[i]));
        PRUEFE(t.gem[i].nr >= -99999 && t.gem[i].nr <= 999999);
        PRUEFE(t.gem[i].lga == 1 || t.gem[i].lga == 3);
    }
    for (int i = t.amtA; i < pkw::maxAmt; ++i) PRUEFE(t.amt[i].name[0] == '\0' && t.amt[i].nr == 0);
    for (int i = t.gemA; i < pkw::maxGem; ++i) PRUEFE(t.gem[i].name[0] == '\0' && t.gem[i].nr == 0);
    // every entry is found by its own name and number (or by an earlier one)
    for (int i = 0; i < t.gemA; ++i) {
        PRUEFE(pkw::ssuchSl(t.gem, t.gemA, t.gem[i].name) <= i);
        PRUEFE(pkw::lsuchSl(t.gem, t.gemA, t.gem[i].nr) <= i);
    }
    return 0;
}
