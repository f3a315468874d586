/*
 * Works out where things in the plan go: the view and its scale from the points' extent, round
 * steps for grid and scale bar, and free places for the labels. The view comes first, since the
 * label boxes are in drawing units. Labels are then placed against a grid of occupied cells that
 * the caller has filled with dots and marks. Each placed label is entered there too, so the order
 * of the list is their priority.
 */
#include "seite/plan.h"

#include <algorithm>
#include <cmath>

namespace pkl {

namespace {
// 10^k, exact from k = 0 on.
double zehnHoch(int k) { return k < 0 ? 1 / std::pow(10.0, -k) : std::pow(10.0, k); }
}  // namespace

double rechts(const pk::kdl::Felder& f) { return pk::meter(f.yVk, f.yNk); }
double hoch(const pk::kdl::Felder& f) { return pk::meter(f.xVk, f.xNk); }

// Each difference is 0 while the point lies within the frame's span in that direction. At a corner
// both count: 30 m too far right and 40 m too high give 50.
double Ansicht::abstand(double y, double x) const {
    double dy = y < links ? links - y : y > rechts ? y - rechts : 0;
    double dx = x < unten ? unten - x : x > oben ? x - oben : 0;
    return std::hypot(dy, dx);
}

// The page's script repeats this rule for the zoomed plan (seite.js): keep both alike.
double gitterweite(double lo, double hi) {
    // k has no upper end: the loop stops because the count falls as g grows, which needs finite lo
    // and hi. For 0 to 1000 a spacing of 100 still gives 11 lines, counting both ends, so the
    // result is 200 with 6.
    for (int k = -3;; ++k)
        for (double m : {1.0, 2.0, 5.0}) {
            const double zehner = zehnHoch(k);
            double g = m * zehner;
            double linien = std::floor(hi / g) - std::ceil(lo / g) + 1;
            if (linien <= 10) return g;
        }
}

// The page's script repeats this rule for the zoomed plan (seite.js): keep both alike.
double massstabLaenge(double massstab, double hoechstens) {
    // The steps rise, so the last one that fits is the greatest; when none fits, 1 mm comes back.
    // At 0.5 units per metre and 160 units, 200 m takes 100 and 500 m would take 250, so the
    // result is 200.
    double best = 1e-3;
    for (int k = -3; k < 10; ++k)
        for (double m : {1.0, 2.0, 5.0})
            if (m * zehnHoch(k) * massstab <= hoechstens) best = m * zehnHoch(k);
    return best;
}

Ansicht ansicht(const std::vector<Punkt>& p, const std::vector<bool>& ohne) {
    // True also for an empty ohne, which is then never indexed; otherwise ohne needs an entry for
    // each point.
    bool alle = std::find(ohne.begin(), ohne.end(), false) == ohne.end();
    Ansicht a;
    bool erster = true;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (!alle && ohne[i]) continue;
        double y = rechts(p[i].f), x = hoch(p[i].f);
        if (erster) {
            a.yMin = a.yMax = y;
            a.xMin = a.xMax = x;
            erster = false;
        }
        a.yMin = std::min(a.yMin, y);
        a.yMax = std::max(a.yMax, y);
        a.xMin = std::min(a.xMin, x);
        a.xMax = std::max(a.xMax, x);
    }
    const double breit = a.yMax - a.yMin, hochS = a.xMax - a.xMin;
    // The least margin also keeps the divisions below from zero: a single point gets a view of 100
    // by 100 m, and the scale becomes 6.4, the smaller of 10 and 6.4.
    const double rand = std::max(0.05 * std::max(breit, hochS), 50.0);
    a.yMin -= rand;
    a.yMax += rand;
    a.xMin -= rand;
    a.xMax += rand;
    // the larger side sets the grid
    a.gitter = a.yMax - a.yMin >= a.xMax - a.xMin ? gitterweite(a.yMin, a.yMax) : gitterweite(a.xMin, a.xMax);
    a.massstab = std::min(rahmenBreite / (a.yMax - a.yMin), rahmenHoehe / (a.xMax - a.xMin));
    const double my = (a.yMin + a.yMax) / 2, mx = (a.xMin + a.xMax) / 2;
    a.links = my - rahmenBreite / 2 / a.massstab;
    a.rechts = my + rahmenBreite / 2 / a.massstab;
    a.unten = mx - rahmenHoehe / 2 / a.massstab;
    a.oben = mx + rahmenHoehe / 2 / a.massstab;
    return a;
}

namespace {
// A character's advance in font sizes, regular: the widest of the fonts the
// style sheet names (code page 437; a letter beyond ASCII as a lower-case one).
double zeichenBreite(unsigned char c) {
    if (c >= '0' && c <= '9') return 0.64;
    switch (c) {
        case ' ': return 0.36;
        case '.':
        case ',': return 0.37;
        case ':':
        case ';': return 0.42;
        case 'i':
        case 'j':
        case 'l':
        case '!':
        case '\'':
        case '|': return 0.32;
        case 'f':
        case 't':
        case 'r':
        case '(':
        case ')':
        case '[':
        case ']':
        case '-':
        case '/': return 0.46;
        case 'm':
        case 'M':
        case 'W':
        case '%':
        case '@': return 1.0;
        case 'w': return 0.85;
        default: break;
    }
    if (c >= 'A' && c <= 'Z') return 0.8;
    return 0.66;
}
}  // namespace

double textBreite(std::string_view text, double groesse, bool fett) {
    double em = 0;
    for (unsigned char c : text) em += zeichenBreite(c);
    return em * groesse * (fett ? 1.13 : 1.0) + 2;
}

Kasten namensKasten(double x, double y, double breite, bool hinweis, int stelle) {
    const double d = hinweis ? ringAbstand : namenAbstand;
    const double h = (hinweis ? hinweisGroesse : namenGroesse) * namenHoehe;
    Kasten k;
    // A place below 2 is right of the dot, an even one above it. For a plain dot at 100, 100 and
    // width 20, place 0 gives left 104.5, right 124.5, top 82.9 and bottom 95.5.
    k.l = stelle < 2 ? x + d : x - d - breite;
    k.r = k.l + breite;
    k.o = stelle % 2 == 0 ? y - d - h : y + d;
    k.u = k.o + h;
    return k;
}

namespace {
// The cells a box touches: columns c0..c1, rows z0..z1, each end excluded.
struct Zellen {
    // Kept as double so that belege can cut a box to the grid before converting to int, which is
    // undefined for values out of range.
    double c0, c1, z0, z1;
};
Zellen zellen(const Kasten& k) {
    // Rounding outwards counts a cell touched only in part: a box from 70.5 to 73 across takes
    // columns 0 and 1.
    return {std::floor((k.l - rahmenLinks) / namenZelle), std::ceil((k.r - rahmenLinks) / namenZelle),
            std::floor((k.o - rahmenOben) / namenZelle), std::ceil((k.u - rahmenOben) / namenZelle)};
}
constexpr int belegungSpalten = static_cast<int>(rahmenBreite / namenZelle);
constexpr int belegungZeilen = static_cast<int>(rahmenHoehe / namenZelle);
}  // namespace

Belegung::Belegung() : z_(static_cast<std::size_t>(belegungSpalten) * belegungZeilen, 0) {}

void Belegung::belege(const Kasten& k) {
    const Zellen c = zellen(k);
    const int c0 = static_cast<int>(std::max(c.c0, 0.0)),
              c1 = static_cast<int>(std::min(c.c1, double{belegungSpalten}));
    const int z0 = static_cast<int>(std::max(c.z0, 0.0)), z1 = static_cast<int>(std::min(c.z1, double{belegungZeilen}));
    for (int z = z0; z < z1; ++z)
        for (int s = c0; s < c1; ++s)
            z_[static_cast<std::size_t>(z) * belegungSpalten + static_cast<std::size_t>(s)] = 1;
}

bool Belegung::frei(const Kasten& k) const {
    // This also keeps the indices below inside z_, as they are not clamped like those in belege: a
    // right edge at 1070 gives c1 = 500, the excluded end.
    if (k.l < rahmenLinks || k.r > rahmenLinks + rahmenBreite || k.o < rahmenOben || k.u > rahmenOben + rahmenHoehe)
        return false;
    const Zellen c = zellen(k);
    const int c0 = static_cast<int>(c.c0), c1 = static_cast<int>(c.c1), z0 = static_cast<int>(c.z0),
              z1 = static_cast<int>(c.z1);
    for (int z = z0; z < z1; ++z)
        for (int s = c0; s < c1; ++s)
            if (z_[static_cast<std::size_t>(z) * belegungSpalten + static_cast<std::size_t>(s)] != 0) return false;
    return true;
}

Kasten naechsterKasten(double x, double y, double breite, int i, int j) {
    const double h = hinweisGroesse * namenHoehe;
    Kasten k;
    k.l = x - breite / 2 + namenZelle * i;
    k.o = y - h / 2 + namenZelle * j;
    k.r = k.l + breite;
    k.u = k.o + h;
    return k;
}

namespace {
// The moves of the nearest place, the nearest first, ties from the top,
// then from the left.
struct Schritt {
    int i, j;
};
const std::vector<Schritt>& schritte() {
    static const std::vector<Schritt> s = [] {
        std::vector<Schritt> v;
        for (int j = -naechstBis; j <= naechstBis; ++j)
            for (int i = -naechstBis; i <= naechstBis; ++i) v.push_back({i, j});
        std::sort(v.begin(), v.end(), [](const Schritt& a, const Schritt& b) {
            const int da = a.i * a.i + a.j * a.j, db = b.i * b.i + b.j * b.j;
            if (da != db) return da < db;
            // With both tie breaks no two moves compare equal, so the order doesn't depend on how
            // std::sort treats ties and the script can reproduce it.
            return a.j != b.j ? a.j < b.j : a.i < b.i;
        });
        return v;
    }();
    return s;
}
}  // namespace

// The page's script places the labels again by this rule after a zoom
// (seite.js, platziere): keep both alike.
std::vector<int> platziere(Belegung& b, const std::vector<Name>& namen, std::vector<Kasten>* kaesten) {
    std::vector<int> stellen(namen.size(), -1);
    if (kaesten != nullptr) kaesten->assign(namen.size(), Kasten{});
    for (std::size_t i = 0; i < namen.size(); ++i) {
        const Name& n = namen[i];
        for (int s = 0; s < 4; ++s) {
            const Kasten k = namensKasten(n.x, n.y, n.breite, n.hinweis, s);
            if (!b.frei(k)) continue;
            b.belege(k);
            stellen[i] = s;
            if (kaesten != nullptr) (*kaesten)[i] = k;
            break;
        }
        // A plain label that found no place stays at -1. A hinted one goes on to the wider search
        // and keeps -1 only when none of those boxes is free either; its entry in kaesten then
        // stays the empty box.
        if (stellen[i] >= 0 || !n.hinweis) continue;
        for (const Schritt& s : schritte()) {
            const Kasten k = naechsterKasten(n.x, n.y, n.breite, s.i, s.j);
            if (!b.frei(k)) continue;
            b.belege(k);
            stellen[i] = naechsteStelle;
            if (kaesten != nullptr) (*kaesten)[i] = k;
            break;
        }
    }
    return stellen;
}

}  // namespace pkl
