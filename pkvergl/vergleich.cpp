#include "vergleich.h"

#include "dateiart.h"
#include "edbs.h"
#include "gruende.h"
#include "hinweise.h"
#include "inhalt.h"
#include "lage.h"
#include "plattform.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace pkv {

namespace {

__extension__ using u128 = unsigned __int128;

// The points, and for the page what pkplan shows of the file: the rows of
// its invalid lines or faults (the first pkl::maxZeilen), as pkpruef
// reports them.
class Aufnahme final : public pk::Inhalt::Empfaenger {
public:
    Aufnahme(Liste& l, bool seite) : l_(l), seite_(seite) {}
    void punkt(const pk::Punkt& p, bool behalten) override {
        if (!behalten) return;
        l_.b.punkte.push_back(p);
        lage_.punkt(p.f.yVk, p.f.xVk);
    }
    void ungueltig(const pk::Zeile& z, std::int64_t nr, const pk::kdl::Grund& g) override {
        if (seite_ && ++l_.b.fehlerAnzahl <= static_cast<std::int64_t>(pkl::maxZeilen))
            l_.b.fehler.push_back({nr, std::string(z.sicht()), pk::kdl::grundText(g, z.sicht(), nr == 1)});
    }
    void befund(std::int64_t nr, const pk::edbs::Befund& befund) override {
        if (seite_ && ++l_.b.fehlerAnzahl <= static_cast<std::int64_t>(pkl::maxZeilen))
            l_.b.fehler.push_back({nr, {}, befund.ganz()});
    }
    const pk::lage::Zaehlung& lage() const { return lage_; }

private:
    Liste& l_;
    bool seite_;
    pk::lage::Zaehlung lage_;
};

long ausDatei(void* fd, void* buf, std::size_t n) { return pk::os::lies(*static_cast<int*>(fd), buf, n); }

// The list's position as pkpruef's "Lage" line names it, after "Lage: ".
std::string lageText(const pk::lage::Zaehlung& z) {
    using L = pk::lage::Zaehlung::Lage;
    switch (z.lage()) {
        case L::gaussKrueger: {
            char t[64];
            std::snprintf(t, sizeof t, "Gau\xE1-Kr\x81ger, Meridianstreifen %d", z.streifen());
            return t;
        }
        case L::vertauscht: return "Rechts- und Hochwert in der ganzen Liste vertauscht?";
        case L::keine: break;
    }
    if (z.utm()) return "ETRS89/UTM";
    if (z.utmVertauscht()) return "Rechts- und Hochwert in der ganzen Liste vertauscht?";
    return "weder Gau\xE1-Kr\x81ger- noch UTM-Koordinaten";
}

// A coordinate in whole millimetres, as pk::meter reads it.
std::int64_t mm(std::int32_t vk, std::int16_t nk) { return static_cast<std::int64_t>(vk) * 1000 + (vk < 0 ? -nk : nk); }

std::uint64_t mische(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

std::uint64_t nummer(const Punkt& p) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(p.f.nb)) << 32 | static_cast<std::uint32_t>(p.f.nr);
}

// An open-addressing table of point indices (plus one; 0 is free), at
// most half full: each probe sequence is short whatever the numbers are.
class Tafel {
public:
    explicit Tafel(std::size_t n) {
        std::size_t g = 16;
        while (g < 2 * n) g *= 2;
        platz_.assign(g, 0);
        maske_ = g - 1;
    }
    // The slot of `schluessel`: a free one, or one whose index `gleich`
    // takes for the key.
    template <typename Gleich>
    std::uint32_t& platz(std::uint64_t schluessel, Gleich gleich) {
        for (std::size_t i = mische(schluessel) & maske_;; i = (i + 1) & maske_)
            if (platz_[i] == 0 || gleich(platz_[i] - 1)) return platz_[i];
    }

private:
    std::vector<std::uint32_t> platz_;
    std::size_t maske_ = 0;
};

bool gleicheNummer(const Punkt& a, const Punkt& b) { return a.f.nb == b.f.nb && a.f.nr == b.f.nr; }
bool gleicherOrt(const Punkt& a, const Punkt& b) {
    return a.f.yVk == b.f.yVk && a.f.yNk == b.f.yNk && a.f.xVk == b.f.xVk && a.f.xNk == b.f.xNk;
}
std::uint64_t ort(const Punkt& p) {
    return mische(static_cast<std::uint64_t>(mm(p.f.yVk, p.f.yNk))) ^ static_cast<std::uint64_t>(mm(p.f.xVk, p.f.xNk));
}

void zahlText(std::string& s, long long v) { s += std::to_string(v); }

u128 quadrat(std::int64_t v) {
    const u128 b = static_cast<u128>(v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
    return b * b;
}

}  // namespace

bool lies(pk::Leser& in, Liste& l, bool seite) {
    // the first bytes, as many as tell the kind, or the whole file when it
    // is shorter (a pipe delivers them in pieces)
    int fd = in.fd();
    std::string kopf(pk::kopfBytes, '\0');
    std::size_t n = 0;
    long r = 1;
    while (n < kopf.size() && (r = pk::os::lies(fd, kopf.data() + n, kopf.size() - n)) > 0) n += static_cast<std::size_t>(r);
    if (r < 0) return false;
    kopf.resize(n);
    const pk::Dateiart art = pk::dateiart(kopf, r == 0);
    pk::Vorspann vorspann(std::move(kopf), {ausDatei, &fd});
    pk::Leser leser(pk::Inhalt::grenze(art));
    leser.uebernimm(vorspann.quelle());

    l.edbs = l.b.edbs = art == pk::Dateiart::edbs;
    // room for about as many points as the file has lines of its kind, made once
    if (const pk::os::DateiId id = pk::os::idVon(fd); id.gueltig && id.art == pk::os::DateiId::Art::regulaer) {
        const int laenge = l.edbs ? pk::edbs::fein::laenge : pk::kdl::laenge;
        const std::uint64_t z = id.groesse / static_cast<std::uint64_t>(laenge + 2) + 1;
        l.b.punkte.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(z, pk::hinweise::maxPunkte)));
        if (seite) l.b.sammlung.erwarte(static_cast<std::size_t>(z));
    }
    Aufnahme aufnahme(l, seite);
    pk::Inhalt inhalt(art, pk::Inhalt::Weise::pruefen, aufnahme, seite ? &l.b.sammlung : nullptr);
    if (!inhalt.lies(leser)) return false;
    inhalt.ende();
    l.punkte = l.b.punkteAnzahl = inhalt.punkte();
    l.fehler = l.edbs ? inhalt.fehlerhafteZeilen() : inhalt.ungueltige();
    l.zuViele = inhalt.punkte() > static_cast<std::int64_t>(pk::hinweise::maxPunkte);
    if (!l.b.punkte.empty()) l.lage = lageText(aufnahme.lage());
    if (seite) {
        l.b.zaehler = inhalt.zaehler();
        l.b.urteil = inhalt.urteil();
    }
    return true;
}

std::string meter(std::int64_t mm, bool vorzeichen) {
    std::string s;
    if (mm < 0)
        s += '-';
    else if (vorzeichen && mm > 0)
        s += '+';
    const std::uint64_t b = mm < 0 ? 0 - static_cast<std::uint64_t>(mm) : static_cast<std::uint64_t>(mm);
    s += std::to_string(b / 1000);
    char t[8];
    std::snprintf(t, sizeof t, ",%03u", static_cast<unsigned>(b % 1000));
    return s + t;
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

std::string text(const Befund& b) {
    const Punkt& p = b.neu != nullptr ? *b.neu : *b.alt;
    char t[64];
    std::snprintf(t, sizeof t, "Punkt %d.%05ld: ", p.f.nb, static_cast<long>(p.f.nr));
    std::string s = t;
    switch (b.art) {
        case Befund::Art::paar: {
            if (b.verschoben) {
                const u128 d2 = quadrat(b.dy) + quadrat(b.dx);
                s += "verschoben um " + meter(wurzel(d2)) + " m (Rechtswert " + meter(b.dy, true) + " m, Hochwert " +
                     meter(b.dx, true) + " m)";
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
                zahlText(s, wa[i]);
                s += " -> ";
                zahlText(s, wn[i]);
            }
            break;
        }
        case Befund::Art::neu: s += "neu"; break;
        case Befund::Art::entfallen: s += "entfallen"; break;
        case Befund::Art::umnummeriert:
            std::snprintf(t, sizeof t, "umnummeriert aus %d.%05ld", b.alt->f.nb, static_cast<long>(b.alt->f.nr));
            s += t;
            break;
        case Befund::Art::doppeltNeu: s += "doppelt in Neu"; break;
        case Befund::Art::doppeltAlt: s += "doppelt in Alt"; break;
    }
    if (b.alt != nullptr && b.neu != nullptr)
        s += " (Zeile " + std::to_string(b.alt->zeile) + " / " + std::to_string(b.neu->zeile) + ")";
    else
        s += " (Zeile " + std::to_string(p.zeile) + ")";
    return s;
}

Summe vergleiche(const Liste& alt, const Liste& neu, std::int64_t t, const std::function<void(const Befund&)>& zeile) {
    const std::vector<Punkt>& a = alt.b.punkte;
    const std::vector<Punkt>& n = neu.b.punkte;
    const bool mitPs = !alt.edbs && !neu.edbs;
    constexpr std::uint32_t keiner = 0xFFFFFFFFu;

    // alt's points by number, the first of each; the later ones are doppelt
    enum : std::uint8_t { doppelt, offen, gepaart };
    std::vector<std::uint8_t> stand(a.size(), offen);
    {
        Tafel nummern(a.size());
        for (std::uint32_t i = 0; i < a.size(); ++i) {
            std::uint32_t& p = nummern.platz(nummer(a[i]), [&](std::uint32_t k) { return gleicheNummer(a[k], a[i]); });
            if (p == 0)
                p = i + 1;
            else
                stand[i] = doppelt;
        }
        // each of neu's: its pair in alt by number, else keiner; doppelt
        // marked apart
        std::vector<std::uint32_t> paar(n.size(), keiner);
        std::vector<bool> neuDoppelt(n.size(), false);
        Tafel neuNummern(n.size());
        for (std::uint32_t i = 0; i < n.size(); ++i) {
            std::uint32_t& q = neuNummern.platz(nummer(n[i]), [&](std::uint32_t k) { return gleicheNummer(n[k], n[i]); });
            if (q != 0) {
                neuDoppelt[i] = true;
                continue;
            }
            q = i + 1;
            const std::uint32_t p = nummern.platz(nummer(n[i]), [&](std::uint32_t k) { return gleicheNummer(a[k], n[i]); });
            if (p != 0) {
                paar[i] = p - 1;
                stand[p - 1] = gepaart;
            }
        }
        // what is left over on both sides, paired by exact coordinates:
        // each new point in line order takes the first free old one there
        std::vector<std::uint32_t> naechster(a.size(), keiner);
        std::size_t uebrig = 0;
        for (std::uint8_t s : stand) uebrig += s == offen;
        Tafel orte(uebrig);
        // per chain (slot value - 1): the place's first old point, the first
        // still free, and its last while the chains are built
        std::vector<std::uint32_t> stelle, kette, letzter;
        for (std::uint32_t i = 0; i < a.size(); ++i) {
            if (stand[i] != offen) continue;
            std::uint32_t& k = orte.platz(ort(a[i]), [&](std::uint32_t c) { return gleicherOrt(a[stelle[c]], a[i]); });
            if (k == 0) {
                stelle.push_back(i);
                kette.push_back(i);
                letzter.push_back(i);
                k = static_cast<std::uint32_t>(kette.size());
            } else {
                naechster[letzter[k - 1]] = i;
                letzter[k - 1] = i;
            }
        }
        std::vector<bool> umnummeriert(n.size(), false);
        if (!kette.empty())
            for (std::uint32_t i = 0; i < n.size(); ++i) {
                if (neuDoppelt[i] || paar[i] != keiner) continue;
                std::uint32_t& k = orte.platz(ort(n[i]), [&](std::uint32_t c) { return gleicherOrt(a[stelle[c]], n[i]); });
                if (k == 0 || kette[k - 1] == keiner) continue;
                const std::uint32_t j = kette[k - 1];
                kette[k - 1] = naechster[j];
                paar[i] = j;
                umnummeriert[i] = true;
                stand[j] = gepaart;
            }
        letzter = {};

        Summe s;
        for (std::uint32_t i = 0; i < n.size(); ++i) {
            Befund b;
            b.neu = &n[i];
            if (neuDoppelt[i]) {
                b.art = Befund::Art::doppeltNeu;
                ++s.doppelt;
                zeile(b);
                continue;
            }
            if (paar[i] == keiner) {
                b.art = Befund::Art::neu;
                ++s.neu;
                s.zeilen = true;
                zeile(b);
                continue;
            }
            b.alt = &a[paar[i]];
            if (umnummeriert[i]) {
                b.art = Befund::Art::umnummeriert;
                ++s.umnummeriert;
                s.zeilen = true;
                zeile(b);
                continue;
            }
            b.art = Befund::Art::paar;
            ++s.verglichen;
            const pk::kdl::Felder &fa = b.alt->f, &fn = b.neu->f;
            b.dy = mm(fn.yVk, fn.yNk) - mm(fa.yVk, fa.yNk);
            b.dx = mm(fn.xVk, fn.xNk) - mm(fa.xVk, fa.xNk);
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
            if (b.verschoben || b.attribute != 0) {
                s.zeilen = true;
                zeile(b);
            }
        }
        for (std::uint32_t j = 0; j < a.size(); ++j) {
            if (stand[j] == gepaart) continue;
            Befund b;
            b.alt = &a[j];
            if (stand[j] == doppelt) {
                b.art = Befund::Art::doppeltAlt;
                ++s.doppelt;
            } else {
                b.art = Befund::Art::entfallen;
                ++s.entfallen;
                s.zeilen = true;
            }
            zeile(b);
        }
        return s;
    }
}

}  // namespace pkv
