// pkvergl as a black box: pairs of lists with their exact console and
// status (moves, the tolerance to the millimetre, attributes, new, gone,
// renumbered and doubled points, mixed kinds, position systems, faults),
// the command line, generated projects with every kind of difference
// injected, the page's contents, and the cost of two lists of 999999 points.
#include "lauf.h"
#include "referenz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <set>
#include <sstream>

using namespace pktest;

namespace {

// A point of strip 4: number nr in district 1, y and x in millimetres.
ref::Punkt p(long nr, long long y, long long x, int pa = 0, int va = 10, int ls = 0, int ps = 0) {
    // Splits the millimetre values into whole metres and a remainder of 0 to 999: Y + 10031
    // becomes 4512010 m and 31 mm. The values must not be negative, since % would then give a
    // negative remainder. The casts are required because a braced list refuses narrowing from long
    // long.
    return {1,
            nr,
            pa,
            va,
            ls,
            ps,
            static_cast<long>(y / 1000),
            static_cast<int>(y % 1000),
            static_cast<long>(x / 1000),
            static_cast<int>(x % 1000)};
}
// The leading 4 of 4512000 m puts the points in strip 4. The tests rely on this: Y - 1000000000 is
// reported as strip 3, and 512000000 as UTM. Both values are beyond a 32-bit int, hence long long.
constexpr long long Y = 4512000000, X = 5623000000;  // mm

// Line i + 1 of the result is element i of pp, which is where the line numbers in the expected
// texts come from. An empty vector gives an empty file.
std::string kdlListe(const std::vector<ref::Punkt>& pp) {
    std::string r;
    for (const ref::Punkt& q : pp) r += ref::kdl(q);
    return r;
}

// Three points some metres apart.
const std::vector<ref::Punkt> BASIS = {p(1, Y, X), p(2, Y + 10000, X + 5000), p(3, Y + 20000, X - 3000)};
// Built from BASIS during static initialisation, so it has to stay below BASIS: objects of one
// source file are initialised in the order of their definitions.
const std::string BASISLISTE = kdlListe(BASIS);

// Works on a copy, so BASIS stays as it is for the other cases. The index counts from 0 while the
// points are numbered from 1: mit(BASIS, 1, ...) replaces point 2.
std::vector<ref::Punkt> mit(std::vector<ref::Punkt> pp, std::size_t i, const ref::Punkt& q) {
    pp[i] = q;
    return pp;
}

// The expected header for the fixed names ALT.KDL and NEU.KDL, ending in the blank line that
// closes it. alt and neu count valid points; invalid lines are left out of them and go into
// altZusatz and neuZusatz, such as ", 1 ungültige Zeile". The program's banner is not part of the
// text.
std::string kopf(long alt, long neu, const char* toleranz = "0,000", const std::string& altZusatz = "",
                 const std::string& neuZusatz = "") {
    // Only a count of exactly 1 takes the singular, so an empty list reads "0 Punkte".
    auto punkte = [](long n) { return std::to_string(n) + (n == 1 ? " Punkt" : " Punkte"); };
    return "Alt: ALT.KDL (KDL-Liste), " + punkte(alt) + altZusatz + "\nNeu: NEU.KDL (KDL-Liste), " + punkte(neu) +
           neuZusatz + "\nToleranz: " + toleranz + " m\n\n";
}

// The two verdicts. The console text is in code page 437, so a text with an umlaut goes through
// cp437(), while pure ASCII can stand as it is.
const std::string GLEICH = cp437(u8"Die Listen stimmen überein.\n");
const std::string ANDERS = "Die Listen weichen ab.\n";

// The two count lines. arten and neu are inserted as given and not converted, so callers write the
// ä of "geändert" as the raw byte \x84. That escape ends where it should because the n after it is
// no hexadecimal digit.
std::string zaehlung(const std::string& verglichen, const std::string& arten, const std::string& neu) {
    return "Verglichen: " + verglichen + " in beiden Listen\n" + cp437(u8"unverändert: ") + arten + "\nneu: " + neu +
           "\n";
}

// was is the complete line naming the fault, with its own newline, or empty when help was asked
// for.
std::string hilfe(const std::string& was) {
    return was +
           "Version 1.00\n"
           "Aufruf: PKVERGL <alt> <neu> [-t=<toleranz>] [-p=<seite>]\n"
           "        <alt>, <neu>    KDL-Liste oder EDBS-Datei\n"
           "        -t=<toleranz>   Toleranz in Metern, 0 bis 999,999 (ohne: 0)\n"
           "        -p=<seite>      auch eine HTML-Seite mit den Verschiebungen\n";
}

// A case whose two lists are always called ALT.KDL and NEU.KDL, matching the header from kopf().
// The options are placed behind the two names.
Fall paar(std::string name, const std::string& alt, const std::string& neu, std::string aus, int status,
          std::vector<std::string> optionen = {}) {
    std::vector<std::string> args = {"ALT.KDL", "NEU.KDL"};
    args.insert(args.end(), optionen.begin(), optionen.end());
    return Fall{.name = std::move(name),
                .args = std::move(args),
                .dateien = {{"ALT.KDL", alt}, {"NEU.KDL", neu}},
                .pkwandl = std::nullopt,
                .aus = std::move(aus),
                .status = status};
}

// The line of q made invalid in its Rechtswert, its number kept in columns 1-10.
std::string kaputt(const ref::Punkt& q) {
    std::string z = ref::kdl(q);
    // Index 38 is column 39, well behind the number in columns 1-10. The line therefore fails as a
    // point, yet its number can still be reported and matched with the other list.
    z[38] = 'x';
    return z;
}

}  // namespace

// Pairs of lists: every kind of line, the counts and the verdict, exactly.
TEST(Pkvergl, Paare) {
    // Point 2 moved by +31 and -42 mm: sqrt(961 + 1764) = 52.2, printed as 0,052 m. The opposite
    // signs show that each axis keeps its own.
    const std::string eineVerschiebung = kdlListe(mit(BASIS, 1, p(2, Y + 10000 + 31, X + 5000 - 42)));
    // 18 and -24 mm: exactly 30 mm away
    const std::string dreissig = kdlListe(mit(BASIS, 1, p(2, Y + 10000 + 18, X + 5000 - 24)));
    // Moved along one axis only, so the distance is exactly 31 mm, the smallest whole millimetre
    // beyond a tolerance of 30.
    const std::string einunddreissig = kdlListe(mit(BASIS, 1, p(2, Y + 10000 + 31, X + 5000)));
    // Point 3 keeps its place but gets pa 1 and ls 100. va stays 10 and must not appear in the
    // expected line.
    const std::string attribute = kdlListe(mit(BASIS, 2, p(3, Y + 20000, X - 3000, 1, 10, 100)));
    // Point 3 with va 7 and 100 mm further north. It is compared with eineVerschiebung, so point 2
    // seems to move back, with both signs reversed. Point 3 is then counted both as moved and as
    // changed in its attributes.
    const std::string attributeUndWeg = kdlListe(mit(BASIS, 2, p(3, Y + 20000, X - 3000 + 100, 0, 7)));
    // Ends with the blank line that separates the point lines from the counts, so zaehlung() can
    // follow directly.
    const std::string punkt2 =
        cp437(u8"Punkt 1.00002: verschoben um 0,052 m (Rechtswert +0,031 m, Hochwert -0,042 m) (Zeile 2 / 2)\n\n");
    // The statuses expected are 0 for agreement, 9 for differences, 10 for invalid lines and 8 for
    // different position systems; where several apply, 8 wins over 10 and 10 over 9. Moves within
    // the tolerance and doubled numbers leave the verdict at agreement. The mean is a root mean
    // square over the moved points alone: with one move of 52 mm among three points it is 0,052 m,
    // not 0,030 m. The two lines on size and mean also appear when the only move is within the
    // tolerance.
    pruefe(
        pkvergl(),
        {
            paar("identical lists", BASISLISTE, BASISLISTE,
                 kopf(3, 3) +
                     zaehlung("3 Punkte", "3, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 0",
                              "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                     GLEICH,
                 0),
            paar("one move, its signs", BASISLISTE, eineVerschiebung,
                 kopf(3, 3) + punkt2 +
                     zaehlung("3 Punkte", "2, innerhalb der Toleranz: 0, verschoben: 1, Attribute ge\x84ndert: 0",
                              "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                     cp437(u8"Größte Verschiebung: 0,052 m (Punkt 1.00002)\nMittel der Verschiebungen: 0,052 m\n") +
                     ANDERS,
                 9),
            paar("exactly the tolerance, with a point", BASISLISTE, dreissig,
                 kopf(3, 3, "0,030") +
                     zaehlung("3 Punkte", "2, innerhalb der Toleranz: 1, verschoben: 0, Attribute ge\x84ndert: 0",
                              "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                     cp437(u8"Größte Verschiebung: 0,030 m (Punkt 1.00002)\nMittel der Verschiebungen: 0,030 m\n") +
                     GLEICH,
                 0, {"-t=0.03"}),
            paar("a millimetre more, with a comma, the letter in upper case", BASISLISTE, einunddreissig,
                 kopf(3, 3, "0,030") +
                     "Punkt 1.00002: verschoben um 0,031 m (Rechtswert +0,031 m, Hochwert 0,000 m) (Zeile 2 / 2)\n\n" +
                     zaehlung("3 Punkte", "2, innerhalb der Toleranz: 0, verschoben: 1, Attribute ge\x84ndert: 0",
                              "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                     cp437(u8"Größte Verschiebung: 0,031 m (Punkt 1.00002)\nMittel der Verschiebungen: 0,031 m\n") +
                     ANDERS,
                 9, {"-T=0,03"}),
            paar("attributes alone", BASISLISTE, attribute,
                 kopf(3, 3) + "Punkt 1.00003: pa 0 -> 1, ls 0 -> 100 (Zeile 3 / 3)\n\n" +
                     zaehlung("3 Punkte", "2, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 1",
                              "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                     ANDERS,
                 9),
            paar("attributes and a move; the mean over both moves", eineVerschiebung, attributeUndWeg,
                 kopf(3, 3) +
                     cp437(u8"Punkt 1.00002: verschoben um 0,052 m (Rechtswert -0,031 m, Hochwert +0,042 m) (Zeile 2 / "
                           u8"2)\n") +
                     "Punkt 1.00003: verschoben um 0,100 m (Rechtswert 0,000 m, Hochwert +0,100 m); va 10 -> 7 (Zeile "
                     "3 / 3)\n\n" +
                     zaehlung("3 Punkte", "1, innerhalb der Toleranz: 0, verschoben: 2, Attribute ge\x84ndert: 1",
                              "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                     // sqrt((2725 + 10000) / 2) = 79.77
                     cp437(u8"Größte Verschiebung: 0,100 m (Punkt 1.00003)\nMittel der Verschiebungen: 0,080 m\n") +
                     ANDERS,
                 9),
            // 7 at the place of 3 and 4: it takes 3, the first in alt's order
            paar("new, gone, renumbered, two candidates at one place",
                 kdlListe({p(1, Y, X), p(3, Y + 5000, X), p(4, Y + 5000, X), p(5, Y + 9000, X)}),
                 kdlListe({p(9, Y + 7000, X), p(1, Y, X), p(7, Y + 5000, X)}),
                 kopf(4, 3) +
                     "Punkt 1.00009: neu (Zeile 1)\nPunkt 1.00007: umnummeriert aus 1.00003 (Zeile 2 / 3)\n"
                     "Punkt 1.00004: entfallen (Zeile 3)\nPunkt 1.00005: entfallen (Zeile 4)\n\n" +
                     zaehlung("1 Punkt", "1, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 0",
                              "1, entfallen: 2, umnummeriert: 1, doppelt: 0") +
                     ANDERS,
                 9),
            // only the first point of a number counts; the later ones are no difference
            paar("a number twice in each list", kdlListe({p(1, Y, X), p(2, Y + 10000, X), p(2, Y, X + 900)}),
                 kdlListe({p(1, Y, X), p(1, Y + 50, X), p(2, Y + 10000, X)}),
                 kopf(3, 3) + "Punkt 1.00001: doppelt in Neu (Zeile 2)\nPunkt 1.00002: doppelt in Alt (Zeile 3)\n\n" +
                     zaehlung("2 Punkte", "2, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 0",
                              "0, entfallen: 0, umnummeriert: 0, doppelt: 2") +
                     GLEICH,
                 0),
            paar("Gauss-Krueger against UTM: nothing compared", BASISLISTE,
                 kdlListe({p(1, 512000000, X), p(2, 512010000, X)}),
                 kopf(3, 2) +
                     cp437(u8"Die Listen stehen in verschiedenen Lagesystemen (Gauß-Krüger, Meridianstreifen 4 / "
                           u8"ETRS89/UTM): erst mit pktrafo umrechnen.\n"),
                 8),
            paar("another strip", BASISLISTE, kdlListe({p(1, Y - 1000000000, X)}),
                 kopf(3, 1) +
                     cp437(u8"Die Listen stehen in verschiedenen Lagesystemen (Gauß-Krüger, Meridianstreifen 4 / "
                           u8"Gauß-Krüger, Meridianstreifen 3): erst mit pktrafo umrechnen.\n"),
                 8),
            paar("8 wins over 10", BASISLISTE + "kaputt\r\n", kdlListe({p(1, 512000000, X)}),
                 kopf(3, 1, "0,000", cp437(u8", 1 ungültige Zeile")) +
                     cp437(u8"Die Listen stehen in verschiedenen Lagesystemen (Gauß-Krüger, Meridianstreifen 4 / "
                           u8"ETRS89/UTM): erst mit pktrafo umrechnen.\n"),
                 8),
            paar("an empty list against a full one", "", kdlListe({p(1, Y, X), p(2, Y + 1, X)}),
                 kopf(0, 2) + "Punkt 1.00001: neu (Zeile 1)\nPunkt 1.00002: neu (Zeile 2)\n\n" +
                     zaehlung("0 Punkte", "0, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 0",
                              "2, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                     ANDERS,
                 9),
            paar("invalid lines: 10, the comparison still printed", BASISLISTE, "x\r\n" + BASISLISTE + "y\r\n",
                 kopf(3, 3, "0,000", "", cp437(u8", 2 ungültige Zeilen")) +
                     zaehlung("3 Punkte", "3, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 0",
                              "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                     GLEICH,
                 10),
            // an invalid line that holds a number: its own line in its list's
            // order; the other list's point of that number is compared in
            // neither way and counted nowhere
            paar("an invalid line with a number in neu", BASISLISTE,
                 ref::kdl(BASIS[0]) + kaputt(BASIS[1]) + ref::kdl(p(3, Y + 20000 + 500, X - 3000)),
                 kopf(3, 2, "0,000", "", cp437(u8", 1 ungültige Zeile")) +
                     cp437(u8"Punkt 1.00002: ungültige Zeile in Neu (Zeile 2)\n") +
                     "Punkt 1.00003: verschoben um 0,500 m (Rechtswert +0,500 m, Hochwert 0,000 m) (Zeile 3 / 3)\n\n" +
                     zaehlung("2 Punkte", "1, innerhalb der Toleranz: 0, verschoben: 1, Attribute ge\x84ndert: 0",
                              "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                     cp437(u8"Größte Verschiebung: 0,500 m (Punkt 1.00003)\nMittel der Verschiebungen: 0,500 m\n") +
                     ANDERS,
                 10),
            paar("an invalid line with a number in alt, among alt's lines",
                 kaputt(BASIS[0]) + ref::kdl(BASIS[1]) + ref::kdl(p(5, Y + 9000, X)),
                 kdlListe({p(1, Y + 7, X), p(2, Y + 10000, X + 5000), p(4, Y + 1000, X)}),
                 kopf(2, 3, "0,000", cp437(u8", 1 ungültige Zeile")) + "Punkt 1.00004: neu (Zeile 3)\n" +
                     cp437(u8"Punkt 1.00001: ungültige Zeile in Alt (Zeile 1)\n") +
                     "Punkt 1.00005: entfallen (Zeile 3)\n\n" +
                     zaehlung("1 Punkt", "1, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 0",
                              "1, entfallen: 1, umnummeriert: 0, doppelt: 0") +
                     ANDERS,
                 10),
            paar("10 over 9", BASISLISTE + "x\r\n", eineVerschiebung,
                 kopf(3, 3, "0,000", cp437(u8", 1 ungültige Zeile")) + punkt2 +
                     zaehlung("3 Punkte", "2, innerhalb der Toleranz: 0, verschoben: 1, Attribute ge\x84ndert: 0",
                              "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                     cp437(u8"Größte Verschiebung: 0,052 m (Punkt 1.00002)\nMittel der Verschiebungen: 0,052 m\n") +
                     ANDERS,
                 10),
        });
}

// The kinds in any mix: a list against the EDBS file pkwandl makes of it
// agrees (ps, which a FEIN record does not hold, is not compared); an EDBS
// fault is status 10.
TEST(Pkvergl, KdlGegenEdbs) {
    Verzeichnis d;
    // ps 1 in the list: lost in the EDBS file, and no difference
    const std::string kdl =
        kdlListe({p(1, Y, X, 0, 10, 0, 1), p(2, Y + 10000, X + 5000, 7), p(3, Y + 20000, X - 3000)});
    d.schreibe("ORT.KDL", kdl);
    d.schreibe("ORT.INF", ref::INF);
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    // The EDBS file is made by the real converter and not by the reference code, so this test also
    // ties the two programs together. Without a successful run there is nothing to compare, hence
    // ASSERT.
    const Ergebnis w = starte(pkwandl(), {"ORT", "4711", "-i=ORT.INF"}, d.pfad(), o);
    ASSERT_EQ(w.status, 0) << w.aus;
    // If the file is absent the text is empty, and the search for FEIN below stops the test with a
    // plain failure.
    const std::string edb = d.lies("ORT.EDB").value_or("");
    ASSERT_NE(edb.find("FEIN"), std::string::npos);
    // The same ending is expected in both directions, as neither list has a point the other lacks.
    const std::string ende =
        zaehlung("3 Punkte", "3, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 0",
                 "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
        GLEICH;
    // art is the middle of the header, from the kind of the first file to the kind of the second.
    // Placed between "Alt: ORT.KDL (" and "), 3 Punkte" it completes both lines, so one expression
    // serves both orders.
    for (const auto& [alt, neu, art] :
         {std::tuple{"ORT.KDL", "ORT.EDB", "KDL-Liste), 3 Punkte\nNeu: ORT.EDB (EDBS-Datei"},
          std::tuple{"ORT.EDB", "ORT.KDL", "EDBS-Datei), 3 Punkte\nNeu: ORT.KDL (KDL-Liste"}}) {
        SCOPED_TRACE(alt);
        const Ergebnis e = starte(pkvergl(), {alt, neu}, d.pfad());
        // starte() returns the console text as the program wrote it, so the expected text needs
        // the banner in front and konsole() around it. kopf() does not fit here because of its
        // fixed file names.
        EXPECT_EQ(e.aus,
                  konsole(pkvergl().banner + "Alt: " + alt + " (" + art + "), 3 Punkte\nToleranz: 0,000 m\n\n" + ende));
        EXPECT_EQ(e.status, 0);
    }
    // a FEIN record's Rechtswert that is no number: a fault of its line, and
    // no point there
    std::string kaputt = edb;
    // Takes the second occurrence of FEIN. The search starts one character behind the first, which
    // the ASSERT above has shown to exist.
    const std::size_t fein = kaputt.find("FEIN", kaputt.find("FEIN") + 1);
    ASSERT_NE(fein, std::string::npos);
    // Start of the line that holds the occurrence. Without an earlier newline rfind gives npos,
    // and npos + 1 wraps to 0, the start of the file.
    const std::size_t zeile = kaputt.rfind('\n', fein) + 1;
    // Ten characters are replaced by ten, so the line keeps its length and the columns behind the
    // field stay in place.
    kaputt.replace(zeile + 35, 10, "xxxxxxxxxx");
    d.schreibe("KAPUTT.EDB", kaputt);
    // Uses the largest tolerance allowed, written with a point; the header is expected to show it
    // with a comma. The status must be 10 whatever else the lost point causes.
    const Ergebnis e = starte(pkvergl(), {"ORT.KDL", "KAPUTT.EDB", "-t=999.999"}, d.pfad());
    EXPECT_EQ(e.status, 10) << e.aus;
    EXPECT_NE(e.aus.find("Neu: KAPUTT.EDB (EDBS-Datei), "), std::string::npos) << e.aus;
    // The line end belongs to the text searched for, so a larger count, with its plural "Zeilen",
    // would not match.
    EXPECT_NE(e.aus.find(", Fehler in 1 Zeile" + nl()), std::string::npos) << e.aus;
    EXPECT_NE(e.aus.find("Toleranz: 999,999 m"), std::string::npos) << e.aus;
}

// The command line: each wrong one is the usage text with what is wrong,
// status 1; an input that cannot be read is 2.
TEST(Pkvergl, Aufruf) {
    // Both files hold the same list, so an accepted command line would end with 0. A status of 1
    // can then come only from the arguments.
    const std::map<std::string, std::string> dateien = {{"ALT.KDL", BASISLISTE}, {"NEU.KDL", BASISLISTE}};
    // Status 1 is the default because most cases are usage errors; unreadable inputs and the one
    // valid call pass their own.
    auto fall = [&](std::string name, std::vector<std::string> args, std::string aus, int status = 1) {
        return Fall{.name = std::move(name),
                    .args = std::move(args),
                    .dateien = dateien,
                    .pkwandl = std::nullopt,
                    .aus = std::move(aus),
                    .status = status};
    };
    const std::string zwei = "Zwei Dateien angeben: die alte und die neue\n";
    // Follows the option as it was typed. One text covers a wrong format, a sign, an empty value,
    // too many decimals and a value out of range.
    const std::string falsch = cp437(u8": Toleranz 0 bis 999,999 m, höchstens drei Nachkommastellen\n");
    // Asking for help also ends with 1, but without a fault line above the usage text. Options are
    // echoed in the user's spelling, so the second of -t=1 and -T=2 is named as -T=2. The limit is
    // tested from both sides: 999,999 is accepted and 1000 refused. An input that cannot be read
    // gives its own line without the usage text, and status 2.
    pruefe(pkvergl(),
           {
               fall("no argument", {}, hilfe(zwei)),
               fall("one name", {"ALT.KDL"}, hilfe(zwei)),
               fall("a lone -h", {"-h"}, hilfe("")),
               fall("a lone --help", {"--help"}, hilfe("")),
               fall("a lone /?", {"/?"}, hilfe("")),
               fall("four decimals", {"ALT.KDL", "NEU.KDL", "-t=0.0301"}, hilfe("Option -t=0.0301" + falsch)),
               fall("1000 m", {"ALT.KDL", "NEU.KDL", "-t=1000"}, hilfe("Option -t=1000" + falsch)),
               fall("no number", {"ALT.KDL", "NEU.KDL", "-t=x"}, hilfe("Option -t=x" + falsch)),
               fall("an empty tolerance", {"ALT.KDL", "NEU.KDL", "-t="}, hilfe("Option -t=" + falsch)),
               fall("a sign", {"ALT.KDL", "NEU.KDL", "-t=-1"}, hilfe("Option -t=-1" + falsch)),
               fall("a separator without decimals", {"ALT.KDL", "NEU.KDL", "-t=1,"}, hilfe("Option -t=1," + falsch)),
               fall("twice", {"ALT.KDL", "NEU.KDL", "-t=1", "-T=2"}, hilfe("Option -T=2 doppelt\n")),
               fall("-p without a name", {"ALT.KDL", "NEU.KDL", "-p="}, hilfe("Option -p= ohne Dateinamen\n")),
               fall("an unknown option", {"ALT.KDL", "NEU.KDL", "-x=1"}, hilfe("Unbekannte Option -x=1\n")),
               fall("a third name", {"ALT.KDL", "NEU.KDL", "DRITTE.KDL"}, hilfe("Unbekannte Option DRITTE.KDL\n")),
               fall("no such input", {"ALT.KDL", "FEHLT.KDL"},
                    cp437(u8"Kann Datei FEHLT.KDL nicht zum Lesen öffnen!\n"), 2),
               fall("a directory", {"dir.d", "NEU.KDL"}, cp437(u8"Kann Datei dir.d nicht zum Lesen öffnen!\n"), 2),
               fall("999.999 m and options before... after the names only", {"ALT.KDL", "NEU.KDL", "-t=999,999"},
                    kopf(3, 3, "999,999") +
                        zaehlung("3 Punkte", "3, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 0",
                                 "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                        GLEICH,
                    0),
           });
}

namespace {

// The point lines of a run: between the header's blank line and the blank
// line before the counts.
std::vector<std::string> punktzeilen(const std::string& aus) {
    std::vector<std::string> z;
    std::istringstream in(aus);
    std::string zeile;
    // Counts the blank lines passed so far. The point lines come after the second one: the first
    // belongs to the banner, the second closes the header.
    int leere = 0;
    while (std::getline(in, zeile)) {
        // getline stops at \n and leaves the \r of a Windows line end. It has to go before the
        // test for emptiness, or a blank line would not be counted.
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        if (zeile.empty()) {
            ++leere;
            continue;
        }
        // Without any differences the counts follow the header directly and are read while leere
        // is still 2. The prefix test keeps them out, as they start with "Verglichen", not with
        // "Punkt ". A third blank line ends the collecting.
        if (leere == 2 && zeile.starts_with("Punkt ")) z.push_back(zeile);
    }
    return z;
}

std::string nummer(long nr) {
    char t[32];
    // Always district 1, to match p(): 42 becomes 1.00042.
    std::snprintf(t, sizeof t, "1.%05ld", nr);
    return t;
}

std::string mm(long long v, bool vorzeichen) {
    char t[32];
    // The sign is split off first, since -42 / 1000 is 0 and would lose it, and the remainder
    // would be printed as negative.
    const long long b = v < 0 ? -v : v;
    // mm(-42, true) gives "-0,042", mm(31, true) gives "+0,031", and zero has no sign in either
    // mode. vorzeichen decides only about the plus; a minus is always written.
    std::snprintf(t, sizeof t, "%s%lld,%03lld", v < 0 ? "-" : vorzeichen && v > 0 ? "+" : "", b / 1000, b % 1000);
    return t;
}

}  // namespace

// Generated projects with moves, renumberings, new and removed points and
// attribute changes injected at random: every injected difference is on
// its line and nothing else is; the same file twice gives 0 and no line.
TEST(Pkvergl, ErzeugteProjekte) {
    // The seeds are fixed and the numbers taken directly from mt19937, whose sequence the C++
    // standard prescribes. A failing seed named in the trace can therefore be repeated anywhere; a
    // standard distribution could give other values with another library.
    for (unsigned saat = 1; saat <= 6; ++saat) {
        SCOPED_TRACE(saat);
        std::mt19937 zufall(saat);
        // 300 to 999 points and a tolerance of 0 to 49 mm. The numbers 1 to 999 stay clear of
        // those handed out from 50000 on.
        const int n = 300 + static_cast<int>(zufall() % 700);
        const long long tol = zufall() % 50;
        // every point on a place of its own: a grid of 1.5 m
        auto ort = [](int k) { return std::pair{Y + 1500LL * (k % 400), X + 1500LL * (k / 400)}; };
        std::vector<ref::Punkt> alt, neu;
        // Lines in the order of the new list. Gone points are collected apart in entfallen,
        // because the program prints them after all lines of the new list.
        std::vector<std::string> erwartet;
        std::vector<std::string> entfallen;
        // Old and injected points draw from this one counter, so no place is given out twice.
        int naechsterOrt = 0;
        long naechsteNummer = 50000;
        for (int i = 0; i < n; ++i) {
            const auto [y, x] = ort(naechsterOrt++);
            const ref::Punkt a = p(i + 1, y, x, static_cast<int>(zufall() % 3), 10);
            alt.push_back(a);
            // Worked out before anything is added to neu, hence the + 1. It is right only for
            // cases that add exactly one point; case 3 adds two and writes its own line numbers.
            const std::string zeilen =
                " (Zeile " + std::to_string(alt.size()) + " / " + std::to_string(neu.size() + 1) + ")";
            // Values 0 to 4 each inject one kind of change; 5 to 9 reach the default, so about
            // half of the points stay unchanged.
            switch (zufall() % 10) {
                case 0: {  // moved beyond the tolerance, perhaps with an attribute
                    long long dy = static_cast<long long>(zufall() % 200) - 100,
                              dx = static_cast<long long>(zufall() % 200) - 100;
                    // A random shift may lie within the tolerance and would then get no line. dy
                    // alone is pushed beyond it: with tol 30 a shift of 10 and 5 mm becomes 41 and
                    // 5, and a zero shift with tol 0 becomes 1 mm. Shifts stay below 15 cm, so a
                    // moved point never reaches a neighbouring place 1.5 m away.
                    if (dy * dy + dx * dx <= tol * tol) dy = dy < 0 ? dy - tol : dy + tol + 1;
                    const bool attr = zufall() % 2 == 0;
                    neu.push_back(p(i + 1, y + dy, x + dx, a.pa, attr ? 11 : 10));
                    // Rounded to the nearest millimetre, as the console shows it, while the
                    // comparison with the tolerance above uses the exact squares.
                    const long long d = std::llround(std::sqrt(static_cast<double>(dy * dy + dx * dx)));
                    erwartet.push_back("Punkt " + nummer(i + 1) + ": verschoben um " + mm(d, false) +
                                       " m (Rechtswert " + mm(dy, true) + " m, Hochwert " + mm(dx, true) + " m)" +
                                       (attr ? "; va 10 -> 11" : "") + zeilen);
                    break;
                }
                case 1:  // renumbered
                    // pa is changed as well, yet the expected line names only the two numbers: the
                    // match rests on the place, and attributes of a renumbered point are not
                    // reported.
                    neu.push_back(p(naechsteNummer++, y, x, a.pa + 3));
                    // The push above has already advanced the counter, so the number used is one
                    // lower.
                    erwartet.push_back("Punkt " + nummer(naechsteNummer - 1) + ": umnummeriert aus " + nummer(i + 1) +
                                       zeilen);
                    break;
                case 2:  // removed
                    // Nothing is added to neu, so the line names just the position in the old
                    // list.
                    entfallen.push_back("Punkt " + nummer(i + 1) + ": entfallen (Zeile " + std::to_string(alt.size()) +
                                        ")");
                    break;
                case 3:  // a new point before it, then the point itself with pa changed
                {
                    const auto [ny, nx] = ort(naechsterOrt++);
                    // The extra point shifts the following lines of neu, so from here on the line
                    // numbers of the two lists drift apart.
                    neu.push_back(p(naechsteNummer++, ny, nx));
                    erwartet.push_back("Punkt " + nummer(naechsteNummer - 1) + ": neu (Zeile " +
                                       std::to_string(neu.size()) + ")");
                    // The old pa is 0 to 2, so 5 is a change for every point.
                    neu.push_back(p(i + 1, y, x, 5));
                    erwartet.push_back("Punkt " + nummer(i + 1) + ": pa " + std::to_string(a.pa) + " -> 5 (Zeile " +
                                       std::to_string(alt.size()) + " / " + std::to_string(neu.size()) + ")");
                    break;
                }
                case 4:  // within the tolerance: no line
                    // The whole-number divisions keep the shift below the tolerance: with tol 49
                    // it is 24 and -16 mm, about 29 mm. With tol 0 or 1 the point does not move at
                    // all.
                    neu.push_back(p(i + 1, y + tol / 2, x - tol / 3, a.pa));
                    break;
                default: neu.push_back(a); break;
            }
        }
        erwartet.insert(erwartet.end(), entfallen.begin(), entfallen.end());
        Verzeichnis d;
        d.schreibe("ALT.KDL", kdlListe(alt));
        d.schreibe("NEU.KDL", kdlListe(neu));
        // mm() gives "0,037" for 37; without its first two characters it is "037", and the option
        // becomes -t=0,037. This holds because tol is below 1000.
        const Ergebnis e = starte(pkvergl(), {"ALT.KDL", "NEU.KDL", "-t=0," + mm(tol, false).substr(2)}, d.pfad());
        // Moves within the tolerance are no difference, so the status depends only on whether a
        // line is expected.
        EXPECT_EQ(e.status, erwartet.empty() ? 0 : 9);
        EXPECT_EQ(punktzeilen(e.aus), erwartet) << e.aus;
        // The same file under both names must agree whatever was injected into it, here with the
        // tolerance left at 0.
        const Ergebnis gleich = starte(pkvergl(), {"NEU.KDL", "NEU.KDL"}, d.pfad());
        EXPECT_EQ(gleich.status, 0);
        EXPECT_TRUE(punktzeilen(gleich.aus).empty());
        EXPECT_NE(gleich.aus.find(konsole(GLEICH)), std::string::npos);
    }
}

// The page: pkplan's page of the new list's points with an arrow for each
// point moved beyond the tolerance, the factor in the legend, the marks of
// new, renumbered and gone points, and one table row per console line,
// each linked to its point; it replaces only a page.
TEST(Pkvergl, Seite) {
    Verzeichnis d;
    // 200 m across: the longest arrow of 0.1 m, a tenth of the larger side
    // (about 24 m with the margin's 50 m) ... drawn 100 times longer
    const std::vector<ref::Punkt> alt = {p(1, Y, X), p(2, Y + 100000, X + 50000), p(3, Y + 200000, X),
                                         p(4, Y + 50000, X + 50000), p(5, Y + 150000, X - 50000)};
    // Against alt, point 1 moves by 60 and 80 mm, exactly 100 mm, and point 2 by 30 mm. Point 3
    // returns as 7 at the same place, 9 is new, 4 is gone and 5 is unchanged. That makes the five
    // lines expected below.
    const std::vector<ref::Punkt> neu = {p(1, Y + 60, X + 80), p(2, Y + 100000, X + 50000 - 30), p(7, Y + 200000, X),
                                         p(9, Y + 10000, X + 10000), p(5, Y + 150000, X - 50000)};
    d.schreibe("ALT.KDL", kdlListe(alt));
    d.schreibe("NEU.KDL", kdlListe(neu));
    d.schreibe("NOTIZ.TXT", "Notiz\r\n");
    const Ergebnis e = starte(pkvergl(), {"ALT.KDL", "NEU.KDL", "-p=V.html"}, d.pfad());
    EXPECT_EQ(e.status, 9) << e.aus;
    const std::vector<std::string> zeilen = punktzeilen(e.aus);
    ASSERT_EQ(zeilen.size(), 5u) << e.aus;
    const std::string s = d.lies("V.html").value_or("");
    ASSERT_TRUE(s.starts_with("<!DOCTYPE html>\n")) << s.substr(0, 100);
    ASSERT_TRUE(s.ends_with("</html>\n"));
    // Counts occurrences in the page; was must not be empty.
    auto anzahl = [&](const std::string& was) {
        std::size_t k = 0;
        for (std::size_t i = s.find(was); i != std::string::npos; i = s.find(was, i + 1)) ++k;
        return k;
    };
    // Only the two moved points get an arrow; new, gone and renumbered points have marks of their
    // own.
    EXPECT_EQ(anzahl("<path class=\"pfeil\""), 2u);
    // the longest 0.1 m; the view's larger side 200 m + 2 * 50 m: 200 keeps
    // it within 30 m, 500 would not
    EXPECT_NE(s.find("data-faktor=\"2e2\""), std::string::npos);
    EXPECT_NE(s.find("<span id=\"faktor\">200</span>fach"), std::string::npos);
    EXPECT_EQ(anzahl("<tr class=\"v\">"), zeilen.size());
    // Only the part before the colon, such as "Punkt 1.00002", is looked for; the two links below
    // check the full text.
    for (const std::string& z : zeilen) EXPECT_NE(s.find(z.substr(0, z.find(':'))), std::string::npos) << z;
    EXPECT_NE(s.find("<a href=\"#z4\">Punkt 1.00009: neu (Zeile 4)</a>"), std::string::npos);
    EXPECT_NE(s.find("<a href=\"#a4\">Punkt 1.00004: entfallen (Zeile 4)</a>"), std::string::npos);
    EXPECT_NE(s.find("<path id=\"a4\""), std::string::npos);
    EXPECT_NE(s.find("<g class=\"umnummeriert\">\n<circle"), std::string::npos);
    EXPECT_NE(s.find("<g class=\"neu\">\n<circle"), std::string::npos);
    // the header's closing lines are pkpruef's for <neu>: five points, no hint
    EXPECT_NE(s.find("\nHinweise: 0\nDie KDL-Liste ist fehlerfrei.</pre>"), std::string::npos);
    // every link has its target
    for (std::size_t i = s.find("href=\"#"); i != std::string::npos; i = s.find("href=\"#", i + 1)) {
        // href="#" up to and including the # is 7 characters long, so the target starts at i + 7
        // and runs to the next quotation mark.
        const std::string ziel = s.substr(i + 7, s.find('"', i + 7) - i - 7);
        EXPECT_NE(s.find("id=\"" + ziel + "\""), std::string::npos) << ziel;
    }
    // a file that is no page stays as it is
    const Ergebnis n = starte(pkvergl(), {"ALT.KDL", "NEU.KDL", "-P=NOTIZ.TXT"}, d.pfad());
    EXPECT_EQ(n.status, 3);
    EXPECT_EQ(n.aus, konsole(pkvergl().banner +
                             cp437(u8"Datei NOTIZ.TXT ist keine HTML-Seite: pkvergl überschreibt sie nicht!\n")));
    EXPECT_EQ(d.lies("NOTIZ.TXT"), "Notiz\r\n");
    // The list is no HTML page either, but the message must be the one about the input file.
    // Reading it back afterwards shows that the list was not overwritten.
    const Ergebnis ein = starte(pkvergl(), {"ALT.KDL", "NEU.KDL", "-p=ALT.KDL"}, d.pfad());
    EXPECT_EQ(ein.status, 3);
    EXPECT_EQ(ein.aus, konsole(pkvergl().banner + "Datei ALT.KDL ist die Eingabedatei!\n"));
    EXPECT_EQ(d.lies("ALT.KDL"), kdlListe(alt));
}

// Two lists of 999999 points, a tenth of them moved: in at most twice
// pkwandl's time for one of them, in at most 160 MiB.
TEST(Pkvergl, GrosseListen) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory and time hide the program's";
#endif
    if (unterWine()) GTEST_SKIP() << "time and memory are measured natively";
    // The largest number of points that is compared in full; MehrAlsGehalten goes beyond it.
    constexpr int n = 999999;
    Verzeichnis d;
    {
        // Both texts live only in this block, so their memory, up to 60 bytes reserved per point
        // and list, is given back before the programs are timed.
        std::string alt, neu;
        alt.reserve(60u * n);
        neu.reserve(60u * n);
        for (int i = 1; i <= n; ++i) {
            // Numbers and places are unique: i = 123456 is number 23456 of district 2, at 456 m
            // east and 123 m north of the corner. A doubled number or a shared place would change
            // what is being measured.
            const ref::Punkt a{1 + i / 100000, i % 100000,         0,      10, 0, 0, 4500000 + i % 1000,
                               i % 997,        5600000 + i / 1000, i % 991};
            ref::Punkt b = a;
            // Every tenth point gets 7 mm more. At the wrap 996 becomes 3, a move of 993 mm;
            // either way it is more than the 5 mm allowed below, so each of these points prints a
            // line.
            if (i % 10 == 0) b.yNk = (b.yNk + 7) % 1000;
            alt += ref::kdl(a);
            neu += ref::kdl(b);
        }
        d.schreibe("ALT.KDL", alt);
        d.schreibe("NEU.KDL", neu);
        d.schreibe("ALT.INF", ref::INF);
    }
    // The middle of three runs, so a single slow or lucky one does not decide. Both programs are
    // measured the same way, including the start of the process.
    auto median = [&](const Programm& prog, const std::vector<std::string>& args, int erwartet) {
        std::vector<double> zeiten;
        for (int lauf = 0; lauf < 3; ++lauf) {
            Optionen o;
            o.env["PKWANDL"] = "ALT.INF";
            const auto t = std::chrono::steady_clock::now();
            const Ergebnis e = starte(prog, args, d.pfad(), o);
            zeiten.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
            // Cut to 300 characters because a run here can print about a hundred thousand lines.
            EXPECT_EQ(e.status, erwartet) << e.aus.substr(0, 300);
        }
        std::sort(zeiten.begin(), zeiten.end());
        return zeiten[1];
    };
    const double vergl = median(pkvergl(), {"ALT.KDL", "NEU.KDL", "-t=0,005"}, 9);
    const double wandl = median(pkwandl(), {"ALT", "4711", "-i=ALT.INF"}, 0);
#if defined(NDEBUG)
    // Compared only where NDEBUG is defined. The limit is relative to pkwandl on the same machine,
    // so it does not depend on the machine's speed. The times are recorded in any build.
    EXPECT_LE(vergl, 2 * wandl) << "pkvergl " << vergl << " s, pkwandl " << wandl << " s";
#endif
    // Without a tolerance, and in a run of its own, so the memory measurement does not disturb the
    // timing.
    const auto [status, kib] = spitze(pkvergl(), {"ALT.KDL", "NEU.KDL"}, d.pfad());
    EXPECT_EQ(status, 9);
    EXPECT_LE(kib, 160 * 1024) << "peak resident KiB";
    RecordProperty("pkvergl_s", std::to_string(vergl));
    RecordProperty("pkwandl_s", std::to_string(wandl));
    RecordProperty("peak_kib", std::to_string(kib));
}

// A list of more points than are kept: the points past the 999999th are in
// no line, the verdict gives way to the lines that say so, status 10.
TEST(Pkvergl, MehrAlsGehalten) {
    if (unterWine()) GTEST_SKIP() << "a list of a million points is measured natively";
    Verzeichnis d;
    std::string alt, neu;
    // Three points more than are kept. 99999 numbers fill a district, so the last twelve points
    // fall into district 11. Each district has its own metre in y and each number its own
    // centimetre in x, which keeps the places distinct too.
    for (int i = 0; i < 1000002; ++i) {
        ref::Punkt q = p(i % 99999, Y + i / 99999 * 1000 + i % 7, X + i % 99999 * 10);
        // p() always sets district 1, so it is replaced here; otherwise the numbers would repeat
        // after 99999 points.
        q.nb = 1 + i / 99999;
        const std::string z = ref::kdl(q);
        // neu stops at the limit. The three further points of alt must therefore show up as not
        // compared and not as gone, which is why "entfallen: 0" is expected.
        if (i < 999999) neu += z;
        alt += z;
    }
    d.schreibe("ALT.KDL", alt);
    d.schreibe("NEU.KDL", neu);
    const Ergebnis e = starte(pkvergl(), {"ALT.KDL", "NEU.KDL"}, d.pfad());
    EXPECT_EQ(e.status, 10);
    // The condition on the size keeps the subtraction in the failure message from wrapping below
    // zero when the output is short.
    EXPECT_TRUE(e.aus.ends_with(
        "neu: 0, entfallen: 0, umnummeriert: 0, doppelt: 0\n"
        "Nicht verglichen: 3 Punkte nach dem 999999. in Alt, 0 in Neu\nDie Listen sind nicht ganz verglichen.\n"))
        << e.aus.substr(e.aus.size() > 400 ? e.aus.size() - 400 : 0);
    // Although no difference was found, the verdict of agreement must not appear, since three
    // points were never looked at.
    EXPECT_EQ(e.aus.find("stimmen"), std::string::npos);
}

// Lists in different position systems: nothing compared, and the page
// asked for is not touched; an earlier page is replaced by a run that
// compares.
TEST(Pkvergl, SeiteBeiVerschiedenenLagesystemen) {
    Verzeichnis d;
    // Starts like an HTML page, so the program may replace it, as the second run shows. That it
    // survives the first run is then due to the differing position systems.
    const std::string frueher = "<!DOCTYPE html>\n<p>an earlier page</p>\n";
    d.schreibe("ALT.KDL", BASISLISTE);
    // 512000 m has no strip digit in front, which makes this list UTM.
    d.schreibe("UTM.KDL", kdlListe({p(1, 512000000, X)}));
    d.schreibe("V.html", frueher);
    const Ergebnis e = starte(pkvergl(), {"ALT.KDL", "UTM.KDL", "-p=V.html"}, d.pfad());
    EXPECT_EQ(e.status, 8) << e.aus;
    EXPECT_EQ(d.lies("V.html"), frueher);
    const Ergebnis g = starte(pkvergl(), {"ALT.KDL", "ALT.KDL", "-p=V.html"}, d.pfad());
    EXPECT_EQ(g.status, 0) << g.aus;
    const std::string s = d.lies("V.html").value_or("");
    EXPECT_TRUE(s.starts_with("<!DOCTYPE html>\n") && s.ends_with("</html>\n"));
    // A page without differences carries the verdict in place of table rows. Its ü is not the code
    // page 437 byte that GLEICH uses for the console.
    EXPECT_NE(s.find("<p class=\"leer\">Die Listen stimmen \u00fcberein.</p>"), std::string::npos);
}
