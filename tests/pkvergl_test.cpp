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
    return {1, nr, pa, va, ls, ps, static_cast<long>(y / 1000), static_cast<int>(y % 1000), static_cast<long>(x / 1000),
            static_cast<int>(x % 1000)};
}
constexpr long long Y = 4512000000, X = 5623000000;  // mm

std::string kdlListe(const std::vector<ref::Punkt>& pp) {
    std::string r;
    for (const ref::Punkt& q : pp) r += ref::kdl(q);
    return r;
}

// Three points some metres apart.
const std::vector<ref::Punkt> BASIS = {p(1, Y, X), p(2, Y + 10000, X + 5000), p(3, Y + 20000, X - 3000)};
const std::string BASISLISTE = kdlListe(BASIS);

std::vector<ref::Punkt> mit(std::vector<ref::Punkt> pp, std::size_t i, const ref::Punkt& q) {
    pp[i] = q;
    return pp;
}

std::string kopf(long alt, long neu, const char* toleranz = "0,000", const std::string& altZusatz = "",
                 const std::string& neuZusatz = "") {
    auto punkte = [](long n) { return std::to_string(n) + (n == 1 ? " Punkt" : " Punkte"); };
    return "Alt: ALT.KDL (KDL-Liste), " + punkte(alt) + altZusatz + "\nNeu: NEU.KDL (KDL-Liste), " + punkte(neu) +
           neuZusatz + "\nToleranz: " + toleranz + " m\n\n";
}

const std::string GLEICH = cp437(u8"Die Listen stimmen überein.\n");
const std::string ANDERS = "Die Listen weichen ab.\n";

std::string zaehlung(const std::string& verglichen, const std::string& arten, const std::string& neu) {
    return "Verglichen: " + verglichen + " in beiden Listen\n" + cp437(u8"unverändert: ") + arten + "\nneu: " + neu + "\n";
}

std::string hilfe(const std::string& was) {
    return was + "Version 1.00\n"
                 "Aufruf: PKVERGL <alt> <neu> [-t=<toleranz>] [-p=<seite>]\n"
                 "        <alt>, <neu>    KDL-Liste oder EDBS-Datei\n"
                 "        -t=<toleranz>   Toleranz in Metern, 0 bis 999,999 (ohne: 0)\n"
                 "        -p=<seite>      auch eine HTML-Seite mit den Verschiebungen\n";
}

Fall paar(std::string name, const std::string& alt, const std::string& neu, std::string aus, int status,
          std::vector<std::string> optionen = {}) {
    std::vector<std::string> args = {"ALT.KDL", "NEU.KDL"};
    args.insert(args.end(), optionen.begin(), optionen.end());
    return Fall{.name = std::move(name), .args = std::move(args), .dateien = {{"ALT.KDL", alt}, {"NEU.KDL", neu}},
                .pkwandl = std::nullopt, .aus = std::move(aus), .status = status};
}

}  // namespace

// Pairs of lists: every kind of line, the counts and the verdict, exactly.
TEST(Pkvergl, Paare) {
    const std::string eineVerschiebung = kdlListe(mit(BASIS, 1, p(2, Y + 10000 + 31, X + 5000 - 42)));
    // 18 and -24 mm: exactly 30 mm away
    const std::string dreissig = kdlListe(mit(BASIS, 1, p(2, Y + 10000 + 18, X + 5000 - 24)));
    const std::string einunddreissig = kdlListe(mit(BASIS, 1, p(2, Y + 10000 + 31, X + 5000)));
    const std::string attribute = kdlListe(mit(BASIS, 2, p(3, Y + 20000, X - 3000, 1, 10, 100)));
    const std::string attributeUndWeg = kdlListe(mit(BASIS, 2, p(3, Y + 20000, X - 3000 + 100, 0, 7)));
    const std::string punkt2 =
        cp437(u8"Punkt 1.00002: verschoben um 0,052 m (Rechtswert +0,031 m, Hochwert -0,042 m) (Zeile 2 / 2)\n\n");
    pruefe(pkvergl(), {
        paar("identical lists", BASISLISTE, BASISLISTE,
             kopf(3, 3) + zaehlung("3 Punkte", "3, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 0",
                                   "0, entfallen: 0, umnummeriert: 0, doppelt: 0") + GLEICH, 0),
        paar("one move, its signs", BASISLISTE, eineVerschiebung,
             kopf(3, 3) + punkt2 +
                 zaehlung("3 Punkte", "2, innerhalb der Toleranz: 0, verschoben: 1, Attribute ge\x84ndert: 0",
                          "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                 cp437(u8"Größte Verschiebung: 0,052 m (Punkt 1.00002)\nMittel der Verschiebungen: 0,052 m\n") + ANDERS, 9),
        paar("exactly the tolerance, with a point", BASISLISTE, dreissig,
             kopf(3, 3, "0,030") +
                 zaehlung("3 Punkte", "2, innerhalb der Toleranz: 1, verschoben: 0, Attribute ge\x84ndert: 0",
                          "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                 cp437(u8"Größte Verschiebung: 0,030 m (Punkt 1.00002)\nMittel der Verschiebungen: 0,030 m\n") + GLEICH, 0,
             {"-t=0.03"}),
        paar("a millimetre more, with a comma, the letter in upper case", BASISLISTE, einunddreissig,
             kopf(3, 3, "0,030") +
                 "Punkt 1.00002: verschoben um 0,031 m (Rechtswert +0,031 m, Hochwert 0,000 m) (Zeile 2 / 2)\n\n" +
                 zaehlung("3 Punkte", "2, innerhalb der Toleranz: 0, verschoben: 1, Attribute ge\x84ndert: 0",
                          "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                 cp437(u8"Größte Verschiebung: 0,031 m (Punkt 1.00002)\nMittel der Verschiebungen: 0,031 m\n") + ANDERS, 9,
             {"-T=0,03"}),
        paar("attributes alone", BASISLISTE, attribute,
             kopf(3, 3) + "Punkt 1.00003: pa 0 -> 1, ls 0 -> 100 (Zeile 3 / 3)\n\n" +
                 zaehlung("3 Punkte", "2, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 1",
                          "0, entfallen: 0, umnummeriert: 0, doppelt: 0") + ANDERS, 9),
        paar("attributes and a move; the mean over both moves", eineVerschiebung, attributeUndWeg,
             kopf(3, 3) +
                 cp437(u8"Punkt 1.00002: verschoben um 0,052 m (Rechtswert -0,031 m, Hochwert +0,042 m) (Zeile 2 / 2)\n") +
                 "Punkt 1.00003: verschoben um 0,100 m (Rechtswert 0,000 m, Hochwert +0,100 m); va 10 -> 7 (Zeile 3 / 3)\n\n" +
                 zaehlung("3 Punkte", "1, innerhalb der Toleranz: 0, verschoben: 2, Attribute ge\x84ndert: 1",
                          "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                 // sqrt((2725 + 10000) / 2) = 79.77
                 cp437(u8"Größte Verschiebung: 0,100 m (Punkt 1.00003)\nMittel der Verschiebungen: 0,080 m\n") + ANDERS, 9),
        // 7 at the place of 3 and 4: it takes 3, the first in alt's order
        paar("new, gone, renumbered, two candidates at one place",
             kdlListe({p(1, Y, X), p(3, Y + 5000, X), p(4, Y + 5000, X), p(5, Y + 9000, X)}),
             kdlListe({p(9, Y + 7000, X), p(1, Y, X), p(7, Y + 5000, X)}),
             kopf(4, 3) + "Punkt 1.00009: neu (Zeile 1)\nPunkt 1.00007: umnummeriert aus 1.00003 (Zeile 2 / 3)\n"
                          "Punkt 1.00004: entfallen (Zeile 3)\nPunkt 1.00005: entfallen (Zeile 4)\n\n" +
                 zaehlung("1 Punkt", "1, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 0",
                          "1, entfallen: 2, umnummeriert: 1, doppelt: 0") + ANDERS, 9),
        // only the first point of a number counts; the later ones are no difference
        paar("a number twice in each list", kdlListe({p(1, Y, X), p(2, Y + 10000, X), p(2, Y, X + 900)}),
             kdlListe({p(1, Y, X), p(1, Y + 50, X), p(2, Y + 10000, X)}),
             kopf(3, 3) + "Punkt 1.00001: doppelt in Neu (Zeile 2)\nPunkt 1.00002: doppelt in Alt (Zeile 3)\n\n" +
                 zaehlung("2 Punkte", "2, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 0",
                          "0, entfallen: 0, umnummeriert: 0, doppelt: 2") + GLEICH, 0),
        paar("Gauss-Krueger against UTM: nothing compared", BASISLISTE,
             kdlListe({p(1, 512000000, X), p(2, 512010000, X)}),
             kopf(3, 2) + cp437(u8"Die Listen stehen in verschiedenen Lagesystemen (Gauß-Krüger, Meridianstreifen 4 / "
                                u8"ETRS89/UTM): erst mit pktrafo umrechnen.\n"), 8),
        paar("another strip", BASISLISTE, kdlListe({p(1, Y - 1000000000, X)}),
             kopf(3, 1) + cp437(u8"Die Listen stehen in verschiedenen Lagesystemen (Gauß-Krüger, Meridianstreifen 4 / "
                                u8"Gauß-Krüger, Meridianstreifen 3): erst mit pktrafo umrechnen.\n"), 8),
        paar("8 wins over 10", BASISLISTE + "kaputt\r\n", kdlListe({p(1, 512000000, X)}),
             kopf(3, 1, "0,000", cp437(u8", 1 ungültige Zeile")) +
                 cp437(u8"Die Listen stehen in verschiedenen Lagesystemen (Gauß-Krüger, Meridianstreifen 4 / "
                       u8"ETRS89/UTM): erst mit pktrafo umrechnen.\n"), 8),
        paar("an empty list against a full one", "", kdlListe({p(1, Y, X), p(2, Y + 1, X)}),
             kopf(0, 2) + "Punkt 1.00001: neu (Zeile 1)\nPunkt 1.00002: neu (Zeile 2)\n\n" +
                 zaehlung("0 Punkte", "0, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 0",
                          "2, entfallen: 0, umnummeriert: 0, doppelt: 0") + ANDERS, 9),
        paar("invalid lines: 10, the comparison still printed", BASISLISTE, "x\r\n" + BASISLISTE + "y\r\n",
             kopf(3, 3, "0,000", "", cp437(u8", 2 ungültige Zeilen")) +
                 zaehlung("3 Punkte", "3, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 0",
                          "0, entfallen: 0, umnummeriert: 0, doppelt: 0") + GLEICH, 10),
        paar("10 over 9", BASISLISTE + "x\r\n", eineVerschiebung,
             kopf(3, 3, "0,000", cp437(u8", 1 ungültige Zeile")) + punkt2 +
                 zaehlung("3 Punkte", "2, innerhalb der Toleranz: 0, verschoben: 1, Attribute ge\x84ndert: 0",
                          "0, entfallen: 0, umnummeriert: 0, doppelt: 0") +
                 cp437(u8"Größte Verschiebung: 0,052 m (Punkt 1.00002)\nMittel der Verschiebungen: 0,052 m\n") + ANDERS, 10),
    });
}

// The kinds in any mix: a list against the EDBS file pkwandl makes of it
// agrees (ps, which a FEIN record does not hold, is not compared); an EDBS
// fault is status 10.
TEST(Pkvergl, KdlGegenEdbs) {
    Verzeichnis d;
    // ps 1 in the list: lost in the EDBS file, and no difference
    const std::string kdl = kdlListe({p(1, Y, X, 0, 10, 0, 1), p(2, Y + 10000, X + 5000, 7), p(3, Y + 20000, X - 3000)});
    d.schreibe("ORT.KDL", kdl);
    d.schreibe("ORT.INF", ref::INF);
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    const Ergebnis w = starte(pkwandl(), {"ORT", "4711", "-i=ORT.INF"}, d.pfad(), o);
    ASSERT_EQ(w.status, 0) << w.aus;
    const std::string edb = d.lies("ORT.EDB").value_or("");
    ASSERT_NE(edb.find("FEIN"), std::string::npos);
    const std::string ende = zaehlung("3 Punkte", "3, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 0",
                                      "0, entfallen: 0, umnummeriert: 0, doppelt: 0") + GLEICH;
    for (const auto& [alt, neu, art] : {std::tuple{"ORT.KDL", "ORT.EDB", "KDL-Liste), 3 Punkte\nNeu: ORT.EDB (EDBS-Datei"},
                                        std::tuple{"ORT.EDB", "ORT.KDL", "EDBS-Datei), 3 Punkte\nNeu: ORT.KDL (KDL-Liste"}}) {
        SCOPED_TRACE(alt);
        const Ergebnis e = starte(pkvergl(), {alt, neu}, d.pfad());
        EXPECT_EQ(e.aus, konsole(pkvergl().banner + "Alt: " + alt + " (" + art + "), 3 Punkte\nToleranz: 0,000 m\n\n" + ende));
        EXPECT_EQ(e.status, 0);
    }
    // a FEIN record's Rechtswert that is no number: a fault of its line, and
    // no point there
    std::string kaputt = edb;
    const std::size_t fein = kaputt.find("FEIN", kaputt.find("FEIN") + 1);
    ASSERT_NE(fein, std::string::npos);
    const std::size_t zeile = kaputt.rfind('\n', fein) + 1;
    kaputt.replace(zeile + 35, 10, "xxxxxxxxxx");
    d.schreibe("KAPUTT.EDB", kaputt);
    const Ergebnis e = starte(pkvergl(), {"ORT.KDL", "KAPUTT.EDB", "-t=999.999"}, d.pfad());
    EXPECT_EQ(e.status, 10) << e.aus;
    EXPECT_NE(e.aus.find("Neu: KAPUTT.EDB (EDBS-Datei), "), std::string::npos) << e.aus;
    EXPECT_NE(e.aus.find(", Fehler in 1 Zeile" + nl()), std::string::npos) << e.aus;
    EXPECT_NE(e.aus.find("Toleranz: 999,999 m"), std::string::npos) << e.aus;
}

// The command line: each wrong one is the usage text with what is wrong,
// status 1; an input that cannot be read is 2.
TEST(Pkvergl, Aufruf) {
    const std::map<std::string, std::string> dateien = {{"ALT.KDL", BASISLISTE}, {"NEU.KDL", BASISLISTE}};
    auto fall = [&](std::string name, std::vector<std::string> args, std::string aus, int status = 1) {
        return Fall{.name = std::move(name), .args = std::move(args), .dateien = dateien, .pkwandl = std::nullopt,
                    .aus = std::move(aus), .status = status};
    };
    const std::string zwei = "Zwei Dateien angeben: die alte und die neue\n";
    const std::string falsch = cp437(u8": Toleranz 0 bis 999,999 m, höchstens drei Nachkommastellen\n");
    pruefe(pkvergl(), {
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
        fall("no such input", {"ALT.KDL", "FEHLT.KDL"}, cp437(u8"Kann Datei FEHLT.KDL nicht zum Lesen öffnen!\n"), 2),
        fall("a directory", {"dir.d", "NEU.KDL"}, cp437(u8"Kann Datei dir.d nicht zum Lesen öffnen!\n"), 2),
        fall("999.999 m and options before... after the names only", {"ALT.KDL", "NEU.KDL", "-t=999,999"},
             kopf(3, 3, "999,999") +
                 zaehlung("3 Punkte", "3, innerhalb der Toleranz: 0, verschoben: 0, Attribute ge\x84ndert: 0",
                          "0, entfallen: 0, umnummeriert: 0, doppelt: 0") + GLEICH, 0),
    });
}
