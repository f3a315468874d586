#include "hinweise.h"

#include "konsole.h"
#include "zahl.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <memory>
#include <tuple>
#include <utility>

namespace pk::hinweise {

namespace {

// --- position in the Gauß-Krüger strips -------------------------------------

// The extent of Germany in strips 2 to 5, widened by 10 km, in whole metres.
struct Streifen {
    std::int64_t von, bis;
};
constexpr Streifen rechts[] = {{2480000, 2700000}, {3300000, 3700000}, {4300000, 4700000}, {5300000, 5510000}};
constexpr std::int64_t hochVon = 5220000, hochBis = 6120000;

// The strip (2 to 5) of a Rechtswert and Hochwert, 0 outside the strips.
int streifen(std::int64_t y, std::int64_t x) {
    if (x < hochVon || x > hochBis) return 0;
    for (const Streifen& s : rechts)
        if (y >= s.von && y <= s.bis) return static_cast<int>(y / 1000000);
    return 0;
}

enum class Stelle : std::uint8_t {
    g,  // in the strips
    v,  // not, but in them when Rechtswert and Hochwert are exchanged
    a,  // neither
};

Stelle stelle(const Punkt& p, int& s) {
    s = streifen(p.yVk, p.xVk);
    if (s != 0) return Stelle::g;
    return streifen(p.xVk, p.yVk) != 0 ? Stelle::v : Stelle::a;
}

// --- far from the others --------------------------------------------------------

// The value of rank k (from 0) among w[0..n), which are reordered: the
// values counted by their leading bits above the least value, 2^16 cells,
// then only the values of the cell that holds rank k, until one is left or
// all are equal. A few passes over the values, however they lie.
std::uint64_t rang(std::uint64_t* w, std::size_t n, std::size_t k) {
    std::vector<std::uint32_t> zellen(1 << 16);
    for (;;) {
        if (n <= 256) {
            std::nth_element(w, w + k, w + n);
            return w[k];
        }
        auto [lo, hi] = std::minmax_element(w, w + n);
        const std::uint64_t min = *lo, spanne = *hi - *lo;
        if (spanne == 0) return min;
        const int schub = std::max(0, static_cast<int>(std::bit_width(spanne)) - 16);
        std::fill(zellen.begin(), zellen.end(), 0u);
        for (std::size_t i = 0; i < n; ++i) ++zellen[(w[i] - min) >> schub];
        std::size_t z = 0;
        for (; k >= zellen[z]; ++z) k -= zellen[z];
        std::size_t m = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (((w[i] - min) >> schub) == z) w[m++] = w[i];
        n = m;
    }
}

// The lower median: the value at index (n-1)/2 of the n values sorted.
std::uint64_t untererMedian(std::uint64_t* w, std::size_t n) { return rang(w, n, (n - 1) / 2); }

std::int64_t betrag(std::int64_t v) { return v < 0 ? -v : v; }

struct Mitte {
    std::int64_t cy = 0, cx = 0, grenze = 0;
    bool aktiv = false;
    std::int64_t abstand(const Punkt& p) const { return std::max(betrag(p.yVk - cy), betrag(p.xVk - cx)); }
};

// A list of at least 10 points: its centre by the lower medians of the
// coordinates, and the distance beyond which a point lies apart: ten times
// the lower median of the distances, and a kilometre. `w` takes n values
// (coordinates shifted by 2^31 to order as unsigned numbers).
Mitte mitte(const std::vector<Punkt>& pp, std::uint64_t* w) {
    Mitte m;
    const std::size_t n = pp.size();
    if (n < 10) return m;
    constexpr std::int64_t null = std::int64_t{1} << 31;
    for (std::size_t i = 0; i < n; ++i) w[i] = static_cast<std::uint64_t>(pp[i].yVk + null);
    m.cy = static_cast<std::int64_t>(untererMedian(w, n)) - null;
    for (std::size_t i = 0; i < n; ++i) w[i] = static_cast<std::uint64_t>(pp[i].xVk + null);
    m.cx = static_cast<std::int64_t>(untererMedian(w, n)) - null;
    for (std::size_t i = 0; i < n; ++i) w[i] = static_cast<std::uint64_t>(m.abstand(pp[i]));
    m.grenze = 10 * static_cast<std::int64_t>(untererMedian(w, n)) + 1000;
    m.aktiv = true;
    return m;
}

// --- twice ----------------------------------------------------------------------

// The points grouped by a key without a random access per point: each point
// as its key's hash (high 32 bits) and its index (low 32 bits), sorted by the
// hash with a stable radix sort, so that equal keys stand together in line
// order; a run of equal hashes is split by the keys themselves.

std::uint64_t mische(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

struct NummerSchluessel {
    static std::uint64_t hash(const Punkt& p) {
        return mische(static_cast<std::uint64_t>(static_cast<std::uint16_t>(p.nb)) << 48 |
                      static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.nr)) << 16 |
                      static_cast<std::uint16_t>(p.ls));
    }
    static auto von(const Punkt& p) { return std::tuple(p.nb, p.nr, p.ls); }
};

struct KoordinatenSchluessel {
    static std::uint64_t hash(const Punkt& p) {
        std::uint64_t yx = static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.yVk)) << 32 |
                           static_cast<std::uint32_t>(p.xVk);
        std::uint64_t nk = static_cast<std::uint64_t>(static_cast<std::uint16_t>(p.yNk)) << 16 |
                           static_cast<std::uint16_t>(p.xNk);
        return mische(yx ^ mische(nk + 0x9e3779b97f4a7c15ULL));
    }
    static auto von(const Punkt& p) { return std::tuple(p.yVk, p.yNk, p.xVk, p.xNk); }
};

// n items, not filled first.
class Puffer {
public:
    explicit Puffer(std::size_t n) : p_(new std::uint64_t[n]), n_(n) {}
    std::uint64_t* data() { return p_.get(); }
    std::size_t size() const { return n_; }
    std::uint64_t& operator[](std::size_t i) { return p_[i]; }
    const std::uint64_t& operator[](std::size_t i) const { return p_[i]; }
    std::uint64_t* begin() { return p_.get(); }
    std::uint64_t* end() { return p_.get() + n_; }
    void swap(Puffer& o) {
        p_.swap(o.p_);
        std::swap(n_, o.n_);
    }
    void kuerze(std::size_t n) { n_ = n; }  // the first n stay

private:
    std::unique_ptr<std::uint64_t[]> p_;
    std::size_t n_;
};

// Sorts by the high 32 bits, stably, in three passes of 11 bits (the counts
// of all three digits taken in one pass first); frei is the same size and
// holds nothing afterwards.
void sortiere(Puffer& a, Puffer& frei) {
    constexpr int schuebe[3] = {32, 43, 54};
    std::vector<std::size_t> anfang(3 * 2048);
    for (std::uint64_t x : a)
        for (int d = 0; d < 3; ++d) ++anfang[static_cast<std::size_t>(d * 2048) + (x >> schuebe[d] & 2047)];
    for (int d = 0; d < 3; ++d) {
        std::size_t* z = &anfang[static_cast<std::size_t>(d * 2048)];
        std::size_t summe = 0;
        for (int i = 0; i < 2048; ++i) summe += std::exchange(z[i], summe);
        for (std::uint64_t x : a) frei[z[x >> schuebe[d] & 2047]++] = x;
        a.swap(frei);  // the items sorted so far in a again
    }
}

constexpr std::uint32_t index(std::uint64_t x) { return static_cast<std::uint32_t>(x); }

// Every group of two or more points with equal keys, in line order, to
// `gruppe` (a span of items). The items are the points' hashes, sorted.
template <typename Schluessel, typename Gruppe>
void gruppen(const std::vector<Punkt>& pp, Puffer& s, Gruppe gruppe) {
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
// (index << 32 | earlier index), sorted by the point's index. The items go
// into `posten` (n entries); `frei` (as many) takes the references and is
// given back.
template <typename Schluessel, typename Gruppe>
Puffer verweise(const std::vector<Punkt>& pp, Puffer& posten, Puffer frei, Gruppe gruppe) {
    for (std::size_t j = 0; j < pp.size(); ++j) posten[j] = (Schluessel::hash(pp[j]) & ~0xFFFFFFFFULL) | j;
    sortiere(posten, frei);
    std::size_t m = 0;  // at most one reference a point
    gruppen<Schluessel>(pp, posten, [&](const std::uint64_t* von, const std::uint64_t* bis) {
        gruppe(von, bis, [&](std::uint32_t j, std::uint32_t frueher) {
            frei[m++] = static_cast<std::uint64_t>(j) << 32 | frueher;
        });
    });
    frei.kuerze(m);
    std::sort(frei.begin(), frei.end());
    return frei;
}

bool andereNummer(const Punkt& a, const Punkt& b) { return a.nb != b.nb || a.nr != b.nr; }

// The references in line order, one point after the other.
class Folge {
public:
    explicit Folge(const Puffer& v) : v_(v) {}
    // The earlier point point j refers to, or -1.
    std::int64_t fuer(std::uint32_t j) {
        if (i_ < v_.size() && v_[i_] >> 32 == j) return static_cast<std::int64_t>(index(v_[i_++]));
        return -1;
    }

private:
    const Puffer& v_;
    std::size_t i_ = 0;
};

// --- texts ----------------------------------------------------------------------

template <typename... A>
std::string format(const char* f, A... a) {
    char b[128];
    int n = std::snprintf(b, sizeof b, f, a...);
    return std::string(b, static_cast<std::size_t>(n));
}

}  // namespace

std::string text(const Hinweis& h) {
    switch (h.art) {
        case Art::option: return "Unbekannte Option " + std::string(h.argument) + ": pkwandl \x81" "bergeht sie.";
        case Art::infName:
            return "Option " + std::string(h.argument) + ": nur " + std::string(h.name) + " ist der Name der INF-Datei.";
        case Art::vertauscht: return "Rechts- und Hochwert vertauscht?";
        case Art::ausserhalb: return "au\xE1" "erhalb der Gau\xE1-Kr\x81ger-Streifen 2 bis 5";
        case Art::streifen:
            return format("Meridianstreifen %d statt %d der \x81" "brigen Punkte", h.streifen, h.listenStreifen);
        case Art::abseits: return format("%lld m abseits der \x81" "brigen Punkte", static_cast<long long>(h.abstand));
        case Art::nummer: return format("Punktnummer schon in Zeile %lld", static_cast<long long>(h.frueher->zeile));
        case Art::koordinaten:
            return format("gleiche Koordinaten wie Punkt %d.%05ld in Zeile %lld", static_cast<int>(h.frueher->nb),
                          static_cast<long>(h.frueher->nr), static_cast<long long>(h.frueher->zeile));
    }
    return {};
}

std::string zeile(const Hinweis& h) {
    if (h.punkt == nullptr) return text(h);
    return format("Zeile %lld: Punkt %d.%05ld: ", static_cast<long long>(h.punkt->zeile), static_cast<int>(h.punkt->nb),
                  static_cast<long>(h.punkt->nr)) +
           text(h);
}

void melde(Konsole& k, const Hinweis& h) {
    // the argument as its bytes, everything else the program's own text
    switch (h.art) {
        case Art::option: k.text("Unbekannte Option ").roh(h.argument).text(": pkwandl \x81" "bergeht sie."); break;
        case Art::infName:
            k.text("Option ").roh(h.argument).text(": nur ").roh(h.name).text(" ist der Name der INF-Datei.");
            break;
        default: k.text(zeile(h));
    }
    k.nl();
}

std::string lagestatusZeile(const Abschluss& a) {
    std::string r = "Lagestatus: ";
    for (std::size_t i = 0; i < a.lagestatus.size(); ++i)
        r += format(i == 0 ? "%03d (%lld)" : ", %03d (%lld)", a.lagestatus[i].ls,
                    static_cast<long long>(a.lagestatus[i].punkte));
    if (a.weitere != 0) r += format(" und %lld weitere", static_cast<long long>(a.weitere));
    return r;
}

std::string lageZeile(const Abschluss& a) {
    switch (a.lage) {
        case Lage::gaussKrueger: return format("Lage: Gau\xE1-Kr\x81ger, Meridianstreifen %d", a.streifen);
        case Lage::vertauscht: return "Lage: Rechts- und Hochwert in der ganzen Liste vertauscht?";
        case Lage::keine: break;
    }
    return "Lage: keine Gau\xE1-Kr\x81ger-Koordinaten";
}

std::string hinweiseZeile(const Abschluss& a) { return format("Hinweise: %lld", static_cast<long long>(a.hinweise)); }

void meldeAbschluss(Konsole& k, const Abschluss& a) {
    if (a.mitLage) {
        k.text(lagestatusZeile(a)).nl();
        k.text(lageZeile(a)).nl();
    }
    k.text(hinweiseZeile(a)).nl();
}

void Sammlung::argumente(const std::vector<std::string>& getippt, std::string_view infName) {
    argumente_.clear();
    auto ist = [](const std::string& a, char buchstabe) {
        return a.size() >= 2 && a[0] == '-' && (a[1] == buchstabe || a[1] == buchstabe - 'A' + 'a');
    };
    std::size_t letztesI = 0;  // the -i option that counts
    for (std::size_t i = 3; i < getippt.size(); ++i) {
        const std::string& a = getippt[i];
        bool bekannt = false;
        for (char b : {'I', 'A', 'G', 'J', 'L'}) bekannt = bekannt || ist(a, b);
        if (ist(a, 'I')) letztesI = i;
        if (!bekannt) argumente_.push_back({a, static_cast<int>(i), true, {}});
    }
    if (letztesI != 0) {
        // its value behind "-i=" holds more than the name taken
        std::string_view v = std::string_view(getippt[letztesI]).substr(std::min<std::size_t>(3, getippt[letztesI].size()));
        while (!v.empty() && istLeer(static_cast<unsigned char>(v[0]))) v.remove_prefix(1);
        v.remove_prefix(std::min(v.size(), infName.size()));
        bool mehr = false;
        for (char c : v) mehr = mehr || !istLeer(static_cast<unsigned char>(c));
        if (mehr) {
            Argument arg{getippt[letztesI], static_cast<int>(letztesI), false, std::string(infName)};
            auto vor = std::find_if(argumente_.begin(), argumente_.end(),
                                    [&](const Argument& x) { return x.position > arg.position; });
            argumente_.insert(vor, std::move(arg));
        }
    }
}

void Sammlung::verwirf() {
    verworfen_ = true;
    std::vector<Punkt>().swap(punkte_);
}

Abschluss Sammlung::ende(const std::function<void(const Hinweis&)>& aus) {
    Abschluss a;
    for (const Argument& arg : argumente_) {
        Hinweis h;
        h.art = arg.unbekannt ? Art::option : Art::infName;
        h.argument = arg.text;
        h.name = arg.infName;
        h.position = arg.position;
        aus(h);
        ++a.hinweise;
    }
    const std::vector<Punkt>& pp = punkte_;
    const std::size_t n = pp.size();
    a.punkte = static_cast<std::int64_t>(n);
    a.mitLage = !verworfen_ && n != 0;
    if (!a.mitLage) return a;

    // the list's position, and the values of ls with their counts
    std::int64_t g = 0, v = 0, proStreifen[6] = {};
    std::vector<std::int64_t> ls(65536);
    for (const Punkt& p : pp) {
        int s;
        Stelle st = stelle(p, s);
        g += st == Stelle::g;
        v += st == Stelle::v;
        proStreifen[s] += st == Stelle::g;
        ++ls[static_cast<std::uint16_t>(p.ls)];
    }
    if (2 * g > static_cast<std::int64_t>(n)) {
        a.lage = Lage::gaussKrueger;
        a.streifen = 2;
        for (int s = 3; s <= 5; ++s)
            if (proStreifen[s] > proStreifen[a.streifen]) a.streifen = s;
    } else if (2 * v > static_cast<std::int64_t>(n)) {
        a.lage = Lage::vertauscht;
        ++a.hinweise;
    }
    std::vector<Abschluss::Anzahl> werte;
    for (int w = -32768; w <= 32767; ++w)
        if (std::int64_t c = ls[static_cast<std::uint16_t>(w)]; c != 0) werte.push_back({w, c});
    std::vector<std::int64_t>().swap(ls);
    const std::size_t fuenf = std::min<std::size_t>(5, werte.size());
    std::partial_sort(werte.begin(), werte.begin() + static_cast<std::ptrdiff_t>(fuenf), werte.end(),
                      [](const Abschluss::Anzahl& x, const Abschluss::Anzahl& y) {
                          return x.punkte != y.punkte ? x.punkte > y.punkte : x.ls < y.ls;
                      });
    a.weitere = static_cast<std::int64_t>(werte.size() - fuenf);
    werte.resize(fuenf);
    a.lagestatus = std::move(werte);

    // the points twice: a number with the same ls (each refers to the first
    // of them), the same coordinates under another number (each to the first
    // such point before it: the group's first, or for a point under the
    // first's number the group's first under another)
    // one buffer of n items for the medians and each sort, and one for the
    // references of each kind: made once, never filled with zeros first
    Puffer posten(n);
    const Mitte m = mitte(pp, posten.data());
    const Puffer nummern = verweise<NummerSchluessel>(
        pp, posten, Puffer(n), [](const std::uint64_t* von, const std::uint64_t* bis, auto verweis) {
            for (const std::uint64_t* x = von + 1; x < bis; ++x) verweis(index(*x), index(*von));
        });
    const Puffer koordinaten = verweise<KoordinatenSchluessel>(
        pp, posten, Puffer(n), [&pp](const std::uint64_t* von, const std::uint64_t* bis, auto verweis) {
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
    Puffer(0).swap(posten);

    // every point in line order: position or distance, number, coordinates
    Folge nummer(nummern), koord(koordinaten);
    for (std::size_t j = 0; j < n; ++j) {
        const Punkt& p = pp[j];
        Hinweis h;
        h.punkt = &p;
        h.index = j;
        auto gib = [&](Art art) {
            h.art = art;
            aus(h);
            ++a.hinweise;
        };
        int s;
        Stelle st = stelle(p, s);
        bool lageHinweis = false;
        if (a.lage == Lage::gaussKrueger) {
            lageHinweis = st != Stelle::g || s != a.streifen;
            if (st == Stelle::v) gib(Art::vertauscht);
            if (st == Stelle::a) gib(Art::ausserhalb);
            if (st == Stelle::g && s != a.streifen) {
                h.streifen = s;
                h.listenStreifen = a.streifen;
                gib(Art::streifen);
            }
        }
        if (m.aktiv && !lageHinweis) {
            if (std::int64_t d = m.abstand(p); d > m.grenze) {
                h.abstand = d;
                gib(Art::abseits);
            }
        }
        for (auto [leser, art] : {std::pair{&nummer, Art::nummer}, std::pair{&koord, Art::koordinaten}})
            if (std::int64_t f = leser->fuer(static_cast<std::uint32_t>(j)); f >= 0) {
                h.frueher = &pp[static_cast<std::size_t>(f)];
                h.frueherIndex = static_cast<std::size_t>(f);
                gib(art);
            }
    }
    return a;
}

}  // namespace pk::hinweise
