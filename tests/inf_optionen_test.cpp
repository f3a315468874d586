// The INF file and the options -i -a -g -j -l, as a black box: what the
// summary and the records show, and errors 5 to 8, 13 and 14.
#include "lauf.h"
#include "referenz.h"

#include <gtest/gtest.h>

using namespace pktest;

namespace {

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
    return cp437(u8"Ungültiger Wert: ") + arg + " in Option: " + opt + " !\n";
}

std::string ohneEintrag(const std::string& abschnitt) {
    return "Fehler in INF-Datei\nKein Eintrag im Abschnitt " + abschnitt + "\n";
}

std::string warnung(int j) { return "Warnung!\nJahr der Berechnung: " + std::to_string(j) + " korrekt?\n\n"; }

// A run on an empty KDL list with the INF file inf and the options: a
// failure leaves no EDBS file behind.
Fall inf(std::string name, std::string datei, std::vector<std::string> optionen, int status, std::string aus) {
    std::vector<std::string> args = {"ORT", "4711"};
    args.insert(args.end(), optionen.begin(), optionen.end());
    Fall f{.name = std::move(name),
           .args = std::move(args),
           .dateien = {{"ORT.KDL", ""}, {"ORT.INF", std::move(datei)}},
           .pkwandl = "ORT.INF",
           .aus = std::move(aus),
           .status = status};
    if (status != 0) f.danach["ORT.EDB"] = std::nullopt;
    return f;
}

// Each failing case once more over yesterday's EDBS file, which a mistyped
// option or a fault in the INF file leaves byte for byte as it was.
std::vector<Fall> auchUeberAlter(std::vector<Fall> faelle) {
    const std::string alt =
        ref::edb(3401, 4711, "ORT", {{1, 1, 0, 10, 0, 0, 4512345, 123, 5623456, 789}}, {3401, "ALTDORF", 1234, 1, 994});
    const std::size_t n = faelle.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (faelle[i].status == 0) continue;
        Fall f = faelle[i];
        f.name += ", over an earlier EDBS file";
        f.dateien["ORT.EDB"] = alt;
        f.danach["ORT.EDB"] = alt;
        faelle.push_back(std::move(f));
    }
    return faelle;
}

}  // namespace

TEST(Inf, Faelle) {
    std::string amt21 = "[AMT]\n", gem201 = "[GEMARKUNG]\n";
    for (int i = 1; i <= 200; ++i) {
        std::string n = std::to_string(i);
        if (i <= 20) amt21.append("A").append(n).append(" = ").append(n).append("\n");
        gem201.append("G").append(n).append(" = ").append(n).append(" 1\n");
    }
    pruefe(pkwandl(),
           auchUeberAlter({
               inf("lower case, comments after headers, ignored lines",
                   cp437(u8"; Vermessung\n[amt] ; Ämpter\nvamus = 3401\n 1 = 2\n\tX = 1\n#y\nüber = "
                         u8"3\n=4\n\n[gemarkung]xx\naltdorf = 12 3\n"),
                   {}, 0, ok("VAMUS", 3401, "ALTDORF", 12, 3)),
               inf("empty INF file", "", {}, 20, ohneEintrag("[AMT]")),
               inf("only comments", "; nichts\n\n", {}, 20, ohneEintrag("[AMT]")),
               inf("[AMT] alone", "[AMT]\n", {}, 20, ohneEintrag("[AMT]")),
               inf("no districts", "[AMT]\nA = 1\n", {}, 20, ohneEintrag("[GEMARKUNG]")),
               inf("no offices", "[GEMARKUNG]\nG = 1 1\n", {}, 20, ohneEintrag("[AMT]")),
               inf("a KDL list as INF file", ref::kdl(ref::Punkt{1, 1, 0, 1, 2, 0, 4500000, 5, 5600000, 7}), {}, 20,
                   ohneEintrag("[AMT]")),
               inf("an office without its number is an entry", "[AMT]\nA\n[GEMARKUNG]\nG = 1 1\n", {}, 0,
                   ok("A", 0, "G", 1, 1)),
               inf("-a on an empty office table", "[GEMARKUNG]\nG = 1 1\n", {"-a=x"}, 6,
                   cp437(u8"Unbekanntes Amt:    X\nBitte ergänzen Sie die INF-Datei!\n")),
               inf("umlaut kept, name cut after 8 bytes",
                   cp437(u8"[AMT]\nmühlenwegen = 5\n[GEMARKUNG]\nüBACH = 7 1\nzähring = 8 1\n"), {}, 0,
                   ok(cp437(u8"MüHLENWE"), 0, cp437(u8"ZäHRING"), 8, 1)),
               inf("name of 8 glued to =, leading zeros, sign", "[AMT]\nABCDEFGH=-0012\n[GEMARKUNG]\nG = +007 3 9 9\n",
                   {}, 0, ok("ABCDEFGH", -12, "G", 7, 3)),
               inf("office name glued to = keeps the number 0", "[AMT]\nAB=12\n[GEMARKUNG]\nG = 1 1\n", {}, 0,
                   ok("AB=12", 0, "G", 1, 1)),
               inf("a third value on an office line", "[AMT]\nA = 5 6 7\n[GEMARKUNG]\nG = 1 1\n", {}, 0,
                   ok("A", 5, "G", 1, 1)),
               inf("a sign without a digit", "[AMT]\nA = -x\n[GEMARKUNG]\nG = 1 1\n", {}, 0, ok("A", 0, "G", 1, 1)),
               inf("boundaries of the numbers", "[AMT]\nA = 9999999\n[GEMARKUNG]\nG = -99999 3\n", {}, 0,
                   ok("A", 9999999, "G", -99999, 3)),
               inf("last line without line break", "[GEMARKUNG]\nG = 1 3\n[AMT]\nLETZT = 9", {}, 0,
                   ok("LETZT", 9, "G", 1, 3)),
               inf("header with a blank before it, no section", "; x\n [AMT]\nvamus = 1\n", {}, 5,
                   unbekannt(3, "VAMUS = 1\n")),
               inf("header with a blank before it keeps the section",
                   "[AMT]\nA = 1\n [GEMARKUNG]\nB = 2 1\n[GEMARKUNG]\nG = 1 1\n", {"-a=b"}, 0, ok("B", 2, "G", 1, 1)),
               inf("entry before any header", "\nvamus = 1\r\n", {}, 5, unbekannt(2, "VAMUS = 1\n")),
               inf("unknown header", "[AMT]\nA = 1\n[Amtx]\n", {}, 5, unbekannt(3, "[AMTX]\n")),
               inf("header without bracket, last line", "[AMT", {}, 5, unbekannt(1, "[AMT")),
               inf("header with a letter more", "[GEMARKUNGEN]\n", {}, 5, unbekannt(1, "[GEMARKUNGEN]\n")),
               inf("missing class", "[GEMARKUNG]\n\n; c\nalt = 12\n", {}, 8,
                   infFehler("Unbekannte Lagegenauigkeit", 4, "ALT = 12\n")),
               inf("class 2", "[AMT]\nA = 1\n[GEMARKUNG]\nG = 1 2\n", {}, 8,
                   infFehler("Unbekannte Lagegenauigkeit", 4, "G = 1 2\n")),
               inf("class 65537", "[GEMARKUNG]\nG = 1 65537\n", {}, 8,
                   infFehler("Unbekannte Lagegenauigkeit", 2, "G = 1 65537\n")),
               inf("district name glued to =", "[GEMARKUNG]\nG=1 1\n", {}, 8,
                   infFehler("Unbekannte Lagegenauigkeit", 2, "G=1 1\n")),
               inf("district name of more than 8", "[GEMARKUNG]\nABCDEFGHI = 1 1\n", {}, 8,
                   infFehler("Unbekannte Lagegenauigkeit", 2, "ABCDEFGHI = 1 1\n")),
               inf("office number beyond seven columns", "[AMT]\nA = 10000000\n", {}, 13,
                   infFehler(cp437(u8"Ungültige Nummer"), 2, "A = 10000000\n")),
               inf("office number below seven columns", "[AMT]\nA = -1000000\n", {}, 13,
                   infFehler(cp437(u8"Ungültige Nummer"), 2, "A = -1000000\n")),
               inf("number beyond 32 bits", "[AMT]\nA = 4294967297\n", {}, 13,
                   infFehler(cp437(u8"Ungültige Nummer"), 2, "A = 4294967297\n")),
               inf("district number before its class", "[GEMARKUNG]\nG = 1000000 2", {}, 13,
                   infFehler(cp437(u8"Ungültige Nummer"), 2, "G = 1000000 2")),
               inf("21 offices", amt21 + "A21 = 99999999\n", {}, 14,
                   infFehler(cp437(u8"Zu viele Einträge"), 22, "A21 = 99999999\n")),
               inf("201 districts", gem201 + "G201 = 1 2\n", {}, 14,
                   infFehler(cp437(u8"Zu viele Einträge"), 202, "G201 = 1 2\n")),
               inf("20 offices and 200 districts fit", amt21 + gem201, {"-a=20", "-g=G200"}, 0,
                   ok("A20", 20, "G200", 200, 1)),
           }));
}

TEST(Inf, WiederholteAbschnitteUndDoppelte) {
    const std::string datei =
        "[AMT]\nXA = 5\n[GEMARKUNG]\nG = 1 1\nH = 2 3\n[AMT]\nXB = 5\nXA = 6\n[GEMARKUNG]\nK = 3 1\n";
    pruefe(pkwandl(),
           auchUeberAlter({
               inf("repeated section adds behind", datei, {"-a=XB", "-g=K"}, 0, ok("XB", 5, "K", 3, 1)),
               inf("same number: the first", datei, {"-a=5"}, 0, ok("XA", 5, "G", 1, 1)),
               inf("same name: the first", datei, {"-a=xa"}, 0, ok("XA", 5, "G", 1, 1)),
               inf("prefix: the first that begins with it", datei, {"-a=X", "-g=h"}, 0, ok("XA", 5, "H", 2, 3)),
           }));
}

TEST(Optionen, AmtUndGemarkung) {
    pruefe(
        pkwandl(),
        auchUeberAlter({
            inf("defaults: the first entries", ref::INF, {}, 0, ok("VAMUS", 3401, "ALTDORF", 1234, 1)),
            inf("by number", ref::INF, {"-a=3402001", "-g=1235"}, 0, ok("OBVI", 3402001, "BERGHEIM", 1235, 3)),
            inf("leading zeros, digits then letters", ref::INF, {"-A=0003401xyz", "-g=01235 7"}, 0,
                ok("VAMUS", 3401, "BERGHEIM", 1235, 3)),
            inf("by abbreviation prefix, lower case", ref::INF, {"-a=ob", "-G=berg"}, 0,
                ok("OBVI", 3402001, "BERGHEIM", 1235, 3)),
            inf("first word only", ref::INF, {"-a=OBVI rest"}, 0, ok("OBVI", 3402001, "ALTDORF", 1234, 1)),
            inf("given twice: the later", ref::INF, {"-a=OBVI", "-a=VAMUS"}, 0, ok("VAMUS", 3401, "ALTDORF", 1234, 1)),
            inf("unknown options ignored", ref::INF, {"-x=OBVI", "-", "-q", "--"}, 0,
                ok("VAMUS", 3401, "ALTDORF", 1234, 1)),
            inf("no such abbreviation", ref::INF, {"-a=OBVIX"}, 6,
                cp437(u8"Unbekanntes Amt:    OBVIX\nBitte ergänzen Sie die INF-Datei!\n")),
            inf("no such number", ref::INF, {"-g=99"}, 6,
                cp437(u8"Unbekannte Gemarkung:    99\nBitte ergänzen Sie die INF-Datei!\n")),
            inf("no offices at all", "[GEMARKUNG]\nG = 1 1\n", {"-a=1"}, 6,
                cp437(u8"Unbekanntes Amt:    1\nBitte ergänzen Sie die INF-Datei!\n")),
            inf("without = the value loses a character", ref::INF, {"-aOBVI"}, 6,
                cp437(u8"Unbekanntes Amt:    BVI\nBitte ergänzen Sie die INF-Datei!\n")),
            inf("empty value", ref::INF, {"-a="}, 7, wert("   ", "-A")),
            inf("option letters alone", ref::INF, {"-g"}, 7, wert("  ", "-G")),
            inf("value with a sign", ref::INF, {"-a=+3401"}, 7, wert("   +3401", "-A")),
            inf("value with a blank first", ref::INF, {"-g= 1235"}, 7, wert("    1235", "-G")),
            inf("value with a byte above 127", ref::INF,
                {"-a=\x81"
                 "BER"},
                7,
                wert("   \x81"
                     "BER",
                     "-A")),
            inf("number beyond 32 bits", ref::INF, {"-a=2147483648"}, 7, wert("   2147483648", "-A")),
            inf("largest number: looked up", ref::INF, {"-a=2147483647"}, 6,
                cp437(u8"Unbekanntes Amt:    2147483647\nBitte ergänzen Sie die INF-Datei!\n")),
            inf("-a is resolved before -g", ref::INF, {"-g=x", "-a=y"}, 6,
                cp437(u8"Unbekanntes Amt:    Y\nBitte ergänzen Sie die INF-Datei!\n")),
        }));
}

TEST(Optionen, JahrUndKlasse) {
    const int j = jahr();
    auto jj = [](int v) { return "-j=" + std::to_string(v % 1000); };
    auto voll = [](int jdb) { return ref::jahrAus(jdb); };
    pruefe(
        pkwandl(),
        auchUeberAlter({
            inf("last year: no warning", ref::INF, {jj(j - 1)}, 0, ok("VAMUS", 3401, "ALTDORF", 1234, 1, j - 1)),
            inf("this year, four digits", ref::INF, {"-j=" + std::to_string(j)}, 0,
                ok("VAMUS", 3401, "ALTDORF", 1234, 1, j)),
            inf("two years ago: warning", ref::INF, {jj(j - 2)}, 0,
                warnung(j - 2) + ok("VAMUS", 3401, "ALTDORF", 1234, 1, j - 2)),
            inf("next year: warning", ref::INF, {jj(j + 1)}, 0,
                warnung(j + 1) + ok("VAMUS", 3401, "ALTDORF", 1234, 1, j + 1)),
            inf("two digits, leading zeros", ref::INF, {"-j=0025"}, 0,
                (j - 2025 > 1 ? warnung(2025) : "") + ok("VAMUS", 3401, "ALTDORF", 1234, 1, 2025)),
            inf("901 is 1901", ref::INF, {"-j=901"}, 0, warnung(1901) + ok("VAMUS", 3401, "ALTDORF", 1234, 1, 1901)),
            inf("900 is 2900", ref::INF, {"-j=1900"}, 0, warnung(2900) + ok("VAMUS", 3401, "ALTDORF", 1234, 1, 2900)),
            inf("largest value", ref::INF, {"-j=32767"}, 0,
                warnung(voll(767)) + ok("VAMUS", 3401, "ALTDORF", 1234, 1, voll(767))),
            inf("beyond 16 bits", ref::INF, {"-j=32768"}, 7, wert("   32768", "-J")),
            inf("a letter", ref::INF, {"-j=x"}, 7, wert("   X", "-J")),
            inf("empty", ref::INF, {"-j="}, 7, wert("   ", "-J")),
            inf("-l 3 on the first district", ref::INF, {"-l=3"}, 0, ok("VAMUS", 3401, "ALTDORF", 1234, 3)),
            inf("-l 1 on the chosen district", ref::INF, {"-l=1", "-g=BERG"}, 0,
                ok("VAMUS", 3401, "BERGHEIM", 1235, 1)),
            inf("-l +3, blank first", ref::INF, {"-l= +3"}, 0, ok("VAMUS", 3401, "ALTDORF", 1234, 3)),
            inf("-l 2", ref::INF, {"-l=2"}, 7, wert("   2", "-L")),
            inf("-l -1", ref::INF, {"-l=-1"}, 7, wert("   -1", "-L")),
            inf("-l beyond 16 bits", ref::INF, {"-l=65537"}, 7, wert("   65537", "-L")),
            inf("-l letter keeps the class", ref::INF, {"-g=BERG", "-l=x"}, 0, ok("VAMUS", 3401, "BERGHEIM", 1235, 3)),
            inf("-l letter, no districts", "[AMT]\nA = 1\n", {"-l=x"}, 7, wert("   X", "-L")),
            inf("-l 3, no districts", "[AMT]\nA = 1\n", {"-l=3"}, 20, ohneEintrag("[GEMARKUNG]")),
            inf("-j is checked before -l", ref::INF, {"-l=2", "-j=x"}, 7, wert("   X", "-J")),
        }));
}

// The accuracy class that -l sets reaches every FEIN record.
TEST(Optionen, KlasseInDenSaetzen) {
    Verzeichnis d;
    ref::Punkt p{5, 6, 2, 7, 8, 0, 4512345, 1, 5612345, 2};
    ref::Punkt q = p;
    q.pa = 0;
    d.schreibe("ORT.KDL", ref::kdl(p) + ref::kdl(q));
    d.schreibe("ORT.INF", ref::INF);
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    Ergebnis e = starte(pkwandl(), {"ORT", "4711", "-a=obvi", "-l=3", "-j=994"}, d.pfad(), o);
    EXPECT_EQ(e.status, 0);
    ref::Vorgaben l{3402001, "ALTDORF", 1234, 3, 994};
    EXPECT_EQ(d.lies("ORT.EDB"), ref::edb(3402001, 4711, "ORT", {p, q}, l));
}

// -i names the INF file as typed and wins over the variable PKWANDL.
TEST(Optionen, InfDatei) {
    const std::map<std::string, std::string> dateien = {{"ORT.KDL", ""},
                                                        {"ORT.INF", "[AMT]\nFALSCH = 1\n[GEMARKUNG]\nG = 1 1\n"},
                                                        {"Andere.inf", "[AMT]\nobvi = 2\n[GEMARKUNG]\nalt = 5 3\n"}};
    const std::string andere = ok("OBVI", 2, "ALT", 5, 3, jahr(), "Andere.inf");
    auto args = [](std::vector<std::string> opt) {
        opt.insert(opt.begin(), {"ORT", "4711"});
        return opt;
    };
    pruefe(pkwandl(), auchUeberAlter({
                          {.name = "-i wins, case kept",
                           .args = args({"-i=Andere.inf"}),
                           .dateien = dateien,
                           .pkwandl = "ORT.INF",
                           .aus = andere,
                           .status = 0},
                          {.name = "-i without the variable",
                           .args = args({"-I=  Andere.inf rest"}),
                           .dateien = dateien,
                           .pkwandl = std::nullopt,
                           .aus = andere,
                           .status = 0},
                          {.name = "-i later wins",
                           .args = args({"-i=ORT.INF", "-i=Andere.inf"}),
                           .dateien = dateien,
                           .pkwandl = std::nullopt,
                           .aus = andere,
                           .status = 0},
                          // Windows file names do not tell upper from lower case
                          {.name = "upper-cased name is another file",
                           .args = args({"-i=andere.inf"}),
                           .dateien = dateien,
                           .pkwandl = std::nullopt,
                           .aus = cp437(u8"Kann Datei andere.inf nicht zum Lesen öffnen!\n"),
                           .status = 2,
                           .danach = {},
                           .nurPosix = true},
                          {.name = "empty -i",
                           .args = args({"-i="}),
                           .dateien = dateien,
                           .pkwandl = "ORT.INF",
                           .aus = wert("   ", "-I"),
                           .status = 7,
                           .danach = {{"ORT.EDB", std::nullopt}}},
                          {.name = "blank -i",
                           .args = args({"-i=   "}),
                           .dateien = dateien,
                           .pkwandl = std::nullopt,
                           .aus = wert("      ", "-I"),
                           .status = 7,
                           .danach = {{"ORT.EDB", std::nullopt}}},
                      }));
}
