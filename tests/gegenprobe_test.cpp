// The fast readers and writers against the literal ones, on many generated
// and mutated lines: every byte and every value must agree; and the check of
// an EDBS file both ways, on the fuzz corpus and on generated files.
#include "format/edbs.h"
#include "gegenprobe.h"
#include "format/kdl.h"
#include "referenz.h"
#include "pruefung/saetze.h"

#include <gtest/gtest.h>

#include <utility>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

std::mt19937 g(1994);

int zufall(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }

ref::Punkt punkt() {
    auto w = [](int lo, int hi) { return zufall(0, 4) == 0 ? (zufall(0, 1) ? lo : hi) : zufall(lo, hi); };
    return ref::Punkt{w(-999, 9999), w(-9999, 99999),     w(0, 9),     w(-99, 999),         w(-99, 999),
                      w(0, 9),       w(-999999, 9999999), w(-99, 999), w(-999999, 9999999), w(-99, 999)};
}

// A few changes at random places: other bytes, bytes in or out.
std::string mutiert(std::string s) {
    static const std::string bytes = " 0000123456789--+.x\t\x1a\xb2";
    int n = zufall(0, 3);
    for (int k = 0; k < n && !s.empty(); ++k) {
        std::size_t i = static_cast<std::size_t>(zufall(0, static_cast<int>(s.size()) - 1));
        char c = bytes[static_cast<std::size_t>(zufall(0, static_cast<int>(bytes.size()) - 1))];
        switch (zufall(0, 5)) {
            case 0: s.insert(i, 1, c); break;
            case 1: s.erase(i, 1); break;
            default: s[i] = c;
        }
    }
    return s;
}

pk::Zeile alsZeile(std::string& t, bool umbruch) {
    pk::Zeile z;
    z.text = t.data();
    z.laenge = t.size();
    z.umbruch = umbruch;
    return z;
}

using Weg = pk::edbs::Pruefung::Weg;

// What the check of an EDBS file tells: every finding with its line, the
// lines, the FEIN records, the lines at fault; and how many records it
// checked in place.
struct Pruefbild {
    std::vector<std::pair<std::int64_t, std::string>> befunde;
    std::int64_t zeilen = 0, fein = 0, fehlerhaft = 0, gewohnt = 0;
};

// A file's bytes through the line reader, as pkpruef reads them, and checked
// the one way or the other.
Pruefbild pruefe(const std::string& datei, Weg weg) {
    struct Bytes {
        const std::string& d;
        std::size_t pos = 0;
        static long lies(void* selbst, void* buf, std::size_t n) {
            auto* b = static_cast<Bytes*>(selbst);
            n = std::min(n, b->d.size() - b->pos);
            std::memcpy(buf, b->d.data() + b->pos, n);
            b->pos += n;
            return static_cast<long>(n);
        }
    } bytes{datei};
    pk::Leser l(pk::edbs::grenze);
    l.uebernimm(pk::Leser::Quelle{Bytes::lies, &bytes});
    Pruefbild r;
    pk::edbs::Pruefung p([&](std::int64_t nr, const pk::edbs::Befund& b) { r.befunde.emplace_back(nr, b.ganz()); },
                         weg);
    pk::Zeile z;
    while (l.lies(z) == pk::Leser::Status::zeile) p.zeile(z, ++r.zeilen);
    p.ende(r.zeilen);
    r.fein = p.feinSaetze();
    r.fehlerhaft = p.fehlerhafteZeilen();
    r.gewohnt = p.gewohnteSaetze();
    return r;
}

}  // namespace

TEST(Gegenprobe, KdlZeileUndFeinSatz) {
    const pk::edbs::FeinSatz vorlage(3402001, "BERGHEIM", 1235, 994);
    const ref::Vorgaben lauf{3402001, "BERGHEIM", 1235, 3, 994};
    int punkte = 0, gewohnte = 0, gewohnteSaetze = 0;
    for (int runde = 0; runde < 200000; ++runde) {
        std::string z = ref::kdl(punkt());
        z.resize(z.size() - 2);
        if (runde % 2) z = mutiert(z);
        bool umbruch = zufall(0, 3) != 0;
        std::string t = z;
        pk::Zeile zeile = alsZeile(t, umbruch);
        pk::kdl::Felder f;
        gegen::Punkt r;
        pk::kdl::Ergebnis e = pk::kdl::liesPunktzeile(zeile, f);
        gegen::Art a = gegen::kdl(z, umbruch, r);
        ASSERT_EQ(t, z) << "the line must stay as read";
        bool istPunkt = e == pk::kdl::Ergebnis::punkt;
        ASSERT_EQ(istPunkt, a == gegen::Art::punkt) << "[" << z << "]";
        // the plain line as it stands in the read buffer, with its line break
        // and whatever follows it
        const std::string roh = gegen::imPuffer(z, umbruch, zufall(0, 1));
        std::size_t gewohnt = pk::kdl::gewohnteZeile(roh.data());
        ASSERT_TRUE(gewohnt == 0 || (istPunkt && roh.substr(gewohnt - 1, 1) == "\n")) << "[" << z << "]";
        ASSERT_EQ(e == pk::kdl::Ergebnis::leer, a == gegen::Art::leer) << "[" << z << "]";
        if (!istPunkt) continue;
        ++punkte;
        gewohnte += gewohnt != 0;
        ASSERT_EQ(f.nb, r.nb);
        ASSERT_EQ(f.nr, r.nr);
        ASSERT_EQ(f.pa, r.pa);
        ASSERT_EQ(f.va, r.va);
        ASSERT_EQ(f.ls, r.ls);
        ASSERT_EQ(f.ps, r.ps);
        ASSERT_EQ(f.yVk, r.yVk);
        ASSERT_EQ(f.yNk, r.yNk);
        ASSERT_EQ(f.xVk, r.xVk);
        ASSERT_EQ(f.xNk, r.xNk) << "[" << z << "]";

        // the FEIN record: copied from the line or written anew, the same bytes
        ref::Punkt rp{static_cast<int>(r.nb),   static_cast<long>(r.nr), static_cast<int>(r.pa),
                      static_cast<int>(r.va),   static_cast<int>(r.ls),  0,
                      static_cast<long>(r.yVk), static_cast<int>(r.yNk), static_cast<long>(r.xVk),
                      static_cast<int>(r.xNk)};
        // plain: exactly the text of its values (nb perhaps with leading
        // zeros), no minus sign, a line break
        std::string text =
            ref::kdl({rp.nb, rp.nr, rp.pa, rp.va, rp.ls, static_cast<int>(r.ps), rp.yVk, rp.yNk, rp.xVk, rp.xNk});
        std::string nb = z.substr(0, 4);
        for (std::size_t i = 0; i < nb.size() && nb[i] == ' '; ++i) nb[i] = '0';
        char nbText[8];
        std::snprintf(nbText, sizeof nbText, "%04d", rp.nb);
        bool sollGewohnt = umbruch && z.find('-') == std::string::npos && nb == nbText && z.size() == 58 &&
                           z.substr(4) + "\r\n" == text.substr(4);
        ASSERT_EQ(gewohnt != 0, sollGewohnt) << "[" << z << "]";
        const std::string soll = ref::fein(runde % 999999 + 1, rp, lauf);
        char satz[8];
        std::snprintf(satz, sizeof satz, "%06d", runde % 999999 + 1);
        std::int16_t lga = static_cast<std::int16_t>(ref::klasse(f.pa, lauf.gemLga));
        f.ps = 0;
        char b[600];
        char* ende = vorlage.schreibe(b, satz, static_cast<std::int16_t>(f.yVk / 100000),
                                      static_cast<std::int16_t>(f.xVk / 100000), f, lga);
        ASSERT_EQ(std::string(b, ende), soll) << "[" << z << "]";
        if (gewohnt != 0) {
            ende = vorlage.schreibeGewohnt(b, satz, roh.data(), static_cast<char>('0' + lga));
            ASSERT_EQ(std::string(b, ende), soll) << "[" << z << "]";
        }

        // and back: the record, perhaps changed, read by its columns
        std::string fs = soll.substr(0, 212);
        if (runde % 3 == 0) {
            // (':' and '/' the bytes beside the digits)
            static const std::string bytes = " 0000000123456789--+x\t:/";
            for (int k = zufall(1, 4); k > 0; --k)
                fs[static_cast<std::size_t>(zufall(16, 211))] =
                    bytes[static_cast<std::size_t>(zufall(0, static_cast<int>(bytes.size()) - 1))];
            if (zufall(0, 9) == 0) fs.resize(static_cast<std::size_t>(zufall(0, 211)));
            if (zufall(0, 19) == 0 && fs.size() >= 22) fs.replace(16, 6, "000000");
        }
        bool fu = zufall(0, 3) != 0;
        std::string ft = fs;
        pk::Zeile fz = alsZeile(ft, fu);
        pk::kdl::Felder q;
        gegen::Punkt rq;
        pk::edbs::Satz s = pk::edbs::liesFein(fz, q);
        gegen::Satz rs = gegen::fein(fs, fu, rq);
        ASSERT_EQ(s == pk::edbs::Satz::uebergehen, rs == gegen::Satz::uebergehen) << "[" << fs << "]";
        ASSERT_EQ(s == pk::edbs::Satz::kurz, rs == gegen::Satz::kurz) << "[" << fs << "]";
        // the plain record as it stands in the read buffer; a CR or 0x1A in
        // it, which the reader would not hand over, leaves it to the long way
        std::string rohSatz = gegen::imPuffer(fs, fu, zufall(0, 1));
        bool steuer = std::any_of(fs.begin(), fs.end(), [](char b) { return static_cast<unsigned char>(b) < 0x20; });
        if (zufall(0, 19) == 0 && !fs.empty()) {
            rohSatz[static_cast<std::size_t>(zufall(0, static_cast<int>(fs.size()) - 1))] =
                zufall(0, 1) ? '\r' : '\x1a';
            steuer = true;
        }
        bool ziffern = fs.size() == 212 && fs.substr(16, 6) != "000000";
        // the record number and the ten point fields, by the layout's own columns
        for (auto [von, bis] : {std::pair{16, 21},
                                {48, 51},
                                {52, 52},
                                {53, 57},
                                {59, 59},
                                {71, 73},
                                {117, 119},
                                {120, 126},
                                {127, 129},
                                {130, 136},
                                {137, 139}})
            for (int i = von; ziffern && i <= bis; ++i) ziffern = std::isdigit(static_cast<unsigned char>(fs[i]));
        std::size_t fgewohnt = pk::edbs::gewohnterSatz(rohSatz.data());
        ASSERT_EQ(fgewohnt != 0, fu && ziffern && !steuer) << "[" << fs << "]";
        if (rs != gegen::Satz::punkt) {
            ASSERT_EQ(fgewohnt, 0u);
            continue;
        }
        char k[600];
        if (fgewohnt != 0) {
            ++gewohnteSaetze;
            char* ke = pk::edbs::schreibeKdl(k, rohSatz.data());
            ASSERT_EQ(std::string(k, ke), gegen::kdlZeile(rq)) << "[" << fs << "]";
            // the fields read in place, as the check of an EDBS file takes them
            ke = pk::kdl::schreibePunktzeile(k, pk::edbs::liesGewohnt(rohSatz.data()));
            ASSERT_EQ(std::string(k, ke), gegen::kdlZeile(rq)) << "[" << fs << "]";
        }
        char* ke = pk::kdl::schreibePunktzeile(k, q);
        ASSERT_EQ(std::string(k, ke), gegen::kdlZeile(rq)) << "[" << fs << "]";
    }
    // both the plain and the long way were taken often
    EXPECT_GT(gewohnte, 20000) << gewohnte;
    EXPECT_GT(punkte - gewohnte, 20000) << punkte;
    EXPECT_GT(gewohnteSaetze, 10000) << gewohnteSaetze;
}

// The common FEIN record checked in place against every record rebuilt and
// compared: the same findings at the same lines in the same order, the same
// counts, on every file of the fuzz corpus and on generated files of several
// runs (office, district, year) with bytes changed, records gone or twice
// and lines cut.
TEST(Gegenprobe, EdbsPruefungSchnellWieWoertlich) {
    std::int64_t saetze = 0, gewohnt = 0;
    auto beide = [&](const std::string& datei) {
        const Pruefbild s = pruefe(datei, Weg::schnell), w = pruefe(datei, Weg::woertlich);
        EXPECT_EQ(w.gewohnt, 0);
        EXPECT_EQ(s.befunde, w.befunde);
        EXPECT_EQ(s.zeilen, w.zeilen);
        EXPECT_EQ(s.fein, w.fein);
        EXPECT_EQ(s.fehlerhaft, w.fehlerhaft);
        saetze += s.fein;
        gewohnt += s.gewohnt;
        return !::testing::Test::HasFailure();
    };
    bool korpus = false;
    for (const auto& e : std::filesystem::directory_iterator(PK_QUELLE "/fuzz/corpus/pruef")) {
        std::ifstream f(e.path(), std::ios::binary);
        ASSERT_TRUE(beide(std::string(std::istreambuf_iterator<char>(f), {}))) << e.path();
        korpus = true;
    }
    ASSERT_TRUE(korpus);

    // every column of a common record (the third of three) changed to a
    // digit or to something else
    {
        const ref::Vorgaben lauf{3402001, "BERGHEIM", 1235, 3, 994};
        const ref::Punkt p{12, 34, 1, 10, 0, 0, 4512345, 678, 5623456, 789};
        const std::string vorn = ref::aknd(3402001, 4711, "ORT") + ref::fein(1, p, lauf) + ref::fein(2, p, lauf);
        for (std::size_t i = 0; i < static_cast<std::size_t>(pk::edbs::fein::laenge); ++i)
            for (char c : {'0', '1', '3', '7', '9', '-', ' ', 'x'}) {
                std::string satz = ref::fein(3, p, lauf);
                satz[i] = c;
                ASSERT_TRUE(beide(vorn + satz + ref::aend)) << i << " " << c;
            }
    }

    const ref::Vorgaben laeufe[] = {{3402001, "BERGHEIM", 1235, 3, 994},
                                    {3402001, "ALTDORF", 1234, 1, 25},
                                    {3401, "ALTDORF", 1234, 1, 25},
                                    {3402001, "", -99999, 1, 0}};
    static const std::string bytes = " 0123456789-+x\t\x01\xb2";
    for (int runde = 0; runde < 3000; ++runde) {
        std::vector<std::string> zeilen{ref::aknd(runde % 7 ? 3402001 : 3401, 4711, "ORT")};
        const ref::Vorgaben* lauf = &laeufe[0];
        for (int s = 1, n = zufall(0, 40); s <= n; ++s) {
            if (zufall(0, 15) == 0) lauf = &laeufe[zufall(0, 3)];
            ref::Punkt p = punkt();
            if (zufall(0, 3) != 0)  // mostly a point without a minus sign
                for (auto* w : {&p.nb, &p.va, &p.ls, &p.yNk, &p.xNk}) *w = std::abs(*w);
            if (zufall(0, 3) != 0)
                for (auto* w : {&p.nr, &p.yVk, &p.xVk}) *w = std::abs(*w);
            zeilen.push_back(ref::fein(s, p, *lauf));
        }
        zeilen.push_back(ref::aend);
        for (int k = zufall(0, 3); k > 0; --k) {
            std::string& z = zeilen[static_cast<std::size_t>(zufall(0, static_cast<int>(zeilen.size()) - 1))];
            if (z.size() < 3) continue;
            const std::size_t i = static_cast<std::size_t>(zufall(0, static_cast<int>(z.size()) - 3));
            switch (zufall(0, 5)) {
                case 0: z.insert(i, 1, bytes[static_cast<std::size_t>(zufall(0, 16))]); break;
                case 1: z.erase(i, 1); break;
                case 2: z.resize(i); break;  // joined with the next line
                case 3: zeilen.insert(zeilen.begin() + zufall(1, static_cast<int>(zeilen.size()) - 1), z); break;
                default: z[i] = bytes[static_cast<std::size_t>(zufall(0, 16))];
            }
        }
        std::string datei;
        for (const std::string& z : zeilen) datei += z;
        ASSERT_TRUE(beide(datei)) << datei;
    }
    // the common record was checked in place often, and often not
    EXPECT_GT(gewohnt, saetze / 4) << gewohnt << " of " << saetze;
    EXPECT_GT(saetze - gewohnt, saetze / 4) << gewohnt << " of " << saetze;
}

// More FEIN records than their counter numbers, the numbers begun again
// shortly before: the message of too many records stands at the first one
// over, whichever way the records are checked.
TEST(Gegenprobe, EdbsPruefungUeberDieZahlDerSaetze) {
    const ref::Vorgaben lauf{3402001, "BERGHEIM", 1235, 3, 994};
    std::string aknd = ref::aknd(3402001, 4711, "ORT"),
                satz = ref::fein(1, ref::Punkt{12, 34, 1, 10, 0, 0, 4512345, 678, 5623456, 789}, lauf);
    aknd.resize(aknd.size() - 2);
    satz.resize(satz.size() - 2);
    std::vector<std::pair<std::int64_t, std::string>> befunde[2];
    std::int64_t gewohnt[2] = {};
    for (Weg weg : {Weg::schnell, Weg::woertlich}) {
        auto& b = befunde[weg == Weg::woertlich];
        pk::edbs::Pruefung p([&](std::int64_t nr, const pk::edbs::Befund& f) { b.emplace_back(nr, f.ganz()); }, weg);
        p.zeile(alsZeile(aknd, true), 1);
        const std::int32_t neu = pk::edbs::fein::maxSaetze - 20;  // the record numbered 000001 again
        for (std::int32_t s = 1; s <= pk::edbs::fein::maxSaetze + 5; ++s) {
            char nummer[8];
            std::snprintf(nummer, sizeof nummer, "%06d", s < neu ? s : s - neu + 1);
            std::memcpy(satz.data() + pk::edbs::fein::satz.von, nummer, 6);
            p.zeile(alsZeile(satz, true), s + 1);
        }
        gewohnt[weg == Weg::woertlich] = p.gewohnteSaetze();
    }
    EXPECT_EQ(befunde[0], befunde[1]);
    ASSERT_EQ(befunde[1].size(), 2u);
    EXPECT_EQ(befunde[1][1].first, pk::edbs::fein::maxSaetze + 2);
    EXPECT_GT(gewohnt[0], pk::edbs::fein::maxSaetze - 30);
}
