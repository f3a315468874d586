#include "punktleser.h"

#include "dateiart.h"
#include "edbs.h"
#include "gruende.h"

#include <cpl_conv.h>
#include <cpl_port.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace pkg {

bool istArt(const char* name, const unsigned char* kopf, int n, Art art) {
    if (kopf == nullptr || n < 0) return false;
    if (art == Art::kdl && !EQUAL(CPLGetExtension(name), "kdl")) return false;
    const std::size_t laenge = static_cast<std::size_t>(n);
    const pk::Dateiart d =
        pk::dateiart({reinterpret_cast<const char*>(kopf), laenge}, laenge < pk::kopfBytes);
    return art == Art::edbs ? d == pk::Dateiart::edbs : d != pk::Dateiart::edbs;
}

Punktleser::Punktleser(VSILFILE* fp, Art art, std::string vorspann)
    : fp_(fp), art_(art), vorspann_(std::move(vorspann)),
      leser_(art == Art::kdl ? pk::kdl::grenze : pk::edbs::grenze) {
    if (vorspann_.empty()) VSIFSeekL(fp_, 0, SEEK_SET);
    leser_.uebernimm(pk::Leser::Quelle{lies, this});
}

// One read of GDAL's file layer as the line reader takes it, the bytes
// taken before first.
long Punktleser::lies(void* selbst, void* buf, std::size_t n) {
    auto* l = static_cast<Punktleser*>(selbst);
    if (l->imVorspann_ < l->vorspann_.size()) {
        const std::size_t k = std::min(n, l->vorspann_.size() - l->imVorspann_);
        std::memcpy(buf, l->vorspann_.data() + l->imVorspann_, k);
        l->imVorspann_ += k;
        return static_cast<long>(k);
    }
    const std::size_t r = VSIFReadL(buf, 1, n, l->fp_);
    // nothing read and not at the end: a failed read (a short read is no
    // sign, some file layers set their end only on the next call)
    if (r == 0 && n != 0 && !VSIFEofL(l->fp_)) return -1;
    return static_cast<long>(r);
}

Punktleser::Schritt Punktleser::naechster(Punkt& p, std::string& grund) {
    pk::Zeile z;
    while (!fertig_) {
        switch (leser_.lies(z)) {
            case pk::Leser::Status::fehler: fertig_ = true; return Schritt::fehler;
            case pk::Leser::Status::ende:
                fertig_ = true;
                // a file cut after a record would give part of the points
                // without a word
                if (art_ == Art::edbs && !aendSteht_) {
                    p.zeile = zeile_;
                    grund = pk::edbs::ohneAend(zeile_);
                    return Schritt::ungueltig;
                }
                return Schritt::ende;
            case pk::Leser::Status::zeile: break;
        }
        ++zeile_;
        if (art_ == Art::edbs) {
            if (std::optional<Schritt> s = edbs(p, grund, z)) return *s;
            continue;
        }
        pk::kdl::Grund g;
        switch (pk::kdl::liesPunktzeile(z, p.f, &g)) {
            case pk::kdl::Ergebnis::leer: continue;
            case pk::kdl::Ergebnis::ungueltig:
                p.zeile = zeile_;
                grund = pk::kdl::grundText(g, z.sicht(), zeile_ == 1);
                // one line a warning: the tab's sentence after a blank
                std::replace(grund.begin(), grund.end(), '\n', ' ');
                return Schritt::ungueltig;
            case pk::kdl::Ergebnis::punkt: p.zeile = zeile_; return Schritt::punkt;
        }
    }
    return Schritt::ende;
}

// One EDBS line: a point, a record cut before its point fields, or nothing.
std::optional<Punktleser::Schritt> Punktleser::edbs(Punkt& p, std::string& grund, const pk::Zeile& z) {
    switch (pk::edbs::liesFein(z, p.f)) {
        case pk::edbs::Satz::uebergehen:
            if (pk::edbs::istAend(z)) aendSteht_ = true;
            if (!kopf_ && pk::edbs::istArt(z, "AKND"))
                kopf_ = Kopf{pk::edbs::liesFeld(z, pk::edbs::aknd::amt), pk::edbs::liesFeld(z, pk::edbs::aknd::antrag),
                             std::string(pk::edbs::akndProjekt(z))};
            return std::nullopt;
        case pk::edbs::Satz::kurz:
            aendSteht_ = false;
            p.zeile = zeile_;
            grund = pk::edbs::kurzerSatz(z.laenge);
            return Schritt::ungueltig;
        case pk::edbs::Satz::punkt:
            aendSteht_ = false;
            p.lga = static_cast<std::int16_t>(pk::edbs::liesFeld(z, pk::edbs::fein::lga));
            p.zeile = zeile_;
            return Schritt::punkt;
    }
    return std::nullopt;
}

}  // namespace pkg
