// pkpruef as a black box: a KDL list with its INF file, checked as pkwandl
// reads them (every invalid line reported with its number and reason, the
// status pkwandl would end with), and EDBS files with each kind of damage.
// It writes nothing.
#include "lauf.h"
#include "referenz.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pktest;

namespace {

const ref::Punkt P1{1, 1, 0, 10, 0, 0, 4512345, 123, 5623456, 789};
const ref::Punkt P2{-12, 37, 7, 100, 7, 5, 4512987, 50, -562401, -5};

std::string zeile(const ref::Punkt& p) {
    std::string z = ref::kdl(p);
    return z.substr(0, z.size() - 2);
}

// The summary pkwandl prints, without its line of the EDBS file.
std::string kopf() {
    std::string k = ref::kopf({"ORT", "ORT.INF", 4711, "VAMUS", 3401, "ALTDORF", 1234, jahr(), 1});
    return k.erase(k.find("Ausgabedatei: "), std::string("Ausgabedatei: ORT.EDB\n").size());
}

std::string ungueltig(int nr, const std::string& text, const std::string& grund) {
    return "Ung\x81ltige Punktzeile in Zeile " + std::to_string(nr) + ": " + text + "\n    " + grund + "\n";
}

// The closing lines: the values of ls with their counts and the list's
// position (none without points), the number of hints.
std::string schluss(const std::string& lagestatus, const std::string& lage, int hinweise) {
    std::string r = lagestatus.empty() ? "" : "Lagestatus: " + lagestatus + "\nLage: " + lage + "\n";
    return r + "Hinweise: " + std::to_string(hinweise) + "\n";
}
const std::string GK4 = "Gau\xE1-Kr\x81ger, Meridianstreifen 4";
const std::string KEINE = "keine Gau\xE1-Kr\x81ger-Koordinaten";
const std::string AUSSERHALB = "au\xE1" "erhalb der Gau\xE1-Kr\x81ger-Streifen 2 bis 5";

std::string zaehler(int punkte, int leer, int falsch) {
    return "Punkte: " + std::to_string(punkte) + ", Leerzeilen: " + std::to_string(leer) +
           ", ung\x81ltige Zeilen: " + std::to_string(falsch) + "\n";
}

std::string punkt(int spalte) {
    return "In Spalte " + std::to_string(spalte) + " (ab 0 gez\x84hlt) steht nicht der Punkt \".\" des Formats.";
}

std::string bereich(const std::string& feld, const std::string& von, const std::string& bis) {
    return "Feld " + feld + " au\xE1" "erhalb von " + von + " bis " + bis + ".";
}

std::string kurz(int zeichen) {
    return "Die Zeile hat nur " + std::to_string(zeichen) + " Zeichen; eine Punktzeile hat 58.";
}

std::string keineZahl(const std::string& feld, const std::string& text, int spalte) {
    return "Feld " + feld + " ist keine Zahl: \"" + text + "\" (ab Spalte " + std::to_string(spalte) + ", ab 0 gez\x84hlt).";
}

std::string tabulator(int spalte) {
    return "    Die Zeile enth\x84lt einen Tabulator (Spalte " + std::to_string(spalte) +
           ", ab 0 gez\x84hlt); die Felder stehen dann nicht in ihren Spalten.";
}

const std::string HILFE =
    "Version 1.01\nAufruf: PKPRUEF <Projekt> <AntrNr> [-optionen]\n        pr\x81" "ft KDL-Liste und INF-Datei wie PKWANDL\n"
    "        PKPRUEF <quelle>\n        pr\x81" "ft eine EDBS-Datei (ohne \".\": .EDB)\n"
    "        -w: Hinweise ergeben den Status 31\n";

const std::string ALT = "an earlier EDBS file\r\n";

}  // namespace

TEST(Pkpruef, KdlListe) {
    const std::string z1 = zeile(P1), z2 = zeile(P2);
    auto mit = [&](std::size_t spalte, const std::string& t) { return std::string(z1).replace(spalte, t.size(), t); };
    const std::string lang = z1 + std::string(196, 'x');
    // one list with every kind of fault, some twice, between valid and blank lines
    const std::string liste = z1 + "\r\n" + mit(43, "1x3") + "\r\n\r\n" + z1.substr(0, 55) + "\r\n" + lang + "\r\n" +
                              mit(0, "10000") + "\r\n" + z2 + "\n" + "12345.00001" + z1.substr(10) + "\r\n" +
                              z1.substr(0, 34) + "45123456.123 5623456.789\r\n" + mit(26, "-100") + "\r\n   \t\r\n" +
                              mit(30, " 40000 12345") + "\r\n" + mit(55, "99999999999") + "\r\n" + mit(13, " 1000") + "\r\n" +
                              "." + "\r\n" + z2;
    const std::string bericht =
        ungueltig(4, z1.substr(0, 55), kurz(55)) +
        ungueltig(5, lang.substr(0, 253), "Die Zeile ist l\x84nger als 253 Zeichen.") +
        ungueltig(6, mit(0, "10000"), punkt(4)) +
        ungueltig(8, "12345.00001" + z1.substr(10), punkt(4)) +
        ungueltig(9, z1.substr(0, 34) + "45123456.123 5623456.789", bereich("yVk", "-999999", "9999999")) +
        ungueltig(10, mit(26, "-100"), bereich("ls", "-99", "999")) +
        ungueltig(12, mit(30, " 40000 12345"), bereich("ps", "-32768", "32767")) +
        ungueltig(13, mit(55, "99999999999"), bereich("xNk", "-99", "999")) +
        ungueltig(14, mit(13, " 1000"), bereich("va", "-99", "999")) +
        ungueltig(15, ".", kurz(1));
    pruefe(pkpruef(), {
        // "1x3" in yNk: its number ends at the "x", which then starts xVk
        {"every invalid line once, with its reason", {"ORT", "4711"},
         {{"ORT.KDL", liste}, {"ORT.INF", ref::INF}, {"ORT.EDB", ALT}}, "ORT.INF",
         // the second P2 is the first one's number again
         kopf() + ungueltig(2, mit(43, "1x3"), keineZahl("xVk", "x3", 44)) + bericht + "\n" +
             "Zeile 16: Punkt -12.00037: Punktnummer schon in Zeile 7\n\n" + zaehler(3, 2, 11) +
             schluss("007 (2), 000 (1)", KEINE, 1),
         15, {{"ORT.EDB", ALT}, {"ORT.KDL", liste}}},
        {"a sound list", {"ORT", "4711"}, {{"ORT.KDL", z1 + "\r\n\r\n" + z2 + "\r\n"}, {"ORT.INF", ref::INF}}, "ORT.INF",
         kopf() + zaehler(2, 1, 0) + schluss("000 (1), 007 (1)", KEINE, 0) + "Die KDL-Liste ist fehlerfrei.\n", 0,
         {{"ORT.EDB", std::nullopt}}},
        {"an empty list", {"ORT", "4711"}, {{"ORT.KDL", ""}, {"ORT.INF", ref::INF}}, "ORT.INF",
         kopf() + zaehler(0, 0, 0) + schluss("", "", 0) + "Die KDL-Liste ist fehlerfrei.\n", 0,
         {{"ORT.EDB", std::nullopt}}},
        {"a last line without line break", {"ORT", "4711"}, {{"ORT.KDL", z1 + "\r\n" + z1.substr(0, 20)}, {"ORT.INF", ref::INF}},
         "ORT.INF", kopf() + ungueltig(2, z1.substr(0, 20), kurz(20)) + "\n" + zaehler(1, 0, 1) + schluss("000 (1)", GK4, 0),
         15},
        // pkwandl's own errors end it as they end pkwandl
        {"missing KDL list", {"ORT", "4711"}, {{"ORT.INF", ref::INF}}, "ORT.INF",
         "Kann Datei ORT.KDL nicht zum Lesen \x94" "ffnen!\n", 2},
        {"missing INF file", {"ORT", "4711"}, {{"ORT.KDL", z1}}, "FEHLT.INF", "Kann Datei FEHLT.INF nicht zum Lesen \x94" "ffnen!\n", 2},
        {"INF error", {"ORT", "4711"}, {{"ORT.KDL", z1}, {"ORT.INF", "[GEMARKUNG]\nG = 1 2\n"}}, "ORT.INF",
         "Fehler in INF-Datei\nUnbekannte Lagegenauigkeit in Zeile 2\nG = 1 2\n\n", 8},
        {"an option value", {"ORT", "4711", "-l=2"}, {{"ORT.KDL", z1}, {"ORT.INF", ref::INF}}, "ORT.INF",
         "Ung\x81ltiger Wert:    2 in Option: -L !\n", 7},
        {"a project name too long", {"ABCDEFGHI", "1"}, {}, "ORT.INF",
         "Projektname zu lang (h\x94" "chstens 8 Zeichen): ABCDEFGHI\n", 11},
        {"no argument", {}, {}, "ORT.INF", HILFE, 1},
        // a lone request for help names no EDBS file
        {"--help", {"--help"}, {}, "ORT.INF", HILFE, 1},
        {"-h", {"-h"}, {}, "ORT.INF", HILFE, 1},
        {"-?", {"-?"}, {}, "ORT.INF", HILFE, 1},
        {"/?", {"/?"}, {}, "ORT.INF", HILFE, 1},
        {"-H is a file name", {"-H"}, {}, "ORT.INF", "Kann Datei -H.EDB nicht zum Lesen \x94" "ffnen!\n", 2},
    });
}

// The reason of an invalid line names what the user can mend: a list saved
// as UTF-8, a line cut short, a field that is no number (as the reading
// splits the line), and a tab that moves the fields out of their columns.
TEST(Pkpruef, Gruende) {
    const std::string z1 = zeile(P1);
    auto mit = [&](std::size_t spalte, const std::string& t) { return std::string(z1).replace(spalte, t.size(), t); };
    const std::string bom = "\xEF\xBB\xBF";
    struct G {
        std::string name, zeile, grund;
    };
    const std::vector<G> faelle = {
        {"a byte-order mark", bom + z1,
         "Die Datei beginnt mit der UTF-8-Kennung EF BB BF: als UTF-8 gespeichert? Eine KDL-Liste steht in Codepage 437, "
         "ohne Kennung."},
        {"a mark before a line too long", bom + z1 + std::string(200, ' ') + "x",
         "Die Datei beginnt mit der UTF-8-Kennung EF BB BF: als UTF-8 gespeichert? Eine KDL-Liste steht in Codepage 437, "
         "ohne Kennung."},
        {"a line cut after 30 characters", z1.substr(0, 30), kurz(30)},
        {"a line of 58 whose last field is blank", mit(55, "   "), "Weniger als zehn Felder: xNk fehlt."},
        {"a letter in pa", mit(12, "x"), keineZahl("pa", "x", 12)},
        {"a tab in pa", mit(12, "\t"), bereich("pa", "0", "9") + "\n" + tabulator(12)},
        {"a sign and a letter", mit(35, "-a"), keineZahl("yVk", "-a12345", 35)},
        {"at most 20 characters of a field", mit(10, std::string(23, 'y')), keineZahl("pa", std::string(20, 'y'), 10)},
        {"a tab after the fields, a dot missing", mit(42, "\t"), punkt(42)},
        {"a tab that a short line hides", z1.substr(0, 47) + "\t5", kurz(49)},
    };
    std::vector<Fall> ff;
    for (const G& g : faelle) {
        std::string l = g.zeile + "\r\n";
        ff.push_back({g.name, {"ORT", "4711"}, {{"ORT.KDL", l}, {"ORT.INF", ref::INF}}, "ORT.INF",
                      kopf() + ungueltig(1, g.zeile.substr(0, 253), g.grund) + "\n" + zaehler(0, 0, 1) + schluss("", "", 0),
                      15});
    }
    // the mark counts only at the start of the file
    ff.push_back({"a mark on line 2", {"ORT", "4711"}, {{"ORT.KDL", z1 + "\r\n" + bom + z1 + "\r\n"}, {"ORT.INF", ref::INF}},
                  "ORT.INF", kopf() + ungueltig(2, bom + z1, punkt(4)) + "\n" + zaehler(1, 0, 1) + schluss("000 (1)", GK4, 0),
                  15});
    pruefe(pkpruef(), ff);
}

// The usage text of pkwandl for the arguments pkwandl refuses; where pkwandl
// fails for its own output (an EDBS file that cannot be written), pkpruef,
// which writes nothing, checks all the same.
TEST(Pkpruef, WiePkwandl) {
    Verzeichnis d;
    Ergebnis w = starte(pkwandl(), {"ORT", "-a=1"}, d.pfad());
    Ergebnis p = starte(pkpruef(), {"ORT", "-a=1"}, d.pfad());
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.aus.substr(ref::bannerP.size()), w.aus.substr(ref::bannerW.size()));
    std::filesystem::create_directory(d / "ORT.EDB");
    d.schreibe("ORT.KDL", ref::kdl(P1));
    d.schreibe("ORT.INF", ref::INF);
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    EXPECT_EQ(starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o).status, 3);
    p = starte(pkpruef(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.aus, konsole(ref::bannerP + kopf() + zaehler(1, 0, 0) + schluss("000 (1)", GK4, 0) +
                             "Die KDL-Liste ist fehlerfrei.\n"));
}

// The point line that would be record 1000000 is the first fault when no
// invalid line comes before it; the points of such a list are not kept.
TEST(Pkpruef, ZuVielePunkte) {
    Verzeichnis d;
    const std::string z = ref::kdl(P1);
    std::string viele;
    viele.reserve(z.size() * 1000001);
    for (int i = 0; i < 1000000; ++i) viele += z;
    d.schreibe("ORT.INF", ref::INF);
    d.schreibe("ORT.KDL", viele + "x\r\n");
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    Ergebnis e = starte(pkpruef(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(e.status, 16);
    EXPECT_EQ(e.aus, konsole(ref::bannerP + kopf() + ungueltig(1000001, "x", kurz(1)) + "\n" + zaehler(1000000, 0, 1) + schluss("", "", 0) +
                             "Zu viele Punkte: h\x94" "chstens 999999 in einer EDBS-Datei!\n"));
    d.schreibe("ORT.KDL", "x\r\n" + viele);
    e = starte(pkpruef(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(e.status, 15);
}

namespace {

const ref::Lauf LAUF{3401, "ALTDORF", 1234, 1, 26};

std::string satz(int s, const ref::Punkt& p) { return ref::fein(s, p, LAUF); }

std::string ohne(const std::string& r) { return r.substr(0, r.size() - 2); }

std::string befund(const std::string& name, const std::string& zeilen) {
    return "Eingabedatei: " + name + "\n\n" + zeilen;
}

// After the faults: the hints, the counts, the closing lines and the verdict.
std::string ende(int zeilen, int fein, int fehlerhaft, const std::string& schlussZeilen,
                 const std::string& hinweise = "") {
    std::string r = (fehlerhaft ? "\n" : "") + hinweise + (hinweise.empty() ? "" : "\n") + "Zeilen: " +
                    std::to_string(zeilen) + ", FEIN-S\x84tze: " + std::to_string(fein) + "\n" + schlussZeilen;
    if (fehlerhaft == 0) return r + "Die EDBS-Datei ist fehlerfrei.\n";
    return r + "Die EDBS-Datei hat Fehler in " + std::to_string(fehlerhaft) + (fehlerhaft == 1 ? " Zeile.\n" : " Zeilen.\n");
}

}  // namespace

TEST(Pkpruef, EdbsDatei) {
    const std::string aknd = ref::aknd(3401, 4711, "ORT");
    const std::string s1 = satz(1, P1), s2 = satz(2, P2), s3 = satz(3, P1);
    const std::string gut = aknd + s1 + s2 + s3 + ref::aend;
    auto mit = [](std::string z, std::size_t spalte, const std::string& t) { return z.replace(spalte, t.size(), t); };
    pruefe(pkpruef(), {
        {"a sound file, the name as pkrueck takes it", {"D"}, {{"D.EDB", gut}}, {}, befund("D.EDB", ende(5, 3, 0, schluss("000 (2), 007 (1)", GK4, 2),
                                "Zeile 3: Punkt -12.00037: " + AUSSERHALB + "\nZeile 4: Punkt 1.00001: Punktnummer schon in Zeile 2\n")),
         0,
         {{"D.EDB", gut}}},
        {"a project name of eight moves the AKND columns", {"D.EDB"},
         {{"D.EDB", ref::aknd(3401, 4711, "ABCDEFGH") + s1 + ref::aend + "\r\n" + mit(s1, 16, "000000")}}, {},
         befund("D.EDB", ende(5, 1, 0, schluss("000 (1)", GK4, 0))), 0},
        {"cut after a FEIN record", {"D.EDB"}, {{"D.EDB", aknd + s1 + s2}}, {},
         befund("D.EDB", "Zeile 3: Kein AEND-Satz nach Zeile 3: Datei unvollst\x84ndig!\n" + ende(3, 2, 1, schluss("000 (1), 007 (1)", KEINE, 0))), 30},
        {"an empty file", {"D.EDB"}, {{"D.EDB", ""}}, {},
         befund("D.EDB", "Zeile 0: Kein AEND-Satz nach Zeile 0: Datei unvollst\x84ndig!\n" + ende(0, 0, 1, schluss("", "", 0))), 30},
        {"a gap in the counter, told once", {"D.EDB"}, {{"D.EDB", aknd + s1 + s3 + satz(4, P2) + ref::aend}}, {},
         befund("D.EDB", "Zeile 3: Satznummer 000003 statt 000002\n" +
                             ende(5, 3, 1, schluss("000 (2), 007 (1)", GK4, 2),
                                  "Zeile 3: Punkt 1.00001: Punktnummer schon in Zeile 2\nZeile 4: Punkt -12.00037: " + AUSSERHALB + "\n")), 30},
        {"a repeated record number", {"D.EDB"}, {{"D.EDB", aknd + s1 + s1 + ref::aend}}, {},
         befund("D.EDB", "Zeile 3: Satznummer 000001 statt 000002\n" +
                             ende(4, 2, 1, schluss("000 (2)", GK4, 1), "Zeile 3: Punkt 1.00001: Punktnummer schon in Zeile 2\n")), 30},
        {"a short record", {"D.EDB"}, {{"D.EDB", aknd + s1 + s2.substr(0, 139) + "\r\n" + s3 + ref::aend}}, {},
         befund("D.EDB",
                "Zeile 3: FEIN-Satz mit 139 statt 212 Zeichen: unvollst\x84ndig, die Punktfelder reichen bis Spalte 139\n" +
                    ende(5, 3, 1, schluss("000 (2)", GK4, 1), "Zeile 4: Punkt 1.00001: Punktnummer schon in Zeile 2\n")),
         30},
        {"a letter in a digit field, a changed fixed text", {"D.EDB"},
         {{"D.EDB", aknd + mit(s1, 122, "x") + mit(s2, 24, "1") + ref::aend}}, {},
         befund("D.EDB", "Zeile 2: Feld yVk (Spalten 120-126) keine Zahl im Format: \"45x2345\"\n"
                         "Zeile 3: FEIN-Satz, Spalte 24: \"1\" statt \"0\" des Formats\n" +
                             ende(4, 2, 2, schluss("000 (1), 007 (1)", KEINE, 0))),
         30},
        {"a minus sign where pkwandl writes none, and a negative zero", {"D.EDB"},
         {{"D.EDB", aknd + mit(s1, 52, "-") + mit(s2, 71, "-00") + ref::aend}}, {},
         befund("D.EDB", "Zeile 2: Feld pa (Spalte 52) keine Zahl im Format: \"-\"\n"
                         "Zeile 3: Feld va (Spalten 71-73) keine Zahl im Format: \"-00\"\n" +
                             ende(4, 2, 2, schluss("000 (1), 007 (1)", KEINE, 0))),
         30},
        {"derived fields that do not fit the point", {"D.EDB"},
         {{"D.EDB", aknd + mit(mit(s1, 44, "46"), 59, "5") + mit(s2, 140, "2") + ref::aend}}, {},
         befund("D.EDB", "Zeile 2: ny (Spalten 44-45) passt nicht zu yVk\nZeile 2: ps (Spalte 59) ist nicht 0\n"
                         "Zeile 3: Lagegenauigkeit (Spalte 140) passt nicht zu pa 7\n" +
                             ende(4, 2, 2, schluss("000 (1), 007 (1)", KEINE, 0))),
         30},
        {"the first record not AKND", {"D.EDB"}, {{"D.EDB", s1 + s2 + ref::aend}}, {},
         befund("D.EDB", "Zeile 1: Der erste Satz ist kein AKND-Satz\n" + ende(3, 2, 1, schluss("000 (1), 007 (1)", KEINE, 0))), 30},
        {"an office that differs from the AKND record", {"D.EDB"},
         {{"D.EDB", ref::aknd(3402, 4711, "ORT") + s1 + ref::aend}}, {},
         befund("D.EDB", "Zeile 2: Amtsnummer 3401 statt 3402 des AKND-Satzes\n" + ende(3, 1, 1, schluss("000 (1)", GK4, 0))), 30},
        {"a point after the AEND record, a blank line before it", {"D.EDB"},
         {{"D.EDB", aknd + s1 + "\r\n" + ref::aend + s2}}, {},
         befund("D.EDB", "Zeile 3: Kein AKND-, FEIN- oder AEND-Satz\nZeile 5: Punkt nach dem AEND-Satz\n" +
                             ende(5, 1, 2, schluss("000 (1), 007 (1)", KEINE, 0))),
         30},
        {"a changed AEND record and a long line", {"D.EDB"},
         {{"D.EDB", aknd + std::string(500, '0') + "\r\n" + ohne(ref::aend) + "x\r\n"}}, {},
         befund("D.EDB", "Zeile 2: Zeile l\x84nger als 498 Zeichen\nZeile 3: AEND-Satz mit 37 statt 36 Zeichen\n" +
                             ende(3, 0, 2, schluss("", "", 0))),
         30},
        {"missing file", {"FEHLT"}, {}, {}, "Kann Datei FEHLT.EDB nicht zum Lesen \x94" "ffnen!\n", 2},
    });
}

// An EDBS file that another program writes: the run waits for nothing.
TEST(Pkpruef, GesperrteDatei) {
    if (unterWine()) GTEST_SKIP() << "locks between processes are tested natively";
    Verzeichnis d;
    d.schreibe("D.EDB", ref::edb(3401, 4711, "ORT", {P1}, LAUF));
    int fd = ::open((d / "D.EDB").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    Ergebnis e = starte(pkpruef(), {"D"}, d.pfad());
    EXPECT_EQ(e.status, 18);
    EXPECT_EQ(e.aus, ref::bannerP + "Datei D.EDB wird gerade von einem anderen Programm benutzt!\n");
    d.schreibe("ORT.KDL", ref::kdl(P1));
    d.schreibe("ORT.INF", ref::INF);
    ::flock(fd, LOCK_UN);
    ::close(fd);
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
    GTEST_SKIP() << "the sanitizer's own memory hides the program's";
#endif
    if (unterWine()) GTEST_SKIP() << "peak memory is measured natively";
    Verzeichnis d;
    {
        std::string leer(20 << 20, '\n');
        for (std::size_t i = 0; i < leer.size(); i += 2) leer[i] = '\r';
        d.schreibe("LEER.EDB", leer);
    }
    const Programm p = pkpruef();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        if (::chdir(d.pfad().c_str()) != 0) ::_exit(127);
        ::execl(p.exe.c_str(), p.exe.c_str(), "LEER.EDB", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int st = 0;
    struct rusage ru {};
    ASSERT_EQ(::wait4(pid, &st, 0, &ru), pid);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 30);
    EXPECT_LT(ru.ru_maxrss, 16 * 1024) << "peak resident KiB";
}
