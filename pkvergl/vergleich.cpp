#include "vergleich.h"
#include "system/cp437.h"

#include "hinweise/hinweise.h"
#include "hinweise/lage.h"
#include "system/plattform.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace pkv {

namespace {

__extension__ using u128 = unsigned __int128;

std::uint64_t mische(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The seeds of this run's hashes, from the system's random source: a list
// made to collide for one run's hashes (or for an unseeded hash of this
// shape) spreads like any other in the next.
struct Saat {
    std::uint64_t a, b;
};
const Saat& saat() {
    static const Saat s = [] {
        const std::uint64_t z = pk::os::zufall();
        return Saat{mische(z ^ 0x9E3779B97F4A7C15ull), mische(z + 0x2545F4914F6CDD1Dull)};
    }();
    return s;
}

std::uint64_t nummer(std::int16_t nb, std::int32_t nr) {
    const std::uint64_t k =
        static_cast<std::uint64_t>(static_cast<std::uint16_t>(nb)) << 32 | static_cast<std::uint32_t>(nr);
    return mische(mische(k ^ saat().a) + saat().b);
}
std::uint64_t nummer(const Punkt& p) { return nummer(p.f.nb, p.f.nr); }

// An open-addressing table of indices, at most half full, so that each
// probe sequence is short whatever the keys are. A slot holds the upper
// half of its key's hash beside the index plus one (0: free), so that a
// probe looks at a point only when the hashes agree.
class Tafel {
public:
    explicit Tafel(std::size_t n) {
        std::size_t g = 16;
        while (g < 2 * n) g *= 2;
        platz_.assign(g, 0);
        maske_ = g - 1;
    }
    // The slot of hash h: a free one, or one whose index `gleich` takes for
    // the key.
    template <typename Gleich>
    std::uint64_t& platz(std::uint64_t h, Gleich gleich) {
        const std::uint64_t oben = h >> 32 << 32;
        for (std::size_t i = h & maske_;; i = (i + 1) & maske_) {
            std::uint64_t& s = platz_[i];
            if (s == 0 || ((s & ~0xFFFFFFFFull) == oben && gleich(index(s)))) return s;
        }
    }
    static std::uint64_t wert(std::uint64_t h, std::uint32_t index) { return (h >> 32 << 32) | (index + 1ull); }
    static std::uint32_t index(std::uint64_t s) { return static_cast<std::uint32_t>(s) - 1; }
    // The slot of h fetched ahead, while the points before it are looked at.
    void vorab(std::uint64_t h) const { __builtin_prefetch(&platz_[h & maske_]); }

private:
    std::vector<std::uint64_t> platz_;
    std::size_t maske_ = 0;
};

bool gleicheNummer(const Punkt& a, const Punkt& b) { return a.f.nb == b.f.nb && a.f.nr == b.f.nr; }
bool gleicherOrt(const Punkt& a, const Punkt& b) {
    return a.f.yVk == b.f.yVk && a.f.yNk == b.f.yNk && a.f.xVk == b.f.xVk && a.f.xNk == b.f.xNk;
}
std::uint64_t ort(const Punkt& p) {
    return mische(mische(static_cast<std::uint64_t>(pk::millimeter(p.f.yVk, p.f.yNk)) ^ saat().a) ^
                  (static_cast<std::uint64_t>(pk::millimeter(p.f.xVk, p.f.xNk)) + saat().b));
}

void zahl(std::string& s, std::int64_t v) {
    char t[24];
    auto [ende, ec] = std::to_chars(t, t + sizeof t, v);
    (void)ec;
    s.append(t, ende);
}

u128 quadrat(std::int64_t v) {
    const u128 b = static_cast<u128>(v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
    return b * b;
}

}  // namespace

bool lies(pk::Eingabedatei& in, Liste& l, bool seite) {
    l.b.nummernMerken = true;
    if (!pkl::lies(in, l.b, seite)) return false;
    l.edbs = l.b.edbs;
    l.punkte = l.b.punkteAnzahl;
    l.fehler = l.edbs ? l.b.stand.fehlerhafteZeilen : l.b.stand.ungueltige;
    l.zuViele = l.punkte > static_cast<std::int64_t>(pk::hinweise::maxPunkte);
    // the list's position, from the kept points
    if (!l.b.punkte.empty()) {
        pk::lage::Zaehlung lage;
        for (const Punkt& p : l.b.punkte) lage.punkt(p.f.yVk, p.f.xVk);
        l.lage = pk::hinweise::lageText(lage);
    }
    return true;
}

void meter(std::string& s, std::int64_t mm, bool vorzeichen) {
    if (mm < 0)
        s += '-';
    else if (vorzeichen && mm > 0)
        s += '+';
    const std::uint64_t b = mm < 0 ? 0 - static_cast<std::uint64_t>(mm) : static_cast<std::uint64_t>(mm);
    zahl(s, static_cast<std::int64_t>(b / 1000));
    const unsigned r = static_cast<unsigned>(b % 1000);
    s += ',';
    s += static_cast<char>('0' + r / 100);
    s += static_cast<char>('0' + r / 10 % 10);
    s += static_cast<char>('0' + r % 10);
}

std::string meter(std::int64_t mm, bool vorzeichen) {
    std::string s;
    meter(s, mm, vorzeichen);
    return s;
}

std::int64_t wurzel(u128 z, std::int64_t n) {
    // the largest m with (m - 1/2)² <= z / n, that is n (2m - 1)² <= 4z
    const u128 nn = static_cast<u128>(n);
    std::int64_t m = std::llround(std::sqrt(static_cast<long double>(z) / static_cast<long double>(n)));
    auto passt = [&](std::int64_t k) {
        if (k <= 0) return true;
        const u128 u = static_cast<u128>(2 * k - 1);
        return nn * u * u <= 4 * z;
    };
    while (m > 0 && !passt(m)) --m;
    while (passt(m + 1)) ++m;
    return m;
}

void text(std::string& s, const Befund& b) {
    if (b.art == Befund::Art::ungueltig) {
        s += "Punkt ";
        s += pk::nummer(b.zeile.nb, b.zeile.nr);
        s += b.inNeu ? ": ungültige Zeile in Neu (Zeile "_437 : ": ungültige Zeile in Alt (Zeile "_437;
        zahl(s, b.zeile.zeile);
        s += ')';
        return;
    }
    const Punkt& p = b.neu != nullptr ? *b.neu : *b.alt;
    s += "Punkt ";
    s += pk::nummer(p.f);
    s += ": ";
    switch (b.art) {
        case Befund::Art::paar: {
            if (b.verschoben) {
                s += "verschoben um ";
                meter(s, wurzel(quadrat(b.dy) + quadrat(b.dx)), false);
                s += " m (Rechtswert ";
                meter(s, b.dy, true);
                s += " m, Hochwert ";
                meter(s, b.dx, true);
                s += " m)";
                if (b.attribute != 0) s += "; ";
            }
            static const char* const namen[4] = {"pa ", "va ", "ls ", "ps "};
            const std::int16_t wa[4] = {b.alt->f.pa, b.alt->f.va, b.alt->f.ls, b.alt->f.ps};
            const std::int16_t wn[4] = {b.neu->f.pa, b.neu->f.va, b.neu->f.ls, b.neu->f.ps};
            bool erstes = true;
            for (int i = 0; i < 4; ++i) {
                if ((b.attribute >> i & 1) == 0) continue;
                if (!erstes) s += ", ";
                erstes = false;
                s += namen[i];
                zahl(s, wa[i]);
                s += " -> ";
                zahl(s, wn[i]);
            }
            break;
        }
        case Befund::Art::neu: s += "neu"; break;
        case Befund::Art::entfallen: s += "entfallen"; break;
        case Befund::Art::umnummeriert:
            s += "umnummeriert aus ";
            s += pk::nummer(b.alt->f);
            break;
        case Befund::Art::doppeltNeu: s += "doppelt in Neu"; break;
        case Befund::Art::doppeltAlt: s += "doppelt in Alt"; break;
        case Befund::Art::ungueltig: break;
    }
    s += " (Zeile ";
    if (b.alt != nullptr && b.neu != nullptr) {
        zahl(s, b.alt->zeile);
        s += " / ";
        zahl(s, b.neu->zeile);
    } else {
        zahl(s, p.zeile);
    }
    s += ')';
}

std::string text(const Befund& b) {
    std::string s;
    text(s, b);
    return s;
}

namespace {

constexpr std::uint32_t keiner = 0xFFFFFFFFu;
constexpr std::uint32_t voraus = 16;  // points hashed ahead, so their slots are fetched

// Who pairs with whom: per old point doppelt, still free or paired; per new
// point its old point (or keiner), whether it is doppelt or renumbered.
struct Paarung {
    // ausgelassen: its number has an invalid line in either list
    enum : std::uint8_t { doppelt, offen, gepaart, ausgelassen };
    std::vector<std::uint8_t> stand;
    std::vector<std::uint32_t> paar;
    std::vector<bool> neuDoppelt, umnummeriert;
    std::vector<bool> altAus, neuAus;  // per point: its number is left out (empty: none is)
    std::size_t ohnePaar = 0;  // new points whose number alt does not have
};

// alt's points by number, the first of each (the later ones are doppelt);
// then each of neu's its pair in alt by number. A number of alt whose point
// is taken already is doppelt in neu; the numbers alt does not have are kept
// apart for that. Lists in the same order find the pair in the same place,
// without a probe.
void nachNummern(const std::vector<Punkt>& a, const std::vector<Punkt>& n, Paarung& p) {
    p.stand.assign(a.size(), Paarung::offen);
    Tafel nummern(a.size());
    for (std::uint32_t i = 0; i < a.size(); ++i) {
        if (!p.altAus.empty() && p.altAus[i]) {
            p.stand[i] = Paarung::ausgelassen;
            continue;
        }
        if (i + voraus < a.size()) nummern.vorab(nummer(a[i + voraus]));
        const std::uint64_t h = nummer(a[i]);
        std::uint64_t& q = nummern.platz(h, [&](std::uint32_t k) { return gleicheNummer(a[k], a[i]); });
        if (q == 0)
            q = Tafel::wert(h, i);
        else
            p.stand[i] = Paarung::doppelt;
    }
    p.paar.assign(n.size(), keiner);
    p.neuDoppelt.assign(n.size(), false);
    for (std::uint32_t i = 0; i < n.size(); ++i) {
        if (!p.neuAus.empty() && p.neuAus[i]) continue;
        std::uint32_t j = keiner;
        if (i < a.size() && p.stand[i] != Paarung::doppelt && gleicheNummer(a[i], n[i])) {
            j = i;
        } else {
            if (i + voraus < n.size()) nummern.vorab(nummer(n[i + voraus]));
            const std::uint64_t q =
                nummern.platz(nummer(n[i]), [&](std::uint32_t k) { return gleicheNummer(a[k], n[i]); });
            if (q != 0) j = Tafel::index(q);
        }
        if (j == keiner) {
            ++p.ohnePaar;
            continue;
        }
        if (p.stand[j] == Paarung::gepaart) {
            p.neuDoppelt[i] = true;
            continue;
        }
        p.paar[i] = j;
        p.stand[j] = Paarung::gepaart;
    }
    if (p.ohnePaar == 0) return;
    Tafel neuNummern(p.ohnePaar);
    for (std::uint32_t i = 0; i < n.size(); ++i) {
        if (i + voraus < n.size() && p.paar[i + voraus] == keiner) neuNummern.vorab(nummer(n[i + voraus]));
        if (p.paar[i] != keiner || p.neuDoppelt[i] || (!p.neuAus.empty() && p.neuAus[i])) continue;
        const std::uint64_t h = nummer(n[i]);
        std::uint64_t& q = neuNummern.platz(h, [&](std::uint32_t k) { return gleicheNummer(n[k], n[i]); });
        if (q == 0)
            q = Tafel::wert(h, i);
        else
            p.neuDoppelt[i] = true;
    }
}

// What is left over on both sides, paired by exact coordinates: each new
// point in line order takes the first free old one there.
void nachOrten(const std::vector<Punkt>& a, const std::vector<Punkt>& n, Paarung& p) {
    p.umnummeriert.assign(n.size(), false);
    std::size_t uebrig = 0;
    for (std::uint8_t s : p.stand) uebrig += s == Paarung::offen;
    if (uebrig == 0 || p.ohnePaar == 0) return;
    Tafel orte(uebrig);
    // per chain (slot index): the place's first old point, the first still
    // free, and its last while the chains are built
    std::vector<std::uint32_t> naechster(a.size(), keiner), stelle, kette, letzter;
    for (std::uint32_t i = 0; i < a.size(); ++i) {
        if (i + voraus < a.size() && p.stand[i + voraus] == Paarung::offen) orte.vorab(ort(a[i + voraus]));
        if (p.stand[i] != Paarung::offen) continue;
        const std::uint64_t h = ort(a[i]);
        std::uint64_t& k = orte.platz(h, [&](std::uint32_t c) { return gleicherOrt(a[stelle[c]], a[i]); });
        if (k == 0) {
            k = Tafel::wert(h, static_cast<std::uint32_t>(kette.size()));
            stelle.push_back(i);
            kette.push_back(i);
            letzter.push_back(i);
        } else {
            naechster[letzter[Tafel::index(k)]] = i;
            letzter[Tafel::index(k)] = i;
        }
    }
    letzter = {};
    for (std::uint32_t i = 0; i < n.size(); ++i) {
        if (i + voraus < n.size() && p.paar[i + voraus] == keiner) orte.vorab(ort(n[i + voraus]));
        if (p.neuDoppelt[i] || p.paar[i] != keiner || (!p.neuAus.empty() && p.neuAus[i])) continue;
        const std::uint64_t k = orte.platz(ort(n[i]), [&](std::uint32_t c) { return gleicherOrt(a[stelle[c]], n[i]); });
        if (k == 0 || kette[Tafel::index(k)] == keiner) continue;
        const std::uint32_t j = kette[Tafel::index(k)];
        kette[Tafel::index(k)] = naechster[j];
        p.paar[i] = j;
        p.umnummeriert[i] = true;
        p.stand[j] = Paarung::gepaart;
    }
}

// One pair by number: the shift against the tolerance, the attributes;
// true when it gets a line.
bool vergleichePaar(Befund& b, Summe& s, std::int64_t t, bool mitPs) {
    b.art = Befund::Art::paar;
    ++s.verglichen;
    const pk::kdl::Felder &fa = b.alt->f, &fn = b.neu->f;
    b.dy = pk::millimeter(fn.yVk, fn.yNk) - pk::millimeter(fa.yVk, fa.yNk);
    b.dx = pk::millimeter(fn.xVk, fn.xNk) - pk::millimeter(fa.xVk, fa.xNk);
    b.attribute = (fa.pa != fn.pa ? 1u : 0u) | (fa.va != fn.va ? 2u : 0u) | (fa.ls != fn.ls ? 4u : 0u) |
                  (mitPs && fa.ps != fn.ps ? 8u : 0u);
    const u128 d2 = quadrat(b.dy) + quadrat(b.dx);
    b.verschoben = d2 > static_cast<u128>(t) * static_cast<u128>(t);
    if (d2 == 0 && b.attribute == 0) ++s.unveraendert;
    if (d2 != 0 && !b.verschoben) ++s.innerhalb;
    if (b.verschoben) ++s.verschoben;
    if (b.attribute != 0) ++s.attribute;
    if (d2 != 0) {
        ++s.bewegt;
        s.quadrate += d2;
        if (d2 > s.groesste) {
            s.groesste = d2;
            s.groesster = b.neu;
        }
    }
    return b.verschoben || b.attribute != 0;
}

}  // namespace

namespace {

// The numbers of the invalid lines of both lists: each such number's first
// valid point in alt and in neu; the points of such a number are left out.
struct Ausnahmen {
    struct Nummer {
        std::int16_t nb;
        std::int32_t nr;
        std::uint32_t alt = keiner, neu = keiner;
    };
    std::vector<Nummer> nummern;
    std::vector<std::uint32_t> altZeilen, neuZeilen;  // per line of nummernzeilen: its entry
};

void ausnahmen(const Liste& alt, const Liste& neu, Paarung& p, Ausnahmen& x) {
    const auto& za = alt.b.nummernzeilen;
    const auto& zn = neu.b.nummernzeilen;
    if (za.empty() && zn.empty()) return;
    Tafel t(za.size() + zn.size());
    auto eintrag = [&](std::int16_t nb, std::int32_t nr, bool neuer) {
        const std::uint64_t h = nummer(nb, nr);
        std::uint64_t& q = t.platz(h, [&](std::uint32_t k) { return x.nummern[k].nb == nb && x.nummern[k].nr == nr; });
        if (q != 0) return Tafel::index(q);
        if (!neuer) return keiner;
        q = Tafel::wert(h, static_cast<std::uint32_t>(x.nummern.size()));
        x.nummern.push_back({nb, nr});
        return static_cast<std::uint32_t>(x.nummern.size() - 1);
    };
    for (const pkl::Nummernzeile& z : za) x.altZeilen.push_back(eintrag(z.nb, z.nr, true));
    for (const pkl::Nummernzeile& z : zn) x.neuZeilen.push_back(eintrag(z.nb, z.nr, true));
    auto markiere = [&](const std::vector<Punkt>& l, std::vector<bool>& aus, bool inNeu) {
        aus.assign(l.size(), false);
        for (std::uint32_t i = 0; i < l.size(); ++i) {
            const std::uint32_t k = eintrag(l[i].f.nb, l[i].f.nr, false);
            if (k == keiner) continue;
            aus[i] = true;
            std::uint32_t& erster = inNeu ? x.nummern[k].neu : x.nummern[k].alt;
            if (erster == keiner) erster = i;
        }
    };
    markiere(alt.b.punkte, p.altAus, false);
    markiere(neu.b.punkte, p.neuAus, true);
}

}  // namespace

Summe vergleiche(const Liste& alt, const Liste& neu, std::int64_t t, const std::function<void(const Befund&)>& zeile) {
    const std::vector<Punkt>& a = alt.b.punkte;
    const std::vector<Punkt>& n = neu.b.punkte;
    Paarung p;
    Ausnahmen x;
    ausnahmen(alt, neu, p, x);
    nachNummern(a, n, p);
    nachOrten(a, n, p);

    Summe s;
    // the invalid lines with a point number, each in its list's line order
    // before the first point after it
    auto ungueltige = [&](bool inNeu, std::size_t& k, std::int64_t bis) {
        const auto& zeilen = inNeu ? neu.b.nummernzeilen : alt.b.nummernzeilen;
        const auto& eintraege = inNeu ? x.neuZeilen : x.altZeilen;
        for (; k < zeilen.size() && zeilen[k].zeile < bis; ++k) {
            Befund b;
            b.art = Befund::Art::ungueltig;
            b.zeile = zeilen[k];
            b.inNeu = inNeu;
            const Ausnahmen::Nummer& e = x.nummern[eintraege[k]];
            if (e.alt != keiner) b.alt = &a[e.alt];
            if (e.neu != keiner) b.neu = &n[e.neu];
            s.zeilen = true;
            zeile(b);
        }
    };
    constexpr std::int64_t ende = INT64_MAX;
    std::size_t kNeu = 0, kAlt = 0;

    // neu's points in its order, then alt's that have a line of their own
    for (std::uint32_t i = 0; i < n.size(); ++i) {
        if (!p.neuAus.empty()) {
            ungueltige(true, kNeu, n[i].zeile);
            if (p.neuAus[i]) continue;
        }
        Befund b;
        b.neu = &n[i];
        if (p.paar[i] != keiner) b.alt = &a[p.paar[i]];
        if (p.neuDoppelt[i]) {
            b.art = Befund::Art::doppeltNeu;
            ++s.doppelt;
        } else if (p.paar[i] == keiner) {
            b.art = Befund::Art::neu;
            ++s.neu;
            s.zeilen = true;
        } else if (p.umnummeriert[i]) {
            b.art = Befund::Art::umnummeriert;
            ++s.umnummeriert;
            s.zeilen = true;
        } else if (!vergleichePaar(b, s, t, !alt.edbs && !neu.edbs)) {
            continue;
        } else {
            s.zeilen = true;
        }
        zeile(b);
    }
    ungueltige(true, kNeu, ende);
    for (std::uint32_t j = 0; j < a.size(); ++j) {
        if (!p.altAus.empty()) ungueltige(false, kAlt, a[j].zeile);
        if (p.stand[j] == Paarung::gepaart || p.stand[j] == Paarung::ausgelassen) continue;
        Befund b;
        b.alt = &a[j];
        if (p.stand[j] == Paarung::doppelt) {
            b.art = Befund::Art::doppeltAlt;
            ++s.doppelt;
        } else {
            b.art = Befund::Art::entfallen;
            ++s.entfallen;
            s.zeilen = true;
        }
        zeile(b);
    }
    ungueltige(false, kAlt, ende);
    return s;
}

std::vector<std::string> zusammenfassung(const Summe& s, const Liste& alt, const Liste& neu) {
    std::vector<std::string> z;
    auto anzahl = [](std::string& t, std::int64_t n, const char* eins, const char* mehr) {
        zahl(t, n);
        t += n == 1 ? eins : mehr;
    };
    std::string t = "Verglichen: ";
    anzahl(t, s.verglichen, " Punkt", " Punkte");
    z.push_back(t + " in beiden Listen");
    t = "unverändert: "_437;
    zahl(t, s.unveraendert);
    t += ", innerhalb der Toleranz: ";
    zahl(t, s.innerhalb);
    t += ", verschoben: ";
    zahl(t, s.verschoben);
    t += ", Attribute geändert: "_437;
    zahl(t, s.attribute);
    z.push_back(t);
    t = "neu: ";
    zahl(t, s.neu);
    t += ", entfallen: ";
    zahl(t, s.entfallen);
    t += ", umnummeriert: ";
    zahl(t, s.umnummeriert);
    t += ", doppelt: ";
    zahl(t, s.doppelt);
    z.push_back(t);
    if (s.bewegt > 0) {
        t = "Größte Verschiebung: "_437;
        meter(t, wurzel(s.groesste), false);
        t += " m (Punkt ";
        t += pk::nummer(s.groesster->f);
        z.push_back(t + ")");
        t = "Mittel der Verschiebungen: ";
        meter(t, wurzel(s.quadrate, s.bewegt), false);
        z.push_back(t + " m");
    }
    if (alt.zuViele || neu.zuViele) {
        // the points past those kept are in no line: the verdict cannot be given
        const auto mehr = [](const Liste& l) {
            return l.zuViele ? l.punkte - static_cast<std::int64_t>(pk::hinweise::maxPunkte) : 0;
        };
        t = "Nicht verglichen: ";
        zahl(t, mehr(alt));
        t += " Punkte nach dem ";
        zahl(t, static_cast<std::int64_t>(pk::hinweise::maxPunkte));
        t += ". in Alt, ";
        zahl(t, mehr(neu));
        z.push_back(t + " in Neu");
        z.push_back("Die Listen sind nicht ganz verglichen.");
    } else {
        z.push_back(s.zeilen ? "Die Listen weichen ab." : "Die Listen stimmen überein."_437);
    }
    return z;
}

}  // namespace pkv
