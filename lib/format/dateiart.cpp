#include "format/dateiart.h"

#include "format/edbs.h"
#include "system/plattform.h"
#include "system/zahl.h"

#include <algorithm>
#include <cstring>

namespace pk {

namespace {

// Every record begins with "EDBS" and the eight digits before its type.
constexpr std::string_view kennung = edbs::aend.substr(0, 4);
static_assert(edbs::fein::vorlage.substr(0, 4) == kennung);
constexpr std::size_t ziffernBis = static_cast<std::size_t>(edbs::art.von);  // the digits end before the type
constexpr std::size_t satzanfang = static_cast<std::size_t>(edbs::art.bis) + 1;  // "EDBS", digits, type

// Whether the first satzanfang characters of a line tell an EDBS record.
bool edbsAnfang(const char* c) {
    if (std::string_view(c, kennung.size()) != kennung) return false;
    for (std::size_t i = kennung.size(); i < ziffernBis; ++i)
        if (c[i] < '0' || c[i] > '9') return false;
    Zeile z;
    z.text = const_cast<char*>(c);
    z.laenge = satzanfang;
    return edbs::istArt(z, "AKND") || edbs::istArt(z, "FEIN") || edbs::istArt(z, "AEND");
}

}  // namespace

Dateiart dateiart(std::string_view kopf, bool ganz) {
    if (kopf.size() > kopfBytes) {
        kopf = kopf.substr(0, kopfBytes);
        ganz = false;
    }
    // nothing after 0x1A: the file ends there
    if (std::size_t sub = kopf.find('\x1a'); sub != kopf.npos) {
        kopf = kopf.substr(0, sub);
        ganz = true;
    }
    // blank lines (CR is whitespace too): the first other character's line
    // starts after the last LF before it
    std::size_t i = 0, zeile = 0;
    while (i < kopf.size() && istLeer(static_cast<unsigned char>(kopf[i])))
        if (kopf[i++] == '\n') zeile = i;
    if (i == kopf.size()) return ganz ? Dateiart::leer : Dateiart::kdl;
    // that line's first characters, its CRs dropped as the reader drops them
    char anfang[satzanfang];
    std::size_t n = 0;
    for (std::size_t k = zeile; k < kopf.size() && n < satzanfang && kopf[k] != '\n'; ++k)
        if (kopf[k] != '\r') anfang[n++] = kopf[k];
    return n == satzanfang && edbsAnfang(anfang) ? Dateiart::edbs : Dateiart::kdl;
}

Kopf::Kopf(Leser& l) : fd_(l.fd()) { l.uebernimm(Leser::Quelle{lies, this}); }

long Kopf::lies(void* selbst, void* buf, std::size_t n) {
    auto* k = static_cast<Kopf*>(selbst);
    const long r = os::lies(k->fd_, buf, n);
    if (r == 0) k->ende_ = true;
    if (r > 0) {
        const std::size_t dazu = std::min(kopfBytes - k->n_, static_cast<std::size_t>(r));
        std::memcpy(k->bytes_ + k->n_, buf, dazu);
        k->n_ += dazu;
        if (dazu < static_cast<std::size_t>(r)) k->mehr_ = true;
    }
    return r;
}

}  // namespace pk
