#include "hinweise/hinweise.h"
#include "system/cp437.h"

#include "hinweise/lage.h"
#include "system/plattform.h"
#include "system/zahl.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <memory>
#include <new>
#include <tuple>
#include <utility>

namespace pk::hinweise {

namespace {

// --- far from the others --------------------------------------------------------

// The value of rank k (from 0) among the values `wert` gives for the
// points, by counting alone: their least and greatest value, then the
// values counted by their leading bits in 2^16 cells, then only those of
// the cell that holds rank k, until the cell is one value. Three passes over
// the points for values of 32 bits, however they lie, and no copy of them.
template <typename Wert>
std::int64_t rang(const std::vector<Merkpunkt>& pp, std::size_t k, Wert wert) {
    std::int64_t lo = wert(pp[0]), hi = lo;
    for (const Merkpunkt& p : pp) {
        const std::int64_t v = wert(p);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    std::vector<std::uint32_t> zellen(1 << 16);
    while (lo < hi) {
        const int schub = std::max(0, static_cast<int>(std::bit_width(static_cast<std::uint64_t>(hi - lo))) - 16);
        std::fill(zellen.begin(), zellen.end(), 0u);
        for (const Merkpunkt& p : pp)
            if (const std::int64_t v = wert(p); v >= lo && v <= hi)
                ++zellen[static_cast<std::uint64_t>(v - lo) >> schub];
        std::size_t z = 0;
        for (; k >= zellen[z]; ++z) k -= zellen[z];
        lo += static_cast<std::int64_t>(z) << schub;
        hi = std::min(hi, lo + (std::int64_t{1} << schub) - 1);
    }
    return lo;
}

// The value of a given rank among values counted one by one: those within
// 2^17 of a first guess (131 km of coordinates, where a project lies) each
// in a cell of its own, so that the counts alone give the value; those
// beyond only counted (the value then comes from `rang`).
class Fenster {
public:
    // For n values: 2^17 cells, fewer for a short list (where a pass of its
    // own costs less than the cells).
    static std::int64_t breite(std::size_t n) {
        return static_cast<std::int64_t>(std::clamp<std::size_t>(std::bit_ceil(16 * n), 1024, std::size_t{1} << 17));
    }
    Fenster(std::int64_t von, std::int64_t breite)
        : von_(von), breite_(breite), zellen_(static_cast<std::size_t>(breite)) {}
    void zaehle(std::int64_t v) {
        const std::uint64_t z = static_cast<std::uint64_t>(v - von_);
        if (z < static_cast<std::uint64_t>(breite_))
            ++zellen_[z];
        else
            ++(v < von_ ? unter_ : ueber_);
    }
    // Rank k: true with its value, or false when it lies beyond the window.
    bool wert(std::size_t k, std::int64_t& w) const {
        if (k < unter_) return false;
        k -= unter_;
        for (std::size_t z = 0; z < zellen_.size(); ++z) {
            if (k < zellen_[z]) {
                w = von_ + static_cast<std::int64_t>(z);
                return true;
            }
            k -= zellen_[z];
        }
        return false;
    }

private:
    std::int64_t von_, breite_;
    std::vector<std::uint32_t> zellen_;  // (a list has fewer than 2^32 points)
    std::size_t unter_ = 0, ueber_ = 0;
};

std::int64_t betrag(std::int64_t v) { return v < 0 ? -v : v; }

struct Mitte {
    std::int64_t cy = 0, cx = 0, grenze = 0;
    bool aktiv = false;
    std::int64_t abstand(const Merkpunkt& p) const { return std::max(betrag(p.yVk - cy), betrag(p.xVk - cx)); }
};

// --- twice ----------------------------------------------------------------------

// A point is looked at again only when its key's hash may have come before:
// a sieve of 16 bits a point marks each hash's bit once and, when it was
// marked already, twice. The few points whose bit is marked twice (about
// one in sixteen when no key repeats) are then sorted by hash, and a run of
// equal hashes is split by the keys themselves. No random access to the
// points, no table as large as the list.

// The keys mixed by multiplication: what the sieve and the sort take are
// the high bits, which depend on every bit of the key.
struct NummerSchluessel {
    static std::uint64_t hash(const Merkpunkt& p) {
        std::uint64_t k = static_cast<std::uint64_t>(static_cast<std::uint16_t>(p.nb)) << 48 |
                          static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.nr)) << 16 |
                          static_cast<std::uint16_t>(p.ls);
        k *= 0x9e3779b97f4a7c15ULL;
        return (k ^ k >> 29) * 0xbf58476d1ce4e5b9ULL;
    }
    static auto von(const Merkpunkt& p) { return std::tuple(p.nb, p.nr, p.ls); }
};

struct KoordinatenSchluessel {
    static std::uint64_t hash(const Merkpunkt& p) {
        std::uint64_t yx =
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.yVk)) << 32 | static_cast<std::uint32_t>(p.xVk);
        std::uint64_t nk =
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(p.yNk)) << 16 | static_cast<std::uint16_t>(p.xNk);
        std::uint64_t k = yx * 0x9e3779b97f4a7c15ULL ^ nk * 0xc2b2ae3d27d4eb4fULL;
        return (k ^ k >> 29) * 0xbf58476d1ce4e5b9ULL;
    }
    static auto von(const Merkpunkt& p) { return std::tuple(p.yVk, p.yNk, p.xVk, p.xNk); }
};

class Sieb {
public:
    explicit Sieb(std::size_t n) {
        int k = 10;
        while ((std::size_t{1} << k) < 16 * n) ++k;
        schub_ = 64 - k;
        woerter_.reserve((std::size_t{1} << k) / 64);
        os::grosseSeiten(woerter_.data(), woerter_.capacity() * sizeof(Wort));
        woerter_.assign((std::size_t{1} << k) / 64, {0, 0});
    }
    void vorab(std::uint64_t h) const { __builtin_prefetch(&woerter_[h >> schub_ >> 6]); }
    void setze(std::uint64_t h) {
        const std::uint64_t b = h >> schub_, m = std::uint64_t{1} << (b & 63);
        Wort& w = woerter_[b >> 6];
        w.zweimal |= w.einmal & m;
        w.einmal |= m;
    }
    bool mehrfach(std::uint64_t h) const {
        const std::uint64_t b = h >> schub_;
        return (woerter_[b >> 6].zweimal >> (b & 63) & 1) != 0;
    }

private:
    struct Wort {
        std::uint64_t einmal, zweimal;  // side by side: one cache line for both
    };
    int schub_;
    std::vector<Wort> woerter_;
};

// The two hashes of each point, worked out a few points ahead so that the
// sieves' words are on their way when the point's turn comes.
class Vorlauf {
public:
    static constexpr std::size_t weite = 8;
    Vorlauf(const std::vector<Merkpunkt>& pp, const Sieb& a, const Sieb& b) : pp_(pp), a_(a), b_(b) {
        for (std::size_t j = 0; j < weite && j < pp.size(); ++j) hole(j);
    }
    // The hashes of point j (in order from 0), and the next ones sent for.
    std::pair<std::uint64_t, std::uint64_t> naechste(std::size_t j) {
        auto r = ring_[j % weite];
        if (j + weite < pp_.size()) hole(j + weite);
        return r;
    }

private:
    void hole(std::size_t j) {
        ring_[j % weite] = {NummerSchluessel::hash(pp_[j]), KoordinatenSchluessel::hash(pp_[j])};
        a_.vorab(ring_[j % weite].first);
        b_.vorab(ring_[j % weite].second);
    }
    const std::vector<Merkpunkt>& pp_;
    const Sieb& a_;
    const Sieb& b_;
    std::pair<std::uint64_t, std::uint64_t> ring_[weite];
};

constexpr std::uint32_t index(std::uint64_t x) { return static_cast<std::uint32_t>(x); }

// A point that may repeat a key: its hash (high 32 bits) and its index.
std::uint64_t posten(std::uint64_t h, std::size_t j) { return (h & ~0xFFFFFFFFULL) | j; }

// Every group of two or more points with equal keys, in line order, to
// `gruppe` (a span of items). The items are sorted (by hash, then index).
template <typename Schluessel, typename Gruppe>
void gruppen(const std::vector<Merkpunkt>& pp, std::vector<std::uint64_t>& s, Gruppe gruppe) {
    const std::size_t n = s.size();
    for (std::size_t a = 0, b; a < n; a = b) {
        for (b = a + 1; b < n && s[b] >> 32 == s[a] >> 32;) ++b;
        if (b - a < 2) continue;
        auto schluessel = [&](std::uint64_t x) { return Schluessel::von(pp[index(x)]); };
        bool einer = true;
        for (std::size_t k = a + 1; k < b && einer; ++k) einer = schluessel(s[k]) == schluessel(s[a]);
        if (!einer)  // two keys of one hash: by key, line order kept
            std::stable_sort(s.begin() + static_cast<std::ptrdiff_t>(a), s.begin() + static_cast<std::ptrdiff_t>(b),
                             [&](std::uint64_t x, std::uint64_t y) { return schluessel(x) < schluessel(y); });
        for (std::size_t g = a, h; g < b; g = h) {
            for (h = g + 1; h < b && schluessel(s[h]) == schluessel(s[g]);) ++h;
            if (h - g > 1) gruppe(&s[g], &s[h]);
        }
    }
}

// For every point that refers to an earlier one, that reference as
// (index << 32 | earlier index), sorted by the point's index, in place of
// the items of the points that may repeat a key.
// The references take the items' own room: a group of m items gives at
// most m - 1 of them, so the one written never reaches an item still to be
// read (a group reads its first item before it gives any).
template <typename Schluessel, typename Gruppe>
void verweise(const std::vector<Merkpunkt>& pp, std::vector<std::uint64_t>& s, Gruppe gruppe) {
    std::sort(s.begin(), s.end());
    std::size_t v = 0;
    gruppen<Schluessel>(pp, s, [&](const std::uint64_t* von, const std::uint64_t* bis) {
        gruppe(von, bis,
               [&](std::uint32_t j, std::uint32_t frueher) { s[v++] = static_cast<std::uint64_t>(j) << 32 | frueher; });
    });
    s.resize(v);
    std::sort(s.begin(), s.end());
}

bool andereNummer(const Merkpunkt& a, const Merkpunkt& b) { return a.nb != b.nb || a.nr != b.nr; }

// The references in line order, one point after the other.
class Folge {
public:
    explicit Folge(const std::vector<std::uint64_t>& v) : v_(v) {}
    // The earlier point point j refers to, or -1.
    std::int64_t fuer(std::uint32_t j) {
        if (i_ < v_.size() && v_[i_] >> 32 == j) return static_cast<std::int64_t>(index(v_[i_++]));
        return -1;
    }

private:
    const std::vector<std::uint64_t>& v_;
    std::size_t i_ = 0;
};

// --- texts ----------------------------------------------------------------------

template <typename... A>
std::string format(const char* f, A... a) {
    char b[128];
    int n = std::snprintf(b, sizeof b, f, a...);
    return std::string(b, static_cast<std::size_t>(n));
}

// The hint on text after the tenth field, around what it quotes.
constexpr const char* nachVorn = "Text nach dem zehnten Feld: \"";
constexpr const char* nachHinten = "\" (zwei Zeilen ohne Zeilenende?)";

std::string kopfZeile(const Merkpunkt& p) {
    return "Zeile " + std::to_string(p.zeile) + ": Punkt " + nummer(p.nb, p.nr) + ": ";
}

// A hint that quotes from outside, after `vorn`: an argument or a file name
// as its bytes, a line's text as the file's, everything else the program's
// own text.
Meldezeile zitierend(const Hinweis& h, std::string vorn = {}) {
    Meldezeile m(std::move(vorn));
    switch (h.art) {
        case Art::option: return m.text("Unbekannte Option ").roh(h.argument).text(": pkwandl übergeht sie."_437);
        case Art::infName:
            return m.text("Option ").roh(h.argument).text(": nur ").roh(h.name).text(" ist der Name der INF-Datei.");
        case Art::kennung: return m.roh(h.argument).text(" beginnt mit einer UTF-8-Kennung; sie wird übergangen."_437);
        case Art::utf8: return m.roh(h.argument).text(" ist in UTF-8 gespeichert und wird so gelesen.");
        default: return m.text(nachVorn).zitat(h.nach).text(nachHinten);  // Art::nachText
    }
}

}  // namespace

std::string text(const Hinweis& h) {
    switch (h.art) {
        case Art::option:
        case Art::infName:
        case Art::kennung:
        case Art::utf8:
        case Art::nachText: return zitierend(h).ganz();
        case Art::windows1252:
            return format("INF-Datei in Windows-1252 gespeichert? (Zeile %lld): in Codepage 437 speichern",
                          static_cast<long long>(h.position));
        case Art::vertauscht: return "Rechts- und Hochwert vertauscht?";
        case Art::ausserhalb: return "außerhalb der Gauß-Krüger-Streifen 2 bis 5"_437;
        case Art::streifen:
            return format("Meridianstreifen %d statt %d der übrigen Punkte"_437, h.streifen, h.listenStreifen);
        case Art::abseits: return format("%lld m abseits der übrigen Punkte"_437, static_cast<long long>(h.abstand));
        case Art::nummer: return format("Punktnummer schon in Zeile %lld", static_cast<long long>(h.frueher->zeile));
        case Art::koordinaten:
            return "gleiche Koordinaten wie Punkt " + nummer(h.frueher->nb, h.frueher->nr) + " in Zeile " +
                   std::to_string(h.frueher->zeile);
        case Art::gkInUtm: return "Gauß-Krüger-Koordinaten in einer UTM-Liste?"_437;
        case Art::ausserhalbUtm: return "außerhalb des UTM-Bereichs in Deutschland"_437;
    }
    return {};
}

std::string zeile(const Hinweis& h) {
    if (h.punkt == nullptr) return text(h);
    return kopfZeile(*h.punkt) + text(h);
}

Meldezeile bericht(const Hinweis& h) {
    switch (h.art) {
        case Art::option:
        case Art::infName:
        case Art::kennung:
        case Art::utf8: return zitierend(h);
        case Art::nachText: return zitierend(h, kopfZeile(*h.punkt));
        default: return Meldezeile(zeile(h));
    }
}

std::string lagestatusZeile(const Abschluss& a) {
    std::string r = "Lagestatus: ";
    for (std::size_t i = 0; i < a.lagestatus.size(); ++i)
        r += format(i == 0 ? "%03d (%lld)" : ", %03d (%lld)", a.lagestatus[i].ls,
                    static_cast<long long>(a.lagestatus[i].punkte));
    if (a.weitere != 0) r += format(" und %lld weitere", static_cast<long long>(a.weitere));
    return r;
}

namespace {

std::string lageName(Lage l, int streifen) {
    switch (l) {
        case Lage::gaussKrueger: return format("Gauß-Krüger, Meridianstreifen %d"_437, streifen);
        case Lage::vertauscht: return "Rechts- und Hochwert in der ganzen Liste vertauscht?";
        case Lage::utm: return "ETRS89/UTM";
        case Lage::keine: break;
    }
    return "weder Gauß-Krüger- noch UTM-Koordinaten"_437;
}

// The list's position by the count of its points (a list swapped in the
// strips or in UTM is swapped).
Lage lageVon(lage::Zaehlung::Lage l) {
    switch (l) {
        case lage::Zaehlung::Lage::gaussKrueger: return Lage::gaussKrueger;
        case lage::Zaehlung::Lage::vertauscht:
        case lage::Zaehlung::Lage::utmVertauscht: return Lage::vertauscht;
        case lage::Zaehlung::Lage::utm: return Lage::utm;
        case lage::Zaehlung::Lage::keine: break;
    }
    return Lage::keine;
}

}  // namespace

std::string lageZeile(const Abschluss& a) { return "Lage: " + lageName(a.lage, a.streifen); }

std::string lageText(const lage::Zaehlung& z) { return lageName(lageVon(z.lage()), z.streifen()); }

std::string hinweiseZeile(const Abschluss& a) { return format("Hinweise: %lld", static_cast<long long>(a.hinweise)); }

std::vector<std::string> abschluss(const Abschluss& a) {
    std::vector<std::string> r;
    if (a.mitLage) {
        r.push_back(lagestatusZeile(a));
        r.push_back(lageZeile(a));
    }
    r.push_back(hinweiseZeile(a));
    return r;
}

void Sammlung::option(std::string_view getippt, int position) { argument({std::string(getippt), position, true, {}}); }

void Sammlung::infName(std::string_view getippt, int position, std::string_view infName) {
    argument({std::string(getippt), position, false, std::string(infName)});
}

void Sammlung::argument(Argument a) {
    auto vor =
        std::find_if(argumente_.begin(), argumente_.end(), [&](const Argument& x) { return x.position > a.position; });
    argumente_.insert(vor, std::move(a));
}

void Sammlung::datei(Art art, std::string_view name, std::int64_t zeile) {
    dateien_.push_back({art, std::string(name), zeile});
}

void Sammlung::erwarte(std::size_t n) {
    punkte_.reserve(n < maxPunkte ? n : maxPunkte);
    os::grosseSeiten(punkte_.data(), punkte_.capacity() * sizeof(Merkpunkt));
}

void Sammlung::nachText(std::string_view text) {
    if (verworfen_ || punkte_.empty()) return;
    const std::uint32_t j = static_cast<std::uint32_t>(punkte_.size() - 1);
    const std::size_t n = std::min<std::size_t>(text.size(), 20);
    char kopf[5];
    for (int i = 0; i < 4; ++i) kopf[i] = static_cast<char>(j >> (8 * i) & 0xFF);
    kopf[4] = static_cast<char>(n);
    nachTexte_.schreibe(kopf, 5);
    nachTexte_.schreibe(text.data(), n);
}

void Sammlung::verwirf() {
    if (verworfen_) return;
    verworfen_ = true;
    std::vector<Merkpunkt>().swap(punkte_);
    nachTexte_.leere();
}

namespace {

// What the passes over the points find: the list's position, the values of
// ls (counted in a cell each, in a short list the values themselves), the
// centre and limit of the distances, and the points that may repeat a key
// (then the references); room for all of these, of which only what is
// used takes memory (no copy as they grow).
struct Ueberblick {
    explicit Ueberblick(std::size_t n) : ls(n < 4096 ? 0 : 65536) {
        nummern.reserve(n);
        koordinaten.reserve(n);
    }
    lage::Zaehlung position;
    std::vector<std::uint32_t> ls;
    std::vector<std::int16_t> lsWerte;
    Mitte m;
    std::vector<std::uint64_t> nummern, koordinaten;
};

// Far from the others is looked for in a list of at least 10 points: the
// centre by the lower medians of the coordinates, the limit ten times the
// lower median of the distances and a kilometre.
bool weit(std::size_t n) { return n >= 10; }

// First pass: the list's position, the values of ls, the coordinates
// counted for their medians (the centre), the hashes of the keys into
// their sieves.
void ersterGang(const std::vector<Merkpunkt>& pp, Ueberblick& u, Sieb& nummerSieb, Sieb& koordSieb) {
    const std::size_t n = pp.size(), mitte = (n - 1) / 2;
    const std::int64_t breite = Fenster::breite(n);
    Fenster fy(pp[0].yVk - breite / 2, breite), fx(pp[0].xVk - breite / 2, breite);
    Vorlauf eins(pp, nummerSieb, koordSieb);
    for (std::size_t j = 0; j < n; ++j) {
        const auto [hn, hk] = eins.naechste(j);
        const Merkpunkt& p = pp[j];
        u.position.punkt(p.yVk, p.xVk);
        if (u.ls.empty())
            u.lsWerte.push_back(p.ls);
        else
            ++u.ls[static_cast<std::uint16_t>(p.ls)];
        fy.zaehle(p.yVk);
        fx.zaehle(p.xVk);
        nummerSieb.setze(hn);
        koordSieb.setze(hk);
    }
    if (!weit(n)) return;
    if (!fy.wert(mitte, u.m.cy)) u.m.cy = rang(pp, mitte, [](const Merkpunkt& p) { return std::int64_t{p.yVk}; });
    if (!fx.wert(mitte, u.m.cx)) u.m.cx = rang(pp, mitte, [](const Merkpunkt& p) { return std::int64_t{p.xVk}; });
}

// Second pass: the points that may repeat a key, the distances from the
// centre (the limit).
void zweiterGang(const std::vector<Merkpunkt>& pp, Ueberblick& u, const Sieb& nummerSieb, const Sieb& koordSieb) {
    const std::size_t n = pp.size(), mitte = (n - 1) / 2;
    Fenster fd(0, Fenster::breite(n));
    Vorlauf zwei(pp, nummerSieb, koordSieb);
    for (std::size_t j = 0; j < n; ++j) {
        const auto [hn, hk] = zwei.naechste(j);
        if (nummerSieb.mehrfach(hn)) u.nummern.push_back(posten(hn, j));
        if (koordSieb.mehrfach(hk)) u.koordinaten.push_back(posten(hk, j));
        if (weit(n)) fd.zaehle(u.m.abstand(pp[j]));
    }
    if (!weit(n)) return;
    std::int64_t d;
    if (!fd.wert(mitte, d)) d = rang(pp, mitte, [&u](const Merkpunkt& p) { return u.m.abstand(p); });
    u.m.grenze = 10 * d + 1000;
    u.m.aktiv = true;
}

// Both passes, the sieves only while they run.
void gaenge(const std::vector<Merkpunkt>& pp, Ueberblick& u) {
    Sieb nummerSieb(pp.size()), koordSieb(pp.size());
    ersterGang(pp, u, nummerSieb, koordSieb);
    zweiterGang(pp, u, nummerSieb, koordSieb);
}

// The list's position; a swapped list is a hint of its own.
void lageDerListe(const lage::Zaehlung& position, Abschluss& a) {
    a.lage = lageVon(position.lage());
    if (a.lage == Lage::gaussKrueger) a.streifen = position.streifen();
    if (a.lage == Lage::vertauscht) ++a.hinweise;
}

// The five values of ls with the most points, and how many more there are.
void lagestatus(Ueberblick& u, Abschluss& a) {
    std::vector<Abschluss::Anzahl> werte;
    if (u.ls.empty()) {
        std::sort(u.lsWerte.begin(), u.lsWerte.end());
        for (std::size_t i = 0, k; i < u.lsWerte.size(); i = k) {
            for (k = i + 1; k < u.lsWerte.size() && u.lsWerte[k] == u.lsWerte[i];) ++k;
            werte.push_back({u.lsWerte[i], static_cast<std::int64_t>(k - i)});
        }
    } else {
        for (int w = -32768; w <= 32767; ++w)
            if (std::uint32_t c = u.ls[static_cast<std::uint16_t>(w)]; c != 0) werte.push_back({w, c});
        std::vector<std::uint32_t>().swap(u.ls);
    }
    const std::size_t fuenf = std::min<std::size_t>(5, werte.size());
    std::partial_sort(werte.begin(), werte.begin() + static_cast<std::ptrdiff_t>(fuenf), werte.end(),
                      [](const Abschluss::Anzahl& x, const Abschluss::Anzahl& y) {
                          return x.punkte != y.punkte ? x.punkte > y.punkte : x.ls < y.ls;
                      });
    a.weitere = static_cast<std::int64_t>(werte.size() - fuenf);
    werte.resize(fuenf);
    a.lagestatus = std::move(werte);
}

// The points twice: a number with the same ls (each refers to the first of
// them), the same coordinates under another number (each to the first such
// point before it: the group's first, or for a point under the first's
// number the group's first under another).
void doppelte(const std::vector<Merkpunkt>& pp, Ueberblick& u) {
    verweise<NummerSchluessel>(pp, u.nummern, [](const std::uint64_t* von, const std::uint64_t* bis, auto verweis) {
        const std::uint32_t erster = index(*von);
        for (const std::uint64_t* x = von + 1; x < bis; ++x) verweis(index(*x), erster);
    });
    verweise<KoordinatenSchluessel>(pp, u.koordinaten,
                                    [&pp](const std::uint64_t* von, const std::uint64_t* bis, auto verweis) {
                                        const std::uint32_t erster = index(*von);
                                        std::int64_t anderer = -1;
                                        for (const std::uint64_t* x = von + 1; x < bis; ++x) {
                                            const std::uint32_t j = index(*x);
                                            if (andereNummer(pp[j], pp[erster])) {
                                                if (anderer < 0) anderer = j;
                                                verweis(j, erster);
                                            } else if (anderer >= 0) {
                                                verweis(j, static_cast<std::uint32_t>(anderer));
                                            }
                                        }
                                    });
}

// The hints of the points, every point in line order: position or
// distance, number, coordinates.
void punktHinweise(const std::vector<Merkpunkt>& pp, const Ueberblick& u, Ablage& nachTexte, Abschluss& a,
                   const std::function<void(const Hinweis&)>& aus) {
    Folge nummer(u.nummern), koord(u.koordinaten);
    auto gib = [&](Hinweis h, Art art, std::size_t j) {
        h.art = art;
        h.punkt = &pp[j];
        h.index = j;
        aus(h);
        ++a.hinweise;
    };
    auto frueher = [&](std::int64_t f) {
        Hinweis h;
        h.frueher = &pp[static_cast<std::size_t>(f)];
        h.frueherIndex = static_cast<std::size_t>(f);
        return h;
    };
    // the texts after the tenth field, in line order as they were kept
    nachTexte.zurueck();
    std::uint32_t nachIndex = 0;
    std::string nachBytes;
    auto naechsterNach = [&] {
        char kopf[5];
        if (!nachTexte.lies(kopf, 5)) return false;
        nachIndex = 0;
        for (int i = 0; i < 4; ++i)
            nachIndex |= static_cast<std::uint32_t>(static_cast<unsigned char>(kopf[i])) << (8 * i);
        nachBytes.resize(static_cast<unsigned char>(kopf[4]));
        return nachTexte.lies(nachBytes.data(), nachBytes.size());
    };
    bool nachDa = naechsterNach();
    for (std::size_t j = 0; j < pp.size(); ++j) {
        const Merkpunkt& p = pp[j];
        bool lageHinweis = false;
        if (a.lage == Lage::gaussKrueger) {
            const int s = lage::streifen(p.yVk, p.xVk);
            lageHinweis = s != a.streifen;
            if (lageHinweis) {
                Hinweis h;
                h.streifen = s;
                h.listenStreifen = a.streifen;
                const lage::Art st = lage::art(p.yVk, p.xVk);
                gib(h,
                    st == lage::Art::vertauscht   ? Art::vertauscht
                    : st == lage::Art::ausserhalb ? Art::ausserhalb
                                                  : Art::streifen,
                    j);
            }
        } else if (a.lage == Lage::utm && !lage::utm(p.yVk, p.xVk)) {
            lageHinweis = true;
            gib(Hinweis{},
                lage::utm(p.xVk, p.yVk)             ? Art::vertauscht
                : lage::streifen(p.yVk, p.xVk) != 0 ? Art::gkInUtm
                                                    : Art::ausserhalbUtm,
                j);
        }
        if (u.m.aktiv && !lageHinweis) {
            if (const std::int64_t d = u.m.abstand(p); d > u.m.grenze) {
                Hinweis h;
                h.abstand = d;
                gib(h, Art::abseits, j);
            }
        }
        if (const std::int64_t f = nummer.fuer(static_cast<std::uint32_t>(j)); f >= 0) gib(frueher(f), Art::nummer, j);
        if (const std::int64_t f = koord.fuer(static_cast<std::uint32_t>(j)); f >= 0)
            gib(frueher(f), Art::koordinaten, j);
        if (nachDa && nachIndex == j) {
            Hinweis h;
            h.nach = nachBytes;
            gib(h, Art::nachText, j);
            nachDa = naechsterNach();
        }
    }
}

}  // namespace

// The arguments' hints, then two passes over the points and the figures
// they give, the repeats, and the pass that gives the points' hints.
Abschluss Sammlung::ende(const std::function<void(const Hinweis&)>& aus) {
    Abschluss a;
    for (const Datei& d : dateien_) {
        Hinweis h;
        h.art = d.art;
        h.argument = d.name;
        h.position = d.zeile;
        aus(h);
        ++a.hinweise;
    }
    for (const Argument& arg : argumente_) {
        Hinweis h;
        h.art = arg.unbekannt ? Art::option : Art::infName;
        h.argument = arg.text;
        h.name = arg.infName;
        h.position = arg.position;
        aus(h);
        ++a.hinweise;
    }
    const std::vector<Merkpunkt>& pp = punkte_;
    a.punkte = static_cast<std::int64_t>(pp.size());
    a.mitLage = !verworfen_ && !pp.empty();
    if (!a.mitLage) return a;
    Ueberblick u(pp.size());
    gaenge(pp, u);
    lageDerListe(u.position, a);
    lagestatus(u, a);
    doppelte(pp, u);
    punktHinweise(pp, u, nachTexte_, a, aus);
    return a;
}

}  // namespace pk::hinweise
