// pkpruef as a black box: a KDL list with its INF file, checked as pkwandl
// reads them (every invalid line reported with its number and reason, the
// status pkwandl would end with), and EDBS files with each kind of damage;
// the hints on the points of both and their closing lines, -w. It writes
// nothing.
#include "lauf.h"
#include "referenz.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <tuple>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pktest;

namespace {

// The values stand in the order of a list line's fields: nb, nr, pa, va, ls, ps, then yVk, yNk,
// xVk, xNk. P1 lies in Gauß-Krüger strip 4, since its yVk 4512345 begins with 4, and the closing
// lines of many cases rest on that.
const ref::Punkt P1{1, 1, 0, 10, 0, 0, 4512345, 123, 5623456, 789};
// P2 has negative values for nb and the coordinates, so the signs are read too. Its xVk of -562401
// puts it in no strip: in a list of P1 and P2 just half of the points fit Gauß-Krüger and the
// position becomes WEDER, while with P1 twice two of three fit and P2 gets the hint AUSSERHALB.
const ref::Punkt P2{-12, 37, 7, 100, 7, 5, 4512987, 50, -562401, -5};

using ref::zeile;

// The summary pkwandl prints, without its line of the EDBS file.
std::string kopf() {
    // The numbers and names must agree with ref::INF and with the arguments "ORT" and "4711" the
    // cases pass. jahr() is asked at run time, so the expected text does not go stale with the
    // year.
    std::string k = ref::kopf({"ORT", "ORT.INF", 4711, "VAMUS", 3401, "ALTDORF", 1234, jahr(), 1});
    // The line of the output file is cut out of the reference text by its exact wording; it must
    // stand there just as spelled here, line break included, or the erase takes the wrong
    // characters.
    return k.erase(k.find("Ausgabedatei: "), std::string("Ausgabedatei: ORT.EDB\n").size());
}

// The report takes two lines: number and quoted text, then the reason indented by four blanks. The
// text must be passed as the program quotes it, so a caller with a line of more than 253
// characters cuts it first.
std::string ungueltig(int nr, const std::string& text, const std::string& grund) {
    return cp437(u8"Ungültige Punktzeile in Zeile ") + std::to_string(nr) + ": " + text + "\n    " + grund + "\n";
}

// The closing lines: the values of ls with their counts and the list's
// position (none without points), the number of hints.
std::string schluss(const std::string& lagestatus, const std::string& lage, int hinweise) {
    // An empty lagestatus drops both the "Lagestatus" and the "Lage" line, whatever lage holds;
    // that is the form for lists without valid points and for those whose points are not kept. The
    // hint line follows in either case, with 0 as well.
    std::string r = lagestatus.empty() ? "" : "Lagestatus: " + lagestatus + "\nLage: " + lage + "\n";
    return r + "Hinweise: " + std::to_string(hinweise) + "\n";
}
const std::string GK4 = cp437(u8"Gauß-Krüger, Meridianstreifen 4");
const std::string WEDER = cp437(u8"weder Gauß-Krüger- noch UTM-Koordinaten");
const std::string AUSSERHALB = cp437(u8"außerhalb der Gauß-Krüger-Streifen 2 bis 5");

using ref::zaehler;

// Columns as the reasons give them, counted from 1.
std::string punkt(int spalte) {
    // The tests change a line by offsets from 0, while this takes the column from 1: a dot
    // overwritten at offset 4 is reported as column 5, the one at offset 42 as column 43.
    return "In Spalte " + std::to_string(spalte) + " steht nicht der Punkt \".\" des Formats.";
}

// The limits are passed as text and are themselves allowed values: va from -99 to 999 refuses
// 1000, ls refuses -100.
std::string bereich(const std::string& feld, const std::string& von, const std::string& bis) {
    return "Feld " + feld + cp437(u8" außerhalb von ") + von + " bis " + bis + ".";
}

// The count is that of the whole line without its line break, with a tab as one character: 47
// characters of a sound line, a tab and a digit give 49.
std::string kurz(int zeichen) {
    return "Die Zeile hat nur " + std::to_string(zeichen) + " Zeichen; eine Punktzeile hat 58.";
}

// A field that is no number, quoted with its own columns (von to bis), or
// from where the reading found it (ab) when that is in no field's columns.
std::string keineZahl(const std::string& feld, const std::string& text, int von, int bis) {
    // A field of one column is named without "bis": pa gives "(Spalte 13)", yNk gives "(Spalte 44
    // bis 46)".
    return "Feld " + feld + " ist keine Zahl: \"" + text + "\" (Spalte " + std::to_string(von) +
           (von == bis ? "" : " bis " + std::to_string(bis)) + ").";
}
// Here the quote starts where the reading stood and not at the field's own column: a "q" in column
// 11 is met while pa is sought, so it is reported for pa "ab Spalte 11" although pa belongs in
// column 13.
std::string keineZahlAb(const std::string& feld, const std::string& text, int ab) {
    return "Feld " + feld + " ist keine Zahl: \"" + text + "\" (ab Spalte " + std::to_string(ab) + ").";
}

// The four blanks are part of this text because ungueltig() indents just the first line of a
// reason. Callers join it to the first reason with a line break.
std::string tabulator(int spalte) {
    return cp437(u8"    Die Zeile enthält einen Tabulator (Spalte ") + std::to_string(spalte) +
           "); die Felder stehen dann nicht in ihren Spalten.";
}

// The verdicts of a KDL list.
std::string fehlerfrei(long hinweise) {
    // Three forms of one sentence: no hint, one hint in the singular, more in the plural. The
    // count must be the one given to schluss(), or verdict and "Hinweise:" line contradict each
    // other.
    if (hinweise == 0) return "Die KDL-Liste ist fehlerfrei.\n";
    return "Die KDL-Liste ist formal fehlerfrei; " + std::to_string(hinweise) +
           (hinweise == 1 ? cp437(u8" Hinweis ist zu prüfen.\n") : cp437(u8" Hinweise sind zu prüfen.\n"));
}
// Counts invalid lines, not faults: a line with a bad field and a tab as well is one line here.
std::string ungueltigeZeilen(int n) {
    return "Die KDL-Liste hat " + std::to_string(n) +
           (n == 1 ? cp437(u8" ungültige Zeile.\n") : cp437(u8" ungültige Zeilen.\n"));
}

const std::string HILFE = ref::hilfeP;

// Put in place as ORT.EDB before a run and compared afterwards. It is no EDBS text, so an output
// file written by the run would show at once as a difference.
const std::string ALT = "an earlier EDBS file\r\n";

}  // namespace

TEST(Pkpruef, KdlListe) {
    const std::string z1 = zeile(P1), z2 = zeile(P2);
    // Overwrites as many characters as t has, so the columns behind it stay where they are. At the
    // end of the line there is less to overwrite and the line grows: eleven digits put at offset
    // 55 of 58 characters make a line of 66.
    auto mit = [&](std::size_t spalte, const std::string& t) { return std::string(z1).replace(spalte, t.size(), t); };
    // 58 + 196 = 254 characters, one more than a line may have, so the limit itself is tested and
    // not just some very long line.
    const std::string lang = z1 + std::string(196, 'x');
    // one list with every kind of fault, some twice, between valid and blank lines
    const std::string liste = z1 + "\r\n" + mit(43, "1x3") + "\r\n\r\n" + z1.substr(0, 55) + "\r\n" + lang + "\r\n" +
                              mit(0, "10000") + "\r\n" + z2 + "\n" + "12345.00001" + z1.substr(10) + "\r\n" +
                              z1.substr(0, 34) + "45123456.123 5623456.789\r\n" + mit(26, "-100") + "\r\n   \t\r\n" +
                              mit(30, " 40000 12345") + "\r\n" + mit(55, "99999999999") + "\r\n" + mit(13, " 1000") +
                              "\r\n" + "." + "\r\n" + z2;
    const std::string bericht =
        ungueltig(4, z1.substr(0, 55), kurz(55)) +
        ungueltig(5, lang.substr(0, 253), cp437(u8"Die Zeile ist länger als 253 Zeichen.")) +
        ungueltig(6, mit(0, "10000"), punkt(5)) + ungueltig(8, "12345.00001" + z1.substr(10), punkt(5)) +
        ungueltig(9, z1.substr(0, 34) + "45123456.123 5623456.789", bereich("yVk", "-999999", "9999999")) +
        ungueltig(10, mit(26, "-100"), bereich("ls", "-99", "999")) +
        ungueltig(12, mit(30, " 40000 12345"), bereich("ps", "-32768", "32767")) +
        ungueltig(13, mit(55, "99999999999"), bereich("xNk", "-99", "999")) +
        ungueltig(14, mit(13, " 1000"), bereich("va", "-99", "999")) + ungueltig(15, ".", kurz(1));
    pruefe(pkpruef(),
           {
               // "1x3" in yNk: its number ends at the "x", in yNk's columns
               {.name = "every invalid line once, with its reason",
                .args = {"ORT", "4711"},
                .dateien = {{"ORT.KDL", liste}, {"ORT.INF", ref::INF}, {"ORT.EDB", ALT}},
                .pkwandl = "ORT.INF",
                // the second P2 is the first one's number again
                .aus = kopf() + ungueltig(2, mit(43, "1x3"), keineZahl("yNk", "1x3", 44, 46)) + bericht + "\n" +
                       "Zeile 16: Punkt -12.00037: Punktnummer schon in Zeile 7\n\n" + zaehler(3, 2, 11) +
                       schluss("007 (2), 000 (1)", WEDER, 1) + ungueltigeZeilen(11),
                .status = 15,
                .danach = {{"ORT.EDB", ALT}, {"ORT.KDL", liste}}},
               {.name = "a sound list",
                .args = {"ORT", "4711"},
                .dateien = {{"ORT.KDL", z1 + "\r\n\r\n" + z2 + "\r\n"}, {"ORT.INF", ref::INF}},
                .pkwandl = "ORT.INF",
                .aus = kopf() + zaehler(2, 1, 0) + schluss("000 (1), 007 (1)", WEDER, 0) +
                       "Die KDL-Liste ist fehlerfrei.\n",
                .status = 0,
                .danach = {{"ORT.EDB", std::nullopt}}},
               {.name = "an empty list",
                .args = {"ORT", "4711"},
                .dateien = {{"ORT.KDL", ""}, {"ORT.INF", ref::INF}},
                .pkwandl = "ORT.INF",
                .aus = kopf() + zaehler(0, 0, 0) + schluss("", "", 0) + "Die KDL-Liste ist leer.\n",
                .status = 0,
                .danach = {{"ORT.EDB", std::nullopt}}},
               {.name = "blank lines only",
                .args = {"ORT", "4711"},
                .dateien = {{"ORT.KDL", "\r\n  \r\n"}, {"ORT.INF", ref::INF}},
                .pkwandl = "ORT.INF",
                .aus = kopf() + zaehler(0, 2, 0) + schluss("", "", 0) + "Die KDL-Liste ist leer.\n",
                .status = 0},
               {.name = "a last line without line break",
                .args = {"ORT", "4711"},
                .dateien = {{"ORT.KDL", z1 + "\r\n" + z1.substr(0, 20)}, {"ORT.INF", ref::INF}},
                .pkwandl = "ORT.INF",
                .aus = kopf() + ungueltig(2, z1.substr(0, 20), kurz(20)) + "\n" + zaehler(1, 0, 1) +
                       schluss("000 (1)", GK4, 0) + ungueltigeZeilen(1),
                .status = 15},
               // pkwandl's own errors end it as they end pkwandl
               {.name = "missing KDL list",
                .args = {"ORT", "4711"},
                .dateien = {{"ORT.INF", ref::INF}},
                .pkwandl = "ORT.INF",
                .aus = cp437(u8"Kann Datei ORT.KDL nicht zum Lesen öffnen!\n"),
                .status = 2},
               {.name = "missing INF file",
                .args = {"ORT", "4711"},
                .dateien = {{"ORT.KDL", z1}},
                .pkwandl = "FEHLT.INF",
                .aus = cp437(u8"Kann Datei FEHLT.INF nicht zum Lesen öffnen!\n"),
                .status = 2},
               {.name = "INF error",
                .args = {"ORT", "4711"},
                .dateien = {{"ORT.KDL", z1}, {"ORT.INF", "[GEMARKUNG]\nG = 1 2\n"}},
                .pkwandl = "ORT.INF",
                .aus = "Fehler in INF-Datei\nUnbekannte Lagegenauigkeit in Zeile 2\nG = 1 2\n\n",
                .status = 8},
               {.name = "an option value",
                .args = {"ORT", "4711", "-l=2"},
                .dateien = {{"ORT.KDL", z1}, {"ORT.INF", ref::INF}},
                .pkwandl = "ORT.INF",
                .aus = cp437(u8"Ungültiger Wert:    2 in Option: -L !\n"),
                .status = 7},
               {.name = "a project name too long",
                .args = {"ABCDEFGHI", "1"},
                .dateien = {},
                .pkwandl = "ORT.INF",
                .aus = cp437(u8"Projektname zu lang (höchstens 8 Zeichen): ABCDEFGHI\n"),
                .status = 11},
               {.name = "no argument", .args = {}, .dateien = {}, .pkwandl = "ORT.INF", .aus = HILFE, .status = 1},
               // a lone request for help names no EDBS file
               {.name = "--help", .args = {"--help"}, .dateien = {}, .pkwandl = "ORT.INF", .aus = HILFE, .status = 1},
               {.name = "-h", .args = {"-h"}, .dateien = {}, .pkwandl = "ORT.INF", .aus = HILFE, .status = 1},
               {.name = "-?", .args = {"-?"}, .dateien = {}, .pkwandl = "ORT.INF", .aus = HILFE, .status = 1},
               {.name = "/?", .args = {"/?"}, .dateien = {}, .pkwandl = "ORT.INF", .aus = HILFE, .status = 1},
               {.name = "-H is a file name",
                .args = {"-H"},
                .dateien = {},
                .pkwandl = "ORT.INF",
                .aus = cp437(u8"Kann Datei -H.EDB nicht zum Lesen öffnen!\n"),
                .status = 2},
               // a KDL list named alone is told apart by its content, whatever its name
               {.name = "a KDL list alone",
                .args = {"ORT.KDL"},
                .dateien = {{"ORT.KDL", z1 + "\r\n"}},
                .pkwandl = std::nullopt,
                .aus = cp437(u8"ORT.KDL ist eine KDL-Liste; sie prüft: pkpruef <Projekt> <AntrNr> [-Optionen]\n"),
                .status = 1},
               {.name = "a KDL list alone, named as an EDBS file, with -w",
                .args = {"ORT", "-w"},
                .dateien = {{"ORT.EDB", "\r\n" + z1 + "\r\n"}},
                .pkwandl = std::nullopt,
                .aus = cp437(u8"ORT.EDB ist eine KDL-Liste; sie prüft: pkpruef <Projekt> <AntrNr> [-Optionen]\n"),
                .status = 1},
           });
}

// The reason of an invalid line names what the user can mend: a list saved
// as UTF-8, a line cut short, a field that is no number (as the reading
// splits the line), and a tab that moves the fields out of their columns.
TEST(Pkpruef, Gruende) {
    const std::string z1 = zeile(P1);
    // Same width in, same width out: the case changes one place and the other fields keep their
    // columns. That is what lets the expected columns be written down as constants.
    auto mit = [&](std::size_t spalte, const std::string& t) { return std::string(z1).replace(spalte, t.size(), t); };
    // The three bytes of the UTF-8 byte-order mark; used here on the second line, where they are
    // ordinary characters that push the fields to the right.
    const std::string bom = "\xEF\xBB\xBF";
    struct G {
        std::string name, zeile, grund;
    };
    // The tab in pa is the least obvious case. A tab counts as whitespace, so pa is not found at
    // column 13 and the next number is taken for it: va, which is 10 in P1. The reason is then the
    // range 0 to 9, not "keine Zahl", and the tab's column is told in a second line. In the same
    // way "45I3112" would read as 45; the quote still gives the seven characters of yVk's columns
    // 36 to 42.
    const std::vector<G> faelle = {
        {.name = "a line cut after 30 characters", .zeile = z1.substr(0, 30), .grund = kurz(30)},
        {.name = "a line of 58 whose last field is blank",
         .zeile = mit(55, "   "),
         .grund = "Weniger als zehn Felder: xNk fehlt."},
        {.name = "a letter in pa", .zeile = mit(12, "x"), .grund = keineZahl("pa", "x", 13, 13)},
        {.name = "a tab in pa", .zeile = mit(12, "\t"), .grund = bereich("pa", "0", "9") + "\n" + tabulator(13)},
        {.name = "a sign and a letter", .zeile = mit(35, "-a"), .grund = keineZahl("yVk", "-a12345", 36, 42)},
        // the letter ends yVk's number: the reading would take the rest for yNk
        {.name = "a letter in the metres of yVk",
         .zeile = mit(35, "45I3112.936"),
         .grund = keineZahl("yVk", "45I3112", 36, 42)},
        {.name = "a letter in the metres of xVk",
         .zeile = mit(47, "562345O"),
         .grund = keineZahl("xVk", "562345O", 48, 54)},
        {.name = "a letter in yNk", .zeile = mit(43, "12Z"), .grund = keineZahl("yNk", "12Z", 44, 46)},
        {.name = "a letter in va", .zeile = mit(14, "0X0"), .grund = keineZahl("va", "0X0", 15, 17)},
        // between the fields: the field being read, as the reading splits the line
        {.name = "at most 20 characters of a field",
         .zeile = mit(10, std::string(23, 'y')),
         .grund = keineZahlAb("pa", std::string(20, 'y'), 11)},
        {.name = "a letter between nr and pa", .zeile = mit(10, "q"), .grund = keineZahlAb("pa", "q", 11)},
        {.name = "a tab after the fields, a dot missing",
         .zeile = mit(42, "\t"),
         .grund = punkt(43) + "\n" + tabulator(43)},
        {.name = "a tab that a short line hides",
         .zeile = z1.substr(0, 47) + "\t5",
         .grund = kurz(49) + "\n" + tabulator(48)},
        {.name = "a tab before a letter",
         .zeile = mit(11, "\tx"),
         .grund = keineZahl("pa", "x", 13, 13) + "\n" + tabulator(12)},
        {.name = "a tab in a line too long",
         .zeile = "\t" + z1 + std::string(200, ' ') + "x",
         .grund = cp437(u8"Die Zeile ist länger als 253 Zeichen.\n") + tabulator(1)},
    };
    // The cases become lists of one line each, so the expected text around the reason is the same
    // and a failure points to the reason alone.
    std::vector<Fall> ff;
    for (const G& g : faelle) {
        std::string l = g.zeile + "\r\n";
        // The quoted line is cut at 253 characters, which matters for the tab case of 1 + 58 + 200
        // + 1 = 260 characters; shorter lines pass through the cut whole. With no valid point the
        // counts are 0, 0, 1 and the closing lines have no position.
        ff.push_back({.name = g.name,
                      .args = {"ORT", "4711"},
                      .dateien = {{"ORT.KDL", l}, {"ORT.INF", ref::INF}},
                      .pkwandl = "ORT.INF",
                      .aus = kopf() + ungueltig(1, g.zeile.substr(0, 253), g.grund) + "\n" + zaehler(0, 0, 1) +
                             schluss("", "", 0) + ungueltigeZeilen(1),
                      .status = 15});
    }
    // the mark counts only at the start of the file
    ff.push_back({.name = "a mark on line 2",
                  .args = {"ORT", "4711"},
                  .dateien = {{"ORT.KDL", z1 + "\r\n" + bom + z1 + "\r\n"}, {"ORT.INF", ref::INF}},
                  .pkwandl = "ORT.INF",
                  .aus = kopf() + ungueltig(2, bom + z1, punkt(5)) + "\n" + zaehler(1, 0, 1) +
                         schluss("000 (1)", GK4, 0) + ungueltigeZeilen(1),
                  .status = 15});
    pruefe(pkpruef(), ff);
}

// A KDL list that begins with a UTF-8 byte-order mark: the mark is passed
// over, as pkwandl passes it over, and hinted at before every other hint;
// the line behind it is read from its first column.
TEST(Pkpruef, KennungDerKdlListe) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string z1 = zeile(P1);
    // Changes the line without the mark, so the offsets are those of an ordinary list; the cases
    // put the mark in front afterwards.
    auto mit = [&](std::size_t von, const std::string& t) { return std::string(z1).replace(von, t.size(), t); };
    // This hint names the file and no line or point. It counts as a hint, so a sound list behind a
    // mark ends as "formal fehlerfrei" with one hint and still with status 0.
    const std::string kennung = cp437(u8"ORT.KDL beginnt mit einer UTF-8-Kennung; sie wird übergangen.\n");
    // aus is the part after the heading; opt goes behind project and number. The status is given
    // by the caller, since the mark changes none: 0 for a sound line, 15 for an invalid one.
    auto fall = [&](std::string name, std::string liste, std::string aus, int status,
                    std::vector<std::string> opt = {}) {
        std::vector<std::string> args = {"ORT", "4711"};
        args.insert(args.end(), opt.begin(), opt.end());
        return Fall{.name = std::move(name),
                    .args = args,
                    .dateien = {{"ORT.KDL", std::move(liste)}, {"ORT.INF", ref::INF}},
                    .pkwandl = "ORT.INF",
                    .aus = kopf() + aus,
                    .status = status};
    };
    // 58 + 200 + 1 = 259 characters without the mark. The expected quote is the first 253 of
    // these, so the mark's three bytes must neither appear in the quote nor use up part of the
    // length.
    const std::string lang = z1 + std::string(200, ' ') + "x";
    // The order of the parts is what these cases fix: reports of invalid lines first, a blank
    // line, the mark's hint, the options' hints, a blank line, the counts. The tab is expected at
    // column 13 as in a list without a mark, not at 16.
    pruefe(pkpruef(),
           {
               fall("a sound line behind the mark", bom + z1 + "\r\n",
                    kennung + "\n" + zaehler(1, 0, 0) + schluss("000 (1)", GK4, 1) + fehlerfrei(1), 0),
               fall("a line too long behind the mark", bom + lang + "\r\n",
                    ungueltig(1, lang.substr(0, 253), cp437(u8"Die Zeile ist länger als 253 Zeichen.")) + "\n" +
                        kennung + "\n" + zaehler(0, 0, 1) + schluss("", "", 1) + ungueltigeZeilen(1),
                    15),
               fall("a tab behind the mark, counted from the line's first column", bom + mit(12, "\t") + "\r\n",
                    ungueltig(1, mit(12, "\t"), bereich("pa", "0", "9") + "\n" + tabulator(13)) + "\n" + kennung +
                        "\n" + zaehler(0, 0, 1) + schluss("", "", 1) + ungueltigeZeilen(1),
                    15),
               fall("the mark's hint before an option's", bom + z1 + "\r\n",
                    kennung + cp437(u8"Unbekannte Option -q: pkwandl übergeht sie.\n") + "\n" + zaehler(1, 0, 0) +
                        schluss("000 (1)", GK4, 2) + fehlerfrei(2),
                    0, {"-q"}),
           });
}

// The usage text of pkwandl for the arguments pkwandl refuses; where pkwandl
// fails for its own output (an EDBS file that cannot be written), pkpruef,
// which writes nothing, checks all the same.
TEST(Pkpruef, WiePkwandl) {
    Verzeichnis d;
    Ergebnis w = starte(pkwandl(), {"ORT", "-a=1"}, d.pfad());
    Ergebnis p = starte(pkpruef(), {"ORT", "-a=1"}, d.pfad());
    EXPECT_EQ(p.status, 1);
    // The two programs print different banners, so each text is compared from the end of its own
    // banner on. The usage text is not spelled out here; pkwandl's output is the measure.
    EXPECT_EQ(p.aus.substr(ref::bannerP.size()), w.aus.substr(ref::bannerW.size()));
    // A directory of that name cannot be opened as a file for writing. It makes pkwandl fail after
    // its input has been found in order, without touching any access rights.
    std::filesystem::create_directory(d / "ORT.EDB");
    d.schreibe("ORT.KDL", ref::kdl(P1));
    d.schreibe("ORT.INF", ref::INF);
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    // The control run: status 3 shows that the obstacle works. Without it, the 0 of pkpruef below
    // would prove nothing.
    EXPECT_EQ(starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o).status, 3);
    p = starte(pkpruef(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(p.status, 0);
    // The text is that of a plain sound list; the directory in the place of ORT.EDB leaves no
    // trace in the report.
    EXPECT_EQ(p.aus, konsole(ref::bannerP + kopf() + zaehler(1, 0, 0) + schluss("000 (1)", GK4, 0) +
                             "Die KDL-Liste ist fehlerfrei.\n"));
}

// The point line that would be record 1000000 is the first fault when no
// invalid line comes before it; the points of such a list are not kept.
TEST(Pkpruef, ZuVielePunkte) {
    Verzeichnis d;
    const std::string z = ref::kdl(P1);
    std::string viele;
    // Reserves once for a million lines and one more, so the string does not have to move its many
    // megabytes while it grows.
    viele.reserve(z.size() * 1000001);
    // The same point a million times. That is allowed here: the repeated number would give hints
    // if the points were kept, so the expected "Hinweise: 0" shows that they are dropped.
    for (int i = 0; i < 1000000; ++i) viele += z;
    d.schreibe("ORT.INF", ref::INF);
    d.schreibe("ORT.KDL", viele + "x\r\n");
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    Ergebnis e = starte(pkpruef(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(e.status, 16);
    // Closing lines without a position and the error text in place of the list's verdict. The
    // count is 1000000 and not 999999: the point lines go on being counted past the limit.
    EXPECT_EQ(e.aus, konsole(ref::bannerP + kopf() + ungueltig(1000001, "x", kurz(1)) + "\n" + zaehler(1000000, 0, 1) +
                             schluss("", "", 0) + cp437(u8"Zu viele Punkte: höchstens 999999 in einer EDBS-Datei!\n")));
    // the invalid line first: the verdict counts the invalid lines
    d.schreibe("ORT.KDL", "x\r\n" + viele.substr(0, z.size() * 3) + "y\r\n");
    e = starte(pkpruef(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(e.status, 15);
    EXPECT_EQ(e.aus, konsole(ref::bannerP + kopf() + ungueltig(1, "x", kurz(1)) + ungueltig(5, "y", kurz(1)) + "\n" +
                             "Zeile 3: Punkt 1.00001: Punktnummer schon in Zeile 2\nZeile 4: Punkt 1.00001: "
                             "Punktnummer schon in Zeile 2\n\n" +
                             zaehler(3, 0, 2) + schluss("000 (3)", GK4, 2) + ungueltigeZeilen(2)));
    // The same million points, now behind an invalid line. The first fault decides, so the status
    // is 15 and not the 16 of the first run.
    d.schreibe("ORT.KDL", "x\r\n" + viele);
    e = starte(pkpruef(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(e.status, 15);
}

namespace {

// The office number 3401 must be the one given to ref::aknd in the tests, because the records are
// compared with the AKND record; one case passes 3402 there to get that very fault.
const ref::Vorgaben LAUF{3401, "ALTDORF", 1234, 1, 26};

// The result ends with its line break, so records are simply strung together into a file. s is the
// number written into the record and is not checked here, which lets the tests build gaps and
// repeats.
std::string satz(int s, const ref::Punkt& p) { return ref::fein(s, p, LAUF); }

// Takes off the line break, so that a character can be added to the record itself. r must end with
// its two bytes CR LF; they are cut off unread.
std::string ohne(const std::string& r) { return r.substr(0, r.size() - 2); }

// The heading of a report on an EDBS file. It comes before the faults, even before the single line
// that an empty file gives; a file that cannot be opened has no heading.
std::string befund(const std::string& name, const std::string& zeilen) {
    return "Eingabedatei: " + name + "\n\n" + zeilen;
}

// After the faults: the hints, the counts, the closing lines and the verdict.
std::string ende(int zeilen, int fein, int fehlerhaft, const std::string& schlussZeilen,
                 const std::string& hinweise = "") {
    // A blank line separates the faults from the rest, and another follows the hints; a part that
    // is missing takes its blank line with it. So a file without faults and hints goes straight
    // from the heading to the counts.
    std::string r = (fehlerhaft ? "\n" : "") + hinweise + (hinweise.empty() ? "" : "\n") +
                    "Zeilen: " + std::to_string(zeilen) + cp437(u8", FEIN-Sätze: ") + std::to_string(fein) + "\n" +
                    schlussZeilen;
    // the number of the "Hinweise:" line
    const long anzahl = std::stol(schlussZeilen.substr(schlussZeilen.rfind("Hinweise: ") + 10));
    // With faults the hints do not appear in the verdict at all, so fehlerhaft is looked at before
    // their number matters. fehlerhaft counts lines, not messages.
    if (fehlerhaft == 0 && anzahl == 0) return r + "Die EDBS-Datei ist fehlerfrei.\n";
    if (fehlerhaft == 0)
        return r + "Die EDBS-Datei ist formal fehlerfrei; " + std::to_string(anzahl) +
               (anzahl == 1 ? cp437(u8" Hinweis ist zu prüfen.\n") : cp437(u8" Hinweise sind zu prüfen.\n"));
    return r + "Die EDBS-Datei hat Fehler in " + std::to_string(fehlerhaft) +
           (fehlerhaft == 1 ? " Zeile.\n" : " Zeilen.\n");
}

}  // namespace

TEST(Pkpruef, EdbsDatei) {
    const std::string aknd = ref::aknd(3401, 4711, "ORT");
    const std::string s1 = satz(1, P1), s2 = satz(2, P2), s3 = satz(3, P1);
    const std::string gut = aknd + s1 + s2 + s3 + ref::aend;
    // Takes the record by value, so calls can be nested and s1 and s2 stay intact. Offset 122 is
    // column 123, the third digit of yVk in columns 121 to 127: 4512345 becomes 45x2345.
    auto mit = [](std::string z, std::size_t spalte, const std::string& t) { return z.replace(spalte, t.size(), t); };
    // Messages and faulty lines are counted apart: the blank line before the AKND record gives two
    // messages and the AKND record one, yet the total is 2 lines. After a gap the counter goes on
    // from the number found, so 1, 3, 4 is one fault. A record cut to 139 characters counts as a
    // FEIN record but gives no point; one after the AEND record gives a point, but is not counted
    // as a FEIN record.
    pruefe(
        pkpruef(),
        {
            {.name = "a sound file, the name as pkrueck takes it",
             .args = {"D"},
             .dateien = {{"D.EDB", gut}},
             .pkwandl = std::nullopt,
             .aus = befund("D.EDB", ende(5, 3, 0, schluss("000 (2), 007 (1)", GK4, 2),
                                         "Zeile 3: Punkt -12.00037: " + AUSSERHALB +
                                             "\nZeile 4: Punkt 1.00001: Punktnummer schon in Zeile 2\n")),
             .status = 0,
             .danach = {{"D.EDB", gut}}},
            {.name = "a project name of eight moves the AKND columns",
             .args = {"D.EDB"},
             .dateien = {{"D.EDB",
                          ref::aknd(3401, 4711, "ABCDEFGH") + s1 + ref::aend + "\r\n" + mit(s1, 16, "000000")}},
             .pkwandl = std::nullopt,
             .aus = befund("D.EDB", ende(5, 1, 0, schluss("000 (1)", GK4, 0))),
             .status = 0},
            {.name = "cut after a FEIN record",
             .args = {"D.EDB"},
             .dateien = {{"D.EDB", aknd + s1 + s2}},
             .pkwandl = std::nullopt,
             .aus = befund("D.EDB", cp437(u8"Zeile 3: Kein AEND-Satz nach Zeile 3: Datei unvollständig!\n") +
                                        ende(3, 2, 1, schluss("000 (1), 007 (1)", WEDER, 0))),
             .status = 30},
            {.name = "an empty file",
             .args = {"D.EDB"},
             .dateien = {{"D.EDB", ""}},
             .pkwandl = std::nullopt,
             .aus = befund("D.EDB", "Die Datei ist leer: keine EDBS-Datei.\n"),
             .status = 30},
            {.name = "blank lines only",
             .args = {"D.EDB"},
             .dateien = {{"D.EDB", "\r\n \t\r\n\n"}},
             .pkwandl = std::nullopt,
             .aus = befund("D.EDB", "Die Datei ist leer: keine EDBS-Datei.\n"),
             .status = 30},
            {.name = "blank lines before the AKND record",
             .args = {"D.EDB"},
             .dateien = {{"D.EDB", "\r\n" + gut}},
             .pkwandl = std::nullopt,
             .aus = befund("D.EDB",
                           "Zeile 1: Der erste Satz ist kein AKND-Satz\nZeile 1: Kein AKND-, FEIN- oder "
                           "AEND-Satz\nZeile 2: Ein zweiter AKND-Satz\n" +
                               ende(6, 3, 2, schluss("000 (2), 007 (1)", GK4, 2),
                                    "Zeile 4: Punkt -12.00037: " + AUSSERHALB +
                                        "\nZeile 5: Punkt 1.00001: Punktnummer schon in Zeile 3\n")),
             .status = 30},
            {.name = "a gap in the counter, told once",
             .args = {"D.EDB"},
             .dateien = {{"D.EDB", aknd + s1 + s3 + satz(4, P2) + ref::aend}},
             .pkwandl = std::nullopt,
             .aus = befund("D.EDB",
                           "Zeile 3: Satznummer 000003 statt 000002\n" +
                               ende(5, 3, 1, schluss("000 (2), 007 (1)", GK4, 2),
                                    "Zeile 3: Punkt 1.00001: Punktnummer schon in Zeile 2\nZeile 4: Punkt -12.00037: " +
                                        AUSSERHALB + "\n")),
             .status = 30},
            {.name = "a repeated record number",
             .args = {"D.EDB"},
             .dateien = {{"D.EDB", aknd + s1 + s1 + ref::aend}},
             .pkwandl = std::nullopt,
             .aus = befund("D.EDB", "Zeile 3: Satznummer 000001 statt 000002\n" +
                                        ende(4, 2, 1, schluss("000 (2)", GK4, 1),
                                             "Zeile 3: Punkt 1.00001: Punktnummer schon in Zeile 2\n")),
             .status = 30},
            {.name = "a short record",
             .args = {"D.EDB"},
             .dateien = {{"D.EDB", aknd + s1 + s2.substr(0, 139) + "\r\n" + s3 + ref::aend}},
             .pkwandl = std::nullopt,
             .aus = befund("D.EDB", cp437(u8"Zeile 3: FEIN-Satz mit 139 statt 212 Zeichen: unvollständig, die "
                                          u8"Punktfelder reichen bis Spalte 140\n") +
                                        ende(5, 3, 1, schluss("000 (2)", GK4, 1),
                                             "Zeile 4: Punkt 1.00001: Punktnummer schon in Zeile 2\n")),
             .status = 30},
            {.name = "a letter in a digit field, a changed fixed text",
             .args = {"D.EDB"},
             .dateien = {{"D.EDB", aknd + mit(s1, 122, "x") + mit(s2, 24, "1") + ref::aend}},
             .pkwandl = std::nullopt,
             .aus = befund("D.EDB",
                           "Zeile 2: Feld yVk (Spalten 121-127) keine Zahl im Format: \"45x2345\"\n"
                           "Zeile 3: FEIN-Satz, Spalte 25: \"1\" statt \"0\" des Formats\n" +
                               ende(4, 2, 2, schluss("000 (1), 007 (1)", WEDER, 0))),
             .status = 30},
            {.name = "a minus sign where pkwandl writes none, and a negative zero",
             .args = {"D.EDB"},
             .dateien = {{"D.EDB", aknd + mit(s1, 52, "-") + mit(s2, 71, "-00") + ref::aend}},
             .pkwandl = std::nullopt,
             .aus = befund("D.EDB",
                           "Zeile 2: Feld pa (Spalte 53) keine Zahl im Format: \"-\"\n"
                           "Zeile 3: Feld va (Spalten 72-74) keine Zahl im Format: \"-00\"\n" +
                               ende(4, 2, 2, schluss("000 (1), 007 (1)", WEDER, 0))),
             .status = 30},
            {.name = "derived fields that do not fit the point",
             .args = {"D.EDB"},
             .dateien = {{"D.EDB", aknd + mit(mit(s1, 44, "46"), 59, "5") + mit(s2, 140, "2") + ref::aend}},
             .pkwandl = std::nullopt,
             .aus = befund("D.EDB",
                           "Zeile 2: ny (Spalten 45-46) passt nicht zu yVk\nZeile 2: ps (Spalte 60) ist nicht 0\n"
                           "Zeile 3: Lagegenauigkeit (Spalte 141) passt nicht zu pa 7\n" +
                               ende(4, 2, 2, schluss("000 (1), 007 (1)", WEDER, 0))),
             .status = 30},
            {.name = "the first record not AKND",
             .args = {"D.EDB"},
             .dateien = {{"D.EDB", s1 + s2 + ref::aend}},
             .pkwandl = std::nullopt,
             .aus = befund("D.EDB", "Zeile 1: Der erste Satz ist kein AKND-Satz\n" +
                                        ende(3, 2, 1, schluss("000 (1), 007 (1)", WEDER, 0))),
             .status = 30},
            {.name = "an office that differs from the AKND record",
             .args = {"D.EDB"},
             .dateien = {{"D.EDB", ref::aknd(3402, 4711, "ORT") + s1 + ref::aend}},
             .pkwandl = std::nullopt,
             .aus = befund("D.EDB", "Zeile 2: Amtsnummer 3401 statt 3402 des AKND-Satzes\n" +
                                        ende(3, 1, 1, schluss("000 (1)", GK4, 0))),
             .status = 30},
            {.name = "a point after the AEND record, a blank line before it",
             .args = {"D.EDB"},
             .dateien = {{"D.EDB", aknd + s1 + "\r\n" + ref::aend + s2}},
             .pkwandl = std::nullopt,
             .aus = befund("D.EDB", "Zeile 3: Kein AKND-, FEIN- oder AEND-Satz\nZeile 5: Punkt nach dem AEND-Satz\n" +
                                        ende(5, 1, 2, schluss("000 (1), 007 (1)", WEDER, 0))),
             .status = 30},
            {.name = "a changed AEND record and a long line",
             .args = {"D.EDB"},
             .dateien = {{"D.EDB", aknd + std::string(500, '0') + "\r\n" + ohne(ref::aend) + "x\r\n"}},
             .pkwandl = std::nullopt,
             .aus =
                 befund("D.EDB",
                        cp437(u8"Zeile 2: Zeile länger als 498 Zeichen\nZeile 3: AEND-Satz mit 37 statt 36 Zeichen\n") +
                            ende(3, 0, 2, schluss("", "", 0))),
             .status = 30},
            {.name = "missing file",
             .args = {"FEHLT"},
             .dateien = {},
             .pkwandl = std::nullopt,
             .aus = cp437(u8"Kann Datei FEHLT.EDB nicht zum Lesen öffnen!\n"),
             .status = 2},
        });
}

// An EDBS file that another program writes: the run waits for nothing.
TEST(Pkpruef, GesperrteDatei) {
    // flock() is a Unix call and the test uses it on a file of the host, so the case is left out
    // where the program runs under Wine.
    if (unterWine()) GTEST_SKIP() << "locks between processes are tested natively";
    Verzeichnis d;
    d.schreibe("D.EDB", ref::edb(3401, 4711, "ORT", {P1}, LAUF));
    // Opening for reading is enough, as flock() asks for no write access even for an exclusive
    // lock. The descriptor is closed on exec, so the program started next does not inherit the
    // lock's holder.
    int fd = ::open((d / "D.EDB").c_str(), O_RDONLY | O_CLOEXEC);
    // An exclusive lock stands for a program that is writing. With LOCK_NB the test fails here
    // instead of hanging if the lock cannot be had.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    Ergebnis e = starte(pkpruef(), {"D"}, d.pfad());
    // The run has to come back by itself with status 18: a pkpruef that waited for the lock would
    // hang here, since the lock is released further down by this same test.
    EXPECT_EQ(e.status, 18);
    EXPECT_EQ(e.aus, ref::bannerP + "Datei D.EDB wird gerade von einem anderen Programm benutzt!\n");
    d.schreibe("ORT.KDL", ref::kdl(P1));
    d.schreibe("ORT.INF", ref::INF);
    ::flock(fd, LOCK_UN);
    ::close(fd);
    // The second half takes the list mode. ORT.INF stays unlocked, so the message must name
    // ORT.KDL as the file in use.
    fd = ::open((d / "ORT.KDL").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    e = starte(pkpruef(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(e.status, 18);
    EXPECT_EQ(e.aus, ref::bannerP + "Datei ORT.KDL wird gerade von einem anderen Programm benutzt!\n");
    ::close(fd);
}

// Every fault is printed as it is found and none is kept: ten million blank
// lines, each a fault of the EDBS file, take no more memory than a few.
TEST(Pkpruef, SpeicherBeiVielenFehlern) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps shadow memory and holds back freed blocks, so the peak would say
    // nothing about the program's own use.
    GTEST_SKIP() << "the sanitizer's own memory hides the program's";
#endif
    if (unterWine()) GTEST_SKIP() << "peak memory is measured natively";
    Verzeichnis d;
    {
        // 20 MiB filled with LF; the loop below turns the bytes at even places into CR. That gives
        // 10485760 line ends CR LF without building the text line by line.
        std::string leer(20 << 20, '\n');
        for (std::size_t i = 0; i < leer.size(); i += 2) leer[i] = '\r';
        // The string lives in a block of its own and is gone before the fork. On Linux the peak
        // reported for a child also covers its time as a copy of this process, so 20 MiB still
        // held here could spoil the measurement.
        d.schreibe("LEER.EDB", ref::aknd(3401, 4711, "ORT") + leer);
    }
    // Fetched before the fork, so that the child has little more to do than make system calls and
    // start the program.
    const Programm p = pkpruef();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // One message a blank line makes a very large output. It goes to /dev/null, so no pipe can
        // fill up and this process need not hold the text.
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        // The child must not run on into the test code: if the directory or the program cannot be
        // reached it leaves with 127, which fails the check for status 30 below.
        if (::chdir(d.pfad().c_str()) != 0) ::_exit(127);
        ::execl(p.exe.c_str(), p.exe.c_str(), "LEER.EDB", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int st = 0;
    struct rusage ru {};
    // wait4() returns the resources of just this child. The sums getrusage() gives for children
    // would mix in the programs that earlier tests started.
    ASSERT_EQ(::wait4(pid, &st, 0, &ru), pid);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 30);
    // Linux gives ru_maxrss in KiB, so the limit is 16 MiB. The file alone is larger than 20 MiB:
    // reading it whole breaks the limit as surely as keeping a few bytes for each of the ten
    // million faults.
    EXPECT_LT(ru.ru_maxrss, 16 * 1024) << "peak resident KiB";
}

namespace {

// A spread of points in strip 4, 37 m and 53 m apart: point i (from 0) is
// line i + 1 of its list, number 1.(i + 1).
ref::Punkt punktNr(int i) { return {1, i + 1, 0, 10, 0, 0, 4512000 + 37L * i, 123, 5623000 + 53L * i, 456}; }

// A list without any hint: numbers and coordinates are all different, the strip is the same and
// the points lie close together. The cases start from it and change single points.
std::vector<ref::Punkt> reihe(int n) {
    std::vector<ref::Punkt> r;
    for (int i = 0; i < n; ++i) r.push_back(punktNr(i));
    return r;
}

// Works on a copy. Metres and fractions both change places, while number and ls stay, so a hint
// still names the point as in the unchanged list.
ref::Punkt vertauscht(ref::Punkt p) {
    std::swap(p.yVk, p.xVk);
    std::swap(p.yNk, p.xNk);
    return p;
}

using ref::liste;

std::string hinweis(int zeile, const ref::Punkt& p, const std::string& text) {
    return ref::fmt("Zeile %d: Punkt %d.%05ld: ", zeile, p.nb, p.nr) + text + "\n";
}

const std::string VERTAUSCHT = "Rechts- und Hochwert vertauscht?";
// This one is no hint on a point: it stands as the value of "Lage" and still counts as one hint.
// The cases with it thus have no hint lines but anzahl 1.
const std::string GANZ = "Rechts- und Hochwert in der ganzen Liste vertauscht?";

std::string abseits(long d) { return std::to_string(d) + cp437(u8" m abseits der übrigen Punkte"); }

}  // namespace

namespace {

// Each "Zeile n" of a text one further: the hints of an EDBS file pkwandl
// wrote from a list (its AKND record is line 1).
std::string versetzt(std::string t) {
    // Each step moves the text up to and including one number from t to r, so the number just
    // raised is not found again. "Zeile 9: ... schon in Zeile 1" becomes "Zeile 10: ... schon in
    // Zeile 2": the line referred to moves as well.
    std::string r;
    for (std::size_t i; (i = t.find("Zeile ")) != std::string::npos;) {
        // The end of the digits behind "Zeile ", which is six characters long. There must be at
        // least one digit, or std::stoi below throws.
        std::size_t e = t.find_first_not_of("0123456789", i + 6);
        r += t.substr(0, i + 6) + std::to_string(std::stoi(t.substr(i + 6, e - i - 6)) + 1);
        t.erase(0, e);
    }
    return r + t;
}

// A point of a UTM list (zone 32 without its zone number), as punktNr.
ref::Punkt utmNr(int i) {
    ref::Punkt p = punktNr(i);
    // Takes the 4 of the strip and the zeros behind it off: 4512000 becomes 512000, an easting as
    // UTM has it. The distances between the points stay those of punktNr.
    p.yVk -= 4000000;
    return p;
}

}  // namespace

// Each kind of hint alone, a point with two, the limits of the distance
// rule, the strip vote, swapped lists, a list in another system, options
// that pkwandl passes over, and -w. The distances follow from the spread:
// of twelve points the lower median distance is 159 m (limit 2590 m), of
// ten 106 m (limit 2060 m).
TEST(Pkpruef, Hinweise) {
    // One case: the points, the hint lines expected before the counts, the values of the closing
    // lines and the number of hints. The defaults let most cases leave out options and status;
    // status is 0 with hints as well, and 31 needs -w.
    struct H {
        std::string name;
        std::vector<ref::Punkt> punkte;
        std::string hinweise;  // the hint lines
        std::string lagestatus, lage;
        int anzahl;  // "Hinweise:"
        std::vector<std::string> optionen = {};
        int status = 0;
    };
    auto mit = [](std::vector<ref::Punkt> pp, int i, ref::Punkt p) {
        pp[static_cast<std::size_t>(i)] = p;
        return pp;
    };
    // Moves point i along one axis. Point 8 is three steps of 53 m from the lower median of twelve
    // points, point 5, so a shift dx makes the distance 159 + dx: 10000 gives the expected 10159.
    // Of ten points the median is point 4, four steps away, and the same shift gives 10212.
    auto x = [](int i, long dx) {
        ref::Punkt p = punktNr(i);
        p.xVk += dx;
        return p;
    };
    ref::Punkt streifen3 = punktNr(6), draussen = punktNr(6), doppelt = punktNr(11), zweiLs = punktNr(11);
    // 4512222 becomes 3512222: still a valid strip, but not the one the list votes for. The point
    // is also 1000 km off, yet it gets the strip's hint alone.
    streifen3.yVk -= 1000000;
    // 1512222 would be strip 1, outside the range 2 to 5, so this is not a matter of the vote but
    // AUSSERHALB.
    draussen.yVk -= 3000000;
    // Number 1.00012 at the place of 1.00003. The hint must name the earlier point with its line,
    // as the two numbers differ.
    doppelt.yVk = punktNr(2).yVk;
    doppelt.xVk = punktNr(2).xVk;
    zweiLs.nr = 2;
    zweiLs.ls = 100;
    ref::Punkt beides = vertauscht(punktNr(3));
    beides.nr = 1;
    std::vector<ref::Punkt> gleichstand;  // four points in strip 3, four in strip 4
    for (int i = 0; i < 8; ++i) {
        ref::Punkt p = punktNr(i);
        if (i % 2 == 0) p.yVk -= 1000000;
        gleichstand.push_back(p);
    }
    std::vector<ref::Punkt> halb = reihe(12), ganz = reihe(12), utm = reihe(12), lokal = reihe(12);
    for (int i = 0; i < 12; ++i) {
        // Leaves coordinates of 12000 and 23000 and on, which fit neither system. The whole list
        // is so, and then no single point is hinted at.
        lokal[static_cast<std::size_t>(i)].yVk -= 4500000;
        lokal[static_cast<std::size_t>(i)].xVk -= 5600000;
        // Six of twelve are swapped. Neither the points as they stand nor the swapped ones are
        // more than half, so the list counts as neither system and its points get no hint.
        if (i % 2 == 1) halb[static_cast<std::size_t>(i)] = vertauscht(punktNr(i));
        ganz[static_cast<std::size_t>(i)] = vertauscht(punktNr(i));
        utm[static_cast<std::size_t>(i)].yVk -= 4000000;  // 512000 and on: an easting without its zone
    }
    // The hint quotes the option as it was typed. It comes before the hints on the points, and
    // with -w it is enough for status 31.
    const std::string unbekannt = cp437(u8"Unbekannte Option -s=OBVI: pkwandl übergeht sie.\n");
    // The limits of the distance rule follow from the spread: twelve points have a median distance
    // of 3 x 53 = 159 m and a limit of 1000 + 10 x 159 = 2590 m. A point at 2590 m passes, one at
    // 2591 m is hinted at. With nine points the rule does not apply, with ten it does. Of several
    // -i the last one counts: "-i=nicht" and "-i=zwei worte" are passed over without a hint.
    const std::vector<H> faelle = {
        {.name = "a clean list",
         .punkte = reihe(12),
         .hinweise = "",
         .lagestatus = "000 (12)",
         .lage = GK4,
         .anzahl = 0},
        {.name = "a swapped point",
         .punkte = mit(reihe(12), 3, vertauscht(punktNr(3))),
         .hinweise = hinweis(4, punktNr(3), VERTAUSCHT),
         .lagestatus = "000 (12)",
         .lage = GK4,
         .anzahl = 1},
        {.name = "a point outside the strips",
         .punkte = mit(reihe(12), 6, draussen),
         .hinweise = hinweis(7, draussen, AUSSERHALB),
         .lagestatus = "000 (12)",
         .lage = GK4,
         .anzahl = 1},
        {.name = "a point in another strip, far off but told once",
         .punkte = mit(reihe(12), 6, streifen3),
         .hinweise = hinweis(7, streifen3, cp437(u8"Meridianstreifen 3 statt 4 der übrigen Punkte")),
         .lagestatus = "000 (12)",
         .lage = GK4,
         .anzahl = 1},
        {.name = "a point far off",
         .punkte = mit(reihe(12), 8, x(8, 10000)),
         .hinweise = hinweis(9, x(8, 10000), abseits(10159)),
         .lagestatus = "000 (12)",
         .lage = GK4,
         .anzahl = 1},
        {.name = "a distance at the limit",
         .punkte = mit(reihe(12), 8, x(8, 2590 - 53 * 3)),
         .hinweise = "",
         .lagestatus = "000 (12)",
         .lage = GK4,
         .anzahl = 0},
        {.name = "a metre past it",
         .punkte = mit(reihe(12), 8, x(8, 2591 - 53 * 3)),
         .hinweise = hinweis(9, x(8, 2591 - 53 * 3), abseits(2591)),
         .lagestatus = "000 (12)",
         .lage = GK4,
         .anzahl = 1},
        {.name = "nine points: no distance",
         .punkte = mit(reihe(9), 8, x(8, 10000)),
         .hinweise = "",
         .lagestatus = "000 (9)",
         .lage = GK4,
         .anzahl = 0},
        {.name = "ten points",
         .punkte = mit(reihe(10), 8, x(8, 10000)),
         .hinweise = hinweis(9, x(8, 10000), abseits(10212)),
         .lagestatus = "000 (10)",
         .lage = GK4,
         .anzahl = 1},
        {.name = "a number twice",
         .punkte = mit(reihe(12), 9, punktNr(0)),
         .hinweise = hinweis(10, punktNr(0), "Punktnummer schon in Zeile 1"),
         .lagestatus = "000 (12)",
         .lage = GK4,
         .anzahl = 1},
        {.name = "the same number under another ls",
         .punkte = mit(reihe(12), 11, zweiLs),
         .hinweise = "",
         .lagestatus = "000 (11), 100 (1)",
         .lage = GK4,
         .anzahl = 0},
        {.name = "the same coordinates under another number",
         .punkte = mit(reihe(12), 11, doppelt),
         .hinweise = hinweis(12, doppelt, "gleiche Koordinaten wie Punkt 1.00003 in Zeile 3"),
         .lagestatus = "000 (12)",
         .lage = GK4,
         .anzahl = 1},
        {.name = "a point with two hints",
         .punkte = mit(reihe(12), 3, beides),
         .hinweise = hinweis(4, beides, VERTAUSCHT) + hinweis(4, beides, "Punktnummer schon in Zeile 1"),
         .lagestatus = "000 (12)",
         .lage = GK4,
         .anzahl = 2},
        {.name = "a tie in the strip vote: the lower strip",
         .punkte = gleichstand,
         .hinweise = hinweis(2, gleichstand[1], cp437(u8"Meridianstreifen 4 statt 3 der übrigen Punkte")) +
                     hinweis(4, gleichstand[3], cp437(u8"Meridianstreifen 4 statt 3 der übrigen Punkte")) +
                     hinweis(6, gleichstand[5], cp437(u8"Meridianstreifen 4 statt 3 der übrigen Punkte")) +
                     hinweis(8, gleichstand[7], cp437(u8"Meridianstreifen 4 statt 3 der übrigen Punkte")),
         .lagestatus = "000 (8)",
         .lage = cp437(u8"Gauß-Krüger, Meridianstreifen 3"),
         .anzahl = 4},
        {.name = "exactly half swapped",
         .punkte = halb,
         .hinweise = "",
         .lagestatus = "000 (12)",
         .lage = WEDER,
         .anzahl = 0},
        {.name = "the whole list swapped",
         .punkte = ganz,
         .hinweise = "",
         .lagestatus = "000 (12)",
         .lage = GANZ,
         .anzahl = 1},
        {.name = "a list in UTM",
         .punkte = utm,
         .hinweise = "",
         .lagestatus = "000 (12)",
         .lage = "ETRS89/UTM",
         .anzahl = 0},
        {.name = "a list in a local system",
         .punkte = lokal,
         .hinweise = "",
         .lagestatus = "000 (12)",
         .lage = WEDER,
         .anzahl = 0},
        {.name = "options pkwandl passes over, a name of two words",
         .punkte = reihe(12),
         .hinweise = unbekannt + cp437(u8"Unbekannte Option -: pkwandl übergeht sie.\n") +
                     "Option -I=ORT.INF  zweites: nur ORT.INF ist der Name der INF-Datei.\n",
         .lagestatus = "000 (12)",
         .lage = GK4,
         .anzahl = 3,
         .optionen = {"-s=OBVI", "-", "-i=nicht", "-I=ORT.INF  zweites"}},
        {.name = "the -i that counts has one word",
         .punkte = reihe(12),
         .hinweise = "",
         .lagestatus = "000 (12)",
         .lage = GK4,
         .anzahl = 0,
         .optionen = {"-i=zwei worte", "-i=ORT.INF  "}},
        {.name = "-w with a hint",
         .punkte = reihe(12),
         .hinweise = unbekannt,
         .lagestatus = "000 (12)",
         .lage = GK4,
         .anzahl = 1,
         .optionen = {"-s=OBVI", "-w"},
         .status = 31},
        {.name = "-W first, without a hint",
         .punkte = reihe(12),
         .hinweise = "",
         .lagestatus = "000 (12)",
         .lage = GK4,
         .anzahl = 0,
         .optionen = {"-W"},
         .status = 0},
    };
    std::vector<Fall> ff;
    for (const H& h : faelle) {
        std::vector<std::string> args = {"ORT", "4711"};
        // "-W" goes to the front, before the project name, the others behind the arguments in
        // their order. This shows that the switch is taken in either place and in either case of
        // the letter.
        for (const std::string& o : h.optionen) args.insert(o == "-W" ? args.begin() : args.end(), o);
        // The blank line behind the hints appears just when there are hint lines. A swapped list
        // has none and yet anzahl 1, so the text of the hints decides here and not their number.
        ff.push_back({.name = h.name,
                      .args = args,
                      .dateien = {{"ORT.KDL", liste(h.punkte)}, {"ORT.INF", ref::INF}},
                      .pkwandl = "ORT.INF",
                      .aus = kopf() + h.hinweise + (h.hinweise.empty() ? "" : "\n") +
                             zaehler(static_cast<int>(h.punkte.size()), 0, 0) +
                             schluss(h.lagestatus, h.lage, h.anzahl) + fehlerfrei(h.anzahl),
                      .status = h.status});
    }
    // -w changes no other status; an option's hint comes before an invalid line's status
    ff.push_back({.name = "-w and an invalid line",
                  .args = {"ORT", "4711", "-w", "-s"},
                  .dateien = {{"ORT.KDL", liste(reihe(12)) + "x\r\n"}, {"ORT.INF", ref::INF}},
                  .pkwandl = "ORT.INF",
                  .aus = kopf() + ungueltig(13, "x", kurz(1)) +
                         cp437(u8"\nUnbekannte Option -s: pkwandl übergeht sie.\n\n") + zaehler(12, 0, 1) +
                         schluss("000 (12)", GK4, 1) + ungueltigeZeilen(1),
                  .status = 15});
    pruefe(pkpruef(), ff);
}

// The EDBS file pkwandl writes from a list gives the same hints, with its
// own line numbers (the AKND record is line 1); -w alone beside its name.
TEST(Pkpruef, HinweiseDerEdbsDatei) {
    // Four points of the clean list are changed, at places 3, 8, 10 and 11; three of them give a
    // hint, the last one changes just its ls and so the counts 11 and 1 of "Lagestatus".
    std::vector<ref::Punkt> pp = reihe(12);
    ref::Punkt doppelt = punktNr(10);
    doppelt.xVk = punktNr(2).xVk;
    doppelt.yVk = punktNr(2).yVk;
    pp[3] = vertauscht(punktNr(3));
    pp[8] = punktNr(0);
    pp[10] = doppelt;
    pp[11].ls = 7;
    // Written with the line numbers of the list. The expected text for the EDBS file is made from
    // the same string by versetzt(), so the two modes cannot drift apart in the test.
    const std::string hinweise = hinweis(4, pp[3], VERTAUSCHT) + hinweis(9, pp[8], "Punktnummer schon in Zeile 1") +
                                 hinweis(11, doppelt, "gleiche Koordinaten wie Punkt 1.00003 in Zeile 3");
    Verzeichnis d;
    d.schreibe("ORT.KDL", liste(pp));
    d.schreibe("ORT.INF", ref::INF);
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    // Has to come first: this run writes the ORT.EDB that the rest of the test checks. If it
    // fails, the later comparisons make no sense, hence ASSERT.
    ASSERT_EQ(starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o).status, 0);
    const std::string schlussZeilen = schluss("000 (11), 007 (1)", GK4, 3);
    // The list is checked while ORT.EDB is there already; the run must leave it as it is, since
    // the next checks read it.
    Ergebnis k = starte(pkpruef(), {"ORT", "4711", "-w"}, d.pfad(), o);
    EXPECT_EQ(k.status, 31);
    EXPECT_EQ(k.aus,
              konsole(ref::bannerP + kopf() + hinweise + "\n" + zaehler(12, 0, 0) + schlussZeilen + fehlerfrei(3)));
    // 14 lines are the 12 points with the AKND record before and the AEND record behind them. The
    // closing lines are the same as for the list, but for the counts and the verdict.
    const std::string edbs = befund("ORT.EDB", ende(14, 12, 0, schlussZeilen, versetzt(hinweise)));
    // The switch behind the name, before it, and as a capital letter. With -w and one name the
    // arguments are two, as in a call with project and number; the switch must be taken out before
    // the mode is chosen.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"ORT.EDB", "-w"}, {"-w", "ORT.EDB"}, {"ORT.EDB", "-W"}}) {
        Ergebnis e = starte(pkpruef(), args, d.pfad());
        EXPECT_EQ(e.status, 31) << args[0];
        EXPECT_EQ(e.aus, konsole(ref::bannerP + edbs)) << args[0];
    }
    // Without -w the text is the same to the letter and the status 0: the switch changes the
    // status, not the report.
    Ergebnis e = starte(pkpruef(), {"ORT.EDB"}, d.pfad());
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.aus, konsole(ref::bannerP + edbs));
    // a fault of the file keeps its status under -w
    std::string datei = *d.lies("ORT.EDB");
    // Takes the last record off exactly, so the file is cut after a whole FEIN record and no other
    // fault comes in.
    d.schreibe("ORT.EDB", datei.substr(0, datei.size() - ref::aend.size()));
    // The file still has its three hints, which would give 31. The missing AEND record is a fault,
    // and its 30 goes before.
    EXPECT_EQ(starte(pkpruef(), {"ORT.EDB", "-w"}, d.pfad()).status, 30);
}

// UTM lists, in both modes: a clean one, a point swapped, a Gauß-Krüger
// point among them, points outside (one of them a swapped Gauß-Krüger
// point), the whole list swapped, exactly half, neither system; the
// distance rule as in any list, but not for a point hinted at already.
TEST(Pkpruef, UtmListen) {
    // One case is used twice, for the list and for the EDBS file made from it, so it holds what
    // both reports share: hint lines, position and number of hints.
    struct U {
        std::string name;
        std::vector<ref::Punkt> punkte;
        std::string hinweise, lage;
        int anzahl;
    };
    auto mit = [](std::vector<ref::Punkt> pp, int i, ref::Punkt p) {
        pp[static_cast<std::size_t>(i)] = p;
        return pp;
    };
    std::vector<ref::Punkt> utm, ganz, halb, weder;
    // Four lists from one spread: as it is, all points swapped, the odd ones swapped, and moved
    // out of both systems. Number and ls stay the same, so the first closing line is "000 (12)" in
    // each case.
    for (int i = 0; i < 12; ++i) {
        utm.push_back(utmNr(i));
        ganz.push_back(vertauscht(utmNr(i)));
        halb.push_back(i % 2 ? vertauscht(utmNr(i)) : utmNr(i));
        ref::Punkt w = utmNr(i);
        w.xVk -= 5000000;  // 623000 and on: no Hochwert of Germany in either system
        weder.push_back(w);
    }
    ref::Punkt draussen = utmNr(6), westlich = utmNr(8), fern = utmNr(8);
    // 100000 is far from any easting of the list, 249999 just one metre short of the lower limit;
    // the pair shows both that the range is checked and where it begins.
    draussen.yVk = 100000;
    westlich.yVk = 249999;  // a metre west of the widened zones
    // Ten kilometres north is still inside UTM's range, so the position is in order and the
    // distance rule speaks: 159 + 10000 = 10159 m, as in the Gauß-Krüger list.
    fern.xVk += 10000;
    // gk is the seventh point with its strip number still on, 4512222 instead of 512222.
    // gkVertauscht turned back would be a Gauß-Krüger pair and no UTM pair, so it is hinted at as
    // outside and not as swapped.
    const ref::Punkt gk = punktNr(6), gkVertauscht = vertauscht(punktNr(9));
    const std::string GKUTM = cp437(u8"Gauß-Krüger-Koordinaten in einer UTM-Liste?");
    const std::string RAUS = cp437(u8"außerhalb des UTM-Bereichs in Deutschland");
    // Where the list belongs to no system or is swapped as a whole, the points get no hints of
    // their own. In the second of these the position itself is the one hint.
    const std::vector<U> faelle = {
        {.name = "a clean UTM list", .punkte = utm, .hinweise = "", .lage = "ETRS89/UTM", .anzahl = 0},
        {.name = "a swapped point",
         .punkte = mit(utm, 3, vertauscht(utmNr(3))),
         .hinweise = hinweis(4, utmNr(3), VERTAUSCHT),
         .lage = "ETRS89/UTM",
         .anzahl = 1},
        // 4000 km from the others too: the position's hint alone
        {.name = "a Gauss-Krueger point among UTM points",
         .punkte = mit(utm, 6, gk),
         .hinweise = hinweis(7, gk, GKUTM),
         .lage = "ETRS89/UTM",
         .anzahl = 1},
        {.name = "points outside",
         .punkte = mit(mit(mit(utm, 6, draussen), 8, westlich), 9, gkVertauscht),
         .hinweise = hinweis(7, draussen, RAUS) + hinweis(9, westlich, RAUS) + hinweis(10, gkVertauscht, RAUS),
         .lage = "ETRS89/UTM",
         .anzahl = 3},
        {.name = "a point far off",
         .punkte = mit(utm, 8, fern),
         .hinweise = hinweis(9, fern, abseits(10159)),
         .lage = "ETRS89/UTM",
         .anzahl = 1},
        {.name = "the whole list swapped", .punkte = ganz, .hinweise = "", .lage = GANZ, .anzahl = 1},
        {.name = "exactly half swapped", .punkte = halb, .hinweise = "", .lage = WEDER, .anzahl = 0},
        {.name = "neither system", .punkte = weder, .hinweise = "", .lage = WEDER, .anzahl = 0},
    };
    std::vector<Fall> ff;
    for (const U& u : faelle) {
        const std::string schlussZeilen = schluss("000 (12)", u.lage, u.anzahl);
        // Collected here and run after the loop. No status is given; the hints of these cases do
        // not raise it, as none uses -w.
        ff.push_back({.name = u.name,
                      .args = {"ORT", "4711"},
                      .dateien = {{"ORT.KDL", liste(u.punkte)}, {"ORT.INF", ref::INF}},
                      .pkwandl = "ORT.INF",
                      .aus = kopf() + u.hinweise + (u.hinweise.empty() ? "" : "\n") + zaehler(12, 0, 0) +
                             schlussZeilen + fehlerfrei(u.anzahl)});
        // the EDBS file pkwandl writes from the same list
        Verzeichnis d;
        d.schreibe("ORT.KDL", liste(u.punkte));
        d.schreibe("ORT.INF", ref::INF);
        Optionen o;
        o.env["PKWANDL"] = "ORT.INF";
        // A fresh directory for each case, so the ORT.EDB read below can only come from this list.
        // The hints that pkpruef gives do not concern pkwandl: it converts each of these lists
        // with status 0.
        ASSERT_EQ(starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o).status, 0) << u.name;
        Ergebnis e = starte(pkpruef(), {"ORT.EDB"}, d.pfad());
        EXPECT_EQ(e.status, 0) << u.name;
        // The hint lines move on by one, while the count in the closing lines stays: the whole
        // list swapped gives no hint line and one hint here too.
        EXPECT_EQ(e.aus,
                  konsole(ref::bannerP + befund("ORT.EDB", ende(14, 12, 0, schlussZeilen, versetzt(u.hinweise)))))
            << u.name;
    }
    // The list mode of the cases collected in the loop above.
    pruefe(pkpruef(), ff);
}

// Text after a point line's tenth field: two lines joined by a lone
// carriage return (which the reading drops) or a note typed after the
// coordinates. The line is converted; the hint quotes at most 20 characters
// from the first that is not whitespace, last among the point's hints, and
// counts for -w.
TEST(Pkpruef, TextNachDemZehntenFeld) {
    // Two points with different numbers, 1.00001 and 1.00002, so a list with both gives no repeat
    // that would mix with the hint looked for.
    const std::string z1 = zeile(P1), z2 = zeile(punktNr(1));
    // The quote is put in as the program shows it: without the whitespace before it and cut to 20
    // characters by the caller where the text is longer.
    auto text = [](const std::string& t) {
        return "Text nach dem zehnten Feld: \"" + t + "\" (zwei Zeilen ohne Zeilenende?)";
    };
    // punkte is the number of points converted, not of lines typed: two lines joined by a lone CR
    // are one line and one point.
    struct T {
        std::string name, liste;
        std::string hinweise;
        int punkte, anzahl;
        std::vector<std::string> optionen = {};
        int status = 0;
    };
    // In the first case z2 begins with three blanks, which the quote passes over; so it is the 20
    // characters from offset 3, starting with "1.00002". The letter right behind xNk shows that
    // the field ends with its number: the point is valid and "x" becomes text. Blanks and tabs
    // behind the fields give no hint.
    const std::vector<T> faelle = {
        {.name = "two lines joined by a lone CR",
         .liste = z1 + "\r" + z2 + "\r\n",
         .hinweise = hinweis(1, P1, text(z2.substr(3, 20))),
         .punkte = 1,
         .anzahl = 1},
        {.name = "a note after the coordinates",
         .liste = z2 + "\r\n" + z1 + " \t gemessen 1987\r\n",
         .hinweise = hinweis(2, P1, text("gemessen 1987")),
         .punkte = 2,
         .anzahl = 1},
        {.name = "whitespace after the fields", .liste = z1 + "  \t \r\n", .hinweise = "", .punkte = 1, .anzahl = 0},
        // the tenth field ends where its number does
        {.name = "a letter right after xNk",
         .liste = z1 + "x\r\n",
         .hinweise = hinweis(1, P1, text("x")),
         .punkte = 1,
         .anzahl = 1},
        {.name = "last among the point's hints, and -w",
         .liste = z1 + "\r\n" + z1 + "; Nachtrag\r\n",
         .hinweise = hinweis(2, P1, "Punktnummer schon in Zeile 1") + hinweis(2, P1, text("; Nachtrag")),
         .punkte = 2,
         .anzahl = 2,
         .optionen = {"-w"},
         .status = 31},
    };
    std::vector<Fall> ff;
    for (const T& t : faelle) {
        std::vector<std::string> args = {"ORT", "4711"};
        args.insert(args.end(), t.optionen.begin(), t.optionen.end());
        // The points of these lists all have ls 0, so the line of the values is just their number.
        const std::string lagestatus = "000 (" + std::to_string(t.punkte) + ")";
        ff.push_back({.name = t.name,
                      .args = args,
                      .dateien = {{"ORT.KDL", t.liste}, {"ORT.INF", ref::INF}},
                      .pkwandl = "ORT.INF",
                      .aus = kopf() + t.hinweise + (t.hinweise.empty() ? "" : "\n") + zaehler(t.punkte, 0, 0) +
                             schluss(lagestatus, GK4, t.anzahl) + fehlerfrei(t.anzahl),
                      .status = t.status});
    }
    pruefe(pkpruef(), ff);
}

// Generated projects, spread over 200 m to 20 km somewhere in strips 2 to 5,
// with faults put in: a swap, a strip changed, a digit typed at the 100 km
// place, a number or coordinates of an earlier point given again. Each such
// fault is hinted at its line, with its kind; a clean list gives no hint;
// and without -w pkpruef ends as pkwandl ends (a 1 km or 10 km typo, put in
// too, may lie within the distance rule's limit and is not looked for).
TEST(Pkpruef, HinweiseAufEingestreuteFehler) {
    // A fixed seed, and std::mt19937 gives the same numbers with any standard library. A failing
    // run can be repeated by its number, which the messages print.
    std::mt19937 g(1917);
    // Gives 0 to n - 1; n must be greater than 0. The remainder is used instead of a standard
    // distribution, whose results may differ from one library to another. The slight preference
    // for small values does not matter here.
    auto eins = [&](long n) { return static_cast<long>(g() % static_cast<unsigned long>(n)); };
    // Centres in strips 2, 3, 4 and 5, far enough from the strips' edges that a spread of 20 km
    // does not leave its strip. Otherwise clean lists could get hints.
    const std::vector<std::pair<long, long>> mitten = {
        {2590000, 5600000}, {3500000, 5900000}, {4500000, 5400000}, {5400000, 5750000}, {4380000, 5250000}};
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    for (int lauf = 0; lauf < 40; ++lauf) {
        // Runs with an even number stay clean and show that no hint comes without a cause; the odd
        // ones get faults. That makes twenty of each.
        const bool sauber = lauf % 2 == 0;
        const auto [ym, xm] = mitten[static_cast<std::size_t>(eins(static_cast<long>(mitten.size())))];
        // From 200 to 20199 m. The points then lie within about 10 km of the centre on either
        // axis.
        const long weite = 200 + eins(20000);
        const int n = 30 + static_cast<int>(eins(2000));
        std::vector<ref::Punkt> pp;
        std::set<std::tuple<long, int, long, int>> belegt;  // every point's coordinates once
        for (int i = 0; i < n; ++i) {
            // The number 1 + i is different for each point, so a repeat can only come from a fault
            // put in. The calls in the braces run from left to right, which keeps the drawn values
            // the same with any compiler.
            ref::Punkt p{1,
                         1 + i,
                         static_cast<int>(eins(10)),
                         static_cast<int>(eins(1000)),
                         static_cast<int>(eins(2) * 100),
                         static_cast<int>(eins(10)),
                         0,
                         0,
                         0,
                         0};
            // Draws the coordinates again until no earlier point has the same four values. In a
            // narrow spread a chance repeat would give a hint that the test does not expect.
            do {
                p.yVk = ym + eins(weite) - weite / 2;
                p.xVk = xm + eins(weite) - weite / 2;
                p.yNk = static_cast<int>(eins(1000));
                p.xNk = static_cast<int>(eins(1000));
            } while (!belegt.insert({p.yVk, p.yNk, p.xVk, p.xNk}).second);
            pp.push_back(p);
        }
        // the faults, each at a point of its own; the earlier point a repeat copies stays as it is
        enum Art { tausch, streifen, tippfehler, nummer, koordinaten, klein };
        // Keeps where each fault sits and which point it was taken from. The index is that of the
        // point; zeilen turns it into a line when the output is compared.
        std::map<int, std::pair<Art, int>> fehler;  // point index: kind, earlier point
        if (!sauber)
            for (int k = 0; k < 1 + n / 200; ++k)
                for (Art a : {tausch, streifen, tippfehler, nummer, koordinaten, klein}) {
                    // i is at least 1 and q lies before i, so a repeat has an earlier point to
                    // name. The bound of q depends on i, so the two are drawn in this order.
                    int i = 1 + static_cast<int>(eins(n - 1)), q = static_cast<int>(eins(i));
                    // A point gets one fault at most, and a point with a fault is no source: its
                    // values would no longer be those the expected text is built from.
                    if (fehler.count(i) || fehler.count(q)) continue;
                    bool quelle = false;
                    // The other direction: a point that an earlier fault was copied from must not
                    // be changed afterwards, or the copy would no longer repeat it. A fault that
                    // finds no room is dropped, not drawn again.
                    for (auto& [j, f] : fehler) quelle = quelle || f.second == i;
                    if (quelle) continue;
                    ref::Punkt& p = pp[static_cast<std::size_t>(i)];
                    switch (a) {
                        case tausch: std::swap(p.yVk, p.xVk), std::swap(p.yNk, p.xNk); break;
                        // From strip 2 the way goes up; from the others either way. A point of
                        // strip 5 may so reach 6, which gives AUSSERHALB and not a strip's number;
                        // the check accepts both.
                        case streifen: p.yVk += p.yVk < 3000000 || eins(2) ? 1000000 : -1000000; break;
                        // 100, 200 or 300 km up or down on one axis. That is far beyond the 20 km
                        // the list is spread over, so the point stands out by its distance or by
                        // leaving the range.
                        case tippfehler:
                            (eins(2) ? p.yVk : p.xVk) += (eins(2) ? 1 : -1) * 100000 * (1 + eins(3));
                            break;
                        // ls is copied with nb and nr, because the same number under another ls is
                        // no repeat.
                        case nummer:
                            p.nb = pp[static_cast<std::size_t>(q)].nb, p.nr = pp[static_cast<std::size_t>(q)].nr,
                            p.ls = pp[static_cast<std::size_t>(q)].ls;
                            break;
                        // The fractions are copied as well as the metres, so the two points agree
                        // in the full coordinates, while the numbers stay different.
                        case koordinaten:
                            p.yVk = pp[static_cast<std::size_t>(q)].yVk, p.yNk = pp[static_cast<std::size_t>(q)].yNk,
                            p.xVk = pp[static_cast<std::size_t>(q)].xVk, p.xNk = pp[static_cast<std::size_t>(q)].xNk;
                            break;
                        // Entered in fehler like the others, so the point is not used again, but
                        // nothing is expected of it.
                        case klein: p.xVk += (eins(2) ? 1000 : 10000); break;
                    }
                    fehler[i] = {a, q};
                }
        // blank lines between, now and then an invalid line
        std::string text;
        // The line of each point, by its index. Blank and invalid lines between shift them, so
        // index + 1 would not do.
        std::vector<int> zeilen;
        int z = 0;
        for (const ref::Punkt& p : pp) {
            while (eins(20) == 0) text += "\r\n", ++z;
            // Six characters are too short for a point line, so this is an invalid line and the
            // run ends with 15; the hints on the valid lines must come all the same.
            if (eins(400) == 0) text += "kaputt\r\n", ++z;
            text += ref::kdl(p);
            zeilen.push_back(++z);
        }
        Verzeichnis d;
        d.schreibe("ORT.KDL", text);
        d.schreibe("ORT.INF", ref::INF);
        Ergebnis w = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
        Ergebnis e = starte(pkpruef(), {"ORT", "4711"}, d.pfad(), o);
        // Both programs read the same list; with and without invalid lines, pkpruef must give
        // pkwandl's status, whatever hints it found.
        ASSERT_EQ(e.status, w.status) << "run " << lauf;
        // the hints by line
        std::map<int, std::vector<std::string>> hinweise;
        std::istringstream aus(e.aus);
        // Picks the hint lines out of the output: "Zeile " at the start and ": Punkt " behind the
        // number. The reports of invalid lines begin otherwise and fall through.
        for (std::string l; std::getline(aus, l);)
            if (l.rfind("Zeile ", 0) == 0 && l.find(": Punkt ") != std::string::npos) {
                // Looks for the colon behind the point's number; the 8 is the length of ": Punkt
                // ". From there on stands the hint's text, without a CR that the output may have
                // at the line's end.
                std::size_t t = l.find(": ", l.find(": Punkt ") + 8);
                hinweise[std::stoi(l.substr(6))].push_back(l.substr(t + 2, l.find_last_not_of("\r") - t - 1));
            }
        if (sauber) {
            // No count begins with 0 except 0 itself, so finding this much of the line is enough.
            EXPECT_NE(e.aus.find("Hinweise: 0"), std::string::npos) << "run " << lauf << e.aus;
            continue;
        }
        for (auto [i, f] : fehler) {
            const int zeile = zeilen[static_cast<std::size_t>(i)];
            const ref::Punkt& q = pp[static_cast<std::size_t>(f.second)];
            // A line without hints gets an empty list here, and the checks below then fail with
            // the run and line in their message.
            const std::vector<std::string>& h = hinweise[zeile];
            // Compares the beginning of the texts. A point may have further hints, since faults
            // can bring a second one with them; it is enough that the expected one is among them.
            auto hat = [&](const std::string& anfang) {
                return std::any_of(h.begin(), h.end(), [&](const std::string& t) { return t.rfind(anfang, 0) == 0; });
            };
            switch (f.first) {
                case tausch:
                case streifen:
                case tippfehler:
                    // its position or its distance
                    EXPECT_TRUE(std::any_of(h.begin(), h.end(),
                                            [](const std::string& t) {
                                                // Which of the four comes depends on where the fault
                                                // took the point: a strip changed may give another
                                                // strip or none, a typed digit a distance or a place
                                                // outside.
                                                return t == VERTAUSCHT || t == AUSSERHALB ||
                                                       t.rfind("Meridianstreifen ", 0) == 0 ||
                                                       t.find(" m abseits der ") != std::string::npos;
                                            }))
                        << "run " << lauf << " line " << zeile << " kind " << f.first;
                    break;
                case nummer:
                    EXPECT_TRUE(
                        hat("Punktnummer schon in Zeile " + std::to_string(zeilen[static_cast<std::size_t>(f.second)])))
                        << "run " << lauf << " line " << zeile;
                    break;
                case koordinaten:
                    // Names the source with number and line. It was kept free of faults, so its
                    // number is still the one drawn for it.
                    EXPECT_TRUE(hat(ref::fmt("gleiche Koordinaten wie Punkt %d.%05ld in Zeile %d", q.nb, q.nr,
                                             zeilen[static_cast<std::size_t>(f.second)])))
                        << "run " << lauf << " line " << zeile;
                    break;
                case klein: break;
            }
        }
    }
}

// The memory of the hints is bounded by the points, however they lie:
// 999999 points under one number (or two taking turns, so that every point
// repeats a number and the coordinates of another) at three places in three
// strips, the first at the westernmost, so that no median lies near it and
// every point is a candidate for both repeats.
TEST(Pkpruef, SpeicherBeiBoesartigenListen) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory hides the program's";
#endif
    if (unterWine()) GTEST_SKIP() << "peak memory is measured natively";
    // Strips 2, 4 and 5, hundreds of kilometres apart. Each place gets a third of the points,
    // 333333, so coordinates repeat as heavily as numbers.
    const long orte[3][2] = {{2500000, 5300000}, {4512345, 5623456}, {5500000, 6100000}};
    // the third: one number, and a note after the coordinates of every line
    for (int nummern : {1, 2, 3}) {
        SCOPED_TRACE(nummern);
        Verzeichnis d;
        d.schreibe("ORT.INF", ref::INF);
        // The lines are made one after the other as the file is written, so the test need not hold
        // the list of some 60 MB itself.
        schreibeStueckweise(d / "ORT.KDL", 999999, [&](long i) {
            const long* o = orte[i == 0 ? 0 : (i * 7) % 3];
            // With nummern 1 or 3 each point is 1.00001; with 2 the numbers 1.00001 and 1.00002
            // take turns. Two numbers and three places give six different points, repeated over
            // and over.
            std::string z = ref::kdl({1, 1 + i % (nummern == 3 ? 1 : nummern), 0, 10, 0, 0, o[0], 0, o[1], 0});
            // Put in before the two bytes of the line break, so it stays on the point's line. The
            // number in it makes the notes differ, so a program that keeps the texts cannot share
            // them.
            if (nummern == 3) z.insert(z.size() - 2, " Notiz zum Punkt " + std::to_string(i % 100000) + " xyz");
            return z;
        });
        const auto [status, kib] = spitze(pkpruef(), {"ORT", "4711"}, d.pfad(), {{"PKWANDL", "ORT.INF"}});
        // Nearly every point has a hint and the status is still 0, as -w is not given.
        EXPECT_EQ(status, 0);
        // 64 MiB for 999999 points are about 67 bytes a point, hints included. Keeping the hints
        // as text would go beyond that.
        EXPECT_LE(kib, 64 * 1024) << "peak resident KiB";
    }
}

// An EDBS file of 3000000 FEIN records, numbered on after 999999 from 1
// again: one fault at the first record past 999999, the records counted,
// no point hint, and memory no larger than for 999999 points.
TEST(Pkpruef, MehrFeinSaetzeAlsEineEdbsDateiHat) {
    // 3000000 records of 212 characters and a line break come to 642 million bytes.
    if (unterWine()) GTEST_SKIP() << "a file of 640 MB is tested natively";
    Verzeichnis d;
    const std::string aknd = ref::aknd(3401, 4711, "ORT");
    // The index i is the line number less one: 0 is the AKND record, 1 to 3000000 are the FEIN
    // records, 3000001 is the AEND record.
    schreibeStueckweise(d / "DREI.EDB", 3000002, [&](long i) {
        if (i == 0) return aknd;
        if (i == 3000001) return ref::aend;
        ref::Punkt p = P1;
        // Keeps the number within its five digits: the values run from 1 to 99999 and begin again.
        // The numbers thus repeat many times, and the expected text has no hint for it.
        p.nr = 1 + i % 99999;
        return satz(static_cast<int>((i - 1) % 999999 + 1), p);
    });
    Ergebnis e = starte(pkpruef(), {"DREI.EDB"}, d.pfad());
    EXPECT_EQ(e.status, 30);
    // The fault is told once, at the first record too many, and the two million behind it add
    // nothing. The FEIN records are still counted to the end, but the closing lines have no
    // position, as the points are not kept.
    EXPECT_EQ(e.aus, konsole(ref::bannerP +
                             befund("DREI.EDB",
                                    cp437(u8"Zeile 1000001: Mehr als 999999 FEIN-Sätze: mehr als PKWANDL schreibt\n") +
                                        ende(3000002, 3000000, 1, schluss("", "", 0)))));
#if !defined(__SANITIZE_ADDRESS__)
    // A second run of the same file for its peak memory; the first one compared the text. The
    // limit is that of the lists with 999999 points.
    const auto [status, kib] = spitze(pkpruef(), {"DREI.EDB"}, d.pfad(), {{"PKWANDL", "ORT.INF"}});
    EXPECT_EQ(status, 30);
    EXPECT_LE(kib, 64 * 1024) << "peak resident KiB";
#endif
}

// How the INF file was saved, hinted at first among the hints and counted
// with them: a byte-order mark, UTF-8 (both read as pkwandl reads them), and
// umlauts of Windows-1252 in a file with none of code page 437's, once, at
// the first such line. Nothing of it goes to standard error.
TEST(Pkpruef, HinweiseZurInfDatei) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::u8string aemter = u8"; Ämter\r\n";
    // Copies the UTF-8 bytes one by one into a std::string, as a u8 literal has a character type
    // of its own. The same text goes through cp437() for the case in that code page.
    const std::string utf(aemter.begin(), aemter.end());
    const std::string kennung = cp437(u8"ORT.INF beginnt mit einer UTF-8-Kennung; sie wird übergangen.\n");
    const std::string alsUtf8 = "ORT.INF ist in UTF-8 gespeichert und wird so gelesen.\n";
    // The line is counted through the whole INF file. The cases expect 9 because ref::INF has
    // eight lines and the comment is added behind it; a line more in ref::INF moves it.
    auto windows = [](int zeile) {
        return "INF-Datei in Windows-1252 gespeichert? (Zeile " + std::to_string(zeile) +
               "): in Codepage 437 speichern\n";
    };
    // liste is put before the point line, which serves the last case: a mark there opens the KDL
    // list. The INF file is valid in each case, so the status stays 0 and just the hints differ.
    auto fall = [&](std::string name, std::string inf, std::string hinweise, int n, std::string liste = {},
                    std::vector<std::string> opt = {}) {
        std::vector<std::string> args = {"ORT", "4711"};
        args.insert(args.end(), opt.begin(), opt.end());
        return Fall{.name = std::move(name),
                    .args = args,
                    .dateien = {{"ORT.KDL", liste + zeile(P1) + "\r\n"}, {"ORT.INF", std::move(inf)}},
                    .pkwandl = "ORT.INF",
                    .aus = kopf() + hinweise + (hinweise.empty() ? "" : "\n") + zaehler(1, 0, 0) +
                           schluss("000 (1)", GK4, n) + fehlerfrei(n),
                    .status = 0};
    };
    // In Windows-1252 the bytes C4, FC and DF are Ä, ü and ß; in code page 437 they are no letters
    // of a German text. The literal is split after DF because the "e" would otherwise be read as
    // part of the hexadecimal number. The last case gives the whole order: mark and UTF-8 of the
    // INF file, mark of the list, options.
    pruefe(pkpruef(), {
                          fall("a byte-order mark", bom + ref::INF, kennung, 1),
                          fall("UTF-8", utf + ref::INF, alsUtf8, 1),
                          fall("UTF-8 behind a byte-order mark", bom + utf + ref::INF, kennung + alsUtf8, 2),
                          fall("code page 437", cp437(aemter) + ref::INF, "", 0),
                          fall("Windows-1252: once, its first line",
                               ref::INF + "; \xC4mter \xFC\r\n; Gr\xFC\xDF"
                                          "e\r\n",
                               windows(9), 1),
                          fall("Windows-1252 bytes beside code page 437's umlauts",
                               ref::INF + "; \xC4mter\r\n" + cp437(aemter), "", 0),
                          fall("in the order found, before the options'", bom + utf + ref::INF,
                               kennung + alsUtf8 +
                                   cp437(u8"ORT.KDL beginnt mit einer UTF-8-Kennung; sie wird übergangen.\n"
                                         u8"Unbekannte Option -q: pkwandl übergeht sie.\n"),
                               4, bom, {"-q"}),
                      });
}
