// pktrafo as a black box: every coordinate against PROJ's cct with the same
// pipeline, written out here as the transformation is defined (GK strips on
// Bessel, UTM zones on GRS80, the datum through the grid), after the same
// rounding; the round trip within a millimetre; a grid of its own; no grid;
// the command line, the reports and statuses, the EDBS file whose other
// bytes stay, and the output rules pkwandl's EDBS file follows.
#include "lauf.h"
#include "referenz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace pktest;

namespace {

const std::string BANNER = "PKTRAFO Umrechnung zwischen Gau\xE1-Kr\x81ger und ETRS89/UTM\n\n";
const std::string BETA =
    "Hinweis: BETA2007 ist f\x81r Geobasisdaten gedacht (Dezimeter); f\x81r das Liegenschaftskataster das Gitter "
    "des Landes mit -g= angeben.\n";
const std::string ALT = "   9.00009  0 000          000  0  0000001.000 0000001.000\r\n";

using ref::fmt;

// The pipeline as the transformation is defined, in PROJ's syntax.
std::string gk(int k) {
    return fmt("+proj=tmerc +lat_0=0 +lon_0=%d +k=1 +x_0=%d +y_0=0 +ellps=bessel", 3 * k, k * 1000000 + 500000);
}
std::string utm(int z) { return fmt("+proj=utm +zone=%d +ellps=GRS80", z); }
// von, nach: 2-5 a strip, 32 or 33 a zone
std::string pipeline(int von, int nach, const std::string& gitter) {
    std::string p = "+proj=pipeline +step +inv " + (von < 10 ? gk(von) : utm(von));
    if (von < 10 && nach > 10) p += " +step +proj=hgridshift +grids=" + gitter;
    if (von > 10 && nach < 10) p += " +step +inv +proj=hgridshift +grids=" + gitter;
    return p + " +step " + (nach < 10 ? gk(nach) : utm(nach));
}

struct Mm {
    long long y = 0, x = 0;
    bool operator==(const Mm&) const = default;
};

// A decimal text in metres to whole millimetres, half away from zero, by its
// digits.
long long runde(const std::string& t) {
    const bool minus = t[0] == '-';
    const std::string b = minus ? t.substr(1) : t;
    const std::size_t punkt = b.find('.');
    long long m = std::stoll(b.substr(0, punkt)) * 1000;
    std::string nach = punkt == std::string::npos ? "" : b.substr(punkt + 1);
    nach.resize(9, '0');
    m += std::stoll(nach.substr(0, 3));
    if (nach[3] >= '5') ++m;
    return minus ? -m : m;
}

std::string meter(long long mm) {
    const long long b = std::llabs(mm);
    return fmt("%s%lld.%03lld", mm < 0 ? "-" : "", b / 1000, b % 1000);
}

bool hatCct() { return std::system("command -v cct >/dev/null 2>&1") == 0; }

// cct on the points ("y x 0 0" lines), nine decimals, rounded as pktrafo
// rounds; nullopt for a point cct gives no result for.
std::vector<std::optional<Mm>> cct(const std::string& pipeline, const std::vector<Mm>& pp, const Verzeichnis& d,
                                   const std::map<std::string, std::string>& env = {}) {
    {
        std::ofstream ein(d / "cct.ein");
        for (const Mm& p : pp) ein << meter(p.y) << ' ' << meter(p.x) << " 0 0\n";
    }
    std::string vorn;
    for (const auto& [k, v] : env) vorn += k + "='" + v + "' ";
    const std::string befehl = "cd '" + d.pfad() + "' && " + vorn + "cct -d 9 " + pipeline + " <cct.ein >cct.aus 2>&1";
    EXPECT_EQ(std::system(befehl.c_str()), 0) << befehl;
    std::vector<std::optional<Mm>> r;
    std::ifstream aus(d / "cct.aus");
    for (std::string z; std::getline(aus, z);) {
        if (z.starts_with("# Record")) {  // no result for this point
            r.push_back(std::nullopt);
            continue;
        }
        const std::size_t a = z.find_first_not_of(' ');
        if (a == std::string::npos || z[a] == '#' || z[a] == '(') continue;  // cct's reason for a failure
        std::istringstream s(z);
        std::string y, x;
        s >> y >> x;
        r.push_back(Mm{runde(y), runde(x)});
    }
    EXPECT_EQ(r.size(), pp.size()) << "cct's lines";
    return r;
}

// Whether each point comes back within 1 mm in both coordinates through
// cct's inverse of the pipeline, from cct's unrounded forward result.
std::vector<bool> kommtZurueck(const std::string& pipeline, const std::vector<Mm>& pp, const Verzeichnis& d) {
    {
        std::ofstream ein(d / "hin.ein");
        for (const Mm& p : pp) ein << meter(p.y) << ' ' << meter(p.x) << " 0 0\n";
    }
    const std::string befehl = "cd '" + d.pfad() + "' && cct -d 9 " + pipeline +
                               " <hin.ein >hin.aus 2>&1 && cct -I -d 9 " + pipeline + " <hin.aus >rueck.aus 2>&1";
    EXPECT_EQ(std::system(befehl.c_str()), 0) << befehl;
    std::vector<bool> r;
    std::ifstream aus(d / "rueck.aus");
    for (std::string z; std::getline(aus, z) && r.size() < pp.size();) {
        if (z.starts_with("# Record")) {
            r.push_back(false);
            continue;
        }
        const std::size_t a = z.find_first_not_of(' ');
        if (a == std::string::npos || z[a] == '#' || z[a] == '(') continue;
        std::istringstream s(z);
        double y = 0, x = 0;
        s >> y >> x;
        const Mm& p = pp[r.size()];
        r.push_back(std::fabs(y - static_cast<double>(p.y) / 1000) <= 0.001 &&
                    std::fabs(x - static_cast<double>(p.x) / 1000) <= 0.001);
    }
    EXPECT_EQ(r.size(), pp.size()) << "cct's lines";
    return r;
}

// As the KDL line holds a coordinate: the minus sign before the whole value
// (-0000005.123 is -5.123 m), and with vk 0 before the millimetres.
ref::Punkt punkt(int i, const Mm& m, int ls = 0) {
    auto nk = [](long long v) { return static_cast<int>(v / 1000 < 0 ? -(v % 1000) : v % 1000); };
    ref::Punkt p{1 + i % 9000,
                 i % 100000,
                 i % 10,
                 i % 1000,
                 ls,
                 i % 10,
                 static_cast<long>(m.y / 1000),
                 nk(m.y),
                 static_cast<long>(m.x / 1000),
                 nk(m.x)};
    return p;
}

std::string liste(const std::vector<Mm>& pp, int ls = 0) {
    std::string r;
    for (std::size_t i = 0; i < pp.size(); ++i) r += ref::kdl(punkt(static_cast<int>(i) + 1, pp[i], ls));
    return r;
}

// The coordinates of a KDL list in pkrueck's layout, line by line.
std::vector<Mm> koordinaten(const std::string& kdl) {
    std::vector<Mm> r;
    std::istringstream s(kdl);
    for (std::string z; std::getline(s, z);) {
        if (z.size() < 58) continue;
        auto mm = [&](std::size_t vk, std::size_t nk) {
            const long long v = std::stoll(z.substr(vk, 7)), n = std::stoll(z.substr(nk, 3));
            return v * 1000 + (v < 0 ? -n : n);
        };
        r.push_back({mm(35, 43), mm(47, 55)});
    }
    return r;
}

std::string fortschritt(int n) { return n == 0 ? "" : ref::fortschritt(1, n); }

// The folder of PROJ's data on this machine, where proj-data put BETA2007.
std::string projDaten() {
    const char* v = std::getenv("PROJ_DATA");
    return v != nullptr && *v != '\0' ? v : "/usr/share/proj";
}

// A folder with PROJ's database and BETA2007.gsb for the runs, so that the
// grid's path on the console is known; or without the grid.
class Daten {
public:
    explicit Daten(bool mitBeta) {
        std::filesystem::create_directory(d_ / "proj");
        std::filesystem::create_directory(d_ / "xdg");
        std::filesystem::copy_file(projDaten() + "/proj.db", d_ / "proj/proj.db");
        if (mitBeta) std::filesystem::copy_file(projDaten() + "/BETA2007.gsb", d_ / "proj/BETA2007.gsb");
    }
    std::map<std::string, std::string> env() const {
        return {{"PROJ_DATA", d_ / "proj"}, {"XDG_DATA_HOME", d_ / "xdg"}, {"PROJ_NETWORK", "ON"}};
    }
    std::string beta() const { return d_ / "proj/BETA2007.gsb"; }

private:
    Verzeichnis d_;
};

bool datenDa() { return std::filesystem::exists(projDaten() + "/BETA2007.gsb"); }

Ergebnis lauf(const std::vector<std::string>& args, const Verzeichnis& d, const std::map<std::string, std::string>& env,
              Optionen o = {}) {
    for (const auto& [k, v] : env) o.env[k] = v;
    return starte(pktrafo(), args, d.pfad(), o);
}

// `quelle`: the source's Lagestatus with their points ("000 (3), 489 (1)"),
// empty for a list without a point.
std::string kopf(const std::string& ein, const std::string& aus, const std::string& von, const std::string& nach,
                 const std::string& gitter, const std::string& quelle, const std::string& ls,
                 const char* art = "KDL-Liste") {
    return "Eingabedatei: " + ein + " (" + art + ")\nAusgabedatei: " + aus + "\nVon: " + von + "\nNach: " + nach +
           "\nGitter: " + gitter + (quelle.empty() ? "" : "\nLagestatus der Quelle: " + quelle) +
           "\nLagestatus: " + ls + "\n\n";
}
const std::string GK = "Gau\xE1-Kr\x81ger (DHDN)";
std::string gkStreifen(int k) { return GK + ", Meridianstreifen " + std::to_string(k); }
std::string utmZone(int z) { return "ETRS89/UTM, Zone " + std::to_string(z); }
const std::string KEINES = "keines (gleiches Datum)";

// Points of strip k within Germany: random ones that cct can transform with
// BETA2007 (the grid covers Germany), after a few fixed ones.
std::vector<Mm> zufall(int k, int n, std::mt19937& rnd, const Verzeichnis& d) {
    std::uniform_int_distribution<long long> y(-120000000, 120000000), x(5270000000, 6090000000);
    std::vector<Mm> pp = {{(k * 1000000 + 500000) * 1000LL, 5500000000},
                          {(k * 1000000 + 500000) * 1000LL + 12345, 5900000999}};
    for (int i = 0; i < n; ++i) pp.push_back({(k * 1000000 + 500000) * 1000LL + y(rnd), x(rnd)});
    const auto r = cct(pipeline(k, 32, "BETA2007.gsb"), pp, d);
    std::vector<Mm> gut;
    for (std::size_t i = 0; i < pp.size(); ++i)
        if (r[i]) gut.push_back(pp[i]);
    return gut;
}

}  // namespace

// Every coordinate equals cct's: points of each strip 2 to 5 (each point from
// its own strip, and from the strip named) to zones 32 and 33 and back to
// their strip with BETA2007; back within 1 mm of where they came from.
TEST(Pktrafo, WieCct) {
    if (!hatCct() || !datenDa()) GTEST_SKIP() << "needs PROJ's cct (proj-bin) and BETA2007.gsb (proj-data)";
    Verzeichnis d;
    std::mt19937 rnd(2027);
    long long groesste = 0;  // the largest difference from cct, in millimetres
    std::vector<Mm> alle;
    std::vector<std::vector<Mm>> streifen(6);
    for (int k = 2; k <= 5; ++k) {
        streifen[k] = zufall(k, 3000, rnd, d);
        ASSERT_GE(streifen[k].size(), 1000u) << "strip " << k;
        alle.insert(alle.end(), streifen[k].begin(), streifen[k].end());
    }
    auto vergleiche = [&](const std::vector<Mm>& ist, const std::vector<std::optional<Mm>>& soll) {
        ASSERT_EQ(ist.size(), soll.size());
        for (std::size_t i = 0; i < ist.size(); ++i) {
            ASSERT_TRUE(soll[i]) << i;
            groesste = std::max({groesste, std::llabs(ist[i].y - soll[i]->y), std::llabs(ist[i].x - soll[i]->x)});
            EXPECT_EQ(ist[i], *soll[i]) << "point " << i << ": " << meter(ist[i].y) << " " << meter(ist[i].x);
        }
    };
    for (int z : {32, 33}) {
        SCOPED_TRACE(z);
        // each point from its own strip, those cct takes into the zone's
        // range; the others pktrafo reports, every one
        std::vector<Mm> imZiel, ausserhalb;
        std::vector<std::optional<Mm>> soll;
        for (int k = 2; k <= 5; ++k) {
            const auto s = cct(pipeline(k, z, "BETA2007.gsb"), streifen[k], d);
            const auto kommt = kommtZurueck(pipeline(k, z, "BETA2007.gsb"), streifen[k], d);
            for (std::size_t i = 0; i < s.size(); ++i) {
                ASSERT_TRUE(s[i]);
                if (s[i]->y >= 100000000 && s[i]->y <= 899999999 && kommt[i]) {
                    imZiel.push_back(streifen[k][i]);
                    soll.push_back(s[i]);
                } else {
                    ausserhalb.push_back(streifen[k][i]);
                }
            }
        }
        ASSERT_GE(imZiel.size(), 2000u);
        d.schreibe("ALLE.KDL", liste(imZiel));
        Ergebnis e = lauf({"ALLE.KDL", "ALLE_UTM.KDL", "GK", "UTM" + std::to_string(z)}, d, {});
        ASSERT_EQ(e.status, 0) << e.aus;
        vergleiche(koordinaten(d.lies("ALLE_UTM.KDL").value_or("")), soll);
        ASSERT_GE(ausserhalb.size(), 100u);
        d.schreibe("AUSSEN.KDL", liste(ausserhalb));
        e = lauf({"AUSSEN.KDL", "AUSSEN_UTM.KDL", "GK", "UTM" + std::to_string(z)}, d, {});
        EXPECT_EQ(e.status, 10);
        std::size_t gemeldet = 0;
        std::string zeilen = e.aus;  // the progress texts' CR as line breaks
        std::replace(zeilen.begin(), zeilen.end(), '\r', '\n');
        for (std::size_t i = zeilen.find("\nZeile "); i != std::string::npos; i = zeilen.find("\nZeile ", i + 1)) {
            const std::size_t ende = zeilen.find('\n', i + 1);
            const std::string grund = zeilen.substr(i, ende - i);
            EXPECT_TRUE(grund.ends_with("erhalb der UTM-Zone " + std::to_string(z)) ||
                        grund.ends_with(": am Rand des Gitters nicht umkehrbar"))
                << grund;
            ++gemeldet;
        }
        EXPECT_EQ(gemeldet, ausserhalb.size());
        for (int k = 2; k <= 5; ++k) {
            SCOPED_TRACE(k);
            const std::string kk = std::to_string(k);
            std::vector<Mm> gk;
            std::vector<std::optional<Mm>> hinSoll;
            const auto s = cct(pipeline(k, z, "BETA2007.gsb"), streifen[k], d);
            const auto kommt = kommtZurueck(pipeline(k, z, "BETA2007.gsb"), streifen[k], d);
            for (std::size_t i = 0; i < s.size(); ++i)
                if (s[i] && s[i]->y >= 100000000 && s[i]->y <= 899999999 && kommt[i]) {
                    gk.push_back(streifen[k][i]);
                    hinSoll.push_back(s[i]);
                }
            if (gk.empty()) continue;  // strip 5 lies beyond zone 32's range
            d.schreibe("S.KDL", liste(gk));
            e = lauf({"S.KDL", "S_UTM.KDL", "gk" + kk, "utm" + std::to_string(z)}, d, {});
            ASSERT_EQ(e.status, 0) << e.aus;
            const std::vector<Mm> hin = koordinaten(d.lies("S_UTM.KDL").value_or(""));
            vergleiche(hin, hinSoll);
            // back: the points whose easting lies in the zone's range and
            // which the grid takes back (its edge is not the same both ways)
            std::vector<Mm> utmPunkte, gkPunkte;
            const auto rueck = cct(pipeline(z, k, "BETA2007.gsb"), hin, d);
            std::vector<std::optional<Mm>> soll;
            for (std::size_t i = 0; i < hin.size(); ++i)
                if (hin[i].y >= 100000000 && hin[i].y <= 899999999 && rueck[i]) {
                    utmPunkte.push_back(hin[i]);
                    gkPunkte.push_back(gk[i]);
                    soll.push_back(rueck[i]);
                }
            if (k == 2 && z == 33) {  // 9 degrees off: no easting within the zone's range
                EXPECT_TRUE(utmPunkte.empty());
                continue;
            }
            ASSERT_GE(utmPunkte.size(), 200u);
            d.schreibe("U.KDL", liste(utmPunkte));
            e = lauf({"U.KDL", "U_GK.KDL", "UTM" + std::to_string(z), "GK" + kk}, d, {});
            ASSERT_EQ(e.status, 0) << e.aus;
            const std::vector<Mm> zurueck = koordinaten(d.lies("U_GK.KDL").value_or(""));
            vergleiche(zurueck, soll);
            ASSERT_EQ(zurueck.size(), gkPunkte.size());
            for (std::size_t i = 0; i < zurueck.size(); ++i) {
                EXPECT_LE(std::llabs(zurueck[i].y - gkPunkte[i].y), 1) << i;
                EXPECT_LE(std::llabs(zurueck[i].x - gkPunkte[i].x), 1) << i;
            }
        }
    }
    std::printf("[pktrafo] largest difference from cct: %lld mm over %zu points per zone\n", groesste, alle.size());
}

// An NTv2 file of four nodes with constant shifts, little-endian, written
// here: the results equal cct's with that grid; a point outside it is
// error 10 with its line, nothing written.
TEST(Pktrafo, EigenesGitter) {
    if (!hatCct()) GTEST_SKIP() << "needs PROJ's cct (proj-bin)";
    std::string g;
    auto feld = [&](const char* name) {
        std::string n = name;
        n.resize(8, ' ');
        g += n;
    };
    auto ganz = [&](const char* name, std::int32_t v) {
        feld(name);
        for (int i = 0; i < 4; ++i) g += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
        g.append(4, '\0');
    };
    auto zahl = [&](const char* name, double v) {
        feld(name);
        const std::uint64_t b = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) g += static_cast<char>((b >> (8 * i)) & 0xFF);
    };
    auto text = [&](const char* name, const char* v) {
        feld(name);
        feld(v);
    };
    ganz("NUM_OREC", 11);
    ganz("NUM_SREC", 11);
    ganz("NUM_FILE", 1);
    text("GS_TYPE", "SECONDS");
    text("VERSION", "NTv2.0");
    text("SYSTEM_F", "DHDN");
    text("SYSTEM_T", "ETRS89");
    zahl("MAJOR_F", 6377397.155);
    zahl("MINOR_F", 6356078.963);
    zahl("MAJOR_T", 6378137.0);
    zahl("MINOR_T", 6356752.314);
    text("SUB_NAME", "PROBE");
    text("PARENT", "NONE");
    text("CREATED", "20270101");
    text("UPDATED", "20270101");
    // 50 to 51 degrees north, 8 to 10 east (longitudes count west)
    zahl("S_LAT", 50 * 3600.0);
    zahl("N_LAT", 51 * 3600.0);
    zahl("E_LONG", -10 * 3600.0);
    zahl("W_LONG", -8 * 3600.0);
    zahl("LAT_INC", 3600.0);
    zahl("LONG_INC", 7200.0);
    ganz("GS_COUNT", 4);
    for (int i = 0; i < 4; ++i)
        for (float f : {1.5f, -2.25f, 0.0f, 0.0f}) {
            const std::uint32_t b = std::bit_cast<std::uint32_t>(f);
            for (int k = 0; k < 4; ++k) g += static_cast<char>((b >> (8 * k)) & 0xFF);
        }
    feld("END");
    g.append(8, '\0');

    Verzeichnis d;
    d.schreibe("LAND.gsb", g);
    const std::string land = d.pfad() + "/LAND.gsb (DHDN nach ETRS89)";
    const std::vector<Mm> pp = {{3500000000, 5560000000}, {3451234567, 5600000001}, {3549999999, 5640000500}};
    d.schreibe("ORT.KDL", liste(pp));
    Ergebnis e = lauf({"ORT.KDL", "ORT_UTM.KDL", "GK3", "UTM32", "-G=LAND.gsb"}, d, {});
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.aus, BANNER + kopf("ORT.KDL", "ORT_UTM.KDL", gkStreifen(3), utmZone(32), land, "000 (3)", "489") +
                         fortschritt(3) + "\nPunkte: 3\n");
    const std::vector<Mm> hin = koordinaten(d.lies("ORT_UTM.KDL").value_or(""));
    const auto soll = cct(pipeline(3, 32, "./LAND.gsb"), pp, d);
    ASSERT_EQ(hin.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(hin[i], soll[i].value_or(Mm{})) << i;
    // the shift shows: not the result of BETA2007 nor of no grid
    EXPECT_NE(hin, koordinaten(liste(pp)));

    // back with the same grid, within 1 mm
    e = lauf({"ORT_UTM.KDL", "ZURUECK.KDL", "UTM32", "GK3", "-g=LAND.gsb", "-l=7"}, d, {});
    EXPECT_EQ(e.status, 0) << e.aus;
    const std::vector<Mm> zurueck = koordinaten(d.lies("ZURUECK.KDL").value_or(""));
    EXPECT_EQ(zurueck, koordinaten(liste(pp)));
    EXPECT_EQ(zurueck.size(), 3u);
    EXPECT_EQ(d.lies("ZURUECK.KDL").value_or("").substr(27, 3), "007");

    // a point north of the grid: its line, status 10, the output emptied
    d.schreibe("WEIT.KDL", liste({pp[0], {3500000000, 5800000000}, pp[1]}));
    d.schreibe("WEIT_UTM.KDL", ALT);
    e = lauf({"WEIT.KDL", "WEIT_UTM.KDL", "GK3", "UTM32", "-g=LAND.gsb"}, d, {});
    EXPECT_EQ(e.status, 10);
    EXPECT_EQ(e.aus, BANNER + kopf("WEIT.KDL", "WEIT_UTM.KDL", gkStreifen(3), utmZone(32), land, "000 (3)", "489") +
                         fortschritt(3) +
                         "Zeile 2: Punkt 3.00002: au\xE1"
                         "erhalb des Gitters\n\nPunkte: 3\n" +
                         "1 Punkt nicht umrechenbar: nichts geschrieben.\n");
    // found before the first point is written: yesterday's output as it was
    EXPECT_EQ(e.err, "");
    EXPECT_EQ(d.lies("WEIT_UTM.KDL"), ALT);
}

// No BETA2007 where PROJ looks for it, a grid file that cannot be read or is
// no NTv2 grid: status 8 before the output is touched, never the result of
// another transformation.
TEST(Pktrafo, KeinGitter) {
    if (!datenDa()) GTEST_SKIP() << "needs PROJ's data (proj-data)";
    Daten ohne(false);
    Verzeichnis d;
    std::filesystem::create_directory(d / "dir.d");
    d.schreibe("ORT.KDL", liste({{4512345123, 5623456789}}));
    d.schreibe("TEXT.gsb", "NUM_ORE\r\nkein Gitter\r\n");
    d.schreibe("ORT_UTM.KDL", ALT);
    struct Fall {
        std::vector<std::string> args;
        std::string aus;
    };
    for (const Fall& f : std::vector<Fall>{
             {{"ORT.KDL", "ORT_UTM.KDL", "GK", "UTM32"},
              "Gitter BETA2007.gsb nicht gefunden: nicht in den Datenordnern von PROJ (PROJ_DATA, Paket proj-data)!\n"},
             {{"ORT.KDL", "NEU.KDL", "GK", "UTM32"},
              "Gitter BETA2007.gsb nicht gefunden: nicht in den Datenordnern von PROJ (PROJ_DATA, Paket proj-data)!\n"},
             {{"ORT.KDL", "ORT_UTM.KDL", "GK", "UTM32", "-g=FEHLT.gsb"},
              "Kann Gitterdatei FEHLT.gsb nicht zum Lesen \x94"
              "ffnen!\n"},
             {{"ORT.KDL", "ORT_UTM.KDL", "GK", "UTM32", "-g=dir.d"},
              "Kann Gitterdatei dir.d nicht zum Lesen \x94"
              "ffnen!\n"},
             {{"ORT.KDL", "ORT_UTM.KDL", "GK", "UTM32", "-g=TEXT.gsb"}, "Datei TEXT.gsb ist kein NTv2-Gitter!\n"},
         }) {
        SCOPED_TRACE(f.args.back());
        Ergebnis e = lauf(f.args, d, ohne.env());
        EXPECT_EQ(e.status, 8);
        EXPECT_EQ(e.aus, BANNER + f.aus);
        EXPECT_EQ(e.err, "");
        EXPECT_EQ(d.lies("ORT_UTM.KDL"), ALT);
        EXPECT_FALSE(d.gibt("NEU.KDL"));
    }
    // without a change of datum no grid is looked for
    Ergebnis e = lauf({"ORT.KDL", "ORT_GK3.KDL", "GK4", "GK3", "-g=FEHLT.gsb"}, d, ohne.env());
    EXPECT_EQ(e.status, 0) << e.aus;
}

// The command line: each mistake is the usage text with what is wrong,
// status 1, no file touched.
TEST(Pktrafo, Aufruf) {
    const std::string usage =
        "Version 1.00\n"
        "Aufruf: PKTRAFO <quelle> <ziel> <von> <nach> [-g=<gitter>] [-l=<ls>]\n"
        "        <quelle>        KDL-Liste oder EDBS-Datei\n"
        "        <ziel>          Ausgabedatei derselben Art\n"
        "        <von>           GK, GK2 bis GK5, UTM32 oder UTM33\n"
        "        <nach>          GK2 bis GK5, UTM32 oder UTM33\n"
        "        -g=<gitter>     NTv2-Gitter (ohne: BETA2007.gsb von PROJ)\n"
        "        -l=<ls>         Lagestatus jedes Punktes, 0 bis 999\n";
    const std::string kdl = liste({{4512345123, 5623456789}});
    const std::map<std::string, std::string> dateien = {{"ORT.KDL", kdl}, {"ZIEL.KDL", ALT}};
    const std::map<std::string, std::optional<std::string>> danach = {{"ORT.KDL", kdl}, {"ZIEL.KDL", ALT}};
    auto fall = [&](std::string name, std::vector<std::string> args, std::string vorn) {
        return Fall{std::move(name), std::move(args), dateien, {}, vorn + usage, 1, danach};
    };
    pruefe(
        pktrafo(),
        {
            fall("no argument", {}, ""),
            fall("a lone -h", {"-h"}, ""),
            fall("a lone --help", {"--help"}, ""),
            fall("a lone /?", {"/?"}, ""),
            fall("a lone -?", {"-?"}, ""),
            fall("three arguments", {"ORT.KDL", "ZIEL.KDL", "GK"}, ""),
            fall("five names", {"ORT.KDL", "ZIEL.KDL", "GK", "UTM32", "UTM33"}, ""),
            fall("an option before the names", {"-l=1", "ORT.KDL", "ZIEL.KDL", "GK", "UTM32"}, ""),
            fall("an option as the target", {"ORT.KDL", "-l=1", "GK", "UTM32"}, ""),
            fall("an unknown system", {"ORT.KDL", "ZIEL.KDL", "GK6", "UTM32"},
                 "Unbekanntes System GK6: GK, GK2 bis GK5, UTM32 oder UTM33\n"),
            fall("an unknown target", {"ORT.KDL", "ZIEL.KDL", "GK", "UTM31"},
                 "Unbekanntes System UTM31: GK, GK2 bis GK5, UTM32 oder UTM33\n"),
            fall("GK as the target", {"ORT.KDL", "ZIEL.KDL", "UTM32", "gk"},
                 "Nach gk nur mit Meridianstreifen: GK2 bis GK5\n"),
            fall("the same system twice", {"ORT.KDL", "ZIEL.KDL", "utm32", "UTM32"},
                 "Von und nach UTM32: dasselbe System\n"),
            fall("the same strip twice", {"ORT.KDL", "ZIEL.KDL", "GK3", "gk3"}, "Von und nach gk3: dasselbe System\n"),
            fall("-l=1000", {"ORT.KDL", "ZIEL.KDL", "GK", "UTM32", "-l=1000"},
                 "Option -l=1000: Lagestatus 0 bis 999\n"),
            fall("-l without a number", {"ORT.KDL", "ZIEL.KDL", "GK", "UTM32", "-L=4a"},
                 "Option -L=4a: Lagestatus 0 bis 999\n"),
            fall("-l empty", {"ORT.KDL", "ZIEL.KDL", "GK", "UTM32", "-l="}, "Option -l=: Lagestatus 0 bis 999\n"),
            fall("a repeated option", {"ORT.KDL", "ZIEL.KDL", "-l=1", "GK", "UTM32", "-L=2"}, "Option -L=2 doppelt\n"),
            fall("a repeated grid", {"ORT.KDL", "ZIEL.KDL", "-g=A", "GK", "UTM32", "-g=A"}, "Option -g=A doppelt\n"),
            fall("-g without a name", {"ORT.KDL", "ZIEL.KDL", "GK", "UTM32", "-g="}, "Option -g= ohne Dateinamen\n"),
            fall("an unknown option", {"ORT.KDL", "ZIEL.KDL", "GK", "UTM32", "-x=1"}, "Unbekannte Option -x=1\n"),
            fall("an option without =", {"ORT.KDL", "ZIEL.KDL", "GK", "UTM32", "-l100"}, "Unbekannte Option -l100\n"),
        });
}

// What is written, and what is reported: the console, the status and the
// files, exactly. The coordinates come from cct.
TEST(Pktrafo, Faelle) {
    if (!hatCct() || !datenDa()) GTEST_SKIP() << "needs PROJ's cct (proj-bin) and BETA2007.gsb (proj-data)";
    Daten daten(true);
    const std::string beta = daten.beta();
    const std::string betaG = beta + " (DHDN90 nach ETRS89)";
    std::string betaText;
    {
        std::ifstream g(beta, std::ios::binary);
        std::stringstream s;
        s << g.rdbuf();
        betaText = s.str();
    }
    Verzeichnis rechnen;
    auto eins = [&](int von, int nach, const Mm& m) {
        return cct(pipeline(von, nach, beta), {m}, rechnen, daten.env())[0].value();
    };
    const Mm a{4512345123, 5623456789}, b{4499999999, 5600000000}, c3{3512000500, 5500000000};
    const Mm aUtm = eins(4, 32, a), bUtm = eins(4, 32, b), c3Utm = eins(3, 32, c3);
    const Mm aU33 = eins(4, 33, a), a3 = eins(4, 3, a), bU33 = eins(4, 33, b);
    const Mm aUtm33 = eins(32, 33, aUtm), aGk4 = eins(32, 4, aUtm);
    auto z = [](int i, const Mm& m, int ls) { return ref::kdl(punkt(i, m, ls)); };
    const std::string kdl = z(1, a, 7) + "\r\n" + z(2, b, 7) + " \t \r\n" + z(3, c3, 7);

    // an EDBS file: every byte but the FEIN records' ny, nx, ls and coordinates
    // stays, the blank line after the AEND record too
    const ref::Vorgaben v{3401, "ALTDORF", 1234, 1, 26};
    auto edb = [&](const std::vector<ref::Punkt>& pp) { return ref::edb(3401, 4711, "ORT", pp, v) + "  \r\n"; };
    const std::string edbGk = edb({punkt(1, a, 7), punkt(2, c3, 7)});
    std::string edbLf = edbGk;  // LF line breaks: CR LF after every record written
    for (std::size_t i; (i = edbLf.find("\r\n")) != std::string::npos;) edbLf.erase(i, 1);

    const std::string invalid =
        z(1, a, 0) + "   1.00002  0 010          000  0  45I3112.936 5623456.789\r\n" + z(3, b, 0);
    std::string edbFehler = edbGk;
    edbFehler.replace(edbFehler.find("FEIN000002"), 10, "FEIN000005");

    struct Fall {
        std::string name;
        std::vector<std::string> args;
        std::map<std::string, std::string> dateien;
        std::string aus;
        int status;
        std::map<std::string, std::optional<std::string>> danach;
        // the reports are pkpruef's for the same file (`berichte` of them),
        // between the header (aus) and the closing lines (schluss)
        bool wiePkpruef = false;
        std::string schluss = {};
        std::size_t berichte = 0;
    };
    // the report lines of a console: progress texts and the rest left out
    auto berichte = [](const std::string& aus) {
        std::vector<std::string> r;
        std::size_t a = 0;
        for (std::size_t i = 0; i <= aus.size(); ++i)
            if (i == aus.size() || aus[i] == '\r' || aus[i] == '\n') {
                const std::string z = aus.substr(a, i - a);
                // (pkpruef's hints, "Zeile 2: Punkt 1.00001: ...", pktrafo has none)
                if ((z.starts_with("Ung") || z.starts_with("    ") || z.starts_with("Zeile ")) &&
                    !z.ends_with(" Punkte bearbeitet") && z.find(": Punkt ") == std::string::npos)
                    r.push_back(z);
                a = i + 1;
            }
        return r;
    };
    const std::vector<Fall> faelle = {
        {"GK to UTM: the default ls 489, blank lines empty, each point from its strip",
         {"ORT.KDL", "ORT_UTM.KDL", "GK", "UTM32"},
         {{"ORT.KDL", kdl}},
         kopf("ORT.KDL", "ORT_UTM.KDL", GK, utmZone(32), betaG, "007 (3)", "489") + fortschritt(3) + "\nPunkte: 3\n" +
             BETA,
         0,
         {{"ORT_UTM.KDL", z(1, aUtm, 489) + "\r\n" + z(2, bUtm, 489) + "\r\n" + z(3, c3Utm, 489)}, {"ORT.KDL", kdl}}},
        {"GK to UTM33 with -l",
         {"ORT.KDL", "ORT_UTM.KDL", "GK", "UTM33", "-l=012"},
         {{"ORT.KDL", z(1, a, 7) + z(2, b, 7)}},
         kopf("ORT.KDL", "ORT_UTM.KDL", GK, utmZone(33), betaG, "007 (2)", "012") + fortschritt(2) + "\nPunkte: 2\n" +
             BETA,
         0,
         {{"ORT_UTM.KDL", z(1, aU33, 12) + z(2, bU33, 12)}}},
        {"a result outside the target zone: every one, status 10, nothing written",
         {"ORT.KDL", "ORT_UTM.KDL", "GK", "UTM33"},
         {{"ORT.KDL", z(1, c3, 7) + z(2, a, 7) + z(3, {2512345123, 5623456789}, 7)}},
         kopf("ORT.KDL", "ORT_UTM.KDL", GK, utmZone(33), betaG, "007 (3)", "489") + fortschritt(3) +
             "Zeile 1: Punkt 2.00001: au\xE1"
             "erhalb der UTM-Zone 33\n"
             "Zeile 3: Punkt 4.00003: au\xE1"
             "erhalb der UTM-Zone 33\n\nPunkte: 3\n"
             "2 Punkte nicht umrechenbar: nichts geschrieben.\n",
         10,
         {{"ORT_UTM.KDL", std::nullopt}}},
        {"a result outside the target strip: every one, status 10",
         {"ORT.KDL", "G5.KDL", "GK2", "GK5"},
         {{"ORT.KDL", z(1, {2512345123, 5623456789}, 7) + "\r\n" + z(3, {2600000000, 5500000000}, 7)}},
         kopf("ORT.KDL", "G5.KDL", gkStreifen(2), gkStreifen(5), KEINES, "007 (2)", "unver\x84ndert") + fortschritt(2) +
             "Zeile 1: Punkt 2.00001: au\xE1"
             "erhalb des Meridianstreifens 5\n"
             "Zeile 3: Punkt 4.00003: au\xE1"
             "erhalb des Meridianstreifens 5\n\nPunkte: 2\n"
             "2 Punkte nicht umrechenbar: nichts geschrieben.\n",
         10,
         {{"G5.KDL", std::nullopt}}},
        {"UTM to GK: the default ls 100",
         {"U.KDL", "G.KDL", "UTM32", "GK4"},
         {{"U.KDL", z(1, aUtm, 489)}},
         kopf("U.KDL", "G.KDL", utmZone(32), gkStreifen(4), betaG, "489 (1)", "100") + fortschritt(1) +
             "\nPunkte: 1\n" + BETA,
         0,
         {{"G.KDL", z(1, aGk4, 100)}}},
        {"strip to strip: no grid, ls unchanged, -g ignored",
         {"ORT.KDL", "G3.KDL", "GK4", "GK3", "-g=FEHLT.gsb"},
         {{"ORT.KDL", z(1, a, 7) + "\r\n"}},
         kopf("ORT.KDL", "G3.KDL", gkStreifen(4), gkStreifen(3), KEINES, "007 (1)", "unver\x84ndert") + fortschritt(1) +
             "\nPunkte: 1\n",
         0,
         {{"G3.KDL", z(1, a3, 7) + "\r\n"}}},
        {"zone to zone: no grid, -l",
         {"U.KDL", "U33.KDL", "UTM32", "UTM33", "-l=5"},
         {{"U.KDL", z(1, aUtm, 489)}},
         kopf("U.KDL", "U33.KDL", utmZone(32), utmZone(33), KEINES, "489 (1)", "005") + fortschritt(1) +
             "\nPunkte: 1\n",
         0,
         {{"U33.KDL", z(1, aUtm33, 5)}}},
        {"an empty list",
         {"LEER.KDL", "L.KDL", "GK", "UTM32"},
         {{"LEER.KDL", "\r\n\r\n"}},
         kopf("LEER.KDL", "L.KDL", GK, utmZone(32), betaG, "", "489") + "\nPunkte: 0\n" + BETA,
         0,
         {{"L.KDL", "\r\n\r\n"}}},
        {"an EDBS file: only the point columns change",
         {"ORT.EDB", "ORT_UTM.EDB", "GK", "UTM32"},
         {{"ORT.EDB", edbGk}},
         kopf("ORT.EDB", "ORT_UTM.EDB", GK, utmZone(32), betaG, "007 (2)", "489", "EDBS-Datei") + fortschritt(2) +
             "\nPunkte: 2\n" + BETA,
         0,
         {{"ORT_UTM.EDB", edb({punkt(1, aUtm, 489), punkt(2, c3Utm, 489)})}}},
        {"an EDBS file with LF line breaks",
         {"ORT.EDB", "ORT_UTM.EDB", "GK", "UTM32"},
         {{"ORT.EDB", edbLf}},
         kopf("ORT.EDB", "ORT_UTM.EDB", GK, utmZone(32), betaG, "007 (2)", "489", "EDBS-Datei") + fortschritt(2) +
             "\nPunkte: 2\n" + BETA,
         0,
         {{"ORT_UTM.EDB", edb({punkt(1, aUtm, 489), punkt(2, c3Utm, 489)})}}},
        {"invalid lines: pkpruef's reports, status 9, nothing written",
         {"F.KDL", "F_UTM.KDL", "GK", "UTM32"},
         {{"F.KDL", invalid + "x\r\n"}, {"F_UTM.KDL", ALT}},
         kopf("F.KDL", "F_UTM.KDL", GK, utmZone(32), betaG, "000 (2)", "489"),
         9,
         {{"F_UTM.KDL", ALT}, {"F.KDL", invalid + "x\r\n"}},
         true,
         "\nPunkte: 2\nDie KDL-Liste hat 2 ung\x81ltige Zeilen: nichts geschrieben.\n",
         4},
        {"EDBS faults: pkpruef's reports, status 9",
         {"F.EDB", "F_UTM.EDB", "GK", "UTM32"},
         {{"F.EDB", edbFehler}},
         kopf("F.EDB", "F_UTM.EDB", GK, utmZone(32), betaG, "007 (1)", "489", "EDBS-Datei"),
         9,
         {{"F_UTM.EDB", std::nullopt}},
         true,
         "\nPunkte: 2\nDie EDBS-Datei hat Fehler in 1 Zeile: nichts geschrieben.\n",
         1},
        {"points outside their system: every one, status 10",
         {"S.KDL", "S_UTM.KDL", "GK", "UTM32"},
         {{"S.KDL", z(1, {1512345123, 5623456789}, 0) + z(2, a, 0) + z(3, {6512345123, 5623456789}, 0)}},
         kopf("S.KDL", "S_UTM.KDL", GK, utmZone(32), betaG, "000 (3)", "489") + fortschritt(3) +
             "Zeile 1: Punkt 2.00001: nicht im Meridianstreifen 2 bis 5\n"
             "Zeile 3: Punkt 4.00003: nicht im Meridianstreifen 2 bis 5\n\nPunkte: 3\n"
             "2 Punkte nicht umrechenbar: nichts geschrieben.\n",
         10,
         {{"S_UTM.KDL", std::nullopt}}},
        {"not the strip named",
         {"S.KDL", "S_UTM.KDL", "GK3", "UTM32"},
         {{"S.KDL", z(1, a, 0) + z(2, c3, 0)}},
         kopf("S.KDL", "S_UTM.KDL", gkStreifen(3), utmZone(32), betaG, "000 (2)", "489") + fortschritt(2) +
             "Zeile 1: Punkt 2.00001: nicht im Meridianstreifen 3\n\nPunkte: 2\n1 Punkt nicht umrechenbar: nichts "
             "geschrieben.\n",
         10,
         {{"S_UTM.KDL", std::nullopt}}},
        {"no UTM easting",
         {"U.KDL", "U_GK.KDL", "UTM32", "GK3"},
         {{"U.KDL", z(1, {99999999, 5600000000}, 0) + z(2, {900000000, 5600000000}, 0)}},
         kopf("U.KDL", "U_GK.KDL", utmZone(32), gkStreifen(3), betaG, "000 (2)", "100") + fortschritt(2) +
             "Zeile 1: Punkt 2.00001: kein UTM-Rechtswert\nZeile 2: Punkt 3.00002: kein UTM-Rechtswert\n\nPunkte: 2\n"
             "2 Punkte nicht umrechenbar: nichts geschrieben.\n",
         10,
         {{"U_GK.KDL", std::nullopt}}},
        {"a KDL list is not overwritten with an EDBS file",
         {"ORT.EDB", "ORT.KDL", "GK", "UTM32"},
         {{"ORT.EDB", edbGk}, {"ORT.KDL", kdl}},
         "Datei ORT.KDL ist keine EDBS-Datei: pktrafo \x81"
         "berschreibt sie nicht!\n",
         3,
         {{"ORT.KDL", kdl}}},
        {"an EDBS file is not overwritten with a KDL list",
         {"ORT.KDL", "ORT.EDB", "GK", "UTM32"},
         {{"ORT.EDB", "\r\n" + edbGk}, {"ORT.KDL", kdl}},
         "Datei ORT.EDB ist keine KDL-Liste: pktrafo \x81"
         "berschreibt sie nicht!\n",
         3,
         {{"ORT.EDB", "\r\n" + edbGk}}},
        {"a file of blank lines is either",
         {"ORT.EDB", "ZIEL.TXT", "GK", "UTM32"},
         {{"ORT.EDB", edbGk}, {"ZIEL.TXT", " \r\n\r\n"}},
         kopf("ORT.EDB", "ZIEL.TXT", GK, utmZone(32), betaG, "007 (2)", "489", "EDBS-Datei") + fortschritt(2) +
             "\nPunkte: 2\n" + BETA,
         0,
         {{"ZIEL.TXT", edb({punkt(1, aUtm, 489), punkt(2, c3Utm, 489)})}}},
        {"no such input",
         {"FEHLT.KDL", "Z.KDL", "GK", "UTM32"},
         {},
         "Kann Datei FEHLT.KDL nicht zum Lesen \x94"
         "ffnen!\n",
         2,
         {{"Z.KDL", std::nullopt}}},
        {"the output is the input",
         {"ORT.KDL", "ORT.KDL", "GK", "UTM32"},
         {{"ORT.KDL", kdl}},
         "Datei ORT.KDL ist die Eingabedatei!\n",
         3,
         {{"ORT.KDL", kdl}}},
        {"the output is the grid",
         {"ORT.KDL", "G.gsb", "GK", "UTM32", "-g=G.gsb"},
         {{"ORT.KDL", kdl}, {"G.gsb", betaText}},
         "Datei G.gsb ist die Eingabedatei!\n",
         3,
         {{"G.gsb", betaText}}},
        {"the output a directory",
         {"ORT.KDL", "dir.d", "GK", "UTM32"},
         {{"ORT.KDL", kdl}},
         "Kann Datei dir.d nicht zum Schreiben \x94"
         "ffnen!\n",
         3,
         {}},
        {"a write fails",
         {"ORT.KDL", "/dev/full", "GK", "UTM32"},
         {{"ORT.KDL", kdl}},
         kopf("ORT.KDL", "/dev/full", GK, utmZone(32), betaG, "007 (3)", "489") + fortschritt(3) +
             "\nPunkte: 3\nFehler beim Schreiben der Datei /dev/full!\n",
         4,
         {{"ORT.KDL", kdl}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Verzeichnis d;
        std::filesystem::create_directory(d / "dir.d");
        for (const auto& [n, inhalt] : f.dateien) d.schreibe(n, inhalt);
        Ergebnis e = lauf(f.args, d, daten.env());
        EXPECT_EQ(e.status, f.status);
        if (f.wiePkpruef) {
            EXPECT_TRUE(e.aus.starts_with(BANNER + f.aus)) << e.aus;
            EXPECT_TRUE(e.aus.ends_with(f.schluss)) << e.aus;
            d.schreibe("ORT.INF", ref::INF);
            const std::string& q = f.args[0];
            const Ergebnis p = q.ends_with(".EDB")
                                   ? starte(pkpruef(), {q}, d.pfad())
                                   : starte(pkpruef(), {q.substr(0, q.size() - 4), "1", "-i=ORT.INF"}, d.pfad());
            EXPECT_EQ(berichte(e.aus), berichte(p.aus));
            EXPECT_EQ(berichte(e.aus).size(), f.berichte);
        } else {
            EXPECT_EQ(e.aus, BANNER + f.aus);
        }
        for (const auto& [n, inhalt] : f.danach) {
            if (inhalt)
                EXPECT_EQ(d.lies(n).value_or("<absent>"), *inhalt) << n;
            else
                EXPECT_FALSE(d.gibt(n)) << n;
        }
        // what pktrafo writes pkpruef finds sound
        if (f.status == 0 && f.args[0].ends_with(".EDB")) {
            EXPECT_EQ(starte(pkpruef(), {f.args[1]}, d.pfad()).status, 0);
        }
    }
}

// The output as pkwandl writes its EDBS file: never into a file of the run
// through the console, never while another run holds a file, emptied by a
// signal, emptied when memory runs out.
TEST(Pktrafo, Ausgabe) {
    if (!datenDa()) GTEST_SKIP() << "needs PROJ's data (proj-data)";
    Daten daten(true);
    const std::string kdl = liste({{4512345123, 5623456789}, {4512000000, 5623000000}});
    // the console into the input, the output or the grid; the output is
    // standard output itself
    for (const std::string datei : {"ORT.KDL", "ORT_UTM.KDL", "LAND.gsb", "/dev/stdout"}) {
        SCOPED_TRACE(datei);
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl);
        d.schreibe("ORT_UTM.KDL", ALT);
        std::filesystem::copy_file(daten.beta(), d / "LAND.gsb");
        Optionen o;
        o.ausIn = datei == "/dev/stdout" ? "AUS.txt" : datei;
        o.anhaengen = true;
        Ergebnis e = lauf({"ORT.KDL", datei == "/dev/stdout" ? datei : "ORT_UTM.KDL", "GK", "UTM32", "-g=LAND.gsb"}, d,
                          daten.env(), o);
        EXPECT_EQ(e.status, 6);
        EXPECT_EQ(e.err, "Die Konsolenausgabe geht in die Datei " + datei + "!\n");
        EXPECT_EQ(d.lies("ORT.KDL"), kdl);
        EXPECT_EQ(d.lies("ORT_UTM.KDL"), ALT);
    }
    // standard error into the output: the message goes nowhere
    {
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl);
        d.schreibe("ORT_UTM.KDL", ALT);
        Optionen o;
        o.fehlerIn = "ORT_UTM.KDL";
        Ergebnis e = lauf({"ORT.KDL", "ORT_UTM.KDL", "GK", "UTM32"}, d, daten.env(), o);
        EXPECT_EQ(e.status, 6);
        EXPECT_EQ(e.aus, "");
        EXPECT_EQ(d.lies("ORT_UTM.KDL"), ALT);
    }
    // another program writes the input or uses the output
    for (const std::string datei : {"ORT.KDL", "ORT_UTM.KDL"}) {
        SCOPED_TRACE(datei);
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl);
        d.schreibe("ORT_UTM.KDL", ALT);
        int fd = ::open((d / datei).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(fd, (datei == "ORT.KDL" ? LOCK_EX : LOCK_SH) | LOCK_NB), 0);
        Ergebnis e = lauf({"ORT.KDL", "ORT_UTM.KDL", "GK", "UTM32"}, d, daten.env());
        ::close(fd);
        EXPECT_EQ(e.status, 5);
        EXPECT_EQ(e.aus, BANNER + "Datei " + datei + " wird gerade von einem anderen Programm benutzt!\n");
        EXPECT_EQ(d.lies("ORT_UTM.KDL"), ALT);
    }
    // a signal before the first point is written (the input a FIFO
    // meanwhile): the earlier output as it was
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        Verzeichnis d;
        d.schreibe("ORT_UTM.KDL", ALT);
        ASSERT_EQ(::mkfifo((d / "ORT.KDL").c_str(), 0600), 0);
        Optionen o;
        for (const auto& [k, v] : daten.env()) o.env[k] = v;
        Prozess p(pktrafo(), {"ORT.KDL", "ORT_UTM.KDL", "GK", "UTM32"}, d.pfad(), o);
        int fifo = ::open((d / "ORT.KDL").c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fifo, 0);
        // more than the first bytes that tell the kind, so that the run goes on
        std::string viele;
        while (viele.size() <= 1024) viele += kdl;
        ASSERT_EQ(::write(fifo, viele.data(), viele.size()), static_cast<ssize_t>(viele.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        p.signal(sig);
        EXPECT_EQ(p.warte().status, 128 + sig);
        ::close(fifo);
        EXPECT_EQ(d.lies("ORT_UTM.KDL"), ALT);
    }
    // the n-th allocation fails, for every n until a run needs no more. The
    // first ones are libraries' own before the program starts (PROJ's), which
    // end it before its banner: found by bisection, and passed over.
    auto neu = [&](long n, const Verzeichnis& d) {
        Optionen o;
        o.stoerung = {{"PK_STOER_NEU", std::to_string(n)}};
        return lauf({"ORT.KDL", "ORT_UTM.KDL", "GK", "UTM32"}, d, daten.env(), o);
    };
    long vorMain = 0;
    {
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl);
        long bis = 1;
        while (neu(bis, d).aus.empty() && bis < (1L << 24)) bis *= 2;
        long von = bis / 2;  // aborts at von (or von is 0), starts at bis
        while (bis - von > 1) {
            const long m = (von + bis) / 2;
            (neu(m, d).aus.empty() ? von : bis) = m;
        }
        vorMain = von;
    }
    bool fertig = false;
    for (long n = vorMain + 1; n <= vorMain + 5000 && !fertig; ++n) {
        SCOPED_TRACE(n);
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl);
        d.schreibe("ORT_UTM.KDL", ALT);
        Ergebnis e = neu(n, d);
        fertig = e.status == 0;
        const std::string s = d.lies("ORT_UTM.KDL").value_or("");
        if (fertig) {
            EXPECT_EQ(koordinaten(s).size(), 2u);
        } else {
            ASSERT_EQ(e.status, 7) << e.aus;
            EXPECT_TRUE(e.aus.ends_with("Nicht genug Arbeitsspeicher!\n")) << e.aus;
            EXPECT_TRUE(s == "" || s == ALT) << s.size() << " bytes";
        }
        EXPECT_EQ(d.lies("ORT.KDL"), kdl);
    }
    EXPECT_TRUE(fertig) << "pktrafo needs more than 5000 allocations";
}

// The bundled example to UTM32 and back gives its coordinates within 1 mm.
TEST(Pktrafo, Beispiel) {
    if (!datenDa()) GTEST_SKIP() << "needs PROJ's data (proj-data)";
    Verzeichnis d;
    std::ifstream f(std::string(PK_QUELLE) + "/examples/MUSTER.KDL", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    d.schreibe("MUSTER.KDL", s.str());
    ASSERT_EQ(lauf({"MUSTER.KDL", "UTM.KDL", "GK", "UTM32"}, d, {}).status, 0);
    ASSERT_EQ(lauf({"UTM.KDL", "ZURUECK.KDL", "UTM32", "GK4"}, d, {}).status, 0);
    const std::vector<Mm> vorher = koordinaten(s.str()), nachher = koordinaten(d.lies("ZURUECK.KDL").value_or(""));
    ASSERT_EQ(vorher.size(), nachher.size());
    ASSERT_GT(vorher.size(), 30u);
    for (std::size_t i = 0; i < vorher.size(); ++i) {
        EXPECT_LE(std::llabs(vorher[i].y - nachher[i].y), 1) << i;
        EXPECT_LE(std::llabs(vorher[i].x - nachher[i].x), 1) << i;
    }
}

namespace {

// A sub-grid of an NTv2 file: its extent in seconds (longitudes positive to
// the west, as the format counts them) and one shift in latitude and
// longitude for every node.
struct Teilgitter {
    std::string name, eltern = "NONE";
    double s, n, o, w, dlat, dlon;
    float schiebeLat, schiebeLon;
};

// An NTv2 file, in either byte order.
std::string ntv2(const std::vector<Teilgitter>& teile, const char* systemF = "DHDN", double aF = 6377397.155,
                 double bF = 6356078.963, bool gross = false, const char* systemT = "ETRS89", double aT = 6378137.0,
                 double bT = 6356752.314) {
    std::string g;
    auto bytes = [&](std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            const int k = gross ? n - 1 - i : i;
            g += static_cast<char>((v >> (8 * k)) & 0xFF);
        }
    };
    auto feld = [&](const std::string& name) {
        std::string n = name;
        n.resize(8, ' ');
        g += n;
    };
    auto ganz = [&](const char* name, std::int32_t v) {
        feld(name);
        bytes(static_cast<std::uint32_t>(v), 4);
        g.append(4, '\0');
    };
    auto zahl = [&](const char* name, double v) {
        feld(name);
        bytes(std::bit_cast<std::uint64_t>(v), 8);
    };
    auto text = [&](const char* name, const std::string& v) {
        feld(name);
        feld(v);
    };
    ganz("NUM_OREC", 11);
    ganz("NUM_SREC", 11);
    ganz("NUM_FILE", static_cast<std::int32_t>(teile.size()));
    text("GS_TYPE", "SECONDS");
    text("VERSION", "NTv2.0");
    text("SYSTEM_F", systemF);
    text("SYSTEM_T", systemT);
    zahl("MAJOR_F", aF);
    zahl("MINOR_F", bF);
    zahl("MAJOR_T", aT);
    zahl("MINOR_T", bT);
    for (const Teilgitter& t : teile) {
        text("SUB_NAME", t.name);
        text("PARENT", t.eltern);
        text("CREATED", "20270101");
        text("UPDATED", "20270101");
        zahl("S_LAT", t.s);
        zahl("N_LAT", t.n);
        zahl("E_LONG", t.o);
        zahl("W_LONG", t.w);
        zahl("LAT_INC", t.dlat);
        zahl("LONG_INC", t.dlon);
        const int knoten =
            static_cast<int>(((t.n - t.s) / t.dlat + 1.5)) * static_cast<int>(((t.w - t.o) / t.dlon + 1.5));
        ganz("GS_COUNT", knoten);
        for (int i = 0; i < knoten; ++i)
            for (float f : {t.schiebeLat, t.schiebeLon, 0.0f, 0.0f}) bytes(std::bit_cast<std::uint32_t>(f), 4);
    }
    feld("END");
    g.append(8, '\0');
    return g;
}

// 50 to 51 degrees north, 8 to 10 east.
const Teilgitter HESSEN{"PROBE",     "NONE", 50 * 3600.0, 51 * 3600.0, -10 * 3600.0,
                        -8 * 3600.0, 3600.0, 7200.0,      1.5f,        -2.25f};

// The pipeline with the ellipsoid of the grid's source datum.
std::string pipelineMit(int von, int nach, const std::string& gitter, const std::string& ellF) {
    std::string p = pipeline(von, nach, gitter);
    for (std::size_t i = 0; (i = p.find("+ellps=bessel", i)) != std::string::npos; i += ellF.size())
        p.replace(i, 13, ellF);
    return p;
}

}  // namespace

// A grid's header names the ellipsoids: Krassowsky's source axes give
// +ellps=krass, other axes +a and +b; the results equal cct's with that
// pipeline, in either byte order; the console names both datums. A grid to
// another datum than ETRS89 is refused.
TEST(Pktrafo, GitterKopf) {
    if (!hatCct()) GTEST_SKIP() << "needs PROJ's cct (proj-bin)";
    Verzeichnis d;
    const std::vector<Mm> pp = {{3500000000, 5560000000}, {3451234567, 5600000001}};
    d.schreibe("ORT.KDL", liste(pp));
    struct Fall {
        std::string datei, inhalt, ellipsoid, systeme;
    };
    for (const Fall& f : std::vector<Fall>{
             {"KRASS.gsb", ntv2({HESSEN}, "S42_83", 6378245.0, 6356863.019), "+ellps=krass", "S42_83 nach ETRS89"},
             {"KRASSBE.gsb", ntv2({HESSEN}, "S42_83", 6378245.0, 6356863.019, true), "+ellps=krass",
              "S42_83 nach ETRS89"},
             {"BESSELBE.gsb", ntv2({HESSEN}, "DHDN", 6377397.155, 6356078.963, true), "+ellps=bessel",
              "DHDN nach ETRS89"},
             {"EIGEN.gsb", ntv2({HESSEN}, "LOKAL", 6377000.5, 6356000.25), "+a=6377000.5 +b=6356000.25",
              "LOKAL nach ETRS89"},
         }) {
        SCOPED_TRACE(f.datei);
        d.schreibe(f.datei, f.inhalt);
        Ergebnis e = lauf({"ORT.KDL", "ORT_UTM.KDL", "GK3", "UTM32", "-g=" + f.datei}, d, {});
        ASSERT_EQ(e.status, 0) << e.aus;
        EXPECT_NE(e.aus.find("\nGitter: " + d.pfad() + "/" + f.datei + " (" + f.systeme + ")\n"), std::string::npos)
            << e.aus;
        const auto soll = cct(pipelineMit(3, 32, f.datei, f.ellipsoid), pp, d);
        const std::vector<Mm> hin = koordinaten(d.lies("ORT_UTM.KDL").value_or(""));
        ASSERT_EQ(hin.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(hin[i], soll[i].value_or(Mm{})) << i;
        // and not Bessel's where the grid says otherwise
        if (f.ellipsoid != "+ellps=bessel") {
            EXPECT_NE(hin[0], cct(pipelineMit(3, 32, f.datei, "+ellps=bessel"), pp, d)[0].value_or(Mm{}));
        }
    }
    d.schreibe("ORT_UTM.KDL", ALT);
    d.schreibe("WGS.gsb", ntv2({HESSEN}, "DHDN", 6377397.155, 6356078.963, false, "MGI", 6377397.155, 6356078.963));
    Ergebnis e = lauf({"ORT.KDL", "ORT_UTM.KDL", "GK3", "UTM32", "-g=WGS.gsb"}, d, {});
    EXPECT_EQ(e.status, 8);
    EXPECT_EQ(e.aus, BANNER + "Gitter WGS.gsb f\x81hrt nicht nach ETRS89 (SYSTEM_T MGI)!\n");
    EXPECT_EQ(d.lies("ORT_UTM.KDL"), ALT);
}

// A grid that PROJ would read otherwise, or that is no whole grid, is
// status 8 before anything is touched: a name PROJ would cut, a file cut
// off, without a sub-grid, with a shift that is no number or no shift
// between datums; a FIFO or a device is never waited for.
TEST(Pktrafo, GitterKaputt) {
    Verzeichnis d;
    d.schreibe("ORT.KDL", liste({{3500000000, 5560000000}}));
    d.schreibe("ORT_UTM.KDL", ALT);
    const std::string gut = ntv2({HESSEN});
    auto mit = [&](float lat) {
        Teilgitter t = HESSEN;
        t.schiebeLat = lat;
        return ntv2({t});
    };
    std::string ohneTeil = ntv2({});
    ASSERT_EQ(::mkfifo((d / "FIFO.gsb").c_str(), 0600), 0);
    struct Fall {
        std::string name;
        std::optional<std::string> inhalt;
        std::string aus;
    };
    const std::string lesen =
        "nicht zum Lesen \x94"
        "ffnen!\n";
    for (const Fall& f : std::vector<Fall>{
             {"A,B.gsb", gut, "Gitter A,B.gsb: PROJ kann diesen Namen nicht lesen!\n"},
             {"A\tB.gsb", gut, "Gitter A\tB.gsb: PROJ kann diesen Namen nicht lesen!\n"},
             {"A\"B.gsb", gut, "Gitter A\"B.gsb: PROJ kann diesen Namen nicht lesen!\n"},
             {"A\nB.gsb", gut, "Gitter A\nB.gsb: PROJ kann diesen Namen nicht lesen!\n"},
             {"KURZ.gsb", gut.substr(0, gut.size() - 40),
              "Gitter KURZ.gsb ist besch\x84"
              "digt!\n"},
             {"KOPF.gsb", gut.substr(0, 11 * 16 + 5 * 16),
              "Gitter KOPF.gsb ist besch\x84"
              "digt!\n"},
             {"LEER.gsb", ohneTeil,
              "Gitter LEER.gsb ist besch\x84"
              "digt!\n"},
             {"NAN.gsb", mit(std::nanf("")),
              "Gitter NAN.gsb ist besch\x84"
              "digt!\n"},
             {"INF.gsb", mit(-INFINITY),
              "Gitter INF.gsb ist besch\x84"
              "digt!\n"},
             {"GROSS.gsb", mit(1e30f),
              "Gitter GROSS.gsb ist besch\x84"
              "digt!\n"},
             {"GRAD.gsb", mit(3600.0f),
              "Gitter GRAD.gsb ist besch\x84"
              "digt!\n"},
             {"FIFO.gsb", std::nullopt, "Kann Gitterdatei FIFO.gsb " + lesen},
             {"/dev/zero", std::nullopt, "Kann Gitterdatei /dev/zero " + lesen},
         }) {
        SCOPED_TRACE(f.name);
        if (f.inhalt) d.schreibe(f.name, *f.inhalt);
        Optionen o;
        o.zeitGrenze = 10;
        Ergebnis e = lauf({"ORT.KDL", "ORT_UTM.KDL", "GK3", "UTM32", "-g=" + f.name}, d, {}, o);
        EXPECT_EQ(e.status, 8);
        EXPECT_EQ(e.aus, BANNER + f.aus);
        EXPECT_EQ(d.lies("ORT_UTM.KDL"), ALT);
    }
    // a blank in the name is no reason
    d.schreibe("LAND GITTER.gsb", gut);
    EXPECT_EQ(lauf({"ORT.KDL", "ORT_UTM.KDL", "GK3", "UTM32", "-g=LAND GITTER.gsb"}, d, {}).status, 0);
}

// A nested grid: near the edge of the inner sub-grid a point's result lies
// in the outer one, whose shift does not bring it back; that point is
// reported, one that comes back equals cct. A point outside every sub-grid
// is outside the grid.
TEST(Pktrafo, GitterRand) {
    if (!hatCct()) GTEST_SKIP() << "needs PROJ's cct (proj-bin)";
    Verzeichnis d;
    // the outer grid without a shift, the inner 50.4 to 50.6 degrees north
    // and 8.8 to 9.2 east shifted 0.05 degrees north
    const Teilgitter aussen{"AUSSEN",    "NONE", 50 * 3600.0, 51 * 3600.0, -10 * 3600.0,
                            -8 * 3600.0, 1800.0, 1800.0,      0.0f,        0.0f};
    const Teilgitter innen{"INNEN",     "AUSSEN", 50.4 * 3600, 50.6 * 3600, -9.2 * 3600,
                           -8.8 * 3600, 360.0,    360.0,       180.0f,      0.0f};
    d.schreibe("NEST.gsb", ntv2({aussen, innen}));
    // GK3 at 9 degrees east: 50.5 and 50.58 degrees north, by cct's forward
    // projection; and one far south of the grid
    {
        std::ofstream ein(d / "geo.ein");
        ein << "9 50.5 0 0\n9 50.58 0 0\n";
    }
    ASSERT_EQ(std::system(("cd '" + d.pfad() +
                           "' && cct -d 3 +proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel "
                           "<geo.ein >geo.aus")
                              .c_str()),
              0);
    std::vector<Mm> pp;
    {
        std::ifstream aus(d / "geo.aus");
        for (std::string y, x, h, t; aus >> y >> x >> h >> t;) pp.push_back({runde(y), runde(x)});
    }
    ASSERT_EQ(pp.size(), 2u);
    const auto kommt = kommtZurueck(pipeline(3, 32, "NEST.gsb"), pp, d);
    EXPECT_TRUE(kommt[0]);
    EXPECT_FALSE(kommt[1]);
    d.schreibe("ORT.KDL", liste({pp[0], pp[1], {3500000000, 5400000000}}));
    d.schreibe("ORT_UTM.KDL", ALT);
    Ergebnis e = lauf({"ORT.KDL", "ORT_UTM.KDL", "GK3", "UTM32", "-g=NEST.gsb"}, d, {});
    EXPECT_EQ(e.status, 10);
    EXPECT_EQ(e.aus, BANNER +
                         kopf("ORT.KDL", "ORT_UTM.KDL", gkStreifen(3), utmZone(32),
                              d.pfad() + "/NEST.gsb (DHDN nach ETRS89)", "000 (3)", "489") +
                         fortschritt(3) +
                         "Zeile 2: Punkt 3.00002: am Rand des Gitters nicht umkehrbar\n"
                         "Zeile 3: Punkt 4.00003: au\xE1"
                         "erhalb des Gitters\n\nPunkte: 3\n2 Punkte nicht umrechenbar: nichts geschrieben.\n");
    // the point that comes back alone: cct's result
    d.schreibe("EINS.KDL", liste({pp[0]}));
    e = lauf({"EINS.KDL", "EINS_UTM.KDL", "GK3", "UTM32", "-g=NEST.gsb"}, d, {});
    ASSERT_EQ(e.status, 0) << e.aus;
    EXPECT_EQ(koordinaten(d.lies("EINS_UTM.KDL").value_or("")),
              std::vector<Mm>{*cct(pipeline(3, 32, "NEST.gsb"), {pp[0]}, d)[0]});
}

// Points just inside the north and the east edge of BETA2007: each equals
// cct where cct's result lies in the zone and comes back, else it is
// reported and nothing written.
TEST(Pktrafo, BetaRand) {
    if (!hatCct() || !datenDa()) GTEST_SKIP() << "needs PROJ's cct (proj-bin) and BETA2007.gsb (proj-data)";
    Verzeichnis d;
    // BETA2007 reaches 55.0 degrees north and 16.0 east; points a little
    // inside, from their geographic coordinates
    {
        std::ofstream ein(d / "geo.ein");
        for (double lon : {9.0, 12.0, 14.9}) ein << lon << " 54.99 0 0\n" << lon << " 54.97 0 0\n";
        for (double lat : {51.0, 53.0}) ein << "15.99 " << lat << " 0 0\n15.97 " << lat << " 0 0\n";
    }
    ASSERT_EQ(std::system(("cd '" + d.pfad() +
                           "' && cct -d 3 +proj=tmerc +lat_0=0 +lon_0=15 +k=1 +x_0=5500000 +y_0=0 +ellps=bessel "
                           "<geo.ein >geo.aus")
                              .c_str()),
              0);
    std::vector<Mm> pp;
    {
        std::ifstream aus(d / "geo.aus");
        for (std::string y, x, h, t; aus >> y >> x >> h >> t;) pp.push_back({runde(y), runde(x)});
    }
    ASSERT_EQ(pp.size(), 10u);
    const std::string p = pipeline(5, 33, "BETA2007.gsb");
    const auto soll = cct(p, pp, d);
    const auto kommt = kommtZurueck(p, pp, d);
    int gut = 0, gemeldet = 0;
    for (std::size_t i = 0; i < pp.size(); ++i) {
        SCOPED_TRACE(i);
        d.schreibe("R.KDL", liste({pp[i]}));
        const std::optional<std::string> vorher = d.lies("R_UTM.KDL");  // the last point's, or none
        Ergebnis e = lauf({"R.KDL", "R_UTM.KDL", "GK5", "UTM33"}, d, {});
        if (soll[i] && soll[i]->y >= 100000000 && soll[i]->y <= 899999999 && kommt[i]) {
            ++gut;
            ASSERT_EQ(e.status, 0) << e.aus;
            EXPECT_EQ(koordinaten(d.lies("R_UTM.KDL").value_or("")), std::vector<Mm>{*soll[i]});
        } else {
            ++gemeldet;
            EXPECT_EQ(e.status, 10) << e.aus;
            EXPECT_NE(e.aus.find("Zeile 1: Punkt 2.00001: "), std::string::npos) << e.aus;
            EXPECT_EQ(d.lies("R_UTM.KDL"), vorher);
        }
    }
    EXPECT_GE(gut, 5);
    std::printf("[pktrafo] at BETA2007's edges: %d points as cct, %d reported\n", gut, gemeldet);
}

// PROJ's user folder is never searched for BETA2007, though PROJ would
// search it first.
TEST(Pktrafo, BetaNichtImNutzerordner) {
    if (!datenDa()) GTEST_SKIP() << "needs PROJ's data (proj-data)";
    Verzeichnis d;
    std::filesystem::create_directories(d / "home/.local/share/proj");
    std::filesystem::create_directories(d / "xdg/proj");
    std::filesystem::create_directories(d / "leer");
    std::filesystem::copy_file(projDaten() + "/BETA2007.gsb", d / "home/.local/share/proj/BETA2007.gsb");
    std::filesystem::copy_file(projDaten() + "/BETA2007.gsb", d / "xdg/proj/BETA2007.gsb");
    d.schreibe("ORT.KDL", liste({{4512345123, 5623456789}}));
    Ergebnis e = lauf({"ORT.KDL", "ORT_UTM.KDL", "GK", "UTM32"}, d,
                      {{"HOME", d / "home"}, {"XDG_DATA_HOME", d / "xdg"}, {"PROJ_DATA", d / "leer"}});
    EXPECT_EQ(e.status, 8);
    EXPECT_EQ(e.aus, BANNER +
                         "Gitter BETA2007.gsb nicht gefunden: nicht in den Datenordnern von PROJ (PROJ_DATA, "
                         "Paket proj-data)!\n");
    // PROJ_DATA's folder is
    e = lauf({"ORT.KDL", "ORT_UTM.KDL", "GK", "UTM32"}, d, {{"PROJ_DATA", d / "leer:" + d / "xdg/proj"}});
    EXPECT_EQ(e.status, 0) << e.aus;
    EXPECT_NE(e.aus.find("\nGitter: " + d / "xdg/proj/BETA2007.gsb (DHDN90 nach ETRS89)\n"), std::string::npos);
}

// A list in one system given as another: after the points' reports the
// system the list looks like, and the command that takes it from there.
TEST(Pktrafo, AndereLage) {
    if (!datenDa()) GTEST_SKIP() << "needs PROJ's data (proj-data)";
    Verzeichnis d;
    d.schreibe("U.KDL", liste({{512345123, 5623456789}, {520000000, 5600000000}}));
    d.schreibe("G.KDL", liste({{4512345123, 5623456789}, {4520000000, 5600000000}}));
    struct Fall {
        std::vector<std::string> args;
        std::string zeile;
    };
    for (const Fall& f : std::vector<Fall>{
             {{"U.KDL", "X.KDL", "GK", "UTM33"},
              "Die Punkte sehen nach ETRS89/UTM aus: pktrafo U.KDL X.KDL UTM32 UTM33\n"},
             {{"U.KDL", "X.KDL", "gk4", "utm32"}, "Die Punkte sehen nach ETRS89/UTM aus.\n"},
             {{"G.KDL", "X.KDL", "UTM32", "GK3"},
              "Die Punkte sehen nach Gau\xE1-Kr\x81ger, Meridianstreifen 4 aus: pktrafo G.KDL X.KDL GK4 GK3\n"},
             {{"G.KDL", "X.KDL", "GK3", "UTM32"},
              "Die Punkte sehen nach Gau\xE1-Kr\x81ger, Meridianstreifen 4 aus: pktrafo G.KDL X.KDL GK4 UTM32\n"},
             {{"G.KDL", "X.KDL", "UTM33", "GK4"}, "Die Punkte sehen nach Gau\xE1-Kr\x81ger, Meridianstreifen 4 aus.\n"},
         }) {
        SCOPED_TRACE(f.args[2] + " " + f.args[3]);
        Ergebnis e = lauf(f.args, d, {});
        EXPECT_EQ(e.status, 10);
        EXPECT_NE(e.aus.find("Zeile 2: Punkt 3.00002: "), std::string::npos) << e.aus;
        EXPECT_TRUE(e.aus.find(f.zeile + "\nPunkte: 2\n") != std::string::npos) << e.aus;
    }
}
