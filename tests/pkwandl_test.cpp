// pkwandl as a black box: arguments, files, console bytes, exit status and
// the EDBS file, case by case.
#include "lauf.h"
#include "referenz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace pktest;

namespace {

// The ten values stand in the order of a list line: nb, point number, pa, va, ls, ps, then y and
// x, each as whole part and fraction. P1 comes out as "   1.00001  0 010          000  0
// 4512345.123 5623456.789", so va 10 becomes 010 and the two fractions follow their dots.
const ref::Punkt P1{1, 1, 0, 10, 0, 0, 4512345, 123, 5623456, 789};
const ref::Punkt P2{12, 37, 7, 100, 7, 5, 4512987, 50, 5624010, 5};
const ref::Punkt P3{120, 4, 2, 7, 12, 0, 4513020, 0, 5622999, 999};

using ref::liste;

// Last three digits of the year, so 2031 gives 31 and 1999 gives 999. The header from standardKopf
// takes the whole year instead, and both start from jahr().
int jdb() { return jahr() % 1000; }

// Values that the point records must show when no -g option picks another district. The fourth
// one, 1, is the class of the district, which ref::klasse needs to turn a pa into the expected
// lga.
ref::Vorgaben standardLauf() { return ref::Vorgaben{3401, "ALTDORF", 1234, 1, jdb()}; }

// Project and number are the parts that differ between cases. The INF name stays ORT.INF even for
// another project, because the INF file comes from PKWANDL and not from the project name; a run
// with a different INF file needs its own Kopf.
ref::Kopf standardKopf(const std::string& projekt = "ORT", long aNr = 4711) {
    return ref::Kopf{projekt, "ORT.INF", aNr, "VAMUS", 3401, "ALTDORF", 1234, jahr(), 1};
}

// A complete run: summary, one progress text per point, closing line break.
std::string erfolg(const ref::Kopf& k, int punkte) { return ref::kopf(k) + ref::fortschritt(1, punkte) + "\n"; }

// The defaults match those of standardKopf. A case with its own project or number has to pass it
// both here and to standardKopf, or the console text and the file contents will expect different
// runs.
std::string edb(const std::vector<ref::Punkt>& pp, const std::string& projekt = "ORT", long aNr = 4711,
                ref::Vorgaben l = standardLauf(), long amt = 3401) {
    // The office number is handed over on its own although the run values in l hold 3401 too, so
    // changing one of them does not change the other.
    return ref::edb(amt, aNr, projekt, pp, l);
}

// Used for too few arguments and also when an option stands where the project or the number
// belongs: "-a=1" in first place or "-j=99" in second place ends in this text and status 1.
const std::string USAGE = ref::hilfeW;

}  // namespace

// Several cases fix the order of the checks as well as their messages. "12a" followed by "Extra"
// must report the option (status 10) before the number (status 9), and a nine-character name
// holding a tab must report its length (status 11) before the control byte (status 19). Where a
// case names an input list together with an expected missing EDBS file, it shows that the run
// stopped without leaving output behind.
TEST(Pkwandl, Faelle) {
    // Three lines with CR LF endings. Cases that are expected to fail early still get this usable
    // list, so that the failure can be put down to the arguments or the INF file.
    const std::string kdl3 = liste({P1, P2, P3});
    // Holds no point record, so a run that wrote the three points of kdl3 over it, or merely
    // emptied it, would change its contents and fail the comparison.
    const std::string alt = ref::aknd(3401, 4711, "ORT") + ref::aend;  // an earlier EDBS file
    auto k = standardKopf();
    // In .danach, std::nullopt means that the file must not exist. In .pkwandl it means that the
    // variable is unset (status 4), while "" is a set but empty name that fails on opening (status
    // 2). Apart from USAGE, the .aus texts carry no banner, whereas the tests below put
    // ref::bannerW in front themselves. Literals such as "A\x1a" "B" are split because a hex
    // escape would otherwise take the B as a further digit. The run of 300 blanks is longer than
    // the 253 characters a point line may have, yet it counts as blank and raises no error.
    std::vector<Fall> faelle = {
        {.name = "main path",
         .args = {"ORT", "4711"},
         .dateien = {{"ORT.KDL", kdl3}, {"ORT.INF", ref::INF}},
         .aus = erfolg(k, 3),
         .status = 0,
         .danach = {{"ORT.EDB", edb({P1, P2, P3})}}},
        {.name = "no argument", .args = {}, .aus = USAGE, .status = 1},
        {.name = "one argument",
         .args = {"ORT"},
         .dateien = {{"ORT.KDL", kdl3}},
         .aus = USAGE,
         .status = 1,
         .danach = {{"ORT.EDB", std::nullopt}}},
        {.name = "option as project", .args = {"-a=1", "4711"}, .aus = USAGE, .status = 1},
        {.name = "option as number",
         .args = {"ORT", "-j=99"},
         .dateien = {{"ORT.KDL", kdl3}},
         .aus = USAGE,
         .status = 1,
         .danach = {{"ORT.EDB", std::nullopt}}},
        {.name = "argument 3 not an option, before a bad number",
         .args = {"ORT", "12a", "Extra", "noch"},
         .aus = "Argument 3 ist keine Option: Extra\n",
         .status = 10},
        {.name = "argument 4 not an option",
         .args = {"ORT", "1", "-a=1", "x"},
         .aus = "Argument 4 ist keine Option: x\n",
         .status = 10},
        {.name = "empty argument 3", .args = {"ORT", "1", ""}, .aus = "Argument 3 ist keine Option: \n", .status = 10},
        {.name = "number with a letter",
         .args = {"ORT", "12a"},
         .dateien = {{"ORT.KDL", kdl3}},
         .aus = "Antragsnummer nicht numerisch: 12a\n",
         .status = 9,
         .danach = {{"ORT.EDB", std::nullopt}}},
        {.name = "number with a sign",
         .args = {"ORT", "+12"},
         .aus = "Antragsnummer nicht numerisch: +12\n",
         .status = 9},
        {.name = "number with a blank",
         .args = {"ORT", " 12"},
         .aus = "Antragsnummer nicht numerisch:  12\n",
         .status = 9},
        {.name = "number with a byte above 127",
         .args = {"ORT", "12\xB2"},
         .aus = "Antragsnummer nicht numerisch: 12\xB2\n",
         .status = 9},
        {.name = "number of seven digits",
         .args = {"ORT", "1234567"},
         .dateien = {{"ORT.KDL", kdl3}},
         .aus = cp437(u8"Antragsnummer zu groß (höchstens 6 Stellen): 1234567\n"),
         .status = 12,
         .danach = {{"ORT.EDB", std::nullopt}}},
        {.name = "leading zeros do not count",
         .args = {"ORT", "000999999"},
         .dateien = {{"ORT.KDL", ""}, {"ORT.INF", ref::INF}},
         .aus = erfolg(standardKopf("ORT", 999999), 0),
         .status = 0,
         .danach = {{"ORT.EDB", edb({}, "ORT", 999999)}}},
        {.name = "leading zeros",
         .args = {"ORT", "0042"},
         .dateien = {{"ORT.KDL", ""}, {"ORT.INF", ref::INF}},
         .aus = erfolg(standardKopf("ORT", 42), 0),
         .status = 0,
         .danach = {{"ORT.EDB", edb({}, "ORT", 42)}}},
        {.name = "empty number",
         .args = {"ORT", ""},
         .dateien = {{"ORT.KDL", ""}, {"ORT.INF", ref::INF}},
         .aus = erfolg(standardKopf("ORT", 0), 0),
         .status = 0,
         .danach = {{"ORT.EDB", edb({}, "ORT", 0)}}},
        {.name = "project name of nine",
         .args = {"ABCDEFGHI", "1"},
         .dateien = {{"ABCDEFGHI.KDL", kdl3}},
         .aus = cp437(u8"Projektname zu lang (höchstens 8 Zeichen): ABCDEFGHI\n"),
         .status = 11,
         .danach = {{"ABCDEFGHI.EDB", std::nullopt}}},
        {.name = "line feed in the project name",
         .args = {"A\nB", "1"},
         .dateien = {{"A\nB.KDL", kdl3}, {"ORT.INF", ref::INF}},
         .aus = cp437(u8"Ungültiges Zeichen im Projektnamen: A\nB\n"),
         .status = 19,
         .danach = {{"A\nB.EDB", std::nullopt}},
         .nurPosix = true},
        {.name = "0x1A in the project name",
         .args = {"A\x1a"
                  "B",
                  "1"},
         .dateien = {{"A\x1a"
                      "B.KDL",
                      kdl3},
                     {"ORT.INF", ref::INF}},
         .aus = cp437(u8"Ungültiges Zeichen im Projektnamen: A\x1a"
                      "B\n"),
         .status = 19,
         .danach = {{"A\x1a"
                     "B.EDB",
                     std::nullopt}},
         .nurPosix = true},
        {.name = "DEL in the project name, before the length test's neighbour",
         .args = {"A\x7f", "1"},
         .aus = cp437(u8"Ungültiges Zeichen im Projektnamen: A\x7f\n"),
         .status = 19,
         .nurPosix = true},
        {.name = "too long comes before a control byte",
         .args = {"ABCDEFGH\t", "1"},
         .aus = cp437(u8"Projektname zu lang (höchstens 8 Zeichen): ABCDEFGH\t\n"),
         .status = 11,
         .nurPosix = true},
        {.name = "INF file named like the EDBS file that the run creates",
         .args = {"ORT", "4711", "-i=ORT.EDB"},
         .dateien = {{"ORT.KDL", kdl3}},
         .aus = cp437(u8"Kann Datei ORT.EDB nicht zum Schreiben öffnen!\n"),
         .status = 3,
         .danach = {{"ORT.EDB", std::nullopt}, {"ORT.KDL", kdl3}}},
        {.name = "INF file is an existing EDBS file",
         .args = {"ORT", "4711", "-i=ORT.EDB"},
         .dateien = {{"ORT.KDL", kdl3}, {"ORT.EDB", alt}},
         .aus = cp437(u8"Kann Datei ORT.EDB nicht zum Schreiben öffnen!\n"),
         .status = 3,
         .danach = {{"ORT.EDB", alt}}},
        {.name = "project name of eight moves AKND",
         .args = {"ABCDEFGH", "4711"},
         .dateien = {{"ABCDEFGH.KDL", liste({P1})}, {"ORT.INF", ref::INF}},
         .aus = erfolg(standardKopf("ABCDEFGH"), 1),
         .status = 0,
         .danach = {{"ABCDEFGH.EDB", edb({P1}, "ABCDEFGH")}}},
        {.name = "project name of seven",
         .args = {"ABCDEFG", "4711"},
         .dateien = {{"ABCDEFG.KDL", ""}, {"ORT.INF", ref::INF}},
         .aus = erfolg(standardKopf("ABCDEFG"), 0),
         .status = 0,
         .danach = {{"ABCDEFG.EDB", edb({}, "ABCDEFG")}}},
        {.name = "project name of one, lower case kept",
         .args = {"o", "4711"},
         .dateien = {{"o.KDL", ""}, {"ORT.INF", ref::INF}},
         .aus = erfolg(standardKopf("o"), 0),
         .status = 0,
         .danach = {{"o.EDB", edb({}, "o")}, {"O.EDB", std::nullopt}}},
        {.name = "no INF file named",
         .args = {"ORT", "1"},
         .dateien = {{"ORT.KDL", kdl3}},
         .pkwandl = std::nullopt,
         .aus = "Umgebungsvariable PKWANDL nicht gesetzt!\n"
                "Geben Sie mit der Option -i=<infdatei> die INF-Datei an,\n"
                "oder sprechen Sie mit Ihrem Systembetreuer!\n",
         .status = 4,
         .danach = {{"ORT.EDB", std::nullopt}}},
        {.name = "missing KDL list",
         .args = {"ORT", "1"},
         .dateien = {{"ORT.INF", ref::INF}},
         .aus = cp437(u8"Kann Datei ORT.KDL nicht zum Lesen öffnen!\n"),
         .status = 2,
         .danach = {{"ORT.EDB", std::nullopt}}},
        {.name = "missing INF file leaves an old EDBS file as it was",
         .args = {"ORT", "1"},
         .dateien = {{"ORT.KDL", kdl3}, {"ORT.EDB", alt}},
         .pkwandl = "FEHLT.INF",
         .aus = cp437(u8"Kann Datei FEHLT.INF nicht zum Lesen öffnen!\n"),
         .status = 2,
         .danach = {{"ORT.EDB", alt}}},
        {.name = "empty INF name",
         .args = {"ORT", "1"},
         .dateien = {{"ORT.KDL", kdl3}},
         .pkwandl = "",
         .aus = cp437(u8"Kann Datei  nicht zum Lesen öffnen!\n"),
         .status = 2,
         .danach = {{"ORT.EDB", std::nullopt}},
         .nurPosix = true},
        {.name = "empty KDL list",
         .args = {"ORT", "4711"},
         .dateien = {{"ORT.KDL", ""}, {"ORT.INF", ref::INF}},
         .aus = erfolg(k, 0),
         .status = 0,
         .danach = {{"ORT.EDB", edb({})}}},
        {.name = "LF input, last line without line break",
         .args = {"ORT", "4711"},
         .dateien = {{"ORT.KDL", liste({P1, P2}, "\n") + liste({P3}).substr(0, 58)}, {"ORT.INF", ref::INF}},
         .aus = erfolg(k, 3),
         .status = 0,
         .danach = {{"ORT.EDB", edb({P1, P2, P3})}}},
        {.name = "CR bytes dropped anywhere, 0x1A ends the list",
         .args = {"ORT", "4711"},
         .dateien = {{"ORT.KDL", "\r" + liste({P1}).insert(20, "\r\r") + liste({P2}) + "\x1a" + liste({P3})},
                     {"ORT.INF", ref::INF}},
         .aus = erfolg(k, 2),
         .status = 0,
         .danach = {{"ORT.EDB", edb({P1, P2})}}},
        {.name = "blank lines give no record",
         .args = {"ORT", "4711"},
         .dateien = {{"ORT.KDL",
                      "\r\n" + liste({P1}) + "   \t \r\n\r\n" + std::string(300, ' ') + "\r\n" + liste({P2}) + "\r\n"},
                     {"ORT.INF", ref::INF}},
         .aus = erfolg(k, 2),
         .status = 0,
         .danach = {{"ORT.EDB", edb({P1, P2})}}},
    };
    pruefe(pkwandl(), faelle);
}

// Every point field at the ends of its range, and the accuracy class that
// each pa gives in districts of class 1 and 3.
TEST(Pkwandl, FelderUndKlassen) {
    // The first two rows fill the columns: nb has four, so it runs from -999 to 9999, and whole
    // coordinates have seven, so they run from -999999 to 9999999. The minus sign takes up a
    // column. Three rows carry a ps other than 0 (9, 1 and 5), without which the rule for ps would
    // not be tested. The pa values covered are 0, 1, 2, 3, 7 and 9.
    std::vector<ref::Punkt> pp = {
        {-999, -9999, 0, -99, -99, 9, -999999, -99, -999999, -99},
        {9999, 99999, 9, 999, 999, 1, 9999999, 999, 9999999, 999},
        {0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
        {1, 0, 7, 5, 10, 5, 99999, -5, 100000, 5},
        {2, 3, 2, 7, 100, 0, 4500000, 50, 5600000, 0},
        {3, 4, 3, 50, 50, 0, 4512345, 5, 5612345, 50},
    };
    // ps is written as 0 whatever the list holds
    for (const char* gem : {"ALTDORF", "BERGHEIM"}) {
        SCOPED_TRACE(gem);
        bool drei = std::string(gem) == "BERGHEIM";
        Verzeichnis d;
        d.schreibe("ORT.KDL", liste(pp));
        d.schreibe("ORT.INF", ref::INF);
        Optionen o;
        o.env["PKWANDL"] = "ORT.INF";
        // Naming ALTDORF must give the same file contents as the runs without -g, which also
        // expect standardLauf. BERGHEIM changes name, number and class together.
        Ergebnis e = starte(pkwandl(), {"ORT", "4711", std::string("-g=") + gem}, d.pfad(), o);
        // Has to stop the test here, since the code below cuts the output file into records and
        // needs a complete one.
        ASSERT_EQ(e.status, 0) << e.aus;
        ref::Vorgaben l = drei ? ref::Vorgaben{3401, "BERGHEIM", 1235, 3, jdb()} : standardLauf();
        EXPECT_EQ(d.lies("ORT.EDB"), edb(pp, "ORT", 4711, l));
        std::string satz = d.lies("ORT.EDB").value_or("");
        // a record of exactly 212 characters each, lga in column 140
        std::size_t z = satz.find("\r\n") + 2;
        // z skips the first line of the file, so record i starts at z + i * 214: 212 characters
        // plus CR LF. The last of the six points thus starts 1070 bytes after z.
        for (std::size_t i = 0; i < pp.size(); ++i) {
            std::string f = satz.substr(z + i * 214, 214);
            EXPECT_EQ(f.substr(212), "\r\n");
            EXPECT_EQ(f[59], '0');
            // Works out the class from pa and the district's class apart from the full comparison
            // above, so a failure names the pa at fault instead of showing two long texts.
            char lga = static_cast<char>('0' + ref::klasse(pp[i].pa, drei ? 3 : 1));
            EXPECT_EQ(f[140], lga) << "pa " << pp[i].pa;
        }
    }
}

// Lines that no FEIN record can carry end the run; the EDBS file is emptied.
TEST(Pkwandl, UngueltigePunktzeilen) {
    // The valid line that each broken one is derived from, and that also stands around it in the
    // list.
    const std::string gut = liste({P1});
    const std::string z = gut.substr(0, 58);  // "   1.00001  0 010          000  0  4512345.123 5623456.789"
    // Overwrites from pos on and does not insert, so text of equal length leaves the later columns
    // in place: mit(27, "0x1") swaps just the three digits of ls. Text that runs past the end
    // makes the line longer: mit(55, "1000") replaces 789 and gives 59 characters.
    auto mit = [&](std::size_t pos, const std::string& neu) {
        std::size_t hinten = pos + neu.size();
        return z.substr(0, pos) + neu + (hinten < z.size() ? z.substr(hinten) : "");
    };
    struct Z {
        std::string name, zeile;
    };
    // Counted from 0, the valid line has nb in columns 0 to 3, a dot in 4, pa in 12, va in 14 to
    // 16, ls in 27 to 29, ps in 32, y from 35 and x from 47, with the fractions in 43 to 45 and 55
    // to 57. Cutting at 46 leaves eight fields. The entry for ps writes twelve characters from
    // column 30, so that 40000 fits in and y shrinks to 12345, still followed by its own dot.
    std::vector<Z> zeilen = {
        {.name = "fewer than ten fields", .zeile = z.substr(0, 46)},
        {.name = "a field that is no number", .zeile = mit(27, "0x1")},
        {.name = "first dot not in column 4", .zeile = "12345.00001" + z.substr(10)},
        {.name = "eight-digit y value", .zeile = z.substr(0, 34) + "45123456.123 5623456.789"},
        {.name = "nb beyond four columns", .zeile = mit(0, "10000")},
        {.name = "pa of two digits", .zeile = mit(11, "10")},
        {.name = "va beyond three columns", .zeile = mit(13, " 1000")},
        {.name = "negative ls beyond three columns", .zeile = mit(26, "-100")},
        {.name = "ps beyond 16 bits", .zeile = mit(30, " 40000 12345")},
        {.name = "x fraction beyond three columns", .zeile = mit(55, "1000")},
        {.name = "value beyond 32 bits", .zeile = mit(55, "99999999999")},
        {.name = "a lone dot", .zeile = "."},
        {.name = "line of 254 characters", .zeile = z + std::string(196, 'x')},
    };
    for (const auto& [name, zeile] : zeilen) {
        SCOPED_TRACE(name);
        Verzeichnis d;
        // The broken line is number 4: a point, a blank line, a point, then the broken one. The
        // blank line counts as a line but not as a point, hence "Zeile 4" after progress for two
        // points. The valid line behind it must not be reached.
        d.schreibe("ORT.KDL", gut + "\r\n" + gut + zeile + "\r\n" + gut);
        d.schreibe("ORT.INF", ref::INF);
        Optionen o;
        o.env["PKWANDL"] = "ORT.INF";
        Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
        EXPECT_EQ(e.status, 15);
        // Of the line with 254 characters, the message repeats the first 253.
        std::string gezeigt = zeile.size() > 253 ? zeile.substr(0, 253) : zeile;
        EXPECT_EQ(e.aus,
                  konsole(ref::bannerW + ref::kopf(standardKopf()) + ref::fortschritt(1, 2) +
                          cp437(u8"\nFehler in KDL-Datei\nUngültige Punktzeile in Zeile 4: ") + gezeigt + "\n\n"));
        EXPECT_EQ(d.lies("ORT.EDB"), std::nullopt);  // made by the run, gone again
    }
    // a line of 253 characters is read whole; a last line without a line
    // break is shown without one
    Verzeichnis d;
    // 58 + 195 makes exactly 253 characters, and the trailing blanks do no harm, so the first line
    // counts as a point. The second is cut short and has no line break, which is why the expected
    // text ends in one line feed where the loop above expects two.
    d.schreibe("ORT.KDL", z + std::string(195, ' ') + "\r\n" + "   1.0000");
    d.schreibe("ORT.INF", ref::INF);
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(e.status, 15);
    EXPECT_EQ(e.aus, konsole(ref::bannerW + ref::kopf(standardKopf()) + ref::fortschritt(1, 1) +
                             cp437(u8"\nFehler in KDL-Datei\nUngültige Punktzeile in Zeile 2:    1.0000\n")));
}

// Far into a long list, past many read blocks, the line number of an
// invalid line still counts every line, blank ones and LF-only ones too.
TEST(Pkwandl, UngueltigNachVielenZeilen) {
    // Two line lengths, one ending in CR LF and one in LF, so that line starts do not fall at
    // regular offsets in the file.
    const std::string z = liste({P1}), zLf = liste({P2}, "\n");
    std::string kdl;
    int punkte = 0, zeilen = 0;
    for (int i = 0; i < 30000; ++i, ++zeilen) {
        // Blank lines come at i = 3, 10, 17 and so on, in turn as a bare CR LF and as blanks and a
        // tab with LF. They raise zeilen but not punkte: of 30000 lines, 4286 are blank and 25714
        // are points.
        if (i % 7 == 3) {
            kdl += i % 2 ? "\r\n" : " \t \n";
        } else {
            kdl += i % 5 == 0 ? zLf : z;
            ++punkte;
        }
    }
    kdl += " -12.00001  0 000          000  0  4512345 123 5623456.789\r\n" + z;
    Verzeichnis d;
    d.schreibe("ORT.KDL", kdl);
    d.schreibe("ORT.INF", ref::INF);
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(e.status, 15);
    // EXPECT_EQ would print both texts in full on failure, with one progress text for each of
    // 25714 points. This form shows the last 200 characters, where the line number stands.
    EXPECT_TRUE(e.aus ==
                konsole(ref::bannerW + ref::kopf(standardKopf()) + ref::fortschritt(1, punkte) +
                        cp437(u8"\nFehler in KDL-Datei\nUngültige Punktzeile in Zeile ") + std::to_string(zeilen + 1) +
                        ":  -12.00001  0 000          000  0  4512345 123 5623456.789\n\n"))
        << e.aus.substr(e.aus.size() - 200);
    EXPECT_EQ(d.lies("ORT.EDB"), std::nullopt);  // made by the run, gone again
}

// The EDBS file may not be opened over an input, nor where it cannot be.
TEST(Pkwandl, Ausgabedatei) {
    const std::string kdl = liste({P1});
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    // The message follows the banner directly, without the summary, so the output file has to be
    // refused before the summary is printed.
    const std::string meldung = ref::bannerW + cp437(u8"Kann Datei ORT.EDB nicht zum Schreiben öffnen!\n");
    if (!unterWine()) {
        SCOPED_TRACE("EDBS file is a symlink to the KDL list");
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl);
        d.schreibe("ORT.INF", ref::INF);
        // The link target is relative and is resolved from the directory of the link, so it points
        // to the list next to it wherever the test directory lies.
        std::filesystem::create_symlink("ORT.KDL", d / "ORT.EDB");
        Ergebnis e = starte(pkwandl(), {"ORT", "1"}, d.pfad(), o);
        EXPECT_EQ(e.status, 3);
        EXPECT_EQ(e.aus, konsole(meldung));
        // Opening the output for writing would have emptied the list through the link; unchanged
        // contents show that this did not happen.
        EXPECT_EQ(d.lies("ORT.KDL"), kdl);
    }
    if (!unterWine()) {
        SCOPED_TRACE("EDBS file is a hard link to the INF file");
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl);
        d.schreibe("ORT.INF", ref::INF);
        // Both names now stand for the same file and neither is a link to follow, so comparing
        // path names, even resolved ones, cannot find the clash.
        std::filesystem::create_hard_link(d / "ORT.INF", d / "ORT.EDB");
        Ergebnis e = starte(pkwandl(), {"ORT", "1"}, d.pfad(), o);
        EXPECT_EQ(e.status, 3);
        EXPECT_EQ(e.aus, konsole(meldung));
        EXPECT_EQ(d.lies("ORT.INF"), ref::INF);
    }
    {
        SCOPED_TRACE("EDBS file name is a directory");
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl);
        d.schreibe("ORT.INF", ref::INF);
        std::filesystem::create_directory(d / "ORT.EDB");
        Ergebnis e = starte(pkwandl(), {"ORT", "1"}, d.pfad(), o);
        EXPECT_EQ(e.status, 3);
        EXPECT_EQ(e.aus, konsole(meldung));
    }
    {
        SCOPED_TRACE("KDL list and INF file are directories");
        // One input at a time becomes a directory while the other stays a normal file, so the
        // message has to name the right one. Status 2 is the same as for a missing input.
        for (const char* n : {"ORT.KDL", "ORT.INF"}) {
            Verzeichnis d;
            d.schreibe("ORT.KDL", kdl);
            d.schreibe("ORT.INF", ref::INF);
            // The file has to go first, as create_directory does not replace an existing file.
            std::filesystem::remove(d / n);
            std::filesystem::create_directory(d / n);
            Ergebnis e = starte(pkwandl(), {"ORT", "1"}, d.pfad(), o);
            EXPECT_EQ(e.status, 2);
            EXPECT_EQ(e.aus, konsole(ref::bannerW + "Kann Datei " + n + cp437(u8" nicht zum Lesen öffnen!\n")));
        }
    }
}

// A full disk: the message after the progress texts, and never a partial file.
TEST(Pkwandl, VolleFestplatte) {
    if (unterWine()) GTEST_SKIP() << "file size limits and /dev/full are POSIX";
    // With 3000 points the complete file would have 326 + 3000 * 214 + 38 = 642364 bytes, far
    // above the limit of 5000 set below, which is reached within the 22nd point record.
    std::vector<ref::Punkt> pp(3000, P1);
    const std::string kdl = liste(pp);
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    // The leading line feed ends the line of progress texts, so that the message starts on a line
    // of its own.
    const std::string meldung = "\nFehler beim Schreiben der Datei ORT.EDB!\n";
    {
        SCOPED_TRACE("file size limit");
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl);
        d.schreibe("ORT.INF", ref::INF);
        d.schreibe("ORT.EDB", ref::aknd(3401, 4711, "ORT") + ref::aend);  // an earlier one, emptied
        // A copy, so that the limit does not carry over to the /dev/full run, which uses o again.
        Optionen g = o;
        g.dateiGrenze = 5000;
        Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), g);
        EXPECT_EQ(e.status, 17);
        // Guards the subtraction in the next check, which would wrap around if the output were
        // shorter than the message.
        ASSERT_GE(e.aus.size(), meldung.size());
        EXPECT_EQ(e.aus.substr(e.aus.size() - meldung.size()), konsole(meldung));
        // Start and end of the output are compared, but not the progress between them: how many
        // points are reported before the write error shows depends on how the output is buffered.
        EXPECT_EQ(e.aus.substr(0, ref::bannerW.size() + ref::kopf(standardKopf()).size()),
                  konsole(ref::bannerW + ref::kopf(standardKopf())));
        // The file was there before the run, so it stays and is left empty. In the other tests, a
        // file that the failed run made itself is removed.
        EXPECT_EQ(d.lies("ORT.EDB"), "");
    }
    // Where the device is missing or not writable, this part is left out without a message.
    if (::access("/dev/full", W_OK) == 0) {
        SCOPED_TRACE("/dev/full");
        Verzeichnis d;
        d.schreibe("ORT.KDL", liste({P1}));
        d.schreibe("ORT.INF", ref::INF);
        // Writes to /dev/full fail for lack of space. With a single point the whole output is just
        // 578 bytes, so the error may not show until buffered data is flushed or the file is
        // closed, and it must still lead to status 17.
        std::filesystem::create_symlink("/dev/full", d / "ORT.EDB");
        Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
        EXPECT_EQ(e.status, 17);
        EXPECT_EQ(e.aus, konsole(ref::bannerW + ref::kopf(standardKopf()) + ref::fortschritt(1, 1) + meldung));
    }
}

// Record numbers go up to 999999; the point line that would be record
// 1000000 ends the run. Blank lines between points take no number.
TEST(Pkwandl, ZuVielePunkte) {
    const std::string z = liste({P1});
    std::string kdl;
    // Room for about 60 MB at once, so that the string does not have to grow and copy itself while
    // the million lines are added.
    kdl.reserve(z.size() * 1000001 + 8);
    // If this blank line took a record number, the run would end one point early and report 999998
    // points instead of 999999.
    kdl += "\r\n";
    for (int i = 0; i < 1000000; ++i) kdl += z;
    Verzeichnis d;
    d.schreibe("ORT.KDL", kdl);
    d.schreibe("ORT.INF", ref::INF);
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(e.status, 16);
    std::string erwartet = ref::bannerW + ref::kopf(standardKopf()) + ref::fortschritt(1, 999999) +
                           cp437(u8"\nZu viele Punkte: höchstens 999999 in einer EDBS-Datei!\n");
    // Compared as a plain truth value, since printing both texts on failure would mean close to a
    // million progress texts each.
    EXPECT_TRUE(e.aus == konsole(erwartet)) << "console output differs";
    EXPECT_EQ(d.lies("ORT.EDB"), std::nullopt);  // made by the run, gone again

    // one point less is complete; from record 100000 on the counter has six digits
    kdl.resize(kdl.size() - z.size());
    // Runs in the same directory, with the list now holding the blank line and 999999 points.
    d.schreibe("ORT.KDL", kdl);
    e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(e.status, 0);
    std::string edb = d.lies("ORT.EDB").value_or("");
    // For project ORT, 326 bytes come before the first point record and 38 after the last, which
    // makes 214000150 in all. A longer or shorter project name may change the first figure.
    EXPECT_EQ(edb.size(), 326 + 999999u * 214 + 38);
    // Record n starts at 326 + (n - 1) * 214. Checking the last one shows that the counter reaches
    // 999999 and that no earlier record has shifted the ones after it.
    EXPECT_EQ(edb.substr(326 + 999998u * 214, 214), ref::fein(999999, P1, standardLauf()));
}
