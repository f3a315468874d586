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
    // The job number 4711 is the one inf() passes on every command line. Names are given as
    // pkwandl shows them, in capitals and cut to 8 bytes, so an entry written vamus is expected as
    // VAMUS. The banner is not part of this text: tests that call starte() directly put
    // ref::bannerW before it.
    return ref::kopf({"ORT", inf, 4711, amt, amtNr, gem, gemNr, jahrDerBerechnung, lga}) + "\n";
}

// The offending line is expected with the letters a to z in capitals and with its own line break,
// if it had one. "alt = 12\n" therefore ends in two line breaks here, while a last line such as "G
// = 1000000 2" without a break ends in one.
std::string infFehler(const std::string& art, int zeile, const std::string& text) {
    return "Fehler in INF-Datei\n" + art + " in Zeile " + std::to_string(zeile) + "\n" + text + "\n";
}

// Error 5 puts the line behind the colon, not on a line of its own as infFehler() does, so the two
// texts cannot share one helper. A carriage return before the line break is not shown: "vamus =
// 1\r\n" comes out as "VAMUS = 1\n".
std::string unbekannt(int zeile, const std::string& text) {
    return "Fehler in INF-Datei\nUnbekannte Variable in Zeile " + std::to_string(zeile) + ": " + text + "\n";
}

// arg is the whole argument with the option letter, its dash and the = turned into blanks.
// "-a=+3401" gives three blanks and +3401, "-g" alone gives two, and "-g= 1235" gives four because
// the typed blank is added. opt shows the letter in capitals however it was typed.
std::string wert(const std::string& arg, const std::string& opt) {
    return cp437(u8"Ungültiger Wert: ") + arg + " in Option: " + opt + " !\n";
}

// Goes with status 20. When both sections lack entries, [AMT] is the one named, as the empty INF
// file shows.
std::string ohneEintrag(const std::string& abschnitt) {
    return "Fehler in INF-Datei\nKein Eintrag im Abschnitt " + abschnitt + "\n";
}

// Printed before the summary, so the cases write warnung(...) + ok(...). j is the full year, not
// the three digits that -j may have been given.
std::string warnung(int j) { return "Warnung!\nJahr der Berechnung: " + std::to_string(j) + " korrekt?\n\n"; }

// A run on an empty KDL list with the INF file inf and the options: a
// failure leaves no EDBS file behind.
Fall inf(std::string name, std::string datei, std::vector<std::string> optionen, int status, std::string aus) {
    // The project name and job number come first and the options behind them in the order given;
    // that order matters to cases where the later of two equal options wins.
    std::vector<std::string> args = {"ORT", "4711"};
    args.insert(args.end(), optionen.begin(), optionen.end());
    Fall f{.name = std::move(name),
           .args = std::move(args),
           .dateien = {{"ORT.KDL", ""}, {"ORT.INF", std::move(datei)}},
           .pkwandl = "ORT.INF",
           .aus = std::move(aus),
           .status = status};
    // nullopt demands that the file does not exist after the run. auchUeberAlter() overwrites this
    // same entry with the old contents in its copies.
    if (status != 0) f.danach["ORT.EDB"] = std::nullopt;
    return f;
}

// Takes and returns the case by value so that it can be wrapped around inf() inside a braced list.
Fall mitErr(Fall f, std::string err) {
    f.err = std::move(err);
    return f;
}

// Each failing case once more over yesterday's EDBS file, which a mistyped
// option or a fault in the INF file leaves byte for byte as it was.
std::vector<Fall> auchUeberAlter(std::vector<Fall> faelle) {
    // The old file holds a point record, while the lists converted over it are empty. A run that
    // rewrote, cut or removed it would therefore not leave these bytes by chance.
    const std::string alt =
        ref::edb(3401, 4711, "ORT", {{1, 1, 0, 10, 0, 0, 4512345, 123, 5623456, 789}}, {3401, "ALTDORF", 1234, 1, 994});
    // The size is taken before the loop because the loop appends to the same vector. Testing
    // against faelle.size() would visit the failing copies too, copy them again and never end.
    const std::size_t n = faelle.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Only failures must leave the old file alone; a run that succeeds writes a new one.
        if (faelle[i].status == 0) continue;
        // A copy, not a reference: push_back below may move the vector's elements, and the
        // original case must keep its own expectation of no file.
        Fall f = faelle[i];
        f.name += ", over an earlier EDBS file";
        // The same bytes are laid down before the run and demanded after it. The assignment to
        // danach also replaces the nullopt that inf() had set for a failure.
        f.dateien["ORT.EDB"] = alt;
        f.danach["ORT.EDB"] = alt;
        faelle.push_back(std::move(f));
    }
    return faelle;
}

}  // namespace

// The failing rows also fix which fault wins when a line has several. A full table is told before
// the number ("A21 = 99999999" gives 14, not 13), and the number before the class ("G = 1000000 2"
// gives 13, not 8). Numbers such as 65537 and 4294967297 would become 1 if cut to 16 or 32 bits,
// so they catch a check made after the cut.
TEST(Inf, Faelle) {
    // Both texts fill their table exactly: 20 offices and 200 districts. The failing rows append
    // one entry more, the last row uses them as they are.
    std::string amt21 = "[AMT]\n", gem201 = "[GEMARKUNG]\n";
    for (int i = 1; i <= 200; ++i) {
        std::string n = std::to_string(i);
        if (i <= 20) amt21.append("A").append(n).append(" = ").append(n).append("\n");
        gem201.append("G").append(n).append(" = ").append(n).append(" 1\n");
    }
    // A line starting with a blank, a tab, #, = or an umlaut is no entry, so üBACH is passed over
    // and ZäHRING is the first district. A name runs to the next blank or to 8 bytes: "AB=12" is
    // all name with number 0, while in "ABCDEFGH=-0012" the name is full before the = and the
    // number is -12. "mühlenwegen = 5" leaves "gen = 5" behind the name, so its number stays 0. An
    // office number may take seven columns, sign included: 9999999 fits, -1000000 does not.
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
    // Read into tables, this gives the offices XA 5, XB 5, XA 6 and the districts G, H, K, in that
    // order. XA and XB share a number, the two XA share a name, and XB and K come from the
    // repeated sections, so each lookup below has one right answer only if the first match in file
    // order is taken.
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

// The first character of the value decides how it is looked up. A digit means a number, read up to
// the first other character, so 0003401xyz finds 3401; a letter means an abbreviation that an
// entry must begin with, so OBVIX does not find OBVI. Anything else, such as a sign, a blank or a
// byte above 127, is error 7, and a readable value without an entry is error 6.
TEST(Optionen, AmtUndGemarkung) {
    // The character after the option letter is dropped whatever it is, which turns -aOBVI into
    // BVI. At the upper edge, 2147483647 is still looked up and fails with 6, while 2147483648 is
    // refused with 7. With both -g=x and -a=y wrong, the office is the one reported although it
    // was typed later.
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
            mitErr(inf("unknown options passed over, each told on standard error", ref::INF,
                       {"-x=OBVI", "-", "-q", "--", "-i=ORT.INF"}, 0, ok("VAMUS", 3401, "ALTDORF", 1234, 1)),
                   cp437(u8"Unbekannte Option -x=OBVI: pkwandl übergeht sie.\n"
                         u8"Unbekannte Option -: pkwandl übergeht sie.\n"
                         u8"Unbekannte Option -q: pkwandl übergeht sie.\n"
                         u8"Unbekannte Option --: pkwandl übergeht sie.\n")),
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
    // The warning depends on the distance from the current year: last year and this year pass
    // silently, two years back or one ahead do not. The fixed year 2025 in the table therefore
    // expects a warning only once j is 2027 or later.
    const int j = jahr();
    // Drops the thousands, so 2026 is typed as -j=26. pkwandl has to find the century again, which
    // works for the years from 1901 to 2900.
    auto jj = [](int v) { return "-j=" + std::to_string(v % 1000); };
    // Only the last three digits of a year count: 901 gives 1901, but 900 gives 2900, and 1900 is
    // therefore read as 2900. The largest value 32767 leaves 767 and so 2767.
    auto voll = [](int jdb) { return ref::jahrAus(jdb); };
    // For -l only 1 and 3 are accepted as numbers, with a sign or blanks before them allowed.
    // 65537 must be refused although its low 16 bits are 1. A letter keeps the class of the chosen
    // district, whatever the order of -g and -l; with no district there is no class to keep and
    // the same letter is error 7. A valid -l=3 without districts gets past the options and ends in
    // error 20.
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
    // q differs from p only in pa, so the records of both must carry the class from -l, whether pa
    // is 0 or not.
    ref::Punkt q = p;
    q.pa = 0;
    d.schreibe("ORT.KDL", ref::kdl(p) + ref::kdl(q));
    d.schreibe("ORT.INF", ref::INF);
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    // Each option departs from what the INF file would give by default: OBVI is not the first
    // office, and ALTDORF has class 1. A dropped option therefore shows up in the EDBS file.
    Ergebnis e = starte(pkwandl(), {"ORT", "4711", "-a=obvi", "-l=3", "-j=994"}, d.pfad(), o);
    EXPECT_EQ(e.status, 0);
    // The office is given by its number 3402001, the district stays the first one, and the year is
    // the three digits as typed with -j.
    ref::Vorgaben l{3402001, "ALTDORF", 1234, 3, 994};
    EXPECT_EQ(d.lies("ORT.EDB"), ref::edb(3402001, 4711, "ORT", {p, q}, l));
}

// -i names the INF file as typed and wins over the variable PKWANDL.
TEST(Optionen, InfDatei) {
    // The two INF files have no entry in common, so the summary tells which was read. FALSCH in
    // the output would mean that the variable had won over -i.
    const std::map<std::string, std::string> dateien = {{"ORT.KDL", ""},
                                                        {"ORT.INF", "[AMT]\nFALSCH = 1\n[GEMARKUNG]\nG = 1 1\n"},
                                                        {"Andere.inf", "[AMT]\nobvi = 2\n[GEMARKUNG]\nalt = 5 3\n"}};
    // The file name keeps its case while the entries read from it are shown in capitals.
    const std::string andere = ok("OBVI", 2, "ALT", 5, 3, jahr(), "Andere.inf");
    // opt is a copy, so the project and job number can be put in front of it.
    auto args = [](std::vector<std::string> opt) {
        opt.insert(opt.begin(), {"ORT", "4711"});
        return opt;
    };
    // The value of -i loses its leading blanks and ends at the next blank: "-I=  Andere.inf rest"
    // opens Andere.inf. An empty or blank value is error 7 even when PKWANDL names a usable file;
    // there is no falling back to the variable.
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

namespace {

const ref::Punkt P{1, 1, 0, 10, 0, 0, 4512345, 123, 5623456, 789};
const ref::Punkt Q{1, 2, 7, 10, 0, 0, 4512346, 124, 5623457, 790};

// An INF file with umlauts in its comments and names, as text.
const std::u8string UMLAUTE =
    u8"; Ämter und Gemarkungen\r\n[AMT]\r\nmühle = 3401\r\n[GEMARKUNG]\r\nGRÜNECK = 1234 1\r\nödland = 7 3\r\n";

// Copies the UTF-8 code units unchanged into a std::string. cp437() on the same literal converts
// instead, so the two give one text in two encodings.
std::string bytes(std::u8string_view u) { return std::string(u.begin(), u.end()); }

// The byte-order mark U+FEFF in UTF-8. It is kept apart from the texts so that it can be put
// before either encoding.
const std::string BOM = "\xEF\xBB\xBF";

// When a file has both a mark and UTF-8 text, this note comes before the one from alsUtf8().
std::string kennung(const std::string& name) {
    return "Hinweis: " + name + cp437(u8" beginnt mit einer UTF-8-Kennung; sie wird übergangen.\n");
}
std::string alsUtf8(const std::string& name) {
    return "Hinweis: " + name + " ist in UTF-8 gespeichert und wird so gelesen.\n";
}

}  // namespace

// An INF file saved in UTF-8, or with a byte-order mark before its text,
// gives the EDBS file the bytes the same file in code page 437 gives; only
// standard error says how it was read.
TEST(Inf, Utf8UndKennung) {
    // Both come from one literal, so the files differ in encoding alone and any difference in the
    // EDBS file must come from reading them.
    const std::string dos = cp437(UMLAUTE), utf = bytes(UMLAUTE);
    struct T {
        std::string name, inf, err;
    };
    // The last case shows that the mark does not decide the encoding: behind it stand code page
    // 437 bytes, which are no valid UTF-8, so the mark is skipped and the rest is read as code
    // page 437 without the second note.
    const std::vector<T> faelle = {
        {"code page 437", dos, ""},
        {"UTF-8", utf, alsUtf8("ORT.INF")},
        {"UTF-8 behind a byte-order mark", BOM + utf, kennung("ORT.INF") + alsUtf8("ORT.INF")},
        {"code page 437 behind a byte-order mark", BOM + dos, kennung("ORT.INF")},
    };
    // Without -a and -g the first entries are taken. The district is expected in code page 437
    // whatever the file was saved in, and the year goes in with its last three digits.
    const ref::Vorgaben lauf{3401, cp437(u8"GRÜNECK"), 1234, 1, jahr() % 1000};
    const std::string edb = ref::edb(3401, 4711, "ORT", {P, Q}, lauf);
    // Only a to z are put in capitals, so mühle is shown as MüHLE with a small ü. This one text
    // serves all four cases: how the file was read must not show on standard output.
    const std::string aus =
        ref::bannerW +
        ref::kopf({"ORT", "ORT.INF", 4711, cp437(u8"MüHLE"), 3401, cp437(u8"GRÜNECK"), 1234, jahr(), 1}) +
        ref::fortschritt(1, 2) + "\n";
    for (const T& t : faelle) {
        SCOPED_TRACE(t.name);
        Verzeichnis d;
        d.schreibe("ORT.KDL", ref::kdl(P) + ref::kdl(Q));
        d.schreibe("ORT.INF", t.inf);
        Optionen o;
        o.env["PKWANDL"] = "ORT.INF";
        Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.aus, konsole(aus));
        EXPECT_EQ(e.err, konsole(t.err));
        EXPECT_EQ(d.lies("ORT.EDB"), edb);
    }
}

// What an INF file in UTF-8 cannot give, and where it is read as code page
// 437 after all: error 24 in reading order with the other faults, the line
// shown as its bytes; 253 characters kept of a line after the conversion.
TEST(Inf, Utf8Fehler) {
    const std::string utf8 = alsUtf8("ORT.INF");
    auto mit = [](Fall f, std::string err) {
        f.err = std::move(err);
        return f;
    };
    // text is the line as UTF-8 bytes, since a line that cannot be converted has no code page 437
    // form to show. Its letters a to z are still in capitals: grün€ck is shown as GRüN€CK.
    auto zeichen24 = [](int zeile, const std::string& text) {
        return "Fehler in INF-Datei\nZeichen ohne Entsprechung in Codepage 437 in Zeile " + std::to_string(zeile) +
               "\n" + text + "\n";
    };
    // Behind "[AMTX]" the line has 256 characters but 506 bytes. Of the 253 kept, 6 are the header
    // and 247 are Ü, which is 2 * 247 bytes in the expected text. A limit counted in bytes before
    // the conversion would cut far earlier.
    std::string ue;  // 250 times "Ü" in UTF-8
    for (int i = 0; i < 250; ++i) ue += "\xC3\x9C";
    // Error 24 takes its turn line by line: a bad number on an earlier line wins over it, but
    // within one line it comes before the class check. In the last two rows a lone \x81 makes the
    // whole file code page 437. Umlauts saved in UTF-8 then stay as two bytes each and go into the
    // name like that, and standard error says nothing.
    pruefe(pkwandl(),
           {
               mit(inf("a character code page 437 lacks", bytes(u8"[AMT]\nA = 1\n[GEMARKUNG]\ngrün€ck = 1 1\n"), {}, 24,
                       zeichen24(4, bytes(u8"GRüN€CK = 1 1\n"))),
                   utf8),
               mit(inf("in a comment too, before a later fault", bytes(u8"; €\n[AMT]\nA = 10000000\n"), {}, 24,
                       zeichen24(1, bytes(u8"; €\n"))),
                   utf8),
               mit(inf("after an earlier fault", bytes(u8"[AMT]\nA = 10000000\n; €\n"), {}, 13,
                       infFehler(cp437(u8"Ungültige Nummer"), 2, "A = 10000000\n")),
                   utf8),
               mit(inf("before a fault of its own line", bytes(u8"[GEMARKUNG]\nG€ = 1 2\n"), {}, 24,
                       zeichen24(2, bytes(u8"G€ = 1 2\n"))),
                   utf8),
               mit(inf("a line of UTF-8 shown as its bytes", bytes(u8"; Grüße\n[AMTX] Ämter\n"), {}, 5,
                       unbekannt(2, bytes(u8"[AMTX] ÄMTER\n"))),
                   utf8),
               mit(inf("253 characters kept after the conversion", "[AMTX]" + ue + "\n", {}, 5,
                       unbekannt(1, "[AMTX]" + ue.substr(0, 2 * 247) + "\n")),
                   utf8),
               // one byte that is no UTF-8: the whole file is code page 437
               inf("not UTF-8 throughout", bytes(u8"[AMT]\nMüHLE = 1\n[GEMARKUNG]\n; \x81\nG = 2 1\n"), {}, 0,
                   ok(bytes(u8"MüHLE"), 1, "G", 2, 1)),
               inf("code page 437 and its first fault", "[AMT]\n\x81X = 1\n[AMTX]\n; \xC3\x9C\n", {}, 5,
                   unbekannt(3, "[AMTX]\n")),
           });
}

// -a and -g typed on a terminal that sends UTF-8 name the entries of an
// INF file in code page 437; without a UTF-8 locale the bytes are compared
// as they are.
TEST(Optionen, UmlauteGetippt) {
    if (unterWine()) GTEST_SKIP() << "arguments with bytes from 0x80 up are not bytes on Windows";
    const std::string dos = cp437(UMLAUTE);
    struct T {
        std::string name, locale;
        std::vector<std::string> opt;
        int status;
        std::string aus;
    };
    // Every row that finds its entries expects this same summary, with the names from the INF file
    // and not as typed.
    const std::string gefunden =
        ref::kopf({"ORT", "ORT.INF", 4711, cp437(u8"MüHLE"), 3401, cp437(u8"GRÜNECK"), 1234, jahr(), 1}) + "\n";
    // typ is shown as the bytes that were typed, with no conversion, both when the locale is not
    // UTF-8 and when a character has no place in code page 437.
    auto keine = [](const std::string& typ) {
        return "Unbekannte Gemarkung:    " + typ + cp437(u8"\nBitte ergänzen Sie die INF-Datei!\n");
    };
    // In code page 437 Ü is the byte 9A, in UTF-8 C3 9C. The row with "GR\x9A" is no valid UTF-8
    // and so is compared unconverted, which matches the file directly. Under the locale C the two
    // UTF-8 bytes are compared as they are and find nothing. The two spellings C.UTF-8 and
    // de_DE.utf8 must both count as UTF-8.
    const std::vector<T> faelle = {
        {"UTF-8 locale", "C.UTF-8", {bytes(u8"-g=GRÜNECK")}, 0, gefunden},
        {"UTF-8 locale, a prefix, the office too", "de_DE.utf8", {bytes(u8"-a=Mü"), bytes(u8"-g=grÜ")}, 0, gefunden},
        {"UTF-8 locale, a code page 437 byte is no UTF-8: as it is", "C.UTF-8", {"-g=GR\x9A"}, 0, gefunden},
        {"UTF-8 locale, a character code page 437 lacks", "C.UTF-8", {bytes(u8"-g=GR€")}, 6, keine(bytes(u8"GR€"))},
        {"another locale: the bytes", "C", {bytes(u8"-g=GRÜNECK")}, 6, keine(bytes(u8"GRÜNECK"))},
    };
    for (const T& t : faelle) {
        SCOPED_TRACE(t.name);
        Verzeichnis d;
        d.schreibe("ORT.KDL", "");
        d.schreibe("ORT.INF", dos);
        Optionen o;
        o.env["PKWANDL"] = "ORT.INF";
        // LC_ALL takes precedence over LANG and LC_CTYPE, so the settings of the machine running
        // the test do not matter.
        o.env["LC_ALL"] = t.locale;
        std::vector<std::string> args = {"ORT", "4711"};
        args.insert(args.end(), t.opt.begin(), t.opt.end());
        Ergebnis e = starte(pkwandl(), args, d.pfad(), o);
        EXPECT_EQ(e.status, t.status);
        EXPECT_EQ(e.aus, konsole(ref::bannerW + t.aus));
    }
}

// A project typed as its KDL list: the list as typed, the EDBS file the rest
// with ".EDB"; the limit of 8 counts the rest.
TEST(Optionen, ProjektMitKdl) {
    const std::string liste = ref::kdl(P);
    // ref::kopf() writes the input file as the project with ".KDL", whereas the list must be shown
    // as typed: for moosb.kdl, "moosb.KDL" is replaced by "moosb.kdl". The replaced length is
    // ein.size(), which is right only because ein is as long as projekt + ".KDL".
    auto kopf = [](const std::string& projekt, const std::string& ein) {
        std::string k = ref::kopf({projekt, "ORT.INF", 4711, "VAMUS", 3401, "ALTDORF", 1234, jahr(), 1});
        return k.replace(k.find(projekt + ".KDL"), ein.size(), ein);
    };
    const ref::Vorgaben lauf{3401, "ALTDORF", 1234, 1, jahr() % 1000};
    // typ is what is typed, projekt what names the EDBS file and goes into its records, ein the
    // list that is opened. The ending of the EDBS file is in capitals even after moosb.kdl.
    auto fall = [&](std::string typ, std::string projekt, std::string ein) {
        return Fall{.name = typ,
                    .args = {typ, "4711"},
                    .dateien = {{ein, liste}, {"ORT.INF", ref::INF}},
                    .aus = kopf(projekt, ein) + ref::fortschritt(1, 1) + "\n",
                    .danach = {{projekt + ".EDB", ref::edb(3401, 4711, projekt, {P}, lauf)}}};
    };
    // ABCDEFGH.Kdl is 12 characters long and still fits, because the ending in any case is taken
    // off before counting. With nine characters before it the run ends with 11, and the message
    // gives the argument with its ending.
    std::vector<Fall> faelle = {
        fall("MOOSB.KDL", "MOOSB", "MOOSB.KDL"),
        fall("moosb.kdl", "moosb", "moosb.kdl"),
        fall("ABCDEFGH.Kdl", "ABCDEFGH", "ABCDEFGH.Kdl"),
        {.name = "nine before .KDL",
         .args = {"ABCDEFGHI.KDL", "4711"},
         .dateien = {{"ABCDEFGHI.KDL", liste}, {"ORT.INF", ref::INF}},
         .aus = cp437(u8"Projektname zu lang (höchstens 8 Zeichen): ABCDEFGHI.KDL\n"),
         .status = 11,
         .danach = {{"ABCDEFGHI.EDB", std::nullopt}}},
    };
    pruefe(pkwandl(), faelle);
    // pkpruef checks the same list
    Verzeichnis d;
    d.schreibe("MOOSB.KDL", liste);
    d.schreibe("ORT.INF", ref::INF);
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    Ergebnis e = starte(pkpruef(), {"MOOSB.KDL", "4711"}, d.pfad(), o);
    EXPECT_EQ(e.status, 0);
    EXPECT_NE(e.aus.find(konsole("Eingabedatei: MOOSB.KDL\nInf-Datei   : ORT.INF\n")), std::string::npos) << e.aus;
    // pkpruef only checks: even for a valid list it must not leave an EDBS file.
    EXPECT_FALSE(d.gibt("MOOSB.EDB"));
}

// What pkwandl tells on standard error only, in the order found: an option
// it passes over, how the INF file and the KDL list were saved, after error
// 15 the call of pkpruef that names every invalid line, last the note that
// the EDBS file is empty now. Standard output is as it always was.
TEST(Optionen, StandardfehlerDerReiheNach) {
    Verzeichnis d;
    const std::string alt = ref::edb(1, 1, "ORT", {P}, {1, "G", 1, 1, 1});
    // The first line is a good point and the second is not, so the run has already converted one
    // point when error 15 stops it. The byte-order mark must not spoil that first line.
    d.schreibe("ORT.KDL", BOM + ref::kdl(P) + "kaputt\r\n");
    d.schreibe("Aemter.inf", BOM + bytes(UMLAUTE));
    d.schreibe("ORT.EDB", alt);
    // The job number has a leading zero and two options are unknown, because the suggested call of
    // pkpruef must repeat the arguments exactly as typed. The summary, in contrast, shows the
    // number as 4711.
    Ergebnis e = starte(pkwandl(), {"ORT", "04711", "-x", "-i=Aemter.inf", "-Q=1"}, d.pfad());
    EXPECT_EQ(e.status, 15);
    // The order is part of the test: options, INF file, KDL list, the call of pkpruef, then the
    // emptied file. The last note gives the size the EDBS file had before the run, hence
    // alt.size().
    EXPECT_EQ(e.err, konsole(cp437(u8"Unbekannte Option -x: pkwandl übergeht sie.\n"
                                   u8"Unbekannte Option -Q=1: pkwandl übergeht sie.\n") +
                             kennung("Aemter.inf") + alsUtf8("Aemter.inf") + kennung("ORT.KDL") +
                             cp437(u8"Alle ungültigen Zeilen mit ihren Gründen nennt: ") +
                             "pkpruef ORT 04711 -x -i=Aemter.inf -Q=1\n" +
                             jetztLeer("ORT.EDB", static_cast<long long>(alt.size()))));
    EXPECT_EQ(
        e.aus,
        konsole(ref::bannerW +
                ref::kopf({"ORT", "Aemter.inf", 4711, cp437(u8"MüHLE"), 3401, cp437(u8"GRÜNECK"), 1234, jahr(), 1}) +
                ref::fortschritt(1, 1) +
                cp437(u8"\nFehler in KDL-Datei\nUngültige Punktzeile in Zeile 2: kaputt\n\n")));
    // A fault in the KDL list is found after the output file has been started, so the earlier
    // contents are gone and an empty file remains. Faults in the options or the INF file leave the
    // old file as it was.
    EXPECT_EQ(d.lies("ORT.EDB"), "");
    // standard output appended to the run's EDBS file: its message on standard
    // error comes after what was told there before
    Optionen o;
    // Standard output and the EDBS file are now the same file, opened for appending. The run must
    // notice this before it writes anything.
    o.ausIn = "ORT.EDB";
    o.anhaengen = true;
    o.env["PKWANDL"] = "Aemter.inf";
    d.schreibe("ORT.EDB", alt);
    e = starte(pkwandl(), {"ORT", "4711", "-x"}, d.pfad(), o);
    EXPECT_EQ(e.status, 21);
    EXPECT_EQ(e.err, konsole(cp437(u8"Unbekannte Option -x: pkwandl übergeht sie.\n"
                                   u8"Die Konsolenausgabe geht in die Datei ORT.EDB!\n")));
    // Equal to the old bytes means two things: the file was not emptied for the conversion, and
    // neither banner nor summary was appended to it.
    EXPECT_EQ(d.lies("ORT.EDB"), alt);
}
