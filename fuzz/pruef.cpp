// pkpruef's check of an EDBS file. Any bytes: the check ends, every fault
// stands at a line that exists. A file made by the printf layouts of the
// reference from values the bytes choose, in every range pkwandl can write:
// no fault at all; then one byte changed in a FEIN record's fixed text: a
// fault at that line.
#include "dostext.h"
#include "edbs.h"
#include "referenz.h"
#include "saetze.h"

#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#define PRUEFE(x) \
    if (!(x)) std::abort()

namespace {

pkp::EdbsPruefung pruefe(const std::string& datei, std::int64_t& zeilen) {
    int fd = memfd_create("edb", 0);
    if (fd < 0 || write(fd, datei.data(), datei.size()) != static_cast<ssize_t>(datei.size()) ||
        lseek(fd, 0, SEEK_SET) != 0)
        std::abort();
    pk::Leser l(pk::edbs::grenze);
    l.uebernimm(fd);
    pkp::EdbsPruefung p;
    pk::Zeile z;
    zeilen = 0;
    for (pk::Leser::Status st; (st = l.lies(z)) == pk::Leser::Status::zeile;) p.zeile(z, ++zeilen);
    p.ende(zeilen);
    return p;
}

// A value in [lo, hi] from the next bytes.
long wert(const unsigned char*& d, const unsigned char* e, long lo, long hi) {
    unsigned long v = 0;
    for (int i = 0; i < 4 && d < e; ++i) v = v << 8 | *d++;
    return lo + static_cast<long>(v % static_cast<unsigned long>(hi - lo + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* d, std::size_t n) {
    std::int64_t zeilen;
    {
        pkp::EdbsPruefung p = pruefe(std::string(reinterpret_cast<const char*>(d), n), zeilen);
        for (const pkp::Befund& b : p.befunde()) PRUEFE(b.zeile >= 0 && b.zeile <= zeilen && !b.text.empty());
        PRUEFE(p.fehlerhafteZeilen() <= static_cast<std::int64_t>(p.befunde().size()));
    }

    const unsigned char* e = d + n;
    const long amt = wert(d, e, -999999, 9999999);
    ref::Lauf lauf{amt, "G", wert(d, e, -99999, 999999), d < e && (*d & 1) ? 3 : 1, static_cast<int>(wert(d, e, 0, 999))};
    std::string projekt(static_cast<std::size_t>(wert(d, e, 0, 8)), 'P');
    std::string datei = ref::aknd(amt, wert(d, e, 0, 999999), projekt);
    int saetze = static_cast<int>(wert(d, e, 0, 20));
    for (int s = 1; s <= saetze; ++s) {
        ref::Punkt p;
        p.nb = static_cast<int>(wert(d, e, -999, 9999));
        p.nr = wert(d, e, -9999, 99999);
        p.pa = static_cast<int>(wert(d, e, 0, 9));
        p.va = static_cast<int>(wert(d, e, -99, 999));
        p.ls = static_cast<int>(wert(d, e, -99, 999));
        p.yVk = wert(d, e, -999999, 9999999);
        p.yNk = static_cast<int>(wert(d, e, -99, 999));
        p.xVk = wert(d, e, -999999, 9999999);
        p.xNk = static_cast<int>(wert(d, e, -99, 999));
        datei += ref::fein(s, p, lauf);
    }
    datei += ref::aend;
    pkp::EdbsPruefung gut = pruefe(datei, zeilen);
    PRUEFE(gut.befunde().empty() && gut.feinSaetze() == saetze);

    if (saetze > 0) {  // a fixed text of the first FEIN record changed
        std::size_t akndLaenge = datei.find("\r\n") + 2;
        std::size_t spalte = static_cast<std::size_t>(wert(d, e, 24, 33));  // "0000ULPUNN"
        datei[akndLaenge + spalte] = datei[akndLaenge + spalte] == 'X' ? 'Y' : 'X';
        pkp::EdbsPruefung schlecht = pruefe(datei, zeilen);
        PRUEFE(!schlecht.befunde().empty() && schlecht.befunde()[0].zeile == 2);
    }
    return 0;
}
