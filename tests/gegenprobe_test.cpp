// The fast readers and writers against the literal ones, on many generated
// and mutated lines: every byte and every value must agree.
#include "format/edbs.h"
#include "gegenprobe.h"
#include "format/kdl.h"
#include "referenz.h"

#include <gtest/gtest.h>

#include <utility>

#include <algorithm>
#include <cctype>
#include <random>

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

}  // namespace

TEST(Gegenprobe, KdlZeileUndFeinSatz) {
    const pk::edbs::FeinSatz vorlage(3402001, "BERGHEIM", 1235, 994);
    const ref::Vorgaben lauf{3402001, "BERGHEIM", 1235, 3, 994};
    int punkte = 0, schlichte = 0, schlichteSaetze = 0;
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
        std::size_t schlicht = pk::kdl::schlichteZeile(roh.data());
        ASSERT_TRUE(schlicht == 0 || (istPunkt && roh.substr(schlicht - 1, 1) == "\n")) << "[" << z << "]";
        ASSERT_EQ(e == pk::kdl::Ergebnis::leer, a == gegen::Art::leer) << "[" << z << "]";
        if (!istPunkt) continue;
        ++punkte;
        schlichte += schlicht != 0;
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
        bool sollSchlicht = umbruch && z.find('-') == std::string::npos && nb == nbText && z.size() == 58 &&
                            z.substr(4) + "\r\n" == text.substr(4);
        ASSERT_EQ(schlicht != 0, sollSchlicht) << "[" << z << "]";
        const std::string soll = ref::fein(runde % 999999 + 1, rp, lauf);
        char satz[8];
        std::snprintf(satz, sizeof satz, "%06d", runde % 999999 + 1);
        std::int16_t lga = static_cast<std::int16_t>(ref::klasse(f.pa, lauf.gemLga));
        f.ps = 0;
        char b[600];
        char* ende = vorlage.schreibe(b, satz, static_cast<std::int16_t>(f.yVk / 100000),
                                      static_cast<std::int16_t>(f.xVk / 100000), f, lga);
        ASSERT_EQ(std::string(b, ende), soll) << "[" << z << "]";
        if (schlicht != 0) {
            ende = vorlage.schreibeSchlicht(b, satz, roh.data(), static_cast<char>('0' + lga));
            ASSERT_EQ(std::string(b, ende), soll) << "[" << z << "]";
        }

        // and back: the record, perhaps changed, read by its columns
        std::string fs = soll.substr(0, 212);
        if (runde % 3 == 0) {
            static const std::string bytes = " 0000000123456789--+x\t";
            for (int k = zufall(1, 4); k > 0; --k)
                fs[static_cast<std::size_t>(zufall(16, 211))] = bytes[static_cast<std::size_t>(zufall(0, 21))];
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
        std::size_t fschlicht = pk::edbs::schlichterSatz(rohSatz.data());
        ASSERT_EQ(fschlicht != 0, fu && ziffern && !steuer) << "[" << fs << "]";
        if (rs != gegen::Satz::punkt) {
            ASSERT_EQ(fschlicht, 0u);
            continue;
        }
        char k[600];
        if (fschlicht != 0) {
            ++schlichteSaetze;
            char* ke = pk::edbs::schreibeKdl(k, rohSatz.data());
            ASSERT_EQ(std::string(k, ke), gegen::kdlZeile(rq)) << "[" << fs << "]";
        }
        char* ke = pk::kdl::schreibePunktzeile(k, q);
        ASSERT_EQ(std::string(k, ke), gegen::kdlZeile(rq)) << "[" << fs << "]";
    }
    // both the plain and the long way were taken often
    EXPECT_GT(schlichte, 20000) << schlichte;
    EXPECT_GT(punkte - schlichte, 20000) << punkte;
    EXPECT_GT(schlichteSaetze, 10000) << schlichteSaetze;
}
