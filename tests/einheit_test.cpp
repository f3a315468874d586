// The helpers where a black-box case would be clumsy: line reading across
// buffer boundaries, number reading and writing, field cutting.
#include "format/dateiart.h"
#include "system/cp437.h"
#include "system/dostext.h"
#include "format/edbs.h"
#include "format/kdl.h"
#include "format/nachart.h"
#include "format/punkt.h"
#include "lauf/konsole.h"
#include "lauf.h"
#include "pkpruef.h"
#include "pkrueck.h"
#include "auftrag/auftrag.h"
#include "referenz.h"
#include "tabelle.h"
#include "zaehler.h"
#include "system/zahl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <vector>
#include <unistd.h>

namespace {

using pktest::cp437;

// One line as the reader should give it: the text without its break and already cut to the limit,
// whether a line feed ended it, and whether it was cut.
struct Ref {
    std::string text;
    bool umbruch, zuLang;
};

// The DOS text rules the slow way: CR dropped, 0x1A ends, a long line keeps
// its first `grenze` characters and stays one line.
std::vector<Ref> zerlege(const std::string& roh, std::size_t grenze) {
    // The CRs go before the text is split, so they count neither towards the limit nor as part of
    // a break: "ab\rc" is a line of three characters.
    std::string s;
    for (char c : roh) {
        if (c == '\x1a') break;
        if (c != '\r') s += c;
    }
    std::vector<Ref> r;
    std::size_t i = 0;
    // A line feed at the very end opens no further line, and an empty text has none. "a\n\nb"
    // gives "a", "" and "b", the last without a break.
    while (i < s.size()) {
        std::size_t e = s.find('\n', i);
        bool umbruch = e != std::string::npos;
        if (!umbruch) e = s.size();
        std::string t = s.substr(i, e - i);
        // A line of exactly `grenze` characters is still whole; only one more makes it too long.
        bool lang = t.size() > grenze;
        if (lang) t.resize(grenze);
        r.push_back({t, umbruch, lang});
        // Steps over the line feed. For a last line without one, e is the size, so i ends up one
        // past it and the loop stops.
        i = e + 1;
    }
    return r;
}

}  // namespace

TEST(Leser, ZeilenUeberPuffergrenzen) {
    // The seed is fixed, so that a failing round can be repeated with the same text.
    std::mt19937 g(4711);
    // Rounds 0 to 2 build texts of at least 700000 bytes, 3 to 5 of at least 3000. Round 1 loses
    // its last line feed, round 2 gets an end mark in the middle.
    for (int runde = 0; runde < 6; ++runde) {
        SCOPED_TRACE(runde);
        std::string roh;
        std::size_t groesse = runde < 3 ? 700000 : 3000;
        while (roh.size() < groesse) {
            // About one line in 21 has 250 to 2000 characters, which spans the limit of 253 from
            // just below to far above. The others stay at 80 or fewer, so that many line breaks
            // fall at changing places.
            int art = std::uniform_int_distribution<int>(0, 20)(g);
            std::size_t n = art == 0 ? std::uniform_int_distribution<std::size_t>(250, 2000)(g)
                                     : std::uniform_int_distribution<std::size_t>(0, 80)(g);
            for (std::size_t k = 0; k < n; ++k) {
                // About one character in 31 is a CR in the middle of a line. The others are
                // letters, so neither a line feed nor 0x1A comes in by chance and only the steps
                // below set them.
                int c = std::uniform_int_distribution<int>(0, 30)(g);
                roh += c == 0 ? '\r' : static_cast<char>('a' + c % 26);
            }
            roh += std::uniform_int_distribution<int>(0, 3)(g) == 0 ? "\r\n" : "\n";
        }
        // Every line was built with a line feed at its end, so exactly that one goes. A CR left
        // before it is dropped by both sides.
        if (runde == 1) roh.resize(roh.size() - 1);  // last line without line break
        // The text has at least 700000 bytes here, so the index is in range. The mark may fall
        // inside a line, which then ends there without a break.
        if (runde == 2) roh[500000] = '\x1a';  // nothing after 0x1A
        pktest::Verzeichnis d;
        d.schreibe("t", roh);
        pk::Leser l(253);
        ASSERT_TRUE(l.oeffne((d / "t").c_str()));
        // The limit must be the one given to the reader above, else the cut lines differ.
        std::vector<Ref> erwartet = zerlege(roh, 253);
        pk::Zeile z;
        std::size_t i = 0;
        // Any status but `zeile` ends the loop, the end of the file and a failed read alike; the
        // count after the loop tells an early stop.
        while (l.lies(z) == pk::Leser::Status::zeile) {
            // Must come before the comparisons, which index `erwartet` with i: a reader that gives
            // too many lines fails here instead of reading past the vector.
            ASSERT_LT(i, erwartet.size());
            ASSERT_EQ(z.sicht(), erwartet[i].text) << "line " << i + 1;
            ASSERT_EQ(z.umbruch, erwartet[i].umbruch);
            ASSERT_EQ(z.zuLang, erwartet[i].zuLang);
            ++i;
        }
        // Catches the reader that stops too soon, which the checks inside the loop cannot see.
        EXPECT_EQ(i, erwartet.size());
    }
}

TEST(Leser, NurCrOderNur1A) {
    // Three files without a single line: only CRs, an end mark before any text, and no bytes at
    // all. The first call must already say `ende` and not hand out an empty line.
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
    // `ende` is the offset at which reading stopped. In " \t\n+012x" three blanks, the sign and
    // three digits are used up, so it is 7, at the x. "089" shows that a leading zero does not
    // mean octal, "- 5" that no blank may follow the sign, and 2147483648 is one more than 32
    // signed bits hold.
    for (const L& c : std::vector<L>{{.text = " \t\n+012x", .gelesen = true, .wert = 12, .ende = 7},
                                     {.text = "-0012", .gelesen = true, .wert = -12, .ende = 5},
                                     {.text = "089", .gelesen = true, .wert = 89, .ende = 3},
                                     {.text = "- 5", .gelesen = false, .wert = 0, .ende = 1},
                                     {.text = "", .gelesen = false, .wert = 0, .ende = 0},
                                     {.text = "\xB2"
                                              "1",
                                     .gelesen = false,
                                     .wert = 0,
                                     .ende = 0},
                                     {.text = "2147483648", .gelesen = true, .wert = 2147483648, .ende = 10}}) {
        pk::Zahl z;
        const char* e = pk::liesZahl(c.text.data(), c.text.data() + c.text.size(), z);
        EXPECT_EQ(z.gelesen, c.gelesen) << c.text;
        // Without a number the value is left open; the 0 in those rows only fills the field.
        if (c.gelesen) {
            EXPECT_EQ(z.wert, c.wert) << c.text;
        }
        // The end is checked for failures too: a lone sign is used up (offset 1), while a byte
        // that starts no number leaves the pointer at 0.
        EXPECT_EQ(static_cast<std::size_t>(e - c.text.data()), c.ende) << c.text;
    }
    pk::Zahl z;
    // Forty nines are far beyond the 19 digits of INT64_MAX. Such a number is flagged, and
    // `zwischen` refuses it even for the widest range, so a range check alone also keeps out
    // overflow.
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
    // The width is a minimum that includes the sign. Zeros go between sign and digits ("-0012"),
    // blanks before the sign ("  -12"), and a number wider than the field is not cut. INT64_MIN is
    // the edge case, as its positive counterpart does not fit 64 signed bits.
    for (const S& c : std::vector<S>{{.v = -12, .breite = 5, .fuell = '0', .text = "-0012"},
                                     {.v = -12, .breite = 5, .fuell = ' ', .text = "  -12"},
                                     {.v = 123456, .breite = 3, .fuell = '0', .text = "123456"},
                                     {.v = 0, .breite = 1, .fuell = '0', .text = "0"},
                                     {.v = INT64_MIN, .breite = 0, .fuell = '0', .text = "-9223372036854775808"}}) {
        char b[64];
        // The text is bounded by what schreibeZahl returns, so the test does not count on a
        // closing zero in b.
        EXPECT_EQ(std::string(b, pk::schreibeZahl(b, c.v, c.breite, c.fuell)), c.text);
    }
}

TEST(Felder, NulltoBlankUndStrnncpy) {
    struct N {
        std::string vor;
        int a, e;
        std::string nach;
    };
    // a and e are the first and last column, counted from 0 and both included. Points and zeros
    // turn blank until another character stops it: in "x.050" columns 1 and 2 go, the 5 stops it
    // and the zero after it stays. An e beyond the text, as for "0.", ends at the text's size.
    for (const N& c : std::vector<N>{{.vor = "   1.00001", .a = 4, .e = 8, .nach = "   1     1"},
                                     {.vor = "x.050", .a = 1, .e = 3, .nach = "x  50"},
                                     {.vor = "ab100", .a = 2, .e = 3, .nach = "ab100"},
                                     {.vor = "0.", .a = 0, .e = 5, .nach = "  "}}) {
        std::string s = c.vor;
        pk::kdl::nulltoBlank(s.data(), s.size(), c.a, c.e);
        EXPECT_EQ(s, c.nach) << c.vor;
    }
    struct C {
        std::string zeile;
        int a, e;
        std::string feld;
    };
    // Leading zeros turn blank here too, but the last character copied is kept, so "0000" gives "
    // 0". With a line break in reach the break is that last character: "ab00\n" gives two blanks
    // and the break, "ab00" a blank and a 0. A blank or a minus in front keeps the zeros after it.
    // A field that starts beyond the line is empty.
    for (const C& c : std::vector<C>{{.zeile = "xx0042", .a = 2, .e = 5, .feld = "  42"},
                                     {.zeile = "0000", .a = 0, .e = 3, .feld = "   0"},
                                     {.zeile = "0", .a = 0, .e = 0, .feld = "0"},
                                     {.zeile = " 012", .a = 0, .e = 3, .feld = " 012"},
                                     {.zeile = "-012", .a = 0, .e = 3, .feld = "-012"},
                                     {.zeile = "ab00\n", .a = 2, .e = 9, .feld = "  \n"},
                                     {.zeile = "ab00", .a = 2, .e = 9, .feld = " 0"},
                                     {.zeile = "ab", .a = 5, .e = 9, .feld = ""}}) {
        std::string t = c.zeile;
        // In a Zeile the break is a flag and not part of the text, so it is taken off t first. z
        // only points into t, which must therefore outlive it.
        pk::Zeile z;
        z.umbruch = !t.empty() && t.back() == '\n';
        if (z.umbruch) t.pop_back();
        z.text = t.data();
        z.laenge = t.size();
        // Room enough for the widest row, which asks for columns 2 to 9. The length comes from n,
        // not from a closing zero.
        char w[20];
        std::size_t n = pk::edbs::strnncpy(w, z, c.a, c.e);
        EXPECT_EQ(std::string(w, n), c.feld) << c.zeile;
    }
}

// UTF-8 back to code page 437: every character of the table gives its
// byte; what is no UTF-8 (a sequence cut short, an overlong form, a
// surrogate, beyond U+10FFFF, a lone continuation byte) and a character
// the code page lacks give nothing.
TEST(Cp437, AusUtf8) {
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // never end.
    for (int c = 0x80; c <= 0xFF; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(pk::cp437::ausUtf8(pk::cp437::utf8(static_cast<unsigned char>(c))),
                  std::string(1, static_cast<char>(c)));
    }
    // Validity and conversion are kept apart, as text can be good UTF-8 and still have no code
    // page 437 byte: the euro sign is valid and gives nothing.
    struct Fall {
        std::string utf8;
        bool gueltig;
        std::optional<std::string> dos;
    };
    // C3 9C is U+00DC, the byte 0x9A. C1 81 and E0 81 81 both spell U+0041 in too many bytes, F0
    // 81 81 81 spells U+1041, for which three are enough. ED A0 80 is the surrogate U+D800, and F4
    // 90 80 80 is U+110000, one past the last code point. The empty text is valid and gives an
    // empty text, not nothing.
    const Fall faelle[] = {
        {"GR\xC3\x9CNECK", true, "GR\x9ANECK"},
        {"\t\x01\x7F", true, "\t\x01\x7F"},
        {"\xE2\x82\xAC", true, std::nullopt},  // the euro sign
        {"\xF0\x9F\x98\x80", true, std::nullopt},
        {"\xC3", false, std::nullopt},
        {"\xE2\x82", false, std::nullopt},
        {"\x9A", false, std::nullopt},
        {"\xC1\x81", false, std::nullopt},
        {"\xE0\x81\x81", false, std::nullopt},
        {"\xF0\x81\x81\x81", false, std::nullopt},
        {"\xED\xA0\x80", false, std::nullopt},
        {"\xF4\x90\x80\x80", false, std::nullopt},
        {"\xC3\x41", false, std::nullopt},
        {"", true, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.utf8);
        EXPECT_EQ(pk::cp437::istUtf8(f.utf8), f.gueltig);
        EXPECT_EQ(pk::cp437::ausUtf8(f.utf8), f.dos);
    }
}

TEST(Plattform, Geraetenamen) {
    struct Fall {
        const char* name;
        bool geraet;
    };
    // The name counts without regard to case, after the last drive or directory part and up to the
    // first dot, blanks before the dot and a closing colon ignored. COM and LPT need exactly one
    // digit, 0 included, for which the bytes 0xB9, 0xB2 and 0xB3 also pass but 0xB4 does not.
    // "NUL/x" and "NUL\\" are no devices, because NUL is only a directory there, and ".NUL" has
    // nothing before its dot.
    for (const Fall& f : {Fall{.name = "NUL", .geraet = true},   {.name = "nul", .geraet = true},
                          {.name = "Con", .geraet = true},       {.name = "PRN.KDL", .geraet = true},
                          {.name = "AUX .x", .geraet = true},    {.name = "COM1", .geraet = true},
                          {.name = "lpt9.EDB", .geraet = true},  {.name = "COM0", .geraet = true},
                          {.name = "lpt0", .geraet = true},      {.name = "COM\xB9", .geraet = true},
                          {.name = "lpt\xB2.x", .geraet = true}, {.name = "COM\xB3", .geraet = true},
                          {.name = "NUL:", .geraet = true},      {.name = "C:NUL", .geraet = true},
                          {.name = "..\\NUL", .geraet = true},   {.name = "a/b/con.txt", .geraet = true},
                          {.name = "NUL.x:", .geraet = true},    {.name = "x:aux:", .geraet = true},
                          {.name = "COM\xB4", .geraet = false},  {.name = "LPT10", .geraet = false},
                          {.name = "NULL", .geraet = false},     {.name = "CONX", .geraet = false},
                          {.name = "CO", .geraet = false},       {.name = "", .geraet = false},
                          {.name = "ORT", .geraet = false},      {.name = ".NUL", .geraet = false},
                          {.name = "NUL\xFF", .geraet = false},  {.name = "NUL\\", .geraet = false},
                          {.name = "NULX:", .geraet = false},    {.name = "C:", .geraet = false},
                          {.name = "NUL/x", .geraet = false}}) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(pk::os::istGeraetename(f.name), f.geraet);
    }
}

// The numbers 1 to n, for programs whose exit statuses have no gap; for n below 1 the set is
// empty.
std::set<int> bis(int n) {
    std::set<int> s;
    for (int i = 1; i <= n; ++i) s.insert(i);
    return s;
}

TEST(Meldungen, JedeZeileJedesProgramms) {
    {
        SCOPED_TRACE("pkwandl");
        // The rows use every status from 1 to 24, some of them more than once: 3, 6 and 19 each
        // stand for several failures. Texts with NAME, 7 or -A also pin where the name, the number
        // or the option stands in the sentence. The `konsole` row expects nothing in `aus` and its
        // text in `err`, since the console output itself runs into the named file.
        pktest::jedeZeile<pkw::Fehler>(
            pkw::meldungen,
            {
                {.fehler = pkw::Fehler::aufruf, .status = 1, .aus = ref::hilfeW},
                {.fehler = pkw::Fehler::nichtLesbar,
                 .status = 2,
                 .aus = cp437(u8"Kann Datei NAME nicht zum Lesen öffnen!\n")},
                {.fehler = pkw::Fehler::nichtSchreibbar,
                 .status = 3,
                 .aus = cp437(u8"Kann Datei NAME nicht zum Schreiben öffnen!\n")},
                {.fehler = pkw::Fehler::ohneInf,
                 .status = 4,
                 .aus = "Umgebungsvariable PKWANDL nicht gesetzt!\n"
                        "Geben Sie mit der Option -i=<infdatei> die INF-Datei an,\n"
                        "oder sprechen Sie mit Ihrem Systembetreuer!\n"},
                {.fehler = pkw::Fehler::infZeile,
                 .status = 5,
                 .aus = "Fehler in INF-Datei\n"
                        "Unbekannte Variable in Zeile 7: NAME\n"},
                {.fehler = pkw::Fehler::unbekanntesAmt,
                 .status = 6,
                 .aus = cp437(u8"Unbekanntes Amt: NAME\n"
                              "Bitte ergänzen Sie die INF-Datei!\n")},
                {.fehler = pkw::Fehler::unbekannteGemarkung,
                 .status = 6,
                 .aus = cp437(u8"Unbekannte Gemarkung: NAME\n"
                              "Bitte ergänzen Sie die INF-Datei!\n")},
                {.fehler = pkw::Fehler::wert, .status = 7, .aus = cp437(u8"Ungültiger Wert: NAME in Option: -A !\n")},
                {.fehler = pkw::Fehler::infKlasse,
                 .status = 8,
                 .aus = "Fehler in INF-Datei\n"
                        "Unbekannte Lagegenauigkeit in Zeile 7\n"
                        "NAME\n"},
                {.fehler = pkw::Fehler::antragZiffern, .status = 9, .aus = "Antragsnummer nicht numerisch: NAME\n"},
                {.fehler = pkw::Fehler::keineOption, .status = 10, .aus = "Argument 7 ist keine Option: NAME\n"},
                {.fehler = pkw::Fehler::projektLang,
                 .status = 11,
                 .aus = cp437(u8"Projektname zu lang (höchstens 8 Zeichen): NAME\n")},
                {.fehler = pkw::Fehler::antragLang,
                 .status = 12,
                 .aus = cp437(u8"Antragsnummer zu groß (höchstens 6 Stellen): NAME\n")},
                {.fehler = pkw::Fehler::infNummer,
                 .status = 13,
                 .aus = cp437(u8"Fehler in INF-Datei\n"
                              "Ungültige Nummer in Zeile 7\n"
                              "NAME\n")},
                {.fehler = pkw::Fehler::infVoll,
                 .status = 14,
                 .aus = cp437(u8"Fehler in INF-Datei\n"
                              "Zu viele Einträge in Zeile 7\n"
                              "NAME\n")},
                {.fehler = pkw::Fehler::punktzeile,
                 .status = 15,
                 .aus = cp437(u8"Fehler in KDL-Datei\n"
                              "Ungültige Punktzeile in Zeile 7: NAME\n"),
                 .err = cp437(u8"Alle ungültigen Zeilen mit ihren Gründen nennt: -A\n")},
                {.fehler = pkw::Fehler::zuVielePunkte,
                 .status = 16,
                 .aus = cp437(u8"Zu viele Punkte: höchstens 999999 in einer EDBS-Datei!\n")},
                {.fehler = pkw::Fehler::schreibfehler, .status = 17, .aus = "Fehler beim Schreiben der Datei NAME!\n"},
                {.fehler = pkw::Fehler::belegt,
                 .status = 18,
                 .aus = "Datei NAME wird gerade von einem anderen Programm benutzt!\n"},
                {.fehler = pkw::Fehler::steuerzeichen,
                 .status = 19,
                 .aus = cp437(u8"Ungültiges Zeichen im Projektnamen: NAME\n")},
                {.fehler = pkw::Fehler::geraetename,
                 .status = 19,
                 .aus = cp437(u8"Projektname ist ein Gerätename: NAME\n")},
                {.fehler = pkw::Fehler::infLeer,
                 .status = 20,
                 .aus = "Fehler in INF-Datei\n"
                        "Kein Eintrag im Abschnitt NAME\n"},
                {.fehler = pkw::Fehler::konsole,
                 .status = 21,
                 .aus = "",
                 .err = "Die Konsolenausgabe geht in die Datei NAME!\n"},
                {.fehler = pkw::Fehler::speicher, .status = 22, .aus = "Nicht genug Arbeitsspeicher!\n"},
                {.fehler = pkw::Fehler::istEingabe, .status = 3, .aus = "Datei NAME ist die Eingabedatei!\n"},
                {.fehler = pkw::Fehler::infZeichen,
                 .status = 24,
                 .aus = "Fehler in INF-Datei\n"
                        "Zeichen ohne Entsprechung in Codepage 437 in Zeile 7\n"
                        "NAME\n"},
                {.fehler = pkw::Fehler::edbsListe,
                 .status = 23,
                 .aus = "Datei NAME ist eine EDBS-Datei, keine KDL-Liste!\nZur KDL-Liste wird sie mit pkrueck.\n"},
                {.fehler = pkw::Fehler::keineEdbs,
                 .status = 3,
                 .aus = cp437(u8"Datei NAME ist keine EDBS-Datei: pkwandl überschreibt sie nicht!\n")},
            },
            bis(24));
    }
    {
        SCOPED_TRACE("pkrueck");
        // The statuses are pkrueck's own and differ from pkwandl's: a file in use is 6 here and 18
        // there. Four failures share status 3, each about an output that cannot or must not be
        // written.
        pktest::jedeZeile<pkr::Fehler>(
            pkr::meldungen,
            {
                {.fehler = pkr::Fehler::aufruf, .status = 1, .aus = ref::hilfeR},
                {.fehler = pkr::Fehler::nichtLesbar,
                 .status = 2,
                 .aus = cp437(u8"Kann Datei NAME nicht zum Lesen öffnen!\n")},
                {.fehler = pkr::Fehler::nichtSchreibbar,
                 .status = 3,
                 .aus = cp437(u8"Kann Datei NAME nicht zum Schreiben öffnen!\n")},
                {.fehler = pkr::Fehler::kurz,
                 .status = 4,
                 .aus = cp437(u8"Fehler in EDBS-Datei\n"
                              "Unvollständiger Satz in Zeile 7: NAME\n")},
                {.fehler = pkr::Fehler::schreibfehler, .status = 5, .aus = "Fehler beim Schreiben der Datei NAME!\n"},
                {.fehler = pkr::Fehler::belegt,
                 .status = 6,
                 .aus = "Datei NAME wird gerade von einem anderen Programm benutzt!\n"},
                {.fehler = pkr::Fehler::ohneAend,
                 .status = 7,
                 .aus = cp437(u8"Fehler in EDBS-Datei\n"
                              "Kein AEND-Satz nach Zeile 7: Datei unvollständig!\n")},
                {.fehler = pkr::Fehler::konsole,
                 .status = 8,
                 .aus = "",
                 .err = "Die Konsolenausgabe geht in die Datei NAME!\n"},
                {.fehler = pkr::Fehler::speicher, .status = 9, .aus = "Nicht genug Arbeitsspeicher!\n"},
                {.fehler = pkr::Fehler::istEingabe, .status = 3, .aus = "Datei NAME ist die Eingabedatei!\n"},
                {.fehler = pkr::Fehler::keineEdbs,
                 .status = 10,
                 .aus = "Datei NAME ist keine EDBS-Datei!\nEine KDL-Liste wird mit pkwandl zur EDBS-Datei.\n"},
                {.fehler = pkr::Fehler::keineKdl,
                 .status = 3,
                 .aus = cp437(u8"Datei NAME ist keine KDL-Liste: pkrueck überschreibt sie nicht!\n")},
                {.fehler = pkr::Fehler::geraet, .status = 3, .aus = cp437(u8"Datei NAME ist ein Gerät!\n")},
            },
            bis(10));
    }
    {
        SCOPED_TRACE("pkpruef");  // its own failures; a KDL list's are pkwandl's
        // The statuses have gaps, so the set is written out instead of coming from bis. 1, 22 and
        // 30 each belong to two failures, and the shared ones keep their number from pkwandl, such
        // as 18 for a file in use.
        pktest::jedeZeile<pkp::Fehler>(
            pkp::meldungen,
            {
                {.fehler = pkp::Fehler::aufruf, .status = 1, .aus = ref::hilfeP},
                {.fehler = pkp::Fehler::nichtLesbar,
                 .status = 2,
                 .aus = cp437(u8"Kann Datei NAME nicht zum Lesen öffnen!\n")},
                {.fehler = pkp::Fehler::belegt,
                 .status = 18,
                 .aus = "Datei NAME wird gerade von einem anderen Programm benutzt!\n"},
                {.fehler = pkp::Fehler::fehlerhaft, .status = 30, .aus = "Die EDBS-Datei hat Fehler in 7 Zeilen.\n"},
                {.fehler = pkp::Fehler::konsole,
                 .status = 21,
                 .aus = "",
                 .err = "Die Konsolenausgabe geht in die Datei NAME!\n"},
                {.fehler = pkp::Fehler::speicher, .status = 22, .aus = "Nicht genug Arbeitsspeicher!\n"},
                {.fehler = pkp::Fehler::kdlListe,
                 .status = 1,
                 .aus = cp437(u8"NAME ist eine KDL-Liste; sie prüft: pkpruef <Projekt> <AntrNr> [-Optionen]\n")},
                {.fehler = pkp::Fehler::leer, .status = 30, .aus = "Die Datei ist leer: keine EDBS-Datei.\n"},
                {.fehler = pkp::Fehler::zwischendatei,
                 .status = 22,
                 .aus = "Kann die Zwischendatei in NAME nicht schreiben!\n"},
            },
            {1, 2, 18, 21, 22, 30});
    }
}

// The tests' expected texts against the console's own table: each character
// the programs print turns into its code page 437 byte, and a terminal in
// UTF-8 gets it back; anything else has no byte and fails the test.
TEST(Meldungen, Cp437WieDieKonsole) {
    // The bytes are written out by hand, so that the helper behind the expected texts above is not
    // checked against itself.
    EXPECT_EQ(cp437(u8"äöüÄÖÜß"), "\x84\x94\x81\x8E\x99\x9A\xE1");
    // Characters below 0x80 pass unchanged, control characters included.
    EXPECT_EQ(cp437(u8"A z~\x1b\x7f\r\n"), "A z~\x1b\x7f\r\n");
    int fd[2];
    ASSERT_EQ(::pipe(fd), 0);
    {
        // The inner block ends the console before the pipe is read, so that anything it writes
        // only at its end is in the pipe too.
        pk::Konsole k(fd[1], true);
        k.text(cp437(u8"Gauß-Krüger, Äöü ÖÜä"));
    }
    ::close(fd[1]);
    char b[64];
    // Both ends that can write are gone by now, so an empty pipe gives 0 here instead of blocking
    // the test. The expected text has 28 bytes and fits b.
    const ssize_t n = ::read(fd[0], b, sizeof b);
    ::close(fd[0]);
    // A failed read gives -1, which as a length would be huge; taken as 0 it makes an empty text
    // and a plain mismatch.
    EXPECT_EQ(std::string(b, static_cast<std::size_t>(n > 0 ? n : 0)),
              std::string("Gau\xC3\x9F-Kr\xC3\xBCger, \xC3\x84\xC3\xB6\xC3\xBC \xC3\x96\xC3\x9C\xC3\xA4"));
    // Code page 437 does have é and ², but the helper's table takes only characters the programs
    // print, so a stray one in an expected text is noticed. The last two texts end in a lead byte
    // without its continuation, once alone and once after a whole character.
    for (const char8_t* fremd : {u8"é", u8"€", u8"²", u8"\xC3", u8"x\xC3\xA4\xC3"})
        EXPECT_THROW(cp437(fremd), std::invalid_argument) << reinterpret_cast<const char*>(fremd);
}

// The record counter against a literal formatting of every number: the six
// digits of the record and the progress text, and no record after 999999.
TEST(Zaehler, JedeNummer) {
    pkw::Zaehler z;
    char satz[16], text[32];
    for (int i = 1; i <= 999999; ++i) {
        // The counter starts at 0 and has no record yet, so weiter comes before the texts are
        // read, as in pkwandl's loop.
        z.weiter();
        // One count gives two forms: 42 is "000042" in the record and "   42 Punkte bearbeitet" on
        // the console.
        std::snprintf(satz, sizeof satz, "%06d", i);
        std::snprintf(text, sizeof text, "%5d Punkte bearbeitet\r", i);
        // satz() points into the progress counter's digits, past the first four of ten, and has no
        // closing zero after the six, hence the view with a length.
        ASSERT_EQ(std::string_view(z.satz(), 6), satz);
        ASSERT_EQ(z.fortschritt(), text);
        ASSERT_EQ(z.wert(), i);
    }
    // Reads two bytes past the number on purpose: the progress text follows its digits directly in
    // the same buffer, and counting must not have touched it.
    EXPECT_EQ(std::string_view(z.satz(), 8), "999999 P") << "the bytes after the digits stay";
    try {
        // The limit is tested before anything is counted, so the call throws with the counter
        // still at 999999.
        z.weiter();
        // Reached only when weiter did not throw; without this line a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "a record after 999999";
    } catch (const pkw::Meldung& m) {
        EXPECT_EQ(m.fehler, pkw::Fehler::zuVielePunkte);
    }
}

// The progress counter past the six digits of a record, as pktrafo counts:
// its text against a literal formatting around each carry and at every
// 99991st number, up to where the first two of its ten digits count.
TEST(Fortschritt, UeberHundertMillionen) {
    pk::Fortschritt f;
    char text[48], ziffern[16];
    // Each number is counted but few are compared, as formatting a hundred million of them would
    // take far too long.
    for (long long i = 1; i <= 100001000; ++i) {
        f.weiter();
        // The position within a block of 100000. Remainders 99999, 0 and 1 are compared, that is
        // the numbers just before, at and just after a carry out of the last five digits.
        const long long r = i % 100000;
        // The multiples of 99991 (99991, 199982, 299973) add numbers whose last digits keep
        // shifting. From 99999000 on nothing is skipped, so the step from eight digits to nine at
        // 100000000 is compared number by number.
        if (r > 1 && r != 99999 && i % 99991 != 0 && i < 99999000) continue;
        // The 5 is only a minimum width: from 100000 on the text grows with the number, while the
        // digits below stay at ten with leading zeros.
        std::snprintf(text, sizeof text, "%5lld Punkte bearbeitet\r", i);
        std::snprintf(ziffern, sizeof ziffern, "%010lld", i);
        ASSERT_EQ(f.text(), text);
        ASSERT_EQ(std::string_view(f.ziffern(), 10), ziffern);
    }
}

// A coordinate's two fields and its millimetres, both ways: the minus sign
// of vk is the whole value's, a value between -1 and 0 m carries it in nk,
// and what the columns cannot hold has no fields. The first rows also as a
// KDL line gives them.
TEST(Punkt, MillimeterUndFelder) {
    // `passt` tells whether the columns can hold the value; where it is false, vk and nk only fill
    // the row.
    struct Fall {
        std::int64_t mm;
        bool passt;
        std::int32_t vk;
        std::int16_t nk;
    };
    // -5123 gives -5 and 123, but -12 gives 0 and -12, as a zero cannot carry the sign. The minus
    // takes one of the three columns of nk, so -99 fits and -100 does not. In the seven columns of
    // vk it leaves six digits: the range runs from -999999,999 to 9999999,999 metres.
    const Fall faelle[] = {
        {-5123, true, -5, 123},
        {-12, true, 0, -12},
        {5123, true, 5, 123},
        {0, true, 0, 0},
        {999, true, 0, 999},
        {-99, true, 0, -99},
        {-1000, true, -1, 0},
        {-100, false, 0, 0},
        {-999, false, 0, 0},
        {9999999999, true, 9999999, 999},
        {-999999999, true, -999999, 999},
        {10000000000, false, 0, 0},
        {-1000000000, false, 0, 0},
    };
    for (const Fall& f : faelle) {
        // No row expects 77, so a field that felder leaves unset is noticed.
        std::int32_t vk = 77;
        std::int16_t nk = 77;
        ASSERT_EQ(pk::felder(f.mm, vk, nk), f.passt) << f.mm;
        // For a value that does not fit, only the refusal is checked and not what is left in the
        // fields.
        if (!f.passt) continue;
        EXPECT_EQ(vk, f.vk) << f.mm;
        EXPECT_EQ(nk, f.nk) << f.mm;
        EXPECT_EQ(pk::millimeter(vk, nk), f.mm);
        // Compared for exact equality: the metres must be the very double that dividing the
        // millimetres by 1000 gives, with no rounding error from adding the two parts.
        EXPECT_EQ(pk::meter(vk, nk), static_cast<double>(f.mm) / 1000) << f.mm;
    }
    // Both places of the sign in one line: before the leading zeros of the whole metres in the
    // first coordinate, and in the decimals, as ".-12", in the second.
    char zeile[] = "   1.00001  0 000          000  0  -000005.123 0000000.-12";
    // The closing zero of the array is not part of the line, hence the length less one.
    pk::Zeile z{zeile, sizeof zeile - 1};
    pk::kdl::Felder p;
    ASSERT_EQ(pk::kdl::liesPunktzeile(z, p), pk::kdl::Ergebnis::punkt);
    EXPECT_EQ(pk::millimeter(p.yVk, p.yNk), -5123);
    EXPECT_EQ(pk::millimeter(p.xVk, p.xNk), -12);
}

// The kind of a file by its first 1024 bytes: from the bytes alone, as the
// GDAL plugin asks, through a line reader that hands out the file's lines
// until the first that is not blank, as pkplan asks, and from the
// descriptor, as pkrueck asks. They give the same kind, but where the first
// 1024 bytes are blank: then the programs read on to the first line that is
// not blank, the plugin (`gdal`) does not.
TEST(Dateiart, ErsteZeileInDenErsten1024Bytes) {
    const std::string aknd = "EDBS03120287AKND000000  0000ULQA00000001\r\n";
    const std::string fein(pk::edbs::fein::vorlage);
    // A record is known by "EDBS", eight digits and its type, 16 bytes in all. After 1008 line
    // feeds its last byte is the 1024th and it counts; after 1009, or with a CR inside it, the
    // type ends beyond and the file is taken for a list. CRs thus use up bytes although they are
    // dropped.
    const struct {
        std::string daten;
        pk::Dateiart art;
        // Set only where the plugin's answer differs from the programs'; left out, it means the
        // same kind as `art`.
        std::optional<pk::Dateiart> gdal = std::nullopt;  // else art
    } faelle[] = {
        {aknd + fein, pk::Dateiart::edbs},
        {"\r\n \t\n\x0b\x0c\n" + aknd, pk::Dateiart::edbs},
        {std::string(pk::edbs::aend), pk::Dateiart::edbs},
        {"EDBS01850000FEIN", pk::Dateiart::edbs},  // no line break, the file ends
        {"EDBS0312028\r7AKND", pk::Dateiart::edbs},  // a CR is dropped where it stands
        {std::string(1008, '\n') + aknd, pk::Dateiart::edbs},  // its last byte the 1024th
        {std::string(1009, '\n') + aknd, pk::Dateiart::kdl},  // the type beyond
        {std::string(1008, '\n') + "EDBS0312\r0287AKND", pk::Dateiart::kdl},  // a CR puts it beyond
        {std::string(2000, ' ') + "\n" + aknd, pk::Dateiart::edbs, pk::Dateiart::kdl},  // after byte 1024
        {std::string(2000, '\n') + "  " + aknd, pk::Dateiart::kdl, pk::Dateiart::kdl},  // not at the line's start
        {std::string(1030, ' ') + "\r\n" + std::string(30, ' ') + "x\r\n" + aknd, pk::Dateiart::kdl, pk::Dateiart::kdl},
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
        {std::string(3000, ' ') + "\n", pk::Dateiart::leer, pk::Dateiart::kdl},  // blank beyond the bytes GDAL reads
        {std::string(3000, ' ') + "\n\x1a" + aknd, pk::Dateiart::leer, pk::Dateiart::kdl},
        {"\n\x1a" + aknd, pk::Dateiart::leer},  // nothing after 0x1A
        {"EDBS03120287\x1a"
         "AKND",
         pk::Dateiart::kdl},
    };
    for (const auto& f : faelle) {
        // Many rows begin with the same blanks or line feeds, so the size is printed too; it tells
        // the rows with 1008 and 1009 line feeds apart.
        SCOPED_TRACE(testing::PrintToString(f.daten.substr(0, 40)) + " " + std::to_string(f.daten.size()));
        // The whole of `daten` is handed over, longer rows included, so dateiart itself must leave
        // out what lies beyond byte 1024. The flag is true for bytes that are the complete file,
        // and false below for the head of a longer one.
        EXPECT_EQ(pk::dateiart(f.daten, true), f.gdal.value_or(f.art));

        // A file in memory that leaves nothing on disk but can be read and repositioned like any
        // other.
        int fd = memfd_create("art", 0);
        ASSERT_GE(fd, 0);
        // The empty row writes 0 bytes and gets 0 back, so it passes this check as well.
        ASSERT_EQ(write(fd, f.daten.data(), f.daten.size()), static_cast<ssize_t>(f.daten.size()));
        // Writing left the position at the end; without going back the reader would find every
        // file empty.
        lseek(fd, 0, SEEK_SET);
        pk::Leser l(pk::edbs::grenze);
        l.uebernimm(fd);
        // The Kopf is tied to the reader before the first line is read, and is asked for the kind
        // only after the loop.
        pk::Kopf kopf(l);
        pk::Zeile z;
        // The body is empty: the condition does the reading and stops at the first line that is
        // not blank, or at the end of a file without one.
        while (l.lies(z) == pk::Leser::Status::zeile && pk::leer(z)) {
        }
        EXPECT_EQ(kopf.art(), f.art);

        // from the descriptor, which stays where it was
        std::string vorweg;
        // Preset to a list, so that the rows expecting an EDBS file or an empty one fail if
        // liesKopf does not set it.
        pk::Dateiart art = pk::Dateiart::kdl;
        // The line reader used the same descriptor and moved its position, so it goes back to the
        // start once more.
        lseek(fd, 0, SEEK_SET);
        ASSERT_TRUE(pk::liesKopf(fd, vorweg, art));
        EXPECT_EQ(art, f.art);
        // From a file that can be repositioned nothing is held back in `vorweg`; with the position
        // still 0, the next reader gets the file from its first byte.
        EXPECT_EQ(vorweg, "");
        EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 0);
    }
    // GDAL's header: the first 1024 bytes of a longer file
    EXPECT_EQ(pk::dateiart(std::string(1024, ' '), false), pk::Dateiart::kdl);
    // A record at the very start settles the kind, whatever follows it and although the bytes are
    // not said to be the whole file.
    EXPECT_EQ(pk::dateiart(aknd + std::string(2000, ' '), false), pk::Dateiart::edbs);
}
