// The INF file and the options -i -a -g -j -l, as a black box: what the
// summary and the records show, and errors 5 to 8, 13 and 14.
#include "lauf.h"
#include "referenz.h"

#include <gtest/gtest.h>

using namespace pktest;

namespace {

const std::string INF =
    "[AMT]\r\nVAMUS = 3401\r\nOBVI = 3402001\r\n[GEMARKUNG]\r\nALTDORF = 1234 1\r\nBERGHEIM = 1235 3\r\n";

// A complete run on an empty KDL list: the summary and the closing line break.
std::string ok(const std::string& amt, long amtNr, const std::string& gem, long gemNr, int lga,
               int jahrDerBerechnung = jahr(), const std::string& inf = "ORT.INF") {
    return ref::kopf({"ORT", inf, 4711, amt, amtNr, gem, gemNr, jahrDerBerechnung, lga}) + "\n";
}

std::string infFehler(const std::string& art, int zeile, const std::string& text) {
    return "Fehler in INF-Datei\n" + art + " in Zeile " + std::to_string(zeile) + "\n" + text + "\n";
}

std::string unbekannt(int zeile, const std::string& text) {
    return "Fehler in INF-Datei\nUnbekannte Variable in Zeile " + std::to_string(zeile) + ": " + text + "\n";
}

std::string wert(const std::string& arg, const std::string& opt) {
    return "Ung\x81ltiger Wert: " + arg + " in Option: " + opt + " !\n";
}

std::string warnung(int j) { return "Warnung!\nJahr der Berechnung: " + std::to_string(j) + " korrekt?\n\n"; }

struct Fall {
    std::string name;
    std::string inf;
    std::vector<std::string> optionen;
    int status;
    std::string aus;  // console after the banner
};

void pruefe(const std::vector<Fall>& faelle) {
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        if (unterWine() && nurBytes(f.optionen)) continue;
        Verzeichnis d;
        d.schreibe("ORT.KDL", "");
        d.schreibe("ORT.INF", f.inf);
        Optionen o;
        o.env["PKWANDL"] = "ORT.INF";
        std::vector<std::string> args = {"ORT", "4711"};
        args.insert(args.end(), f.optionen.begin(), f.optionen.end());
        Ergebnis e = starte(pkwandl(), args, d.pfad(), o);
        EXPECT_EQ(e.status, f.status);
        EXPECT_EQ(e.aus, konsole(ref::bannerW + f.aus));
        // every failure before the AKND record leaves the EDBS file empty
        if (f.status != 0) {
            EXPECT_EQ(d.lies("ORT.EDB"), "");
        }
    }
}

}  // namespace

TEST(Inf, Faelle) {
    std::string amt21 = "[AMT]\n", gem201 = "[GEMARKUNG]\n";
    for (int i = 1; i <= 200; ++i) {
        std::string n = std::to_string(i);
        if (i <= 20) amt21.append("A").append(n).append(" = ").append(n).append("\n");
        gem201.append("G").append(n).append(" = ").append(n).append(" 1\n");
    }
    pruefe({
        {"lower case, comments after headers, ignored lines",
         "; Vermessung\n[amt] ; \x8empter\nvamus = 3401\n 1 = 2\n\tX = 1\n#y\n\x81" "ber = 3\n=4\n\n[gemarkung]xx\naltdorf = 12 3\n",
         {}, 0, ok("VAMUS", 3401, "ALTDORF", 12, 3)},
        {"empty INF file", "", {}, 0, ok("", 0, "", 0, 0)},
        {"only comments", "; nichts\n\n", {}, 0, ok("", 0, "", 0, 0)},
        {"no districts", "[AMT]\nA = 1\n", {}, 0, ok("A", 1, "", 0, 0)},
        {"umlaut kept, name cut after 8 bytes", "[AMT]\nm\x81hlenwegen = 5\n[GEMARKUNG]\n\x81" "BACH = 7 1\nz\x84hring = 8 1\n",
         {}, 0, ok("M\x81HLENWE", 0, "Z\x84HRING", 8, 1)},
        {"name of 8 glued to =, leading zeros, sign", "[AMT]\nABCDEFGH=-0012\n[GEMARKUNG]\nG = +007 3 9 9\n",
         {}, 0, ok("ABCDEFGH", -12, "G", 7, 3)},
        {"office name glued to = keeps the number 0", "[AMT]\nAB=12\n[GEMARKUNG]\nG = 1 1\n", {}, 0,
         ok("AB=12", 0, "G", 1, 1)},
        {"a third value on an office line", "[AMT]\nA = 5 6 7\n[GEMARKUNG]\nG = 1 1\n", {}, 0, ok("A", 5, "G", 1, 1)},
        {"a sign without a digit", "[AMT]\nA = -x\n[GEMARKUNG]\nG = 1 1\n", {}, 0, ok("A", 0, "G", 1, 1)},
        {"boundaries of the numbers", "[AMT]\nA = 9999999\n[GEMARKUNG]\nG = -99999 3\n", {}, 0,
         ok("A", 9999999, "G", -99999, 3)},
        {"last line without line break", "[GEMARKUNG]\nG = 1 3\n[AMT]\nLETZT = 9", {}, 0, ok("LETZT", 9, "G", 1, 3)},
        {"header with a blank before it, no section", "; x\n [AMT]\nvamus = 1\n", {}, 5, unbekannt(3, "VAMUS = 1\n")},
        {"header with a blank before it keeps the section", "[AMT]\nA = 1\n [GEMARKUNG]\nB = 2 1\n", {}, 0,
         ok("A", 1, "", 0, 0)},
        {"entry before any header", "\nvamus = 1\r\n", {}, 5, unbekannt(2, "VAMUS = 1\n")},
        {"unknown header", "[AMT]\nA = 1\n[Amtx]\n", {}, 5, unbekannt(3, "[AMTX]\n")},
        {"header without bracket, last line", "[AMT", {}, 5, unbekannt(1, "[AMT")},
        {"header with a letter more", "[GEMARKUNGEN]\n", {}, 5, unbekannt(1, "[GEMARKUNGEN]\n")},
        {"missing class", "[GEMARKUNG]\n\n; c\nalt = 12\n", {}, 8,
         infFehler("Unbekannte Lagegenauigkeit", 4, "ALT = 12\n")},
        {"class 2", "[AMT]\nA = 1\n[GEMARKUNG]\nG = 1 2\n", {}, 8, infFehler("Unbekannte Lagegenauigkeit", 4, "G = 1 2\n")},
        {"class 65537", "[GEMARKUNG]\nG = 1 65537\n", {}, 8, infFehler("Unbekannte Lagegenauigkeit", 2, "G = 1 65537\n")},
        {"district name glued to =", "[GEMARKUNG]\nG=1 1\n", {}, 8, infFehler("Unbekannte Lagegenauigkeit", 2, "G=1 1\n")},
        {"district name of more than 8", "[GEMARKUNG]\nABCDEFGHI = 1 1\n", {}, 8,
         infFehler("Unbekannte Lagegenauigkeit", 2, "ABCDEFGHI = 1 1\n")},
        {"office number beyond seven columns", "[AMT]\nA = 10000000\n", {}, 13, infFehler("Ung\x81ltige Nummer", 2, "A = 10000000\n")},
        {"office number below seven columns", "[AMT]\nA = -1000000\n", {}, 13, infFehler("Ung\x81ltige Nummer", 2, "A = -1000000\n")},
        {"number beyond 32 bits", "[AMT]\nA = 4294967297\n", {}, 13, infFehler("Ung\x81ltige Nummer", 2, "A = 4294967297\n")},
        {"district number before its class", "[GEMARKUNG]\nG = 1000000 2", {}, 13,
         infFehler("Ung\x81ltige Nummer", 2, "G = 1000000 2")},
        {"21 offices", amt21 + "A21 = 99999999\n", {}, 14, infFehler("Zu viele Eintr\x84ge", 22, "A21 = 99999999\n")},
        {"201 districts", gem201 + "G201 = 1 2\n", {}, 14, infFehler("Zu viele Eintr\x84ge", 202, "G201 = 1 2\n")},
        {"20 offices and 200 districts fit", amt21 + gem201, {"-a=20", "-g=G200"}, 0, ok("A20", 20, "G200", 200, 1)},
    });
}

TEST(Inf, WiederholteAbschnitteUndDoppelte) {
    const std::string inf = "[AMT]\nXA = 5\n[GEMARKUNG]\nG = 1 1\nH = 2 3\n[AMT]\nXB = 5\nXA = 6\n[GEMARKUNG]\nK = 3 1\n";
    pruefe({
        {"repeated section adds behind", inf, {"-a=XB", "-g=K"}, 0, ok("XB", 5, "K", 3, 1)},
        {"same number: the first", inf, {"-a=5"}, 0, ok("XA", 5, "G", 1, 1)},
        {"same name: the first", inf, {"-a=xa"}, 0, ok("XA", 5, "G", 1, 1)},
        {"prefix: the first that begins with it", inf, {"-a=X", "-g=h"}, 0, ok("XA", 5, "H", 2, 3)},
    });
}

TEST(Optionen, AmtUndGemarkung) {
    pruefe({
        {"defaults: the first entries", INF, {}, 0, ok("VAMUS", 3401, "ALTDORF", 1234, 1)},
        {"by number", INF, {"-a=3402001", "-g=1235"}, 0, ok("OBVI", 3402001, "BERGHEIM", 1235, 3)},
        {"leading zeros, digits then letters", INF, {"-A=0003401xyz", "-g=01235 7"}, 0, ok("VAMUS", 3401, "BERGHEIM", 1235, 3)},
        {"by abbreviation prefix, lower case", INF, {"-a=ob", "-G=berg"}, 0, ok("OBVI", 3402001, "BERGHEIM", 1235, 3)},
        {"first word only", INF, {"-a=OBVI rest"}, 0, ok("OBVI", 3402001, "ALTDORF", 1234, 1)},
        {"given twice: the later", INF, {"-a=OBVI", "-a=VAMUS"}, 0, ok("VAMUS", 3401, "ALTDORF", 1234, 1)},
        {"unknown options ignored", INF, {"-x=OBVI", "-", "-q", "--"}, 0, ok("VAMUS", 3401, "ALTDORF", 1234, 1)},
        {"no such abbreviation", INF, {"-a=OBVIX"}, 6, "Unbekanntes Amt:    OBVIX\nBitte erg\x84nzen Sie die INF-Datei!\n"},
        {"no such number", INF, {"-g=99"}, 6, "Unbekannte Gemarkung:    99\nBitte erg\x84nzen Sie die INF-Datei!\n"},
        {"no offices at all", "[GEMARKUNG]\nG = 1 1\n", {"-a=1"}, 6, "Unbekanntes Amt:    1\nBitte erg\x84nzen Sie die INF-Datei!\n"},
        {"without = the value loses a character", INF, {"-aOBVI"}, 6, "Unbekanntes Amt:    BVI\nBitte erg\x84nzen Sie die INF-Datei!\n"},
        {"empty value", INF, {"-a="}, 7, wert("   ", "-A")},
        {"option letters alone", INF, {"-g"}, 7, wert("  ", "-G")},
        {"value with a sign", INF, {"-a=+3401"}, 7, wert("   +3401", "-A")},
        {"value with a blank first", INF, {"-g= 1235"}, 7, wert("    1235", "-G")},
        {"value with a byte above 127", INF, {"-a=\x81" "BER"}, 7, wert("   \x81" "BER", "-A")},
        {"number beyond 32 bits", INF, {"-a=2147483648"}, 7, wert("   2147483648", "-A")},
        {"largest number: looked up", INF, {"-a=2147483647"}, 6, "Unbekanntes Amt:    2147483647\nBitte erg\x84nzen Sie die INF-Datei!\n"},
        {"-a is resolved before -g", INF, {"-g=x", "-a=y"}, 6, "Unbekanntes Amt:    Y\nBitte erg\x84nzen Sie die INF-Datei!\n"},
    });
}

TEST(Optionen, JahrUndKlasse) {
    const int j = jahr();
    auto jj = [](int v) { return "-j=" + std::to_string(v % 1000); };
    auto voll = [](int jdb) { return ref::jahrAus(jdb); };
    pruefe({
        {"last year: no warning", INF, {jj(j - 1)}, 0, ok("VAMUS", 3401, "ALTDORF", 1234, 1, j - 1)},
        {"this year, four digits", INF, {"-j=" + std::to_string(j)}, 0, ok("VAMUS", 3401, "ALTDORF", 1234, 1, j)},
        {"two years ago: warning", INF, {jj(j - 2)}, 0, warnung(j - 2) + ok("VAMUS", 3401, "ALTDORF", 1234, 1, j - 2)},
        {"next year: warning", INF, {jj(j + 1)}, 0, warnung(j + 1) + ok("VAMUS", 3401, "ALTDORF", 1234, 1, j + 1)},
        {"two digits, leading zeros", INF, {"-j=0025"}, 0,
         (j - 2025 > 1 ? warnung(2025) : "") + ok("VAMUS", 3401, "ALTDORF", 1234, 1, 2025)},
        {"901 is 1901", INF, {"-j=901"}, 0, warnung(1901) + ok("VAMUS", 3401, "ALTDORF", 1234, 1, 1901)},
        {"900 is 2900", INF, {"-j=1900"}, 0, warnung(2900) + ok("VAMUS", 3401, "ALTDORF", 1234, 1, 2900)},
        {"largest value", INF, {"-j=32767"}, 0, warnung(voll(767)) + ok("VAMUS", 3401, "ALTDORF", 1234, 1, voll(767))},
        {"beyond 16 bits", INF, {"-j=32768"}, 7, wert("   32768", "-J")},
        {"a letter", INF, {"-j=x"}, 7, wert("   X", "-J")},
        {"empty", INF, {"-j="}, 7, wert("   ", "-J")},
        {"-l 3 on the first district", INF, {"-l=3"}, 0, ok("VAMUS", 3401, "ALTDORF", 1234, 3)},
        {"-l 1 on the chosen district", INF, {"-l=1", "-g=BERG"}, 0, ok("VAMUS", 3401, "BERGHEIM", 1235, 1)},
        {"-l +3, blank first", INF, {"-l= +3"}, 0, ok("VAMUS", 3401, "ALTDORF", 1234, 3)},
        {"-l 2", INF, {"-l=2"}, 7, wert("   2", "-L")},
        {"-l -1", INF, {"-l=-1"}, 7, wert("   -1", "-L")},
        {"-l beyond 16 bits", INF, {"-l=65537"}, 7, wert("   65537", "-L")},
        {"-l letter keeps the class", INF, {"-g=BERG", "-l=x"}, 0, ok("VAMUS", 3401, "BERGHEIM", 1235, 3)},
        {"-l letter, no districts", "[AMT]\nA = 1\n", {"-l=x"}, 7, wert("   X", "-L")},
        {"-l 3, no districts", "[AMT]\nA = 1\n", {"-l=3"}, 0, ok("A", 1, "", 0, 3)},
        {"-j is checked before -l", INF, {"-l=2", "-j=x"}, 7, wert("   X", "-J")},
    });
}

// The accuracy class that -l sets reaches every FEIN record.
TEST(Optionen, KlasseInDenSaetzen) {
    Verzeichnis d;
    ref::Punkt p{5, 6, 2, 7, 8, 0, 4512345, 1, 5612345, 2};
    ref::Punkt q = p;
    q.pa = 0;
    d.schreibe("ORT.KDL", ref::kdl(p) + ref::kdl(q));
    d.schreibe("ORT.INF", INF);
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    Ergebnis e = starte(pkwandl(), {"ORT", "4711", "-a=obvi", "-l=3", "-j=994"}, d.pfad(), o);
    EXPECT_EQ(e.status, 0);
    ref::Lauf l{3402001, "ALTDORF", 1234, 3, 994};
    EXPECT_EQ(d.lies("ORT.EDB"), ref::edb(3402001, 4711, "ORT", {p, q}, l));
}

// -i names the INF file as typed and wins over the variable PKWANDL.
TEST(Optionen, InfDatei) {
    const std::string falsch = "[AMT]\nFALSCH = 1\n";
    struct I {
        std::string name;
        std::vector<std::string> opt;
        std::optional<std::string> env;
        int status;
        std::string aus;
    };
    std::vector<I> faelle = {
        {"-i wins, case kept", {"-i=Andere.inf"}, "ORT.INF", 0, ok("OBVI", 2, "", 0, 0, jahr(), "Andere.inf")},
        {"-i without the variable", {"-I=  Andere.inf rest"}, std::nullopt, 0, ok("OBVI", 2, "", 0, 0, jahr(), "Andere.inf")},
        {"-i later wins", {"-i=ORT.INF", "-i=Andere.inf"}, std::nullopt, 0, ok("OBVI", 2, "", 0, 0, jahr(), "Andere.inf")},
        {"upper-cased name is another file", {"-i=andere.inf"}, std::nullopt, 2,
         "Kann Datei andere.inf nicht zum Lesen \x94" "ffnen!\n"},
        {"empty -i", {"-i="}, "ORT.INF", 7, wert("   ", "-I")},
        {"blank -i", {"-i=   "}, std::nullopt, 7, wert("      ", "-I")},
    };
    for (auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // Windows file names do not tell upper from lower case; it has no
        // empty environment variables
        if (unterWine() && (f.name == "upper-cased name is another file")) continue;
        Verzeichnis d;
        d.schreibe("ORT.KDL", "");
        d.schreibe("ORT.INF", falsch);
        d.schreibe("Andere.inf", "[AMT]\nobvi = 2\n");
        Optionen o;
        o.env["PKWANDL"] = f.env;
        std::vector<std::string> args = {"ORT", "4711"};
        args.insert(args.end(), f.opt.begin(), f.opt.end());
        Ergebnis e = starte(pkwandl(), args, d.pfad(), o);
        EXPECT_EQ(e.status, f.status);
        EXPECT_EQ(e.aus, konsole(ref::bannerW + f.aus));
        if (f.status == 7) {
            EXPECT_FALSE(d.gibt("ORT.EDB"));
        }
    }
}
