/*
 * Works out the geometry of the drawing: which stretch of land the frame shows, at what scale, and
 * how wide the grid and the scale bar are. ansicht does the main work from the points and calls
 * gitterweite; massstabLaenge and abstand serve the drawing once the view stands.
 */
#include "plan.h"

#include <algorithm>
#include <cmath>

namespace pkl {

namespace {
// 10^k, exact from k = 0 on.
double zehnHoch(int k) { return k < 0 ? 1 / std::pow(10.0, -k) : std::pow(10.0, k); }
// nk carries no sign here, so below zero it is subtracted: -5 and 250 give -5.25, not -4.75.
double wert(std::int32_t vk, std::int16_t nk) { return vk < 0 ? vk - nk / 1000.0 : vk + nk / 1000.0; }
}  // namespace

double rechts(const pk::kdl::Felder& f) { return wert(f.yVk, f.yNk); }
double hoch(const pk::kdl::Felder& f) { return wert(f.xVk, f.xNk); }

double Ansicht::abstand(double y, double x) const {
    double dy = y < links ? links - y : y > rechts ? y - rechts : 0;
    double dx = x < unten ? unten - x : x > oben ? x - oben : 0;
    return std::hypot(dy, dx);
}


// The smallest step of 1, 2 or 5 times a power of ten, from 0.001 up, with at most ten lines: from
// 0 to 100 a step of 10 gives eleven lines, so 20 with six is taken.
double gitterweite(double lo, double hi) {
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
    double best = 1e-3;
    for (int k = -3; k < 10; ++k)
        for (double m : {1.0, 2.0, 5.0})
            if (m * zehnHoch(k) * massstab <= hoechstens) best = m * zehnHoch(k);
    return best;
}

// ohne runs parallel to p. If it excludes every point, all of them count after all, so that the
// view still has an extent.
Ansicht ansicht(const std::vector<Punkt>& p, const std::vector<bool>& ohne) {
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
    // The least margin of 50 m gives even a single point a view 100 m wide and keeps the divisions
    // below from dividing by zero.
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

}  // namespace pkl
