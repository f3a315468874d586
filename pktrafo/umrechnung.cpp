#include "umrechnung.h"
#include "system/cp437.h"

#include "gitter.h"
#include "system/plattform.h"

#include <proj.h>

#include <new>
#include <string_view>
#include <vector>

namespace pkt {

namespace {

// The step into or out of a projection, with the parameters the survey
// offices use: Gauß-Krüger strip k, false easting k * 1000000 + 500000; UTM
// zone z, the easting without the zone; each on its datum's ellipsoid.
std::string projektion(const System& s, const std::string& ellipsoid) {
    if (s.art == System::Art::utm) return "+proj=utm +zone=" + std::to_string(s.nr) + " " + ellipsoid;
    return "+proj=tmerc +lat_0=0 +lon_0=" + std::to_string(3 * s.nr) +
           " +k=1 +x_0=" + std::to_string(s.nr * 1000000 + 500000) + " +y_0=0 " + ellipsoid;
}

// Without a grid: DHDN on Bessel's ellipsoid, ETRS89 on GRS80.
constexpr const char* bessel = "+ellps=bessel";
constexpr const char* grs80 = "+ellps=GRS80";

}  // namespace

std::string pipeline(const System& von, const System& nach, const std::string& pfad, const std::string& ellF,
                     const std::string& ellT) {
    auto ell = [&](const System& s) { return s.art == System::Art::utm ? ellT : ellF; };
    std::string p = "+proj=pipeline +step +inv " + projektion(von, ell(von));
    // the path in quotes, so that a blank stays in it; the names PROJ would
    // still read otherwise are refused before (gitter.h)
    if (von.art == System::Art::gk && nach.art == System::Art::utm)
        p += " +step +proj=hgridshift +grids=\"" + pfad + "\"";
    if (von.art == System::Art::utm && nach.art == System::Art::gk)
        p += " +step +inv +proj=hgridshift +grids=\"" + pfad + "\"";
    return p + " +step " + projektion(nach, ell(nach));
}

struct Umrechnung::Projekt {
    PJ_CONTEXT* ctx = nullptr;
    std::vector<PJ*> pipelines;
    ~Projekt() {
        for (PJ* p : pipelines) proj_destroy(p);
        if (ctx != nullptr) proj_context_destroy(ctx);
    }
};

Umrechnung::Umrechnung(const Auftrag& a, const Gitter* gitter)
    : p_(std::make_unique<Projekt>()), von_(a.von), nach_(a.nach) {
    datum_ = a.von.art != a.nach.art;
    Projekt& p = *p_;
    p.ctx = proj_context_create();
    if (p.ctx == nullptr) throw std::bad_alloc();
    if (pk::os::geraetenamen) {
        // Windows: PROJ's data only beside the programs, whatever a
        // machine's PROJ_DATA or PROJ_LIB say
        const std::string ordner = pk::os::nameFuerBibliothek(pk::os::programmOrdner());
        const char* pfade[] = {ordner.c_str()};
        proj_context_set_search_paths(p.ctx, 1, pfade);
    }
    proj_context_set_enable_network(p.ctx, 0);
    // PROJ's own messages stay off the console: a failure is told by its
    // error code
    proj_log_level(p.ctx, PJ_LOG_NONE);

    std::string pfad, ellF = bessel, ellT = grs80;
    if (datum_ && gitter != nullptr) {
        pfad = pk::os::nameFuerBibliothek(gitter->pfad());
        ellF = ellipsoid(gitter->kopf().majorF, gitter->kopf().minorF);
        ellT = ellipsoid(gitter->kopf().majorT, gitter->kopf().minorT);
    }

    // one pipeline per strip of the source when each point keeps its own
    std::vector<System> quellen;
    if (a.von.art == System::Art::gk && a.von.nr == 0)
        for (int k = 2; k <= 5; ++k) quellen.push_back({System::Art::gk, k});
    else
        quellen.push_back(a.von);
    for (const System& q : quellen) {
        PJ* pj = proj_create(p.ctx, pipeline(q, a.nach, pfad, ellF, ellT).c_str());
        if (pj == nullptr) {
            // PROJ catches what runs out inside it and files it under the
            // code of errors of no other kind, which a pipeline of ours,
            // written by the rules above and with the network off, gives
            // for nothing else
            const int e = proj_context_errno(p.ctx);
            if (e == PROJ_ERR_OTHER) throw std::bad_alloc();
            const char* grund = proj_context_errno_string(p.ctx, e);
            fehler(Fehler::proj, {grund != nullptr ? grund : "?"});
        }
        p.pipelines.push_back(pj);
    }
}

Umrechnung::~Umrechnung() = default;

int Umrechnung::quelle(std::int32_t yVk) const {
    if (von_.art == System::Art::utm) return yVk >= 100000 && yVk <= 899999 ? 0 : -1;
    const std::int32_t streifen = yVk / 1000000;
    if (von_.nr != 0) return streifen == von_.nr ? 0 : -1;
    return streifen >= 2 && streifen <= 5 ? streifen - 2 : -1;
}

std::string Umrechnung::ausserhalb() const {
    if (von_.art == System::Art::utm) return "kein UTM-Rechtswert";
    if (von_.nr != 0) return "nicht im Meridianstreifen " + std::to_string(von_.nr);
    return "nicht im Meridianstreifen 2 bis 5";
}

bool Umrechnung::imZiel(std::int64_t y, std::int64_t x) const {
    // the Hochwert in its seven columns, never below the equator
    if (x < 0 || x > 9999999999) return false;
    // the easting's rest within 100000 to 899999 metres, for GK behind the
    // strip's digit
    const std::int64_t vorn = nach_.art == System::Art::utm ? 0 : nach_.nr * 1000000000LL;
    return y >= vorn + 100000000 && y <= vorn + 899999999;
}

std::string Umrechnung::ziel() const {
    if (nach_.art == System::Art::utm) return "außerhalb der UTM-Zone "_437 + std::to_string(nach_.nr);
    return "außerhalb des Meridianstreifens "_437 + std::to_string(nach_.nr);
}

void Umrechnung::rechne(int i, double* x, double* y, std::size_t n) const {
    PJ* pj = p_->pipelines[static_cast<std::size_t>(i)];
    proj_errno_reset(pj);
    proj_trans_generic(pj, PJ_FWD, x, sizeof(double), n, y, sizeof(double), n, nullptr, 0, 0, nullptr, 0, 0);
}

void Umrechnung::zurueck(int i, double* x, double* y, std::size_t n) const {
    PJ* pj = p_->pipelines[static_cast<std::size_t>(i)];
    proj_errno_reset(pj);
    proj_trans_generic(pj, PJ_INV, x, sizeof(double), n, y, sizeof(double), n, nullptr, 0, 0, nullptr, 0, 0);
}

}  // namespace pkt
