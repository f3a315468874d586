#include "umrechnung.h"

#include "system/plattform.h"

#include <proj.h>

#include <new>
#include <string_view>
#include <vector>

namespace pkt {

namespace {

// The nationwide grid of the survey administrations, which proj-data holds.
constexpr const char* beta2007 = "BETA2007.gsb";

// Every NTv2 file begins with its overview header's first label.
constexpr std::string_view ntv2Kopf = "NUM_OREC";

// The step into or out of a projection, with the parameters the survey
// offices use: Gauß-Krüger strip k on Bessel's ellipsoid, false easting
// k * 1000000 + 500000; UTM zone z on GRS80, the easting without the zone.
std::string projektion(const System& s) {
    if (s.art == System::Art::utm) return "+proj=utm +zone=" + std::to_string(s.nr) + " +ellps=GRS80";
    return "+proj=tmerc +lat_0=0 +lon_0=" + std::to_string(3 * s.nr) +
           " +k=1 +x_0=" + std::to_string(s.nr * 1000000 + 500000) + " +y_0=0 +ellps=bessel";
}

// A value of a PROJ string: quoted when it holds a blank or a quote (doubled
// inside), so that a path with blanks stays one value.
std::string wert(const std::string& w) {
    if (w.find_first_of(" \"") == std::string::npos) return w;
    std::string q = "\"";
    for (char c : w) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// Whether a file begins as an NTv2 grid does; false also when it cannot be
// read.
enum class Kopf { ntv2, anders, unlesbar };
Kopf kopf(const std::string& pfad) {
    int fd = pk::os::oeffneLesen(pfad.c_str());
    if (fd < 0) return Kopf::unlesbar;
    char b[8];
    std::size_t n = 0;
    while (n < sizeof b) {
        long r = pk::os::lies(fd, b + n, sizeof b - n);
        if (r <= 0) break;
        n += static_cast<std::size_t>(r);
    }
    pk::os::schliesse(fd);
    return std::string_view(b, n) == ntv2Kopf ? Kopf::ntv2 : Kopf::anders;
}

std::string_view grundname(std::string_view pfad) {
    std::size_t s = pfad.find_last_of('/');
    return s == std::string_view::npos ? pfad : pfad.substr(s + 1);
}

bool gleichOhneFall(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto k = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (k(a[i]) != k(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string pipeline(const System& von, const System& nach, const std::string& gitter) {
    std::string p = "+proj=pipeline +step +inv " + projektion(von);
    if (von.art == System::Art::gk && nach.art == System::Art::utm)
        p += " +step +proj=hgridshift +grids=" + wert(gitter);
    if (von.art == System::Art::utm && nach.art == System::Art::gk)
        p += " +step +inv +proj=hgridshift +grids=" + wert(gitter);
    return p + " +step " + projektion(nach);
}

struct Umrechnung::Projekt {
    PJ_CONTEXT* ctx = nullptr;
    std::vector<PJ*> pipelines;
    ~Projekt() {
        for (PJ* p : pipelines) proj_destroy(p);
        if (ctx != nullptr) proj_context_destroy(ctx);
    }
};

Umrechnung::Umrechnung(const Auftrag& a) : p_(std::make_unique<Projekt>()), von_(a.von) {
    datum_ = a.von.art != a.nach.art;
    // the grid as PROJ is to open it: -g's file by its path (a name without
    // a folder in the current one, never looked up in PROJ's folders), else
    // BETA2007.gsb from PROJ's data folders
    std::string gitter;
    if (datum_ && !a.gitter.empty()) {
        switch (kopf(a.gitter)) {
            case Kopf::unlesbar: fehler(Fehler::gitterNichtLesbar, {a.gitter});
            case Kopf::anders: fehler(Fehler::keinNtv2, {a.gitter});
            case Kopf::ntv2: break;
        }
        // PROJ opens it itself, by a UTF-8 name on Windows
        const std::string name = pk::os::nameFuerBibliothek(a.gitter);
        gitter = a.gitter.starts_with('/') ? name : "./" + name;
    } else if (datum_) {
        gitter = beta2007;
    }

    Projekt& p = *p_;
    p.ctx = proj_context_create();
    if (p.ctx == nullptr) throw std::bad_alloc();
    proj_context_set_enable_network(p.ctx, 0);
    // PROJ's own messages stay off the console: a failure is told by its
    // error code
    proj_log_level(p.ctx, PJ_LOG_NONE);

    // one pipeline per strip of the source when each point keeps its own
    std::vector<System> quellen;
    if (a.von.art == System::Art::gk && a.von.nr == 0)
        for (int k = 2; k <= 5; ++k) quellen.push_back({System::Art::gk, k});
    else
        quellen.push_back(a.von);
    for (const System& q : quellen) {
        PJ* pj = proj_create(p.ctx, pipeline(q, a.nach, gitter).c_str());
        if (pj == nullptr) {
            // PROJ catches what runs out inside it and files it under the
            // code of errors of no other kind, which a pipeline of ours,
            // written by the rules above and with the network off, gives
            // for nothing else
            const int e = proj_context_errno(p.ctx);
            if (e == PROJ_ERR_OTHER) throw std::bad_alloc();
            if (a.gitter.empty() && e == PROJ_ERR_INVALID_OP_FILE_NOT_FOUND_OR_INVALID)
                fehler(Fehler::gitterFehlt, {beta2007});
            const char* grund = proj_context_errno_string(p.ctx, e);
            fehler(Fehler::proj, {grund != nullptr ? grund : "?"});
        }
        p.pipelines.push_back(pj);
    }
    if (!datum_) return;

    // the file PROJ opened, by its path
    const char *kurz = nullptr, *voll = nullptr, *paket = nullptr, *url = nullptr;
    int direkt = 0, frei = 0, da = 0;
    if (proj_coordoperation_get_grid_used(p.ctx, p.pipelines[0], 0, &kurz, &voll, &paket, &url, &direkt, &frei, &da) &&
        voll != nullptr && *voll != '\0')
        gitter_ = pk::os::nameAusBibliothek(voll);
    else
        gitter_ = pk::os::nameAusBibliothek(gitter);
    if (a.gitter.empty() && kopf(gitter_) != Kopf::ntv2) fehler(Fehler::keinNtv2, {gitter_});
    name_ = a.gitter.empty() ? gitter_ : a.gitter;
    beta_ = gleichOhneFall(grundname(gitter_), beta2007);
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

void Umrechnung::rechne(int i, double* x, double* y, std::size_t n) const {
    PJ* pj = p_->pipelines[static_cast<std::size_t>(i)];
    proj_errno_reset(pj);
    proj_trans_generic(pj, PJ_FWD, x, sizeof(double), n, y, sizeof(double), n, nullptr, 0, 0, nullptr, 0, 0);
}

}  // namespace pkt
