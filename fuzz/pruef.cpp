// pkpruef's check of an EDBS file. Any bytes: the check ends, every fault
// stands at a line that exists. A file made by the printf layouts of the
// reference from values the bytes choose, in every range pkwandl can write:
// no fault at all; then one byte changed in a FEIN record's fixed text: a
// fault at that line.
#include "system/dostext.h"
#include "format/edbs.h"
#include "referenz.h"
#include "pruefung/saetze.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#define PRUEFE(x) \
    if (!(x)) std::abort()

namespace {

struct Befund {
    std::int64_t zeile;
    std::string text;
};

// The check of the whole file: its faults, its lines and its FEIN records.
struct Ergebnis {
    std::vector<Befund> befunde;
    std::int64_t zeilen = 0, fein = 0, fehlerhaft = 0;
};

Ergebnis pruefe(const std::string& datei) {
    int fd = memfd_create("edb", 0);
    if (fd < 0 || write(fd, datei.data(), datei.size()) != static_cast<ssize_t>(datei.size()) ||
        lseek(fd, 0, SEEK_SET) != 0)
        std::abort();
    pk::Leser l(pk::edbs::grenze);
    l.uebernimm(fd);
    Ergebnis e;
    pk::edbs::Pruefung p([&](std::int64_t zeile, const pk::edbs::Befund& b) {
        e.befunde.push_back({zeile, b.ganz()});
    });
    pk::Zeile z;
    for (pk::Leser::Status st; (st = l.lies(z)) == pk::Leser::Status::zeile;) p.zeile(z, ++e.zeilen);
    p.ende(e.zeilen);
    e.fein = p.feinSaetze();
    e.fehlerhaft = p.fehlerhafteZeilen();
    return e;
}

// A value in [lo, hi] from the next bytes.
long wert(const unsigned char*& d, const unsigned char* e, long lo, long hi) {
    unsigned long v = 0;
    for (int i = 0; i < 4 && d < e; ++i) v = v << 8 | *d++;
    return lo + static_cast<long>(v % static_cast<unsigned long>(hi - lo + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* d, std::size_t n) {
    {
        Ergebnis p = pruefe(std::string(reinterpret_cast<const char*>(d), n));
        for (const Befund& b : p.befunde) PRUEFE(b.zeile >= 0 && b.zeile <= p.zeilen && !b.text.empty());
        PRUEFE(p.fehlerhaft <= static_cast<std::int64_t>(p.befunde.size()) && (p.fehlerhaft > 0) == !p.befunde.empty());
    }

    const unsigned char* e = d + n;
    const long amt = wert(d, e, -999999, 9999999);
    ref::Vorgaben lauf{amt, "G", wert(d, e, -99999, 999999), d < e && (*d & 1) ? 3 : 1,
                       static_cast<int>(wert(d, e, 0, 999))};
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
    Ergebnis gut = pruefe(datei);
    PRUEFE(gut.befunde.empty() && gut.fein == saetze);

    if (saetze > 0) {  // a fixed text of the first FEIN record changed
        std::size_t akndLaenge = datei.find("\r\n") + 2;
        std::size_t spalte = static_cast<std::size_t>(wert(d, e, 24, 33));  // "0000ULPUNN"
        datei[akndLaenge + spalte] = datei[akndLaenge + spalte] == 'X' ? 'Y' : 'X';
        Ergebnis schlecht = pruefe(datei);
        PRUEFE(!schlecht.befunde.empty() && schlecht.befunde[0].zeile == 2);
    }
    return 0;
}
