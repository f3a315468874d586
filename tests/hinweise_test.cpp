// The hints on a list of points against their rules written out the slow
// and obvious way (every pair of points compared, every median by a full
// sort), on random lists drawn from few values so that every rule meets its
// ties and repeats; and the fields of a plain KDL line read by their columns
// against the literal reader.
#include "hinweise/hinweise.h"
#include "format/kdl.h"
#include "referenz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Punkt = pk::hinweise::Merkpunkt;

using pktest::cp437;
using ref::fmt;

// In strips 2 to 5 (its strip), by the ranges as they are given.
int imStreifen(long long y, long long x) {
    bool hoch = x >= 5220000 && x <= 6120000;
    if (!hoch) return 0;
    if (y >= 2480000 && y <= 2700000) return 2;
    if (y >= 3300000 && y <= 3700000) return 3;
    if (y >= 4300000 && y <= 4700000) return 4;
    if (y >= 5300000 && y <= 5510000) return 5;
    return 0;
}

// In ETRS89/UTM in Germany, by the ranges as they are given.
bool imUtm(long long y, long long x) { return y >= 250000 && y <= 900000 && x >= 5200000 && x <= 6120000; }

// Text after the tenth field, on every fifth line: of up to 25 characters,
// of which the hint keeps 20.
bool mitNotiz(const Punkt& p) { return p.zeile % 5 == 0; }
std::string notiz(const Punkt& p) {
    return fmt("Notiz %lld", static_cast<long long>(p.zeile)) + std::string(p.zeile % 17, '+');
}

// The hint lines, then the closing lines.
std::vector<std::string> literal(const std::vector<Punkt>& pp) {
    const std::size_t n = pp.size();
    std::vector<std::string> hinweise;
    long long g = 0, v = 0, u = 0, w = 0;
    std::map<int, long long> proStreifen;
    for (const Punkt& p : pp) {
        int s = imStreifen(p.yVk, p.xVk);
        if (s != 0) {
            ++g;
            ++proStreifen[s];
        } else if (imStreifen(p.xVk, p.yVk) != 0) {
            ++v;
        } else if (imUtm(p.yVk, p.xVk)) {
            ++u;
        } else if (imUtm(p.xVk, p.yVk)) {
            ++w;
        }
    }
    const long long halb = static_cast<long long>(n);
    const bool gk = 2 * g > halb, vt = !gk && 2 * v > halb, utm = !gk && !vt && 2 * u > halb,
               ganz = vt || (!gk && !utm && 2 * w > halb);
    int streifen = 0;
    for (auto [s, c] : proStreifen)
        if (streifen == 0 || c > proStreifen[streifen]) streifen = s;
    auto median = [](std::vector<long long> w) {
        std::sort(w.begin(), w.end());
        return w[(w.size() - 1) / 2];
    };
    long long cy = 0, cx = 0, grenze = 0;
    if (n >= 10) {
        std::vector<long long> y, x, d;
        for (const Punkt& p : pp) y.push_back(p.yVk), x.push_back(p.xVk);
        cy = median(y);
        cx = median(x);
        for (const Punkt& p : pp) d.push_back(std::max(std::llabs(p.yVk - cy), std::llabs(p.xVk - cx)));
        grenze = 10 * median(d) + 1000;
    }
    for (std::size_t j = 0; j < n; ++j) {
        const Punkt& p = pp[j];
        const std::string vor =
            fmt("Zeile %lld: Punkt %d.%05ld: ", static_cast<long long>(p.zeile), p.nb, static_cast<long>(p.nr));
        bool lage = false;
        if (gk) {
            int s = imStreifen(p.yVk, p.xVk);
            if (s == 0 && imStreifen(p.xVk, p.yVk) != 0) {
                hinweise.push_back(vor + "Rechts- und Hochwert vertauscht?");
                lage = true;
            } else if (s == 0) {
                hinweise.push_back(vor + cp437(u8"außerhalb der Gauß-Krüger-Streifen 2 bis 5"));
                lage = true;
            } else if (s != streifen) {
                hinweise.push_back(
                    vor + fmt(cp437(u8"Meridianstreifen %d statt %d der übrigen Punkte").c_str(), s, streifen));
                lage = true;
            }
        } else if (utm && !imUtm(p.yVk, p.xVk)) {
            lage = true;
            if (imUtm(p.xVk, p.yVk))
                hinweise.push_back(vor + "Rechts- und Hochwert vertauscht?");
            else if (imStreifen(p.yVk, p.xVk) != 0)
                hinweise.push_back(vor + cp437(u8"Gauß-Krüger-Koordinaten in einer UTM-Liste?"));
            else
                hinweise.push_back(vor + cp437(u8"außerhalb des UTM-Bereichs in Deutschland"));
        }
        if (n >= 10 && !lage) {
            long long d = std::max(std::llabs(p.yVk - cy), std::llabs(p.xVk - cx));
            if (d > grenze) hinweise.push_back(vor + fmt(cp437(u8"%lld m abseits der übrigen Punkte").c_str(), d));
        }
        for (std::size_t i = 0; i < j; ++i)
            if (pp[i].nb == p.nb && pp[i].nr == p.nr && pp[i].ls == p.ls) {
                hinweise.push_back(vor + fmt("Punktnummer schon in Zeile %lld", static_cast<long long>(pp[i].zeile)));
                break;
            }
        for (std::size_t i = 0; i < j; ++i)
            if (pp[i].yVk == p.yVk && pp[i].yNk == p.yNk && pp[i].xVk == p.xVk && pp[i].xNk == p.xNk &&
                (pp[i].nb != p.nb || pp[i].nr != p.nr)) {
                hinweise.push_back(vor + fmt("gleiche Koordinaten wie Punkt %d.%05ld in Zeile %lld", pp[i].nb,
                                             static_cast<long>(pp[i].nr), static_cast<long long>(pp[i].zeile)));
                break;
            }
        if (mitNotiz(p))
            hinweise.push_back(vor + "Text nach dem zehnten Feld: \"" + notiz(p).substr(0, 20) +
                               "\" (zwei Zeilen ohne Zeilenende?)");
    }
    std::vector<std::string> r = hinweise;
    if (n != 0) {
        std::map<int, long long> ls;
        for (const Punkt& p : pp) ++ls[p.ls];
        std::vector<std::pair<long long, int>> w;
        for (auto [l, c] : ls) w.push_back({-c, l});
        std::sort(w.begin(), w.end());
        std::string z = "Lagestatus: ";
        for (std::size_t i = 0; i < w.size() && i < 5; ++i)
            z += fmt(i ? ", %03d (%lld)" : "%03d (%lld)", w[i].second, -w[i].first);
        if (w.size() > 5) z += fmt(" und %d weitere", static_cast<int>(w.size() - 5));
        r.push_back(z);
        r.push_back(gk     ? fmt(cp437(u8"Lage: Gauß-Krüger, Meridianstreifen %d").c_str(), streifen)
                    : ganz ? std::string("Lage: Rechts- und Hochwert in der ganzen Liste vertauscht?")
                    : utm  ? std::string("Lage: ETRS89/UTM")
                           : cp437(u8"Lage: weder Gauß-Krüger- noch UTM-Koordinaten"));
    }
    r.push_back(fmt("Hinweise: %d", static_cast<int>(hinweise.size() + (ganz ? 1 : 0))));
    return r;
}

std::vector<std::string> bibliothek(const std::vector<Punkt>& pp) {
    pk::hinweise::Sammlung s;
    for (const Punkt& p : pp) {
        s.punkt(p);
        if (mitNotiz(p)) s.nachText(notiz(p));
    }
    std::vector<std::string> r;
    pk::hinweise::Abschluss a = s.ende([&](const pk::hinweise::Hinweis& h) {
        r.push_back(pk::hinweise::zeile(h));
        // the parts a program that draws the points uses
        EXPECT_EQ(h.punkt, &s.punkte()[h.index]);
        EXPECT_EQ(r.back(), fmt("Zeile %lld: Punkt %d.%05ld: ", static_cast<long long>(h.punkt->zeile), h.punkt->nb,
                                static_cast<long>(h.punkt->nr)) +
                                pk::hinweise::text(h));
    });
    if (a.mitLage) {
        r.push_back(pk::hinweise::lagestatusZeile(a));
        r.push_back(pk::hinweise::lageZeile(a));
    }
    r.push_back(pk::hinweise::hinweiseZeile(a));
    return r;
}

}  // namespace

TEST(Hinweise, WieDieRegeln) {
    std::mt19937 g(19);
    auto eins = [&](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
    for (int lauf = 0; lauf < 3006; ++lauf) {
        // a project in one strip or two, or in UTM, some points of it
        // swapped, off, in another strip or system or repeated; numbers and
        // coordinates from small pools; the last few lists long enough for
        // the counting by cells
        const int n = lauf >= 3000 ? 4096 + eins(5000) : eins(4) == 0 ? eins(12) : eins(80);
        const bool utm = eins(3) == 0;
        const long long y0 = utm ? 250000 + 100000LL * eins(7) - 2000 : 2500000 + 1000000LL * eins(4) + eins(3) * 5000,
                        x0 = 5300000 + eins(5) * 100000;
        const int weite = 1 + eins(3000), gemischt = eins(4);
        std::vector<Punkt> pp;
        long long zeile = 0;
        for (int i = 0; i < n; ++i) {
            Punkt p;
            zeile += 1 + eins(3);
            p.zeile = zeile;
            p.nb = static_cast<std::int16_t>(eins(3) - 1);
            p.nr = eins(n > 1000 ? 3000 : 15);
            p.ls = static_cast<std::int16_t>(eins(7) == 0 ? -eins(99) : eins(3) * 100 + eins(2));
            p.yVk = static_cast<std::int32_t>(y0 + eins(weite));
            p.xVk = static_cast<std::int32_t>(x0 + eins(weite));
            p.yNk = static_cast<std::int16_t>(eins(3));
            p.xNk = static_cast<std::int16_t>(eins(3));
            switch (eins(12)) {
                case 0: std::swap(p.yVk, p.xVk); break;
                case 1: p.yVk += 100000 * (eins(5) - 2); break;  // a digit typed at the 100 km place
                case 2: p.yVk += 1000000 * (eins(3) - 1) * (gemischt != 0); break;
                case 3: p.yVk = eins(2) ? 512345 : -999; break;  // another system
                case 6: p.yVk += utm ? 4000000 : 0; break;  // Gauß-Krüger among UTM points
                case 4:
                case 5:
                    if (!pp.empty()) {  // coordinates or a number again
                        const Punkt& q = pp[static_cast<std::size_t>(eins(static_cast<int>(pp.size())))];
                        if (eins(2))
                            p.yVk = q.yVk, p.xVk = q.xVk, p.yNk = q.yNk, p.xNk = q.xNk;
                        else
                            p.nb = q.nb, p.nr = q.nr, p.ls = q.ls;
                    }
                    break;
                default: break;
            }
            pp.push_back(p);
        }
        ASSERT_EQ(bibliothek(pp), literal(pp)) << "run " << lauf;
    }
}

// A list too long to convert keeps no point: only the arguments' hints.
TEST(Hinweise, VerworfeneListe) {
    pk::hinweise::Sammlung s;
    s.infName("-i=A B", 4, "A");
    s.option("-x", 3);
    Punkt p;
    p.yVk = 4500000;
    p.xVk = 5600000;
    s.punkt(p);
    s.verwirf();
    s.punkt(p);
    std::vector<std::string> r;
    pk::hinweise::Abschluss a = s.ende([&](const pk::hinweise::Hinweis& h) { r.push_back(pk::hinweise::zeile(h)); });
    EXPECT_EQ(r, (std::vector<std::string>{cp437(u8"Unbekannte Option -x: pkwandl übergeht sie."),
                                           "Option -i=A B: nur A ist der Name der INF-Datei."}));
    EXPECT_FALSE(a.mitLage);
    EXPECT_EQ(a.hinweise, 2);
    EXPECT_TRUE(s.punkte().empty());
}

// Every plain point line gives by its columns what the literal reader gives.
TEST(Hinweise, GewohnteZeileWieDerLeser) {
    std::mt19937 g(58);
    for (int lauf = 0; lauf < 20000; ++lauf) {
        std::string z = pk::kdl::vorlage;
        z.resize(pk::kdl::laenge);
        for (int i = 0; i < pk::kdl::laenge; ++i)
            if (pk::kdl::muster[i] == 'D' || pk::kdl::muster[i] == 'N')
                z[static_cast<std::size_t>(i)] = static_cast<char>('0' + g() % 10);
        // nb: blanks, then digits, its last column always a digit
        for (int i = 0, blank = static_cast<int>(g() % 4); i < blank; ++i) z[static_cast<std::size_t>(i)] = ' ';
        ASSERT_TRUE(pk::kdl::gewohnt(z.data())) << z;
        pk::Zeile zeile;
        zeile.text = z.data();
        zeile.laenge = z.size();
        zeile.umbruch = true;
        pk::kdl::Felder f;
        ASSERT_EQ(pk::kdl::liesPunktzeile(zeile, f), pk::kdl::Ergebnis::punkt) << z;
        pk::kdl::Felder s = pk::kdl::liesGewohnt(z.data());
        EXPECT_TRUE(s.nb == f.nb && s.nr == f.nr && s.pa == f.pa && s.va == f.va && s.ls == f.ls && s.ps == f.ps &&
                    s.yVk == f.yVk && s.yNk == f.yNk && s.xVk == f.xVk && s.xNk == f.xNk)
            << z;
    }
}
