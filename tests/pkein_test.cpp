// pkein as a black box: the example and a list of 999999 points in
// pkaus's CSV layout and as spreadsheets save it, back to the list pkwandl
// and pkrueck make of it (ps from the list itself, which the EDBS file does
// not carry); columns in another order and by other names; the zone number
// in front of the eastings; every reason a line gives no point; the header
// without a column; the outputs it keeps.
#include "lauf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace pktest;

namespace {

// Reads in binary mode, so that CR LF stays as it is on every platform. A file that cannot be
// opened gives an empty string and no error.
std::string datei(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The lines of a list without their ends and without blank ones. Dropping blank lines matters:
// each entry must be a point, because csvZeile and psVon reach into fixed columns.
std::vector<std::string> zeilen(const std::string& kdl) {
    std::vector<std::string> z;
    std::istringstream in(kdl);
    for (std::string t; std::getline(in, t);) {
        if (!t.empty() && t.back() == '\r') t.pop_back();
        if (t.find_first_not_of(' ') != std::string::npos) z.push_back(t);
    }
    return z;
}

// A CSV file of a KDL list, as pkaus writes it or as a spreadsheet saves it.
struct Stil {
    char trenner = ';';
    char dezimal = ',';
    // Written as it stands, so its separators must agree with trenner and its order with the one
    // csvZeile uses for the chosen value of anders.
    std::string kopf = "Punktnummer;pa;va;ps;ls;Rechtswert;Hochwert;Hinweise";
    std::string bom = "\xEF\xBB\xBF";
    std::string umlaut = "\xC3\xBC";  // ü in the hints, UTF-8
    bool anders = false;  // another order, other names, extra columns, fields quoted
};

// Drops leading zeros but keeps the last character, so 007 becomes 7 and 000 becomes 0 and not an
// empty field. The text must not be empty.
std::string ohneNullen(std::string s) {
    const std::size_t i = s.find_first_not_of('0');
    return s.substr(i == std::string::npos ? s.size() - 1 : i);
}

// Turns one line of a list into a CSV line by fixed positions, counted from 0. A carriage return
// left at the end does no harm, as nothing is read beyond column 57.
std::string csvZeile(const std::string& l, const Stil& s, long i) {
    // The part of the number before the point is right-aligned in four columns, so the blanks in
    // front go first: three blanks and a 1 give 1, and with the five digits behind the point
    // 1.00001.
    const std::string nb = ohneNullen(l.substr(0, 4).substr(l.find_first_not_of(' ')));
    const std::string nummer = nb + "." + l.substr(5, 5);
    const std::string pa = l.substr(12, 1), va = ohneNullen(l.substr(14, 3)), ls = ohneNullen(l.substr(27, 3)),
                      ps = l.substr(32, 1);
    // Takes seven digits from von, skips the point of the list and takes the three decimals behind
    // it. With a comma as the sign, 0000002.500 becomes 2,500.
    auto koordinate = [&](int von) {
        return ohneNullen(l.substr(static_cast<std::size_t>(von), 7)) + s.dezimal +
               l.substr(static_cast<std::size_t>(von + 8), 3);
    };
    // A string, so that it can be joined to literals. It also goes into the hint itself, which is
    // quoted and has doubled quotes: a reader that splits at each separator would get too many
    // fields there.
    const std::string t(1, s.trenner);
    // every seventh point with a hint as pkaus joins them: "; " between
    const std::string hinweis =
        i % 7 == 3 ? "\"Nummer doppelt" + t + " \"\"1.00001\"\" gr" + s.umlaut + "n\"" : std::string();
    // The order must match the header of the style anders: running number, Hochwert, ls, number,
    // Rechtswert, hint, ps, va, pa. The number and the Hochwert are quoted although they need not
    // be, so the quotes have to be taken off.
    if (s.anders)
        return "x" + std::to_string(i) + t + "\"" + koordinate(47) + "\"" + t + ls + t + "\"" + nummer + "\"" + t +
               koordinate(35) + t + hinweis + t + ps + t + va + t + pa + "\r\n";
    return nummer + t + pa + t + va + t + ps + t + ls + t + koordinate(35) + t + koordinate(47) + t + hinweis + "\r\n";
}

// Column 32 of each line.
std::string psVon(const std::vector<std::string>& kdl) {
    std::string ps;
    for (const std::string& l : kdl) ps += l[32];
    return ps;
}

std::string csv(const std::vector<std::string>& kdl, const Stil& s) {
    std::string r = s.bom + s.kopf + "\r\n";
    for (std::size_t i = 0; i < kdl.size(); ++i) r += csvZeile(kdl[i], s, static_cast<long>(i));
    return r;
}

// The list as pkwandl and pkrueck give it back, with the list's own ps.
std::string zurueck(const Verzeichnis& d, const std::vector<std::string>& wandl, const std::string& ps,
                    const Optionen& o = {}) {
    // Makes the expected list with the two other programs instead of copying the input. The first
    // argument is the stem of the file names, which is why the EDBS file is found under it with
    // .EDB; the options reach pkwandl alone.
    const Ergebnis w = starte(pkwandl(), wandl, d.pfad(), o);
    EXPECT_EQ(w.status, 0) << w.aus.substr(0, 500);
    const Ergebnis r = starte(pkrueck(), {wandl[0] + ".EDB", "ZURUECK.KDL"}, d.pfad());
    EXPECT_EQ(r.status, 0) << r.aus;
    std::string z = d.lies("ZURUECK.KDL").value_or("");
    // A line has 58 characters and CR LF, 60 bytes, and ps holds one character per line.
    EXPECT_EQ(z.size(), ps.size() * 60);
    // Puts each ps back at column 32 of its line. They are matched by position, so the points must
    // come back in their order. The second condition keeps the loop inside a result that is too
    // short, since the check above does not end the function.
    for (std::size_t i = 0; i < ps.size() && i * 60 + 32 < z.size(); ++i) z[i * 60 + 32] = ps[i];
    return z;
}

// In this file pkaus is a layout, not the program: all defaults, as pkaus writes its CSV files.
const Stil pkaus{};
// A lone 0xFC in front of an n is not valid UTF-8, and there is no byte-order mark, so the
// encoding has to be told from the hints.
const Stil tabelle1252{.bom = "", .umlaut = "\xFC"};
// The decimal sign must change with the separator, as an unquoted 4512345,123 would fall into two
// fields. UTF-8 is expected here without a byte-order mark.
const Stil komma{.trenner = ',',
                 .dezimal = '.',
                 .kopf = "Punktnummer,pa,va,ps,ls,Rechtswert,Hochwert,Hinweise",
                 .bom = "",
                 .umlaut = "\xC3\xBC"};
const Stil anders{.trenner = '\t',
                  .dezimal = '.',
                  .kopf = "Lfd\tNord \tLS\tPunkt-Nr\tY\tBemerkung\tPS\tVA\tP A",
                  .bom = "",
                  .anders = true};

TEST(Pkein, BeispielZurueckInJedemStil) {
    Verzeichnis d;
    const std::string muster = datei(std::string(PK_QUELLE) + "/examples/MUSTER.KDL");
    const std::vector<std::string> kdl = zeilen(muster);
    d.schreibe("MUSTER.KDL", muster);
    d.schreibe("MUSTER.INF", datei(std::string(PK_QUELLE) + "/examples/MUSTER.INF"));
    // One expected list for all styles: encoding, separator and decimal sign must make no
    // difference to the result.
    const std::string soll = zurueck(d, {"MUSTER", "4711", "-i=MUSTER.INF"}, psVon(kdl));
    struct Fall {
        const char* name;
        Stil stil;
        std::string art;
    };
    // "Punkt-Nr" is no name of the number: "Lfd" is passed over, and so it
    // must be named; the number column there is "Punkt-Nr" only in name
    const Fall faelle[] = {
        {"pkaus", pkaus, "UTF-8, Trenner ;"},
        {"Windows-1252", tabelle1252, "Windows-1252, Trenner ;"},
        {"Komma", komma, "UTF-8, Trenner ,"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        d.schreibe("P.csv", csv(kdl, f.stil));
        // Without this the list of the round before could pass for the result of this one.
        std::filesystem::remove(d / "P.KDL");
        const Ergebnis e = starte(pkein(), {"P.csv", "P.KDL"}, d.pfad());
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.aus, konsole(pkein().banner + "Eingabedatei: P.csv (CSV, " + f.art +
                                 ")\nAusgabedatei: P.KDL\n\nPunkte: 31\n"));
        // The substitute text can never equal a list, so a file that was not written fails and
        // shows why.
        EXPECT_EQ(d.lies("P.KDL").value_or("<absent>"), soll);
    }
}

TEST(Pkein, SpaltenInAndererReihenfolgeUndMitAnderenNamen) {
    Verzeichnis d;
    const std::string muster = datei(std::string(PK_QUELLE) + "/examples/MUSTER.KDL");
    const std::vector<std::string> kdl = zeilen(muster);
    // Here the expected list is the example itself, each line with CR LF and blank lines left out;
    // its ps is compared directly.
    std::string soll;
    for (const std::string& l : kdl) soll += l + "\r\n";
    // "Punkt-Nr" is no name the number is found by: the header must name it
    Stil s = anders;
    d.schreibe("P.txt", csv(kdl, s));
    Ergebnis e = starte(pkein(), {"P.txt", "P.KDL"}, d.pfad());
    EXPECT_EQ(e.status, 8);
    EXPECT_EQ(e.aus, konsole(pkein().banner +
                             "Eingabedatei: P.txt (CSV, UTF-8, Trenner tab)\nAusgabedatei: P.KDL\n\n"
                             "Spalte f\x81r Punktnummer fehlt (gesucht: Punktnummer, Punkt, PNR, Nummer, PunktNr)\n"));
    EXPECT_FALSE(d.gibt("P.KDL"));
    // The data lines stay the same and the header alone changes. With a blank in place of the
    // hyphen the name matches PunktNr, since blanks in a name do not count.
    s.kopf = "Lfd\tNord \tLS\tPunkt Nr\tY\tBemerkung\tPS\tVA\tP A";
    d.schreibe("P.txt", csv(kdl, s));
    e = starte(pkein(), {"P.txt", "P.KDL", "-t=TAB"}, d.pfad());
    EXPECT_EQ(e.status, 0) << e.aus;
    // "P A" is pa without its blank, "Nord " the northing
    EXPECT_EQ(d.lies("P.KDL").value_or("<absent>"), soll);
}

TEST(Pkein, GrosseListeZurueckInHoechstens64MiB) {
    Verzeichnis d;
    const std::string gen = std::string(PK_QUELLE) + "/bench/gen.py";
    // Needs python3 on the search path. The test ends here if the generator fails, as everything
    // below reads its list.
    ASSERT_EQ(std::system(("python3 " + gen + " 999999 " + d.pfad()).c_str()), 0);
    {
        // the list goes through in pieces, so that this process stays small:
        // the measured run's child shares its pages until it starts pkein
        std::ifstream kdl(d / "B999999.KDL", std::ios::binary);
        std::string ps;
        std::string zeile;
        // Piece 0 is the header and pieces 1 to 999999 are points. The function reads the list
        // line by line, so it depends on being called once for each number in rising order. It
        // collects ps on the way, which saves a second pass.
        schreibeStueckweise(d / "B.csv", 1000000, [&](long i) {
            if (i == 0) return pkaus.bom + pkaus.kopf + "\r\n";
            std::getline(kdl, zeile);
            ps += zeile[32];
            return csvZeile(zeile, pkaus, i);
        });
        ASSERT_EQ(ps.size(), 999999u);
        Optionen o;
        o.env["PKWANDL"] = "BENCH.INF";
        // The expected list goes to disk, and the block ends here so that ps and the strings are
        // freed before the measured run starts.
        d.schreibe("SOLL.KDL", zurueck(d, {"B999999", "1"}, ps, o));
    }
#if defined(__SANITIZE_ADDRESS__)
    const bool messen = false;  // the sanitizer's own memory hides the program's
#else
    const bool messen = !unterWine();  // peak memory is measured natively
#endif
    if (messen) {
        // The limit is in KiB: 64 * 1024 is 64 MiB. The list written is 999999 lines of 60 bytes,
        // about 57 MiB, so a program that held it whole would have less than 7 MiB left for all
        // the rest.
        const auto [status, kib] = spitze(pkein(), {"B.csv", "B.KDL"}, d.pfad());
        EXPECT_EQ(status, 0);
        EXPECT_LE(kib, 64 * 1024);
    } else {
        EXPECT_EQ(starte(pkein(), {"B.csv", "B.KDL"}, d.pfad()).status, 0);
    }
    // Compares inside EXPECT_TRUE because EXPECT_EQ would print both lists of some 60 MB on
    // failure. The expected list is taken with value(), so that two missing files cannot count as
    // equal.
    EXPECT_TRUE(d.lies("B.KDL").value_or("") == d.lies("SOLL.KDL").value());
}

// The three columns that a point needs come first, so the short lines below can stop after them.
// Here ls stands before ps, unlike in pkaus's own header, so the 100;5 of the good line must be
// read by name.
const std::string KOPF = "PNR;Rechtswert;Hochwert;pa;va;ls;ps;Hinweise\r\n";
const std::string GUT = "1.00001;4512345,123;5623456,789;1;10;100;5;\r\n";
const std::string GUT_KDL = "   1.00001  1 010          100  5  4512345.123 5623456.789\r\n";

std::string ein(const std::string& datei) {
    return "Eingabedatei: " + datei + " (CSV, UTF-8, Trenner ;)\nAusgabedatei: P.KDL\n";
}

// In a number without a point the last five digits go behind it: 3700105 is 37.00105. Values are
// rounded to millimetres with carry, so 32499999.9995 loses its zone 32 and becomes 0500000.000,
// and 0,0005 becomes 0.001. Empty lines and lines of separators alone are passed over without a
// message.
TEST(Pkein, Werte) {
    // Some literals are split after \x81 because the next letter is a b: a hex escape takes all
    // hex digits that follow, and \x81b would be read as one character. With -l the column ls is
    // not even checked, so abc passes. A semicolon in the header wins over a comma unless -t names
    // the separator.
    std::vector<Fall> faelle = {
        {.name = "Nummer ohne Punkt, gerundet, Zone davor",
         .args = {"p.csv", "P.KDL"},
         .dateien = {{"p.csv",
                      "Nummer;Ost;Nord\r\n3700105;32512345,1234;5623456,7895\r\n\r\n;;\r\n"
                      "999999999;32499999.9995;0,0005\r\n"}},
         .aus = ein("p.csv") + "Zonennummer 32 vor den Ostwerten \x81"
                               "bergangen\n\nPunkte: 2\n",
         .danach = {{"P.KDL",
                     "  37.00105  0 000          000  0  0512345.123 5623456.790\r\n"
                     "9999.99999  0 000          000  0  0500000.000 0000000.001\r\n"}}},
        {.name = "-l setzt jeden Lagestatus, auch über eine falsche Spalte",
         .args = {"p.csv", "P.KDL", "-l=489"},
         .dateien = {{"p.csv", KOPF + GUT + "2.00002;1;2;0;0;abc;0;\r\n"}},
         .aus = ein("p.csv") + "\nPunkte: 2\n",
         .danach = {{"P.KDL",
                     "   1.00001  1 010          489  5  4512345.123 5623456.789\r\n"
                     "   2.00002  0 000          489  0  0000001.000 0000002.000\r\n"}}},
        {.name = "Semikolon vor Komma",
         .args = {"p.csv", "P.KDL"},
         .dateien = {{"p.csv", "PNR;Rechtswert;Hochwert;Bemerkung, frei\r\n1.00001;2,5;3,25;a, b\r\n"}},
         .aus = ein("p.csv") + "\nPunkte: 1\n",
         .danach = {{"P.KDL", "   1.00001  0 000          000  0  0000002.500 0000003.250\r\n"}}},
        {.name = "Trenner aus -t",
         .args = {"p.csv", "P.KDL", "-t=,"},
         .dateien = {{"p.csv", "Nr;Lfd,PNR,Y,X\r\na;b,1.00001,2,3\r\n"}},
         .aus = "Eingabedatei: p.csv (CSV, UTF-8, Trenner ,)\nAusgabedatei: P.KDL\n\nPunkte: 1\n",
         .danach = {{"P.KDL", "   1.00001  0 000          000  0  0000002.000 0000003.000\r\n"}}},
    };
    pruefe(pkein(), faelle);
}

// Every reason, each with its line; then nothing is written, an existing
// list stays as it was.
TEST(Pkein, JederGrundMitSeinerZeile) {
    const std::string alt = "   9.00009  0 000          000  0  0000001.000 0000001.000\r\n";
    const std::string csv = "\xEF\xBB\xBF" + KOPF + GUT +  // 2
                            "1.00002;4512345,123\r\n" +  // 3
                            "37.1;1;2;;;;;\r\n" +  // 4
                            "10000.00001;1;2\r\n" +  // 5
                            "1.00003;4512,345,1;2\r\n" +  // 6
                            "1.00004;1;-2\r\n" +  // 7
                            "1.00005;1;12345678,1\r\n" +  // 8
                            "1.00006;1;2;10\r\n" +  // 9
                            "1.00007;1;2;0;1000\r\n" +  // 10
                            "1.00008;32512345;2\r\n" +  // 11
                            "1.00009;33512345;2\r\n" +  // 12
                            "1.00010;1;2;0;0;0;0;\"gr\xC3\xBCn;\r\n" +  // 13
                            "\r\n1.00011;1;2;0;0;0;0;\"x\"\r\n";  // 15, the quote in 13 closed in 14
    // A record is reported by the line it begins in, and later lines are still checked after a bad
    // one. A header without a needed column ends the run before any point, with status 8 and not
    // 9. It may follow blank lines, and Höhe is not taken for the Hochwert.
    const std::vector<Fall> faelle = {
        {.name = "jeder Grund",
         .args = {"p.csv", "P.KDL"},
         .dateien = {{"p.csv", csv + "1.00012;1\r\n1.00013;1;2;0;0;0;0;\"offen\r\n"}, {"P.KDL", alt}},
         .aus = ein("p.csv") +
                "Zonennummer 32 vor den Ostwerten \x81"
                "bergangen\n\n"
                "Zeile 3: zu wenige Felder\n"
                "Zeile 4: Punktnummer \"37.1\" ist keine KDL-Nummer\n"
                "Zeile 5: Punktnummer \"10000.00001\" ist keine KDL-Nummer\n"
                "Zeile 6: Spalte 2 (Rechtswert) ist keine Zahl: \"4512,345,1\"\n"
                "Zeile 7: Spalte 3 (Hochwert) ist keine Zahl: \"-2\"\n"
                "Zeile 8: Spalte 3 (Hochwert) hat mehr als sieben Stellen vor dem Komma\n"
                "Zeile 9: Spalte 4 (pa) liegt nicht zwischen 0 und 9: \"10\"\n"
                "Zeile 10: Spalte 5 (va) liegt nicht zwischen 0 und 999: \"1000\"\n"
                "Zeile 12: Spalte 2 (Rechtswert) tr\x84gt eine andere Zonennummer als die Ostwerte davor (32): "
                "\"33512345\"\n"
                "Zeile 16: zu wenige Felder\n"
                "Zeile 17: Anf\x81hrungszeichen nicht geschlossen\n"
                "Punkte: 3\n"
                "Die CSV-Datei hat 11 ung\x81ltige Zeilen: nichts geschrieben.\n",
         .status = 9,
         .danach = {{"P.KDL", alt}}},
        {.name = "eine Zeile zu lang, eine neue Liste entsteht nicht",
         .args = {"p.csv", "P.KDL"},
         .dateien = {{"p.csv", KOPF + GUT + "1.00002;1;2;;;;;" + std::string(70000, 'x') + "\r\n"}},
         .aus = ein("p.csv") + "\nZeile 3: mehr als 65536 Zeichen\nPunkte: 1\n"
                               "Die CSV-Datei hat 1 ung\x81ltige Zeile: nichts geschrieben.\n",
         .status = 9,
         .danach = {{"P.KDL", std::nullopt}}},
        {.name = "ohne Hochwert",
         .args = {"p.csv", "P.KDL"},
         .dateien = {{"p.csv", "\r\nPunkt;Rechts;H\xC3\xB6he\r\n1;2;3\r\n"}, {"P.KDL", alt}},
         .aus =
             ein("p.csv") + "\nSpalte f\x81r Hochwert fehlt (gesucht: Hochwert, Hoch, Nord, Nordwert, North, N, X)\n",
         .status = 8,
         .danach = {{"P.KDL", alt}}},
    };
    pruefe(pkein(), faelle);
}

// Only a KDL list or a file without a line is written over.
TEST(Pkein, BehaeltAndereDateien) {
    const std::string edbs = "EDBS00000000AKND\r\n";
    const std::string inf = "\xEF\xBB\xBF  [AMT]\r\nA=1\r\n";
    const std::string seite = "<!DOCTYPE html>\n<html></html>\n";
    std::vector<Fall> faelle;
    // The first entry spells out std::pair because the type of the whole list is deduced from it;
    // the braces of the others are converted to it. ALT.INF begins with blank lines, so its first
    // line with text must decide, not its first line.
    for (const auto& [name, inhalt] : {std::pair{"ORT.EDB", edbs},
                                       {"ORT.INF", inf},
                                       {"ORT.html", seite},
                                       {"ALT.INF", std::string("\r\n\r\n; Amt\r\n")}}) {
        faelle.push_back({.name = name,
                          .args = {"p.csv", name},
                          .dateien = {{"p.csv", KOPF + GUT}, {name, inhalt}},
                          .aus = std::string("Datei ") + name +
                                 " ist keine KDL-Liste: pkein \x81"
                                 "berschreibt sie nicht!\n",
                          .status = 3,
                          .danach = {{name, inhalt}}});
    }
    faelle.push_back({.name = "die Eingabe",
                      .args = {"p.csv", "p.csv"},
                      .dateien = {{"p.csv", KOPF + GUT}},
                      .aus = "Datei p.csv ist die Eingabedatei!\n",
                      .status = 3,
                      .danach = {{"p.csv", KOPF + GUT}}});
    // A file of blank lines counts as empty and may be replaced, although it has bytes in it.
    faelle.push_back({.name = "eine Liste und eine leere Datei",
                      .args = {"p.csv", "P.KDL"},
                      .dateien = {{"p.csv", KOPF + GUT}, {"P.KDL", "\r\n  \r\n"}},
                      .aus = ein("p.csv") + "\nPunkte: 1\n",
                      .danach = {{"P.KDL", GUT_KDL}}});
    pruefe(pkein(), faelle);
}

// The file pkaus writes of the example, once pkaus is built.
TEST(Pkein, PkausHinUndZurueck) {
#ifndef PK_PKAUS
    // PK_PKAUS is the path of the built program. Without it the test is reported as skipped, not
    // as passed.
    GTEST_SKIP() << "pkaus is not built here: the round trip runs where it is";
#else
    Verzeichnis d;
    const std::string muster = datei(std::string(PK_QUELLE) + "/examples/MUSTER.KDL");
    d.schreibe("MUSTER.KDL", muster);
    d.schreibe("MUSTER.INF", datei(std::string(PK_QUELLE) + "/examples/MUSTER.INF"));
    // The same expected list as for the example above, so the way through pkaus and pkein must
    // give what the way through pkwandl and pkrueck gives, with ps as in the list.
    const std::string soll = zurueck(d, {"MUSTER", "4711", "-i=MUSTER.INF"}, psVon(zeilen(muster)));
    const Programm aus{{}, PK_PKAUS, ""};
    // The test stops here if pkaus fails, because pkein would have no file to read. The CSV comes
    // from the real program and not from csvZeile, so a change to its header or its quoting shows
    // up in the comparison below.
    ASSERT_EQ(starte(aus, {"MUSTER.KDL", "M.csv"}, d.pfad()).status, 0);
    const Ergebnis e = starte(pkein(), {"M.csv", "M.KDL"}, d.pfad());
    EXPECT_EQ(e.status, 0) << e.aus;
    EXPECT_EQ(d.lies("M.KDL").value_or("<absent>"), soll);
#endif
}

}  // namespace
