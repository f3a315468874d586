// The helpers where a black-box case would be clumsy: line reading across
// buffer boundaries, number reading and writing, field cutting.
#include "dateiart.h"
#include "dostext.h"
#include "edbs.h"
#include "kdl.h"
#include "konsole.h"
#include "lauf.h"
#include "pkpruef.h"
#include "pkrueck.h"
#include "pkwandl.h"
#include "zaehler.h"
#include "zahl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Ref {
    std::string text;
    bool umbruch, zuLang;
};

// The DOS text rules the slow way: CR dropped, 0x1A ends, a long line keeps
// its first `grenze` characters and stays one line.
std::vector<Ref> zerlege(const std::string& roh, std::size_t grenze) {
    std::string s;
    for (char c : roh) {
        if (c == '\x1a') break;
        if (c != '\r') s += c;
    }
    std::vector<Ref> r;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t e = s.find('\n', i);
        bool umbruch = e != std::string::npos;
        if (!umbruch) e = s.size();
        std::string t = s.substr(i, e - i);
        bool lang = t.size() > grenze;
        if (lang) t.resize(grenze);
        r.push_back({t, umbruch, lang});
        i = e + 1;
    }
    return r;
}

}  // namespace

TEST(Leser, ZeilenUeberPuffergrenzen) {
    std::mt19937 g(4711);
    for (int runde = 0; runde < 6; ++runde) {
        SCOPED_TRACE(runde);
        std::string roh;
        std::size_t groesse = runde < 3 ? 700000 : 3000;
        while (roh.size() < groesse) {
            int art = std::uniform_int_distribution<int>(0, 20)(g);
            std::size_t n = art == 0 ? std::uniform_int_distribution<std::size_t>(250, 2000)(g)
                                     : std::uniform_int_distribution<std::size_t>(0, 80)(g);
            for (std::size_t k = 0; k < n; ++k) {
                int c = std::uniform_int_distribution<int>(0, 30)(g);
                roh += c == 0 ? '\r' : static_cast<char>('a' + c % 26);
            }
            roh += std::uniform_int_distribution<int>(0, 3)(g) == 0 ? "\r\n" : "\n";
        }
        if (runde == 1) roh.resize(roh.size() - 1);   // last line without line break
        if (runde == 2) roh[500000] = '\x1a';          // nothing after 0x1A
        pktest::Verzeichnis d;
        d.schreibe("t", roh);
        pk::Leser l(253);
        ASSERT_TRUE(l.oeffne((d / "t").c_str()));
        std::vector<Ref> erwartet = zerlege(roh, 253);
        pk::Zeile z;
        std::size_t i = 0;
        while (l.lies(z) == pk::Leser::Status::zeile) {
            ASSERT_LT(i, erwartet.size());
            ASSERT_EQ(z.sicht(), erwartet[i].text) << "line " << i + 1;
            ASSERT_EQ(z.umbruch, erwartet[i].umbruch);
            ASSERT_EQ(z.zuLang, erwartet[i].zuLang);
            ++i;
        }
        EXPECT_EQ(i, erwartet.size());
    }
}

TEST(Leser, NurCrOderNur1A) {
    for (const std::string& roh : std::vector<std::string>{std::string(1000, '\r'), "\x1a   1.0", ""}) {
        pktest::Verzeichnis d;
        d.schreibe("t", roh);
        pk::Leser l(253);
        ASSERT_TRUE(l.oeffne((d / "t").c_str()));
        pk::Zeile z;
        EXPECT_EQ(l.lies(z), pk::Leser::Status::ende);
    }
}

TEST(Zahl, LesenUndSchreiben) {
    struct L {
        std::string text;
        bool gelesen;
        std::int64_t wert;
        std::size_t ende;
    };
    for (const L& c : std::vector<L>{{" \t\n+012x", true, 12, 7}, {"-0012", true, -12, 5}, {"089", true, 89, 3},
                                     {"- 5", false, 0, 1}, {"", false, 0, 0}, {"\xB2" "1", false, 0, 0},
                                     {"2147483648", true, 2147483648, 10}}) {
        pk::Zahl z;
        const char* e = pk::liesZahl(c.text.data(), c.text.data() + c.text.size(), z);
        EXPECT_EQ(z.gelesen, c.gelesen) << c.text;
        if (c.gelesen) {
            EXPECT_EQ(z.wert, c.wert) << c.text;
        }
        EXPECT_EQ(static_cast<std::size_t>(e - c.text.data()), c.ende) << c.text;
    }
    pk::Zahl z;
    std::string riesig(40, '9');
    pk::liesZahl(riesig.data(), riesig.data() + riesig.size(), z);
    EXPECT_TRUE(z.riesig);
    EXPECT_FALSE(z.zwischen(INT64_MIN, INT64_MAX));

    struct S {
        std::int64_t v;
        int breite;
        char fuell;
        std::string text;
    };
    for (const S& c : std::vector<S>{{-12, 5, '0', "-0012"}, {-12, 5, ' ', "  -12"}, {123456, 3, '0', "123456"},
                                     {0, 1, '0', "0"}, {INT64_MIN, 0, '0', "-9223372036854775808"}}) {
        char b[64];
        EXPECT_EQ(std::string(b, pk::schreibeZahl(b, c.v, c.breite, c.fuell)), c.text);
    }
}

TEST(Felder, NulltoBlankUndStrnncpy) {
    struct N {
        std::string vor;
        int a, e;
        std::string nach;
    };
    for (const N& c : std::vector<N>{{"   1.00001", 4, 8, "   1     1"}, {"x.050", 1, 3, "x  50"},
                                     {"ab100", 2, 3, "ab100"}, {"0.", 0, 5, "  "}}) {
        std::string s = c.vor;
        pk::kdl::nulltoBlank(s.data(), s.size(), c.a, c.e);
        EXPECT_EQ(s, c.nach) << c.vor;
    }
    struct C {
        std::string zeile;
        int a, e;
        std::string feld;
    };
    for (const C& c : std::vector<C>{{"xx0042", 2, 5, "  42"}, {"0000", 0, 3, "   0"}, {"0", 0, 0, "0"},
                                     {" 012", 0, 3, " 012"}, {"-012", 0, 3, "-012"}, {"ab00\n", 2, 9, "  \n"},
                                     {"ab00", 2, 9, " 0"}, {"ab", 5, 9, ""}}) {
        std::string t = c.zeile;
        pk::Zeile z;
        z.umbruch = !t.empty() && t.back() == '\n';
        if (z.umbruch) t.pop_back();
        z.text = t.data();
        z.laenge = t.size();
        char w[20];
        std::size_t n = pk::edbs::strnncpy(w, z, c.a, c.e);
        EXPECT_EQ(std::string(w, n), c.feld) << c.zeile;
    }
}

TEST(Plattform, Geraetenamen) {
    struct Fall {
        const char* name;
        bool geraet;
    };
    for (const Fall& f : {Fall{"NUL", true}, {"nul", true}, {"Con", true}, {"PRN.KDL", true}, {"AUX .x", true},
                          {"COM1", true}, {"lpt9.EDB", true}, {"COM0", true}, {"lpt0", true}, {"COM\xB9", true},
                          {"lpt\xB2.x", true}, {"COM\xB3", true}, {"NUL:", true}, {"C:NUL", true},
                          {"..\\NUL", true}, {"a/b/con.txt", true}, {"NUL.x:", true}, {"x:aux:", true},
                          {"COM\xB4", false}, {"LPT10", false}, {"NULL", false}, {"CONX", false}, {"CO", false},
                          {"", false}, {"ORT", false}, {".NUL", false}, {"NUL\xFF", false}, {"NUL\\", false},
                          {"NULX:", false}, {"C:", false}, {"NUL/x", false}}) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(pk::os::istGeraetename(f.name), f.geraet);
    }
}

// Every row of a program's table: its message printed (on standard output;
// the console going into a file of the run is told on standard error);
// together the rows give exactly the program's statuses.
template <typename Fehler>
void jedeZeile(const pk::Tabelle<Fehler>& t, Fehler konsole, const std::set<int>& soll) {
    std::set<int> statusse;
    for (std::size_t i = 0; i < t.n; ++i) {
        const auto f = static_cast<Fehler>(i);
        SCOPED_TRACE(i);
        int fd[2];
        ASSERT_EQ(::pipe(fd), 0);
        {
            pk::Konsole k(fd[1]);
            t.melde(k, pk::Meldung<Fehler>{f, {"NAME", 7, "-A"}});
        }
        ::close(fd[1]);
        std::string text(65536, '\0');
        ssize_t n = ::read(fd[0], text.data(), text.size());
        ::close(fd[0]);
        if (f == konsole)
            EXPECT_EQ(n, 0);
        else
            EXPECT_GT(n, 0);
        statusse.insert(t[f].status);
    }
    EXPECT_EQ(statusse, soll);
}

std::set<int> bis(int n) {
    std::set<int> s;
    for (int i = 1; i <= n; ++i) s.insert(i);
    return s;
}

TEST(Meldungen, JedeZeileJedesProgramms) {
    {
        SCOPED_TRACE("pkwandl");
        jedeZeile(pkw::meldungen, pkw::Fehler::konsole, bis(22));
    }
    {
        SCOPED_TRACE("pkrueck");
        jedeZeile(pkr::meldungen, pkr::Fehler::konsole, bis(9));
    }
    {
        SCOPED_TRACE("pkpruef");  // its own failures; a KDL list's are pkwandl's
        jedeZeile(pkp::meldungen, pkp::Fehler::konsole, {1, 2, 18, 21, 22, 30});
    }
}

// The record counter against a literal formatting of every number: the six
// digits of the record and the progress text, and no record after 999999.
TEST(Zaehler, JedeNummer) {
    pkw::Zaehler z;
    char satz[16], text[32];
    for (int i = 1; i <= 999999; ++i) {
        z.weiter();
        std::snprintf(satz, sizeof satz, "%06d", i);
        std::snprintf(text, sizeof text, "%5d Punkte bearbeitet\r", i);
        ASSERT_EQ(std::string_view(z.satz(), 6), satz);
        ASSERT_EQ(z.fortschritt(), text);
        ASSERT_EQ(z.wert(), i);
    }
    EXPECT_EQ(std::string_view(z.satz(), 8), "999999 P") << "the bytes after the digits stay";
    try {
        z.weiter();
        ADD_FAILURE() << "a record after 999999";
    } catch (const pkw::Meldung& m) {
        EXPECT_EQ(m.fehler, pkw::Fehler::zuVielePunkte);
    }
}

// The kind of a file by its first 1024 bytes: from the bytes alone, as the
// GDAL plugin asks, and through a line reader that hands out the file's lines
// until the first that is not blank, as pkplan asks. Both give the same kind.
TEST(Dateiart, ErsteZeileInDenErsten1024Bytes) {
    const std::string aknd = "EDBS03120287AKND000000  0000ULQA00000001\r\n";
    const std::string fein(pk::edbs::fein::vorlage);
    const struct {
        std::string daten;
        pk::Dateiart art;
    } faelle[] = {
        {aknd + fein, pk::Dateiart::edbs},
        {"\r\n \t\n\x0b\x0c\n" + aknd, pk::Dateiart::edbs},
        {std::string(pk::edbs::aend), pk::Dateiart::edbs},
        {"EDBS01850000FEIN", pk::Dateiart::edbs},  // no line break, the file ends
        {"EDBS0312028\r7AKND", pk::Dateiart::edbs},  // a CR is dropped where it stands
        {std::string(1008, '\n') + aknd, pk::Dateiart::edbs},  // its last byte the 1024th
        {std::string(1009, '\n') + aknd, pk::Dateiart::kdl},  // the type beyond
        {std::string(1008, '\n') + "EDBS0312\r0287AKND", pk::Dateiart::kdl},  // a CR puts it beyond
        {std::string(2000, ' ') + "\n" + aknd, pk::Dateiart::kdl},  // after byte 1024
        {"EDBS0312028 AKND00000\r\n", pk::Dateiart::kdl},  // seven digits
        {"EDBS031202x8AKND00000\r\n", pk::Dateiart::kdl},
        {"EDBX03120287AKND000000\r\n", pk::Dateiart::kdl},
        {"EDBS03120287AKNE000000\r\n", pk::Dateiart::kdl},  // the record type wrong
        {"EDBS03120287akND000000\r\n", pk::Dateiart::kdl},
        {" " + aknd, pk::Dateiart::kdl},  // not at the line's start
        {"EDBS03120287AKN", pk::Dateiart::kdl},
        {"EDBS0312\n0287AKND", pk::Dateiart::kdl},
        {"   1.00001  0 010          000  0  4512345.123 5623456.789\r\n" + aknd, pk::Dateiart::kdl},
        {"punkt;x;y;z;AKND;1\n", pk::Dateiart::kdl},  // a CSV line with AKND in columns 12-15
        {"", pk::Dateiart::leer},
        {"\r\n \t\n\x0b\x0c\n   ", pk::Dateiart::leer},
        {std::string(1000, ' ') + "\n", pk::Dateiart::leer},
        {std::string(3000, ' ') + "\n", pk::Dateiart::kdl},  // blank as far as the rule looks
        {"\n\x1a" + aknd, pk::Dateiart::leer},  // nothing after 0x1A
        {"EDBS03120287\x1a" "AKND", pk::Dateiart::kdl},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::PrintToString(f.daten.substr(0, 40)) + " " + std::to_string(f.daten.size()));
        EXPECT_EQ(pk::dateiart(f.daten, true), f.art);

        int fd = memfd_create("art", 0);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, f.daten.data(), f.daten.size()), static_cast<ssize_t>(f.daten.size()));
        lseek(fd, 0, SEEK_SET);
        pk::Leser l(pk::edbs::grenze);
        l.uebernimm(fd);
        pk::Kopf kopf(l);
        pk::Zeile z;
        while (l.lies(z) == pk::Leser::Status::zeile && pk::leer(z)) {}
        EXPECT_EQ(kopf.art(), f.art);
    }
    // GDAL's header: the first 1024 bytes of a longer file
    EXPECT_EQ(pk::dateiart(std::string(1024, ' '), false), pk::Dateiart::kdl);
    EXPECT_EQ(pk::dateiart(aknd + std::string(2000, ' '), false), pk::Dateiart::edbs);
}
