// The check of an EDBS file record by record (lib/pruefung/saetze.h): small
// files made by the writers of lib/format/edbs.h, read as pkpruef reads
// them, and every finding exactly, its line, its text and the bytes it
// quotes; every column of a FEIN record changed in turn; more records than
// the counter numbers.
#include "format/edbs.h"
#include "format/kdl.h"
#include "lauf.h"
#include "pruefung/saetze.h"
#include "system/dostext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using pktest::cp437;
namespace edbs = pk::edbs;

struct Befund {
    std::int64_t zeile;
    std::string vorn, zitat = {}, hinten = {};
    bool operator==(const Befund&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Befund& b) {
    return o << b.zeile << ": [" << b.vorn << "][" << b.zitat << "][" << b.hinten << "]";
}

struct Ergebnis {
    std::vector<Befund> befunde;
    std::int64_t fein = 0, fehlerhaft = 0;
};

// The check of every line the reader gives, then of the end, as pkpruef
// runs it.
Ergebnis pruefe(pk::Leser& l) {
    Ergebnis e;
    edbs::Pruefung p([&](std::int64_t zeile, const edbs::Befund& b) {
        e.befunde.push_back({zeile, std::string(b.vorn), std::string(b.zitat), std::string(b.hinten)});
    });
    pk::Zeile z;
    std::int64_t zeilen = 0;
    while (l.lies(z) == pk::Leser::Status::zeile) p.zeile(z, ++zeilen);
    p.ende(zeilen);
    e.fein = p.feinSaetze();
    e.fehlerhaft = p.fehlerhafteZeilen();
    return e;
}

Ergebnis pruefe(const std::string& datei) {
    pktest::Verzeichnis d;
    d.schreibe("D.EDB", datei);
    pk::Leser l(edbs::grenze);
    if (!l.oeffne((d / "D.EDB").c_str())) throw std::runtime_error("cannot open D.EDB");
    return pruefe(l);
}

std::string aknd(std::int32_t amt = 3401, std::string_view projekt = "ORT") {
    char b[400];
    return std::string(b, edbs::schreibeAknd(b, amt, 4711, projekt));
}

// Record s of a run in office 3401, district ALTDORF 1234, year 2026: the
// point 12.00037 of pa 0, so of class 1.
std::string fein(int s) {
    pk::kdl::Felder p;
    p.nb = 12;
    p.nr = 37;
    p.yVk = 4512345;
    p.yNk = 678;
    p.xVk = 5712345;
    p.xNk = 9;
    char satz[8];
    std::snprintf(satz, sizeof satz, "%06d", s);
    char b[edbs::fein::laenge + 2];
    const edbs::FeinSatz vorlage(3401, "ALTDORF", 1234, 26);
    return std::string(b, vorlage.schreibe(b, satz, 45, 57, p, 1));
}

const std::string aend(edbs::aend);

// The record with t in place from column i (counted from 0).
std::string mit(std::string satz, std::size_t i, std::string_view t) {
    std::copy(t.begin(), t.end(), satz.begin() + static_cast<std::ptrdiff_t>(i));
    return satz;
}

}  // namespace

// A sound file, and each fault with the findings it gives, the counts of
// FEIN records and of faulty lines.
TEST(Saetze, Befunde) {
    struct Fall {
        std::string name, datei;
        std::vector<Befund> befunde;
        std::int64_t fein, fehlerhaft;
    };
    const std::string lf = [] {
        std::string r = aknd() + fein(1) + fein(2) + aend;
        std::erase(r, '\r');
        return r;
    }();
    const std::vector<Fall> faelle = {
        {"sound", aknd() + fein(1) + fein(2) + fein(3) + aend, {}, 3, 0},
        {"sound, LF line breaks", lf, {}, 2, 0},
        {"sound, a project name of eight", aknd(3401, "ABCDEFGH") + fein(1) + aend, {}, 1, 0},
        {"sound, after the AEND record a blank line and a record numbered 0",
         aknd() + fein(1) + aend + "\r\n" + mit(fein(2), 16, "000000"),
         {},
         1,
         0},
        {"no AKND record", fein(1) + fein(2) + aend, {{1, "Der erste Satz ist kein AKND-Satz"}}, 2, 1},
        {"the AKND record twice", aknd() + aknd() + fein(1) + aend, {{2, "Ein zweiter AKND-Satz"}}, 1, 1},
        {"a gap in the record numbers, told once",
         aknd() + fein(1) + fein(3) + fein(4) + aend,
         {{3, "Satznummer 000003 statt 000002"}},
         3,
         1},
        {"a record number repeated",
         aknd() + fein(1) + fein(1) + fein(2) + aend,
         {{3, "Satznummer 000001 statt 000002"}},
         3,
         1},
        {"a number one column to the right and a tab in a field, one line with two faults",
         aknd() + mit(mit(fein(1), 53, " 00037"), 122, "\t") + aend,
         {{2, "Feld nr (Spalten 54-58) keine Zahl im Format: \"", " 0003", "\""},
          {2, "Feld yVk (Spalten 121-127) keine Zahl im Format: \"", "45\t2345", "\""}},
         1,
         1},
        {"a fixed text changed",
         aknd() + mit(fein(1), 24, "1") + aend,
         {{2, "FEIN-Satz, Spalte 25: \"", "1", "\" statt \"0\" des Formats"}},
         1,
         1},
        {"a record cut short, one a character too long",
         aknd() + fein(1) + fein(2).substr(0, 139) + "\r\n" + fein(3).substr(0, 212) + "0\r\n" + fein(4) + aend,
         {{3, cp437(u8"FEIN-Satz mit 139 statt 212 Zeichen: unvollständig, die Punktfelder reichen bis Spalte 140")},
          {4, "FEIN-Satz mit 213 statt 212 Zeichen"}},
         4,
         2},
        {"a point after the AEND record",
         aknd() + fein(1) + aend + fein(2) + aend,
         {{4, "Punkt nach dem AEND-Satz"}},
         1,
         1},
        {"no AEND record",
         aknd() + fein(1) + fein(2),
         {{3, cp437(u8"Kein AEND-Satz nach Zeile 3: Datei unvollständig!")}},
         2,
         1},
        {"an empty file", "", {{0, cp437(u8"Kein AEND-Satz nach Zeile 0: Datei unvollständig!")}}, 0, 1},
        {"another office than the AKND record's",
         aknd(3402) + fein(1) + aend,
         {{2, "Amtsnummer 3401 statt 3402 des AKND-Satzes"}},
         1,
         1},
        {"a changed AEND record",
         aknd() + fein(1) + mit(aend, 30, "X"),
         {{3, "AEND-Satz, Spalte 31: \"", "X", "\" statt \" \" des Formats"}},
         1,
         1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Ergebnis e = pruefe(f.datei);
        EXPECT_EQ(e.befunde, f.befunde);
        EXPECT_EQ(e.fein, f.fein);
        EXPECT_EQ(e.fehlerhaft, f.fehlerhaft);
    }
}

// Each column of a FEIN record changed to a letter, one record for each:
// one finding at its line, which names that column or the field that holds
// it; the record type then is none, the district's name is free text.
TEST(Saetze, JedeSpalte) {
    const int n = edbs::fein::laenge;
    const auto istArt = [](int i) { return i >= edbs::art.von && i <= edbs::art.bis; };
    std::string datei = aknd();
    for (int i = 0, s = 1; i < n; ++i) {
        datei += mit(fein(s), static_cast<std::size_t>(i), "X");
        if (!istArt(i)) ++s;  // a record that is no FEIN record takes no number
    }
    datei += aend;
    const Ergebnis e = pruefe(datei);
    EXPECT_EQ(e.fein, n - 4);
    std::vector<std::vector<Befund>> je(static_cast<std::size_t>(n));
    for (const Befund& b : e.befunde) {
        ASSERT_GE(b.zeile, 2);
        ASSERT_LE(b.zeile, n + 1);
        je[static_cast<std::size_t>(b.zeile - 2)].push_back(b);
    }
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE("column " + std::to_string(i + 1));
        const auto& b = je[static_cast<std::size_t>(i)];
        if (i >= edbs::fein::gemName.von && i <= edbs::fein::gemName.bis) {
            EXPECT_EQ(b.size(), 0u);
            continue;
        }
        ASSERT_EQ(b.size(), 1u);
        if (istArt(i)) {
            EXPECT_EQ(b[0].vorn, "Kein AKND-, FEIN- oder AEND-Satz");
            continue;
        }
        EXPECT_NE(b[0].zitat.find('X'), std::string::npos) << b[0];
        int von = -1, bis = -1;
        const std::size_t p = b[0].vorn.find("Spalte");
        if (p != std::string::npos && std::sscanf(b[0].vorn.c_str() + p, "Spalten %d-%d", &von, &bis) != 2 &&
            std::sscanf(b[0].vorn.c_str() + p, "Spalte %d", &von) == 1)
            bis = von;
        EXPECT_TRUE(von <= i + 1 && i + 1 <= bis) << b[0];
    }
}

namespace {

// An EDBS file of n FEIN records made as it is read: the counter begins
// again at 000001 after 999999.
struct Viele {
    std::int64_t n, satz = 0;
    std::string stueck = aknd(), satzVorlage = fein(1);
    std::size_t pos = 0;
    bool ende = false;
    static long lies(void* d, void* buf, std::size_t max) {
        Viele& v = *static_cast<Viele*>(d);
        if (v.pos == v.stueck.size()) {
            v.pos = 0;
            if (v.satz < v.n) {
                const std::int64_t s = v.satz++ % edbs::fein::maxSaetze + 1;
                char nr[8];
                std::snprintf(nr, sizeof nr, "%06d", static_cast<int>(s));
                v.stueck = v.satzVorlage;
                std::memcpy(v.stueck.data() + edbs::fein::satz.von, nr, 6);
            } else if (!v.ende) {
                v.ende = true;
                v.stueck = aend;
            } else {
                v.stueck.clear();
            }
        }
        const std::size_t k = std::min(max, v.stueck.size() - v.pos);
        std::memcpy(buf, v.stueck.data() + v.pos, k);
        v.pos += k;
        return static_cast<long>(k);
    }
};

}  // namespace

// More FEIN records than the counter's six columns number: told once, at
// the first of them, the counter then not followed.
TEST(Saetze, MehrSaetzeAlsPkwandlSchreibt) {
    const std::int64_t max = edbs::fein::maxSaetze;
    for (const std::int64_t n : {max, max + 2}) {
        SCOPED_TRACE(n);
        Viele v{n};
        pk::Leser l(edbs::grenze);
        l.uebernimm(pk::Leser::Quelle{Viele::lies, &v});
        const Ergebnis e = pruefe(l);
        std::vector<Befund> soll;
        if (n > max) soll.push_back({max + 2, cp437(u8"Mehr als 999999 FEIN-Sätze: mehr als PKWANDL schreibt")});
        EXPECT_EQ(e.befunde, soll);
        EXPECT_EQ(e.fein, n);
    }
}
