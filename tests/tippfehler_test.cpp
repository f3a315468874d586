// A clerk's ordinary mistakes cost nothing: a mistyped option, a fault in
// the INF file, the arguments swapped, a file of the other kind typed where
// the other program's output goes. Each run fails as it always did, and
// leaves yesterday's output byte for byte as it was; over no file it leaves
// none. The same cases through the platform's own failures: a run that
// made its output and fails after its first byte removes it again.
#include "lauf.h"
#include "referenz.h"

#include <gtest/gtest.h>

using namespace pktest;

namespace {

const ref::Punkt P1{1, 1, 0, 10, 0, 0, 4512345, 123, 5623456, 789};
const ref::Vorgaben LAUF{3401, "ALTDORF", 1234, 1, 994};

std::string kdl() { return ref::kdl(P1) + ref::kdl({2, 2, 0, 10, 0, 0, 4512987, 50, 5624011, 5}); }
std::string edb() { return ref::edb(3401, 4711, "ORT", {P1}, LAUF); }
// Another one: files of equal bytes, size and time of change would be one
// file seen through two views.
std::string edbAlt() { return ref::edb(3401, 4712, "ORT", {P1}, LAUF); }

std::string infFehler(const std::string& art, int zeile, const std::string& text) {
    return "Fehler in INF-Datei\n" + art + " in Zeile " + std::to_string(zeile) + "\n" + text + "\n";
}

struct Tippfehler {
    std::string name;
    std::vector<std::string> args = {};  // after "ORT 4711"
    std::string inf = ref::INF;  // ORT.INF
    std::string aus;  // the console after the banner
    int status;
};

}  // namespace

// Every error of the options and of the INF file that pkwandl has, over
// yesterday's EDBS file and over none.
TEST(Tippfehler, Pkwandl) {
    const std::string bitte = cp437(u8"Bitte ergänzen Sie die INF-Datei!\n");
    const std::vector<Tippfehler> faelle = {
        {.name = "district mistyped",
         .args = {"-g=ALTDROF"},
         .aus = "Unbekannte Gemarkung:    ALTDROF\n" + bitte,
         .status = 6},
        {.name = "office mistyped", .args = {"-a=VAMSU"}, .aus = "Unbekanntes Amt:    VAMSU\n" + bitte, .status = 6},
        {.name = "INF file mistyped",
         .args = {"-i=ORT.IFN"},
         .aus = cp437(u8"Kann Datei ORT.IFN nicht zum Lesen öffnen!\n"),
         .status = 2},
        {.name = "the KDL list given as INF file",
         .args = {"-i=ORT.KDL"},
         .aus = "Fehler in INF-Datei\nKein Eintrag im Abschnitt [AMT]\n",
         .status = 20},
        {.name = "class 2", .args = {"-l=2"}, .aus = cp437(u8"Ungültiger Wert:    2 in Option: -L !\n"), .status = 7},
        {.name = "year not a number",
         .args = {"-j=abc"},
         .aus = cp437(u8"Ungültiger Wert:    ABC in Option: -J !\n"),
         .status = 7},
        {.name = "INF: an entry before its section",
         .inf = "VAMUS = 3401\n[AMT]\nVAMUS = 3401\n[GEMARKUNG]\nALTDORF = 1234 1\n",
         .aus = "Fehler in INF-Datei\nUnbekannte Variable in Zeile 1: VAMUS = 3401\n\n",
         .status = 5},
        {.name = "INF: class 2",
         .inf = "[AMT]\nVAMUS = 3401\n[GEMARKUNG]\nALTDORF = 1234 2\n",
         .aus = infFehler("Unbekannte Lagegenauigkeit", 4, "ALTDORF = 1234 2"),
         .status = 8},
        {.name = "INF: number beyond its columns",
         .inf = "[AMT]\nVAMUS = 34010000\n[GEMARKUNG]\nALTDORF = 1234 1\n",
         .aus = infFehler(cp437(u8"Ungültige Nummer"), 2, "VAMUS = 34010000"),
         .status = 13},
        {.name = "INF: 21 offices",
         .inf =
             [] {
                 std::string t = "[AMT]\n";
                 for (int i = 1; i <= 21; ++i)
                     t.append("A").append(std::to_string(i)).append(" = ").append(std::to_string(i)).append("\n");
                 return t + "[GEMARKUNG]\nG = 1 1\n";
             }(),
         .aus = infFehler(cp437(u8"Zu viele Einträge"), 22, "A21 = 21"),
         .status = 14},
        {.name = "INF: no district",
         .inf = "[AMT]\nVAMUS = 3401\n",
         .aus = "Fehler in INF-Datei\nKein Eintrag im Abschnitt [GEMARKUNG]\n",
         .status = 20},
    };
    const std::string alt = edb();
    for (const Tippfehler& t : faelle) {
        for (const bool vorher : {true, false}) {
            SCOPED_TRACE(t.name + (vorher ? ", over yesterday's EDBS file" : ", over no file"));
            Verzeichnis d;
            d.schreibe("ORT.KDL", kdl());
            d.schreibe("ORT.INF", t.inf);
            if (vorher) d.schreibe("ORT.EDB", alt);
            std::vector<std::string> args = {"ORT", "4711"};
            args.insert(args.end(), t.args.begin(), t.args.end());
            Optionen o;
            o.env["PKWANDL"] = "ORT.INF";
            const Ergebnis e = starte(pkwandl(), args, d.pfad(), o);
            EXPECT_EQ(e.status, t.status);
            EXPECT_NE(e.aus.find(konsole(t.aus)), std::string::npos) << e.aus;
            EXPECT_EQ(e.err, "");
            EXPECT_EQ(d.lies("ORT.EDB"), vorher ? std::optional<std::string>(alt) : std::nullopt);
            EXPECT_EQ(d.lies("ORT.KDL"), kdl());
            EXPECT_EQ(d.lies("ORT.INF"), t.inf);
        }
    }
}

// Each converter reads only its own input kind and overwrites only its own
// output kind: the arguments swapped, an INF file or a page as pkrueck's
// output, a list or an INF file where pkwandl's EDBS file goes. Nothing
// changes, and the run says which program does what.
TEST(Tippfehler, DieArtenDerDateien) {
    const std::string eingabe = "Eingabedatei: MOOSB.KDL\nAusgabedatei: MOOSB.EDB\n";
    const std::string seite = "<!DOCTYPE html>\r\n<p>ein Plan</p>\r\n";
    const std::string bom = "\xEF\xBB\xBF";
    struct Fall {
        std::string name;
        Programm prog;
        std::vector<std::string> args;
        std::map<std::string, std::string> dateien;
        std::string aus;  // the console after the banner, or its end where a summary comes first
        int status;
    };
    const std::string keineEdbs =
        "Datei MOOSB.KDL ist keine EDBS-Datei!\nEine KDL-Liste wird mit pkwandl zur EDBS-Datei.\n";
    auto keineKdl = [](const std::string& n) {
        return "Datei " + n + cp437(u8" ist keine KDL-Liste: pkrueck überschreibt sie nicht!\n");
    };
    const std::vector<Fall> faelle = {
        {"pkrueck with the arguments swapped",
         pkrueck(),
         {"MOOSB.KDL", "MOOSB.EDB"},
         {{"MOOSB.KDL", kdl()}, {"MOOSB.EDB", edb()}},
         eingabe + keineEdbs,
         10},
        {"pkrueck with the arguments swapped, no EDBS file yet",
         pkrueck(),
         {"MOOSB.KDL", "MOOSB.EDB"},
         {{"MOOSB.KDL", kdl()}},
         eingabe + keineEdbs,
         10},
        {"pkrueck into the INF file",
         pkrueck(),
         {"ORT.EDB", "ORT.INF"},
         {{"ORT.EDB", edb()}, {"ORT.INF", ref::INF}},
         "Eingabedatei: ORT.EDB\nAusgabedatei: ORT.INF\n" + keineKdl("ORT.INF"),
         3},
        {"pkrueck into an INF file of blank lines and a section",
         pkrueck(),
         {"ORT.EDB", "ORT.INF"},
         {{"ORT.EDB", edb()}, {"ORT.INF", "\r\n  \r\n[AMT]\r\n"}},
         "Eingabedatei: ORT.EDB\nAusgabedatei: ORT.INF\n" + keineKdl("ORT.INF"),
         3},
        {"pkrueck into a page saved with a byte-order mark",
         pkrueck(),
         {"ORT.EDB", "ORT.html"},
         {{"ORT.EDB", edb()}, {"ORT.html", bom + seite}},
         "Eingabedatei: ORT.EDB\nAusgabedatei: ORT.html\n" + keineKdl("ORT.html"),
         3},
        {"pkrueck into another EDBS file",
         pkrueck(),
         {"ORT.EDB", "ALT.EDB"},
         {{"ORT.EDB", edb()}, {"ALT.EDB", edbAlt()}},
         "Eingabedatei: ORT.EDB\nAusgabedatei: ALT.EDB\n" + keineKdl("ALT.EDB"),
         3},
        {"pkwandl over a list named as its EDBS file",
         pkwandl(),
         {"ORT", "4711"},
         {{"ORT.KDL", kdl()}, {"ORT.EDB", ref::kdl(P1)}, {"ORT.INF", ref::INF}},
         cp437(u8"Datei ORT.EDB ist keine EDBS-Datei: pkwandl überschreibt sie nicht!\n"),
         3},
        {"pkwandl on an EDBS file as its list",
         pkwandl(),
         {"ORT", "4711"},
         {{"ORT.KDL", edb()}, {"ORT.EDB", edbAlt()}, {"ORT.INF", ref::INF}},
         "\n\nDatei ORT.KDL ist eine EDBS-Datei, keine KDL-Liste!\nZur KDL-Liste wird sie mit pkrueck.\n",
         23},
        {"pkwandl on an EDBS file as its list, no EDBS file yet",
         pkwandl(),
         {"ORT", "4711"},
         {{"ORT.KDL", edb()}, {"ORT.INF", ref::INF}},
         "\n\nDatei ORT.KDL ist eine EDBS-Datei, keine KDL-Liste!\nZur KDL-Liste wird sie mit pkrueck.\n",
         23},
        {"pkpruef on an EDBS file as the list, as pkwandl ends",
         pkpruef(),
         {"ORT", "4711"},
         {{"ORT.KDL", edb()}, {"ORT.INF", ref::INF}},
         "\n\nDatei ORT.KDL ist eine EDBS-Datei, keine KDL-Liste!\nZur KDL-Liste wird sie mit pkrueck.\n",
         23},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Verzeichnis d;
        for (const auto& [n, inhalt] : f.dateien) d.schreibe(n, inhalt);
        Optionen o;
        o.env["PKWANDL"] = "ORT.INF";
        const Ergebnis e = starte(f.prog, f.args, d.pfad(), o);
        EXPECT_EQ(e.status, f.status);
        const std::string soll = konsole(f.aus);
        if (f.status == 23) {
            EXPECT_EQ(e.aus.substr(e.aus.size() - std::min(e.aus.size(), soll.size())), soll) << e.aus;
        } else {
            EXPECT_EQ(e.aus, konsole(f.prog.banner + f.aus));
        }
        EXPECT_EQ(e.err, "");
        for (const auto& [n, inhalt] : f.dateien) EXPECT_EQ(d.lies(n), inhalt) << n;
        EXPECT_EQ(d.gibt("MOOSB.EDB"), f.dateien.count("MOOSB.EDB") == 1);
        EXPECT_EQ(d.gibt("ORT.EDB"), f.dateien.count("ORT.EDB") == 1);
    }
    // what each may overwrite: pkwandl an EDBS file or a file of blank
    // lines, pkrueck a list, an empty file, or a text of another kind
    for (const auto& [alt, prog] : std::vector<std::pair<std::string, Programm>>{{edb(), pkwandl()},
                                                                                 {"\r\n   \r\n", pkwandl()},
                                                                                 {"", pkwandl()},
                                                                                 {kdl(), pkrueck()},
                                                                                 {"Notiz\r\n", pkrueck()},
                                                                                 {"", pkrueck()}}) {
        SCOPED_TRACE(testing::PrintToString(alt.substr(0, 20)));
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl());
        d.schreibe("ORT.INF", ref::INF);
        const bool wandl = prog.exe == pkwandl().exe;
        if (!wandl) d.schreibe("ORT.EDB", edb());
        d.schreibe(wandl ? "ORT.EDB" : "NEU.KDL", alt);
        Optionen o;
        o.env["PKWANDL"] = "ORT.INF";
        const Ergebnis e =
            starte(prog, wandl ? std::vector<std::string>{"ORT", "4711"} : std::vector<std::string>{"ORT", "NEU"},
                   d.pfad(), o);
        EXPECT_EQ(e.status, 0) << e.aus;
    }
}

// pkpruef on 20 MB of blank lines: no kind, an empty file.
TEST(Tippfehler, LeerzeilenOhneEnde) {
    Verzeichnis d;
    schreibeStueckweise(d / "LEER.EDB", 10 << 20, [](long) { return std::string("\r\n"); });
    const Ergebnis e = starte(pkpruef(), {"LEER.EDB"}, d.pfad());
    EXPECT_EQ(e.status, 30);
    EXPECT_EQ(e.aus, konsole(pkpruef().banner + "Eingabedatei: LEER.EDB\n\nDie Datei ist leer: keine EDBS-Datei.\n"));
}
