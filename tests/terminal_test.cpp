// On a terminal whose locale shows UTF-8 the programs' own texts come in
// UTF-8; bytes from outside stay as they are; elsewhere code page 437.
#include "lauf.h"
#include "referenz.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace pktest;

namespace {

// Runs the program on a pseudo-terminal in raw mode (no CR added to LF) and
// gives what it wrote there.
std::string aufTerminal(const std::string& exe, const std::vector<std::string>& args,
                        const std::vector<std::string>& env, const std::string& dir) {
    struct termios roh;
    cfmakeraw(&roh);
    int master;
    // The child gets the pseudo-terminal as its standard input, output and error, so the collected
    // text holds both output channels in the order they were written.
    pid_t pid = forkpty(&master, nullptr, &roh, nullptr);
    if (pid == 0) {
        // The child must leave through _exit: returning from here would run the rest of the tests
        // a second time in the forked copy. A failed chdir or execv shows only as missing output,
        // since the parent drops the status.
        if (chdir(dir.c_str()) != 0) _exit(126);
        // Locale settings inherited from the caller would decide the code set, so they go before
        // the case's own variables are put in; the case without a locale depends on this.
        for (const char* v : {"LC_ALL", "LC_CTYPE", "LANG", "PKWANDL"}) unsetenv(v);
        // putenv keeps the pointer instead of copying, which holds here because the strings live
        // on in the child until execv.
        for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> av{const_cast<char*>(exe.c_str())};
        for (const auto& a : args) av.push_back(const_cast<char*>(a.c_str()));
        av.push_back(nullptr);
        execv(av[0], av.data());
        _exit(127);
    }
    std::string aus;
    char b[4096];
    for (;;) {
        ssize_t n = read(master, b, sizeof b);
        if (n > 0) {
            aus.append(b, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // EIO once the program has ended
    }
    // The loop above has read to the end by now, so closing the master loses no output; waitpid
    // then only reaps the child.
    close(master);
    waitpid(pid, nullptr, 0);
    return aus;
}

std::string utf8(std::string s) {
    std::string r;
    for (unsigned char c : s) {
        switch (c) {
            case 0x84: r += "\xC3\xA4"; break;
            case 0x94: r += "\xC3\xB6"; break;
            case 0x81: r += "\xC3\xBC"; break;
            case 0xE1: r += "\xC3\x9F"; break;
            case 0x9A: r += "\xC3\x9C"; break;
            default: r += static_cast<char>(c);
        }
    }
    return r;
}

}  // namespace

TEST(Terminal, Utf8UndCodepage437) {
    if (unterWine()) GTEST_SKIP() << "pseudo-terminals are POSIX";
    Verzeichnis d;
    d.schreibe("ORT.KDL", ref::kdl({1, 1, 0, 10, 0, 0, 4512345, 123, 5623456, 789}));
    d.schreibe("ORT.INF", cp437(u8"[AMT]\nMüHLE = 3401\n[GEMARKUNG]\nG = 1 1\n"));
    const std::string wandl = pkwandl().exe, rueck = pkrueck().exe;
    const std::string kopf = ref::kopf({"ORT", "ORT.INF", 4711, cp437(u8"MüHLE"), 3401, "G", 1, jahr(), 1});
    struct T {
        std::string name, exe;
        std::vector<std::string> args, env;
        std::string erwartet;
    };
    std::vector<T> faelle = {
        {.name = "UTF-8 locale: own texts and the INF file's names in UTF-8",
         .exe = wandl,
         .args = {"ORT", "4711"},
         .env = {"LANG=de_DE.UTF-8", "PKWANDL=ORT.INF"},
         .erwartet = utf8(ref::bannerW) + utf8(kopf) + ref::fortschritt(1, 1) + "\n"},
        {.name = "LC_ALL wins over LANG",
         .exe = wandl,
         .args = {"ORT", "12\x84"},
         .env = {"LANG=C", "LC_ALL=C.utf8"},
         .erwartet = ref::bannerW + "Antragsnummer nicht numerisch: 12\x84\n"},
        {.name = "usage in UTF-8 keeps its columns",
         .exe = rueck,
         .args = {},
         .env = {"LC_CTYPE=en_US.UTF-8"},
         .erwartet = ref::bannerR +
                     "Version 1.01                                \n"
                     "Aufruf: PKRUECK <quelle> <ziel>             \n        <quelle>        EDB-Datei           \n"
                     "        <ziel>          KDL-Datei           \n"},
        {.name = "message in UTF-8",
         .exe = rueck,
         .args = {"FEHLT", "L"},
         .env = {"LANG=C.UTF-8"},
         .erwartet = ref::bannerR + utf8(cp437(u8"Kann Datei FEHLT.EDB nicht zum Lesen öffnen!\n"))},
        {.name = "another code set: code page 437",
         .exe = wandl,
         .args = {"ORT", "4711"},
         .env = {"LANG=de_DE.ISO-8859-1", "PKWANDL=ORT.INF"},
         .erwartet = ref::bannerW + kopf + ref::fortschritt(1, 1) + "\n"},
        {.name = "no locale: code page 437",
         .exe = rueck,
         .args = {"FEHLT", "L"},
         .env = {},
         .erwartet = ref::bannerR + cp437(u8"Kann Datei FEHLT.EDB nicht zum Lesen öffnen!\n")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(aufTerminal(f.exe, f.args, f.env, d.pfad()), f.erwartet);
    }
    // to a pipe the bytes stay code page 437 whatever the locale says
    Optionen o;
    o.env["LANG"] = "de_DE.UTF-8";
    o.env["PKWANDL"] = "ORT.INF";
    Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(e.aus, ref::bannerW + kopf + ref::fortschritt(1, 1) + "\n");
}

// A KDL line, an argument or a file name holding control bytes cannot move
// the cursor or command a terminal: they show in caret notation there, and
// reach a pipe as they are.
TEST(Terminal, SteuerzeichenInCaretSchreibweise) {
    if (unterWine()) GTEST_SKIP() << "pseudo-terminals are POSIX";
    Verzeichnis d;
    const std::string zeile = "   1.00001  0 000          000  0  4500000.000 \x1b[2J\x1b]0;x\x07\x7f\tz";
    d.schreibe("ORT.KDL", zeile + "\r\n");
    d.schreibe("ORT.INF", ref::INF);
    d.schreibe("E\x1b[1m.EDB", "");
    const std::string kopf = ref::kopf({"ORT", "ORT.INF", 4711, "VAMUS", 3401, "ALTDORF", 1234, jahr(), 1});
    const std::string wandl = pkwandl().exe, rueck = pkrueck().exe;
    auto meldung = [&](const std::string& z) {
        return ref::bannerW + kopf + cp437(u8"\nFehler in KDL-Datei\nUngültige Punktzeile in Zeile 1: ") + z + "\n\n";
    };
    // the terminal shows standard error too: the call of pkpruef after the message
    EXPECT_EQ(aufTerminal(wandl, {"ORT", "4711"}, {"PKWANDL=ORT.INF"}, d.pfad()),
              meldung("   1.00001  0 000          000  0  4500000.000 ^[[2J^[]0;x^G^?\tz") +
                  cp437(u8"Alle ungültigen Zeilen mit ihren Gründen nennt: pkpruef ORT 4711\n"));
    EXPECT_EQ(aufTerminal(rueck, {"E\x1b[1m", "L\x01"}, {}, d.pfad()),
              ref::bannerR + cp437(u8"Eingabedatei: E^[[1m.EDB\nAusgabedatei: L^A.KDL\nFehler in EDBS-Datei\n"
                                   "Kein AEND-Satz nach Zeile 0: Datei unvollständig!\n"));
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    EXPECT_EQ(starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o).aus, meldung(zeile));
}

// The bytes an EDBS fault quotes of its record (a number field, a column of
// the layout) are the record's: caret notation on a terminal, as they are in
// a pipe.
TEST(Terminal, SteuerzeichenAusEdbsSaetzen) {
    if (unterWine()) GTEST_SKIP() << "pseudo-terminals are POSIX";
    const ref::Vorgaben lauf{3401, "ALTDORF", 1234, 1, 26};
    std::string s1 = ref::fein(1, {1, 1, 0, 10, 0, 0, 4512345, 123, 5623456, 789}, lauf);
    std::string s2 = ref::fein(2, {1, 2, 0, 10, 0, 0, 4512346, 123, 5623457, 789}, lauf);
    s1.replace(120, 7, "\x1b[2J\x1b[H");  // yVk
    s2[58] = '\x7f';  // a blank of the layout
    Verzeichnis d;
    d.schreibe("D.EDB", ref::aknd(3401, 4711, "ORT") + s1 + s2 + ref::aend);
    auto aus = [](const std::string& feld, const std::string& spalte) {
        return ref::bannerP + "Eingabedatei: D.EDB\n\nZeile 2: Feld yVk (Spalten 121-127) keine Zahl im Format: \"" +
               feld + "\"\nZeile 3: FEIN-Satz, Spalte 59: \"" + spalte +
               cp437(
                   u8"\" statt \" \" des Formats\n\nZeilen: 4, FEIN-Sätze: 2\nLagestatus: 000 (2)\n"
                   "Lage: weder Gauß-Krüger- noch UTM-Koordinaten\nHinweise: 0\nDie EDBS-Datei hat Fehler in 2 "
                   "Zeilen.\n");
    };
    EXPECT_EQ(aufTerminal(pkpruef().exe, {"D.EDB"}, {}, d.pfad()), aus("^[[2J^[[H", "^?"));
    Ergebnis e = starte(pkpruef(), {"D.EDB"}, d.pfad());
    EXPECT_EQ(e.status, 30);
    EXPECT_EQ(e.aus, aus("\x1b[2J\x1b[H", "\x7f"));
}

// What a message repeats from a file, in code page 437 as the formats are,
// a UTF-8 terminal shows as its characters, with control bytes in caret
// notation; arguments and file names stay their bytes; a pipe gets every
// byte as it is.
TEST(Terminal, TexteAusDateienInUtf8) {
    if (unterWine()) GTEST_SKIP() << "pseudo-terminals are POSIX";
    auto u8s = [](std::u8string_view u) { return std::string(u.begin(), u.end()); };
    Verzeichnis d;
    d.schreibe("ORT.INF", cp437(u8"[AMT]\nMüHLE = 3401\n[GEMARKUNG]\nGRÜNECK = 1234 1\n") + "G\x1b = 5 1\n");
    d.schreibe("ORT.KDL", cp437(u8"Grüße") + "\x1b\r\n");
    const std::string utf = "LC_ALL=C.UTF-8";
    // the names keep their columns: eight characters
    const std::string kopf =
        utf8(ref::kopf({"ORT", "ORT.INF", 4711, cp437(u8"MüHLE"), 3401, cp437(u8"GRÜNECK"), 1234, jahr(), 1}));
    const std::string meldung =
        u8s(u8"\nFehler in KDL-Datei\nUngültige Punktzeile in Zeile 1: Grüße^[\n\n"
            u8"Alle ungültigen Zeilen mit ihren Gründen nennt: pkpruef ORT 4711\n");
    EXPECT_EQ(aufTerminal(pkwandl().exe, {"ORT", "4711"}, {utf, "PKWANDL=ORT.INF"}, d.pfad()),
              utf8(ref::bannerW) + kopf + meldung);
    // the district with a control byte; an argument's byte stays as it is
    std::string kopfG = utf8(ref::kopf({"ORT", "ORT.INF", 4711, cp437(u8"MüHLE"), 3401, "G\x1b", 5, jahr(), 1}));
    kopfG.replace(kopfG.find("G\x1b"), 2, "G^[");  // the blanks before it as for its bytes
    EXPECT_EQ(aufTerminal(pkwandl().exe, {"ORT", "4711", "-g=5", "-\x84"}, {utf, "PKWANDL=ORT.INF"}, d.pfad()),
              utf8(ref::bannerW) + u8s(u8"Unbekannte Option -") + "\x84" + u8s(u8": pkwandl übergeht sie.\n") + kopfG +
                  meldung.substr(0, meldung.find("Alle")) +
                  u8s(u8"Alle ungültigen Zeilen mit ihren Gründen nennt: pkpruef ORT 4711 -g=5 -") + "\x84\n");
    // a line of an INF file in UTF-8 is shown as its bytes
    d.schreibe("U.INF", u8s(u8"; Grüße\n[ÄMTER]\n"));
    EXPECT_EQ(aufTerminal(pkwandl().exe, {"ORT", "4711", "-i=U.INF"}, {utf}, d.pfad()),
              utf8(ref::bannerW) + "Hinweis: U.INF ist in UTF-8 gespeichert und wird so gelesen.\n" +
                  u8s(u8"Fehler in INF-Datei\nUnbekannte Variable in Zeile 2: [ÄMTER]\n\n"));
    // a pipe: the bytes of the file
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    o.env["LC_ALL"] = "C.UTF-8";
    Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(e.aus,
              ref::bannerW +
                  ref::kopf({"ORT", "ORT.INF", 4711, cp437(u8"MüHLE"), 3401, cp437(u8"GRÜNECK"), 1234, jahr(), 1}) +
                  cp437(u8"\nFehler in KDL-Datei\nUngültige Punktzeile in Zeile 1: Grüße") + "\x1b\n\n");
    // an EDBS record quoted by pkpruef
    const ref::Vorgaben lauf{3401, "ALTDORF", 1234, 1, 26};
    std::string s1 = ref::fein(1, {1, 1, 0, 10, 0, 0, 4512345, 123, 5623456, 789}, lauf);
    s1.replace(120, 7, "\x84\x1b     ");
    d.schreibe("D.EDB", ref::aknd(3401, 4711, "ORT") + s1 + ref::aend);
    const std::string aus = aufTerminal(pkpruef().exe, {"D.EDB"}, {utf}, d.pfad());
    EXPECT_NE(aus.find(u8s(u8"keine Zahl im Format: \"ä^[     \"")), std::string::npos) << aus;
}
