#include "punktleser.h"

#include "format/dateiart.h"
#include "format/edbs.h"
#include "pruefung/gruende.h"

#include <cpl_conv.h>
#include <cpl_port.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace pkgdal {

bool istArt(const char* name, const unsigned char* kopf, int n, Art art) {
    if (kopf == nullptr || n < 0) return false;
    if (art == Art::kdl && !EQUAL(CPLGetExtension(name), "kdl")) return false;
    const std::size_t laenge = static_cast<std::size_t>(n);
    const pk::Dateiart d = pk::dateiart({reinterpret_cast<const char*>(kopf), laenge}, laenge < pk::kopfBytes);
    return art == Art::edbs ? d == pk::Dateiart::edbs : d != pk::Dateiart::edbs;
}

Punktleser::Punktleser(VSILFILE* fp, Art art, std::string vorspann, pk::hinweise::Sammlung* sammlung)
    : fp_(fp),
      art_(art),
      vorspann_(std::move(vorspann), pk::Leser::Quelle{lies, fp}),
      leser_(pk::grenze(art == Art::kdl ? pk::Dateiart::kdl : pk::Dateiart::edbs)),
      inhalt_(art == Art::kdl ? pk::Dateiart::kdl : pk::Dateiart::edbs, pk::Inhalt::EdbsLesart::wiePkrueck, *this,
              sammlung) {
    if (vorspann_.leer()) VSIFSeekL(fp_, 0, SEEK_SET);
    leser_.uebernimm(vorspann_.quelle());
}

// One read of GDAL's file layer as the line reader takes it.
long Punktleser::lies(void* fp, void* buf, std::size_t n) {
    VSILFILE* f = static_cast<VSILFILE*>(fp);
    const std::size_t r = VSIFReadL(buf, 1, n, f);
    // nothing read and not at the end: a failed read (a short read is no
    // sign, some file layers set their end only on the next call)
    if (r == 0 && n != 0 && !VSIFEofL(f)) return -1;
    return static_cast<long>(r);
}

void Punktleser::punkt(const Punkt& p, bool, const pk::Zeile&) {
    *p_ = p;
    schritt_ = Schritt::punkt;
}

void Punktleser::ungueltig(const pk::Zeile& z, std::int64_t nr, const pk::kdl::Grund& g) {
    p_->zeile = nr;
    *grund_ = pk::kdl::grundText(g, z.sicht(), nr == 1);
    // one line a warning: the tab's sentence after a blank
    std::replace(grund_->begin(), grund_->end(), '\n', ' ');
    schritt_ = Schritt::ungueltig;
}

void Punktleser::befund(std::int64_t nr, const pk::edbs::Befund& b) {
    p_->zeile = nr;
    *grund_ = b.ganz();
    schritt_ = Schritt::ungueltig;
}

Punktleser::Schritt Punktleser::naechster(Punkt& p, std::string& grund) {
    p_ = &p;
    grund_ = &grund;
    schritt_.reset();
    pk::Zeile z;
    while (!fertig_) {
        switch (leser_.lies(z)) {
            case pk::Leser::Status::fehler: fertig_ = true; return Schritt::fehler;
            case pk::Leser::Status::ende:
                fertig_ = true;
                inhalt_.ende();
                return schritt_.value_or(Schritt::ende);
            case pk::Leser::Status::zeile: break;
        }
        inhalt_.zeile(z);
        if (schritt_) return *schritt_;
        // a line that gives nothing: an AKND record's fields are the layer's
        if (art_ == Art::edbs && !kopf_ && pk::edbs::istArt(z, "AKND"))
            kopf_ = Kopf{pk::edbs::liesFeld(z, pk::edbs::aknd::amt), pk::edbs::liesFeld(z, pk::edbs::aknd::antrag),
                         std::string(pk::edbs::akndProjekt(z))};
    }
    return Schritt::ende;
}

}  // namespace pkgdal
