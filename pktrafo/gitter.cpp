#include "gitter.h"

#include "pktrafo.h"
#include "system/plattform.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace pkt {

namespace {

// The nationwide grid of the survey administrations, which proj-data holds.
constexpr const char* beta2007 = "BETA2007.gsb";
// Where Debian's proj-data puts it, PROJ's own data folder.
constexpr const char* projDaten = "/usr/share/proj";

// An NTv2 file is records of 16 bytes: a label of 8, a value of 8 (an
// integer in the first 4, a double, or 8 characters).
constexpr std::size_t satz = 16;

// The value of an integer or a double record in the file's byte order.
class Leser {
public:
    Leser(std::string_view b, bool gross) : b_(b), gross_(gross) {}
    std::int32_t ganz(std::size_t at) const { return static_cast<std::int32_t>(wert(at, 4)); }
    double zahl(std::size_t at) const { return std::bit_cast<double>(wert(at, 8)); }
    float kurz(std::size_t at) const { return std::bit_cast<float>(static_cast<std::uint32_t>(wert(at, 4))); }

private:
    std::uint64_t wert(std::size_t at, std::size_t n) const {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(b_[at + (gross_ ? i : n - 1 - i)]);
            v = v << 8 | c;
        }
        return v;
    }
    std::string_view b_;
    bool gross_;
};

// The record labelled `name` among the n records from `at`, its value's
// offset; 0 when there is none.
std::size_t feld(std::string_view b, std::size_t at, std::size_t n, std::string_view name) {
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view l = b.substr(at + i * satz, 8);
        while (!l.empty() && (l.back() == ' ' || l.back() == '\0')) l.remove_suffix(1);
        if (l == name) return at + i * satz + 8;
    }
    return 0;
}

std::string text(std::string_view b, std::size_t at) {
    std::string_view t = b.substr(at, 8);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
    return std::string(t);
}

struct Achsen {
    const char* name;
    double a, b;
};
// Bessel 1841, GRS80, Krassowsky 1940 by their semi-major axis and
// flattening.
const Achsen bekannte[] = {
    {"bessel", 6377397.155, 6377397.155 * (1 - 1 / 299.1528128)},
    {"GRS80", 6378137.0, 6378137.0 * (1 - 1 / 298.257222101)},
    {"krass", 6378245.0, 6378245.0 * (1 - 1 / 298.3)},
};

bool nahe(double a, double b, const Achsen& e) { return std::fabs(a - e.a) <= 0.001 && std::fabs(b - e.b) <= 0.001; }

bool gleichOhneFall(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto k = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (k(a[i]) != k(b[i])) return false;
    }
    return true;
}

bool istDatei(const std::string& pfad) { return pk::os::idVon(pfad.c_str()).art == pk::os::DateiId::Art::regulaer; }

// The folders a grid without -g is taken from, in their order.
std::vector<std::string> datenordner() {
    std::vector<std::string> r;
    if (pk::os::geraetenamen) {
        // Windows: only beside the programs, where the ZIP and the MSI put it
        r.push_back(pk::os::programmOrdner());
        return r;
    }
    // PROJ's own rule: PROJ_DATA, else the older PROJ_LIB, else its
    // installed folder; the folders of a variable separated by colons
    for (const char* v : {"PROJ_DATA", "PROJ_LIB"}) {
        const char* w = pk::os::umgebung(v);
        if (w == nullptr || *w == '\0') continue;
        std::string_view s = w;
        for (;;) {
            const std::size_t d = s.find(':');
            if (!s.substr(0, d).empty()) r.emplace_back(s.substr(0, d));
            if (d == std::string_view::npos) break;
            s.remove_prefix(d + 1);
        }
        return r;
    }
    r.emplace_back(projDaten);
    return r;
}

}  // namespace

std::string ellipsoid(double a, double b) {
    for (const Achsen& e : bekannte)
        if (nahe(a, b, e)) return std::string("+ellps=") + e.name;
    char t[80];
    std::snprintf(t, sizeof t, "+a=%.17g +b=%.17g", a, b);
    return t;
}

bool istGrs80(double a, double b) { return nahe(a, b, bekannte[1]); }

Ntv2 liesNtv2(std::string_view b) {
    Ntv2 n;
    if (b.size() < 11 * satz || b.substr(0, 8) != "NUM_OREC") return n;
    // the first record's value, 11, tells the byte order
    const Leser klein(b, false), gross(b, true);
    const bool big = klein.ganz(8) != 11 && gross.ganz(8) == 11;
    const Leser l = big ? gross : klein;
    const std::int64_t orec = l.ganz(8);
    if (orec < 11 || static_cast<std::uint64_t>(orec) * satz > b.size()) return n;
    const std::size_t o = static_cast<std::size_t>(orec);
    const std::size_t srec = feld(b, 0, o, "NUM_SREC"), file = feld(b, 0, o, "NUM_FILE"),
                      sf = feld(b, 0, o, "SYSTEM_F"), st = feld(b, 0, o, "SYSTEM_T"), af = feld(b, 0, o, "MAJOR_F"),
                      bf = feld(b, 0, o, "MINOR_F"), at = feld(b, 0, o, "MAJOR_T"), bt = feld(b, 0, o, "MINOR_T"),
                      typ = feld(b, 0, o, "GS_TYPE");
    if (srec == 0 || file == 0 || sf == 0 || st == 0 || af == 0 || bf == 0 || at == 0 || bt == 0 || typ == 0) return n;
    // PROJ reads shifts in seconds only
    if (text(b, typ) != "SECONDS") return n;
    n.systemF = text(b, sf);
    n.systemT = text(b, st);
    n.majorF = l.zahl(af);
    n.minorF = l.zahl(bf);
    n.majorT = l.zahl(at);
    n.minorT = l.zahl(bt);
    n.befund = Ntv2::Befund::beschaedigt;
    const std::int64_t s = l.ganz(srec), dateien = l.ganz(file);
    if (s < 11 || s > 1000 || dateien < 1) return n;  // no sub-grid
    for (double v : {n.majorF, n.minorF, n.majorT, n.minorT})
        if (!std::isfinite(v) || v <= 0) return n;

    std::size_t at2 = o * satz;
    const std::size_t kopf = static_cast<std::size_t>(s) * satz;
    for (std::int64_t i = 0; i < dateien; ++i) {
        if (b.size() - at2 < kopf) return n;
        const std::size_t w[] = {feld(b, at2, static_cast<std::size_t>(s), "S_LAT"),
                                 feld(b, at2, static_cast<std::size_t>(s), "N_LAT"),
                                 feld(b, at2, static_cast<std::size_t>(s), "E_LONG"),
                                 feld(b, at2, static_cast<std::size_t>(s), "W_LONG"),
                                 feld(b, at2, static_cast<std::size_t>(s), "LAT_INC"),
                                 feld(b, at2, static_cast<std::size_t>(s), "LONG_INC")};
        const std::size_t anzahl = feld(b, at2, static_cast<std::size_t>(s), "GS_COUNT");
        if (feld(b, at2, static_cast<std::size_t>(s), "SUB_NAME") == 0 || anzahl == 0) return n;
        double v[6];
        for (int k = 0; k < 6; ++k) {
            if (w[k] == 0) return n;
            v[k] = l.zahl(w[k]);
            if (!std::isfinite(v[k])) return n;
        }
        // the nodes the extent and the spacing give, as PROJ counts them
        if (v[4] <= 0 || v[5] <= 0 || v[1] < v[0] || v[3] < v[2]) return n;
        const double zeilen = std::floor((v[1] - v[0]) / v[4] + 0.5) + 1,
                     spalten = std::floor((v[3] - v[2]) / v[5] + 0.5) + 1;
        const std::int64_t knoten = l.ganz(anzahl);
        if (zeilen * spalten > 1e9 || static_cast<double>(knoten) != zeilen * spalten) return n;
        at2 += kopf;
        const std::size_t bytes = static_cast<std::size_t>(knoten) * satz;
        if (b.size() - at2 < bytes) return n;
        // each node: the shifts in latitude and longitude, their accuracies;
        // a shift of a degree or more is no shift between datums
        for (std::size_t k = 0; k < bytes; k += satz) {
            const float f = l.kurz(at2 + k), g = l.kurz(at2 + k + 4);
            if (!std::isfinite(f) || !std::isfinite(g) || std::fabs(f) >= 3600.0f || std::fabs(g) >= 3600.0f) return n;
        }
        at2 += bytes;
    }
    n.befund = Ntv2::Befund::gut;
    return n;
}

Gitter::Gitter(const std::string& name) {
    if (!name.empty()) {
        name_ = name;
        pfad_ = pk::os::absolut(name);
        if (pfad_.empty()) fehler(Fehler::gitterNichtLesbar, {name});
        return;
    }
    for (const std::string& ordner : datenordner()) {
        if (ordner.empty()) continue;
        const char trenner = pk::os::geraetenamen ? '\\' : '/';
        const std::string p = ordner + trenner + beta2007;
        if (!istDatei(p)) continue;
        pfad_ = pk::os::absolut(p);
        name_ = pfad_;
        return;
    }
    fehler(Fehler::gitterFehlt, {beta2007});
}

Gitter::~Gitter() {
    if (fd_ >= 0) pk::os::schliesse(fd_);
}

void Gitter::lies() {
    // PROJ reads the name up to a comma (a list of grids), a blank or a
    // line break outside quotes, a quote inside them
    if (pfad_.find_first_of(",\t\r\n\"") != std::string::npos) fehler(Fehler::gitterName, {name_});
    // a FIFO or a device would hold the run, a folder is no file
    if (!istDatei(pfad_)) fehler(Fehler::gitterNichtLesbar, {name_});
    fd_ = pk::os::oeffneLesen(pfad_.c_str());
    if (fd_ < 0 || !pk::os::istRegulaer(fd_)) fehler(Fehler::gitterNichtLesbar, {name_});
    std::string b;
    const std::uint64_t groesse = pk::os::idVon(fd_).groesse;
    b.reserve(static_cast<std::size_t>(groesse));
    char puffer[65536];
    for (;;) {
        const long r = pk::os::lies(fd_, puffer, sizeof puffer);
        if (r < 0) fehler(Fehler::gitterNichtLesbar, {name_});
        if (r == 0) break;
        b.append(puffer, static_cast<std::size_t>(r));
    }
    kopf_ = liesNtv2(b);
    switch (kopf_.befund) {
        case Ntv2::Befund::keinNtv2: fehler(Fehler::keinNtv2, {name_});
        case Ntv2::Befund::beschaedigt: fehler(Fehler::gitterBeschaedigt, {name_});
        case Ntv2::Befund::gut: break;
    }
    if (!istGrs80(kopf_.majorT, kopf_.minorT)) fehler(Fehler::gitterNichtEtrs, {name_, 0, kopf_.systemT});
}

bool Gitter::beta() const {
    const std::size_t s = pfad_.find_last_of(pk::os::geraetenamen ? "\\/" : "/");
    return gleichOhneFall(s == std::string::npos ? pfad_ : std::string_view(pfad_).substr(s + 1), beta2007);
}

}  // namespace pkt
