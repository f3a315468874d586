// pkplan as a black box: its statuses and messages, the page's name, what
// the page holds for lists and EDBS files of every shape, and that a failed
// or interrupted run leaves no partial page. What a browser shows of the
// page is tested by tests/browser.
#include "lauf.h"
#include "referenz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace pktest;

namespace {

const std::string BANNER = ref::bannerL;
// a page of an earlier run: pkplan replaces it
const std::string ALT = "<!DOCTYPE html>\n<p>an earlier page</p>\n";

ref::Punkt punkt(int i) {
    // a project of a few hundred metres in strip 4, every point on a spot of
    // its own (a block of 500 points per 300 m of Hochwert)
    return {1,
            i,
            i % 3,
            10,
            0,
            0,
            4512000 + (i * 37) % 500,
            i % 1000,
            5623000 + (i * 53) % 300 + 300 * (i / 500),
            (i * 7) % 1000};
}

std::string kdl(int n) {
    std::string r;
    for (int i = 1; i <= n; ++i) r += ref::kdl(punkt(i));
    return r;
}

std::string edb(int n) {
    std::vector<ref::Punkt> pp;
    for (int i = 1; i <= n; ++i) pp.push_back(punkt(i));
    return ref::edb(3401, 4711, "ORT", pp, {3401, "ALTDORF", 1234, 1, 26});
}

using ref::zeile;

std::size_t anzahl(const std::string& s, const std::string& was) {
    std::size_t n = 0;
    for (std::size_t i = s.find(was); i != std::string::npos; i = s.find(was, i + was.size())) ++n;
    return n;
}

// The raster's cells in s (a page or a part of it): how many, and the sum
// of their counts.
std::pair<std::size_t, std::size_t> raster(std::string_view s) {
    std::size_t zellen = 0, summe = 0;
    for (std::size_t i = s.find(" data-n="); i != std::string::npos; i = s.find(" data-n=", i + 1)) {
        ++zellen;
        summe += std::stoul(std::string(s.substr(i + 8, 8)));
    }
    return {zellen, summe};
}

// The part of the page from `von` to the next "</g>", empty when it is absent.
std::string_view gruppe(const std::string& s, const std::string& von) {
    const std::size_t a = s.find(von);
    if (a == std::string::npos) return {};
    return std::string_view(s).substr(a, s.find("</g>", a) - a);
}

std::string namen(const std::string& ein, const std::string& aus, const char* art) {
    return "Eingabedatei: " + ein + " (" + art + ")\nAusgabedatei: " + aus + "\n\n";
}

using ref::zaehler;

// pkpruef's verdict on a sound list with this many hints.
std::string formal(const char* was, int hinweise) {
    return std::string(was) + " ist formal fehlerfrei; " + std::to_string(hinweise) +
           (hinweise == 1 ? cp437(u8" Hinweis ist zu prüfen.") : cp437(u8" Hinweise sind zu prüfen."));
}

// pkpruef's lines on the position and the hints, for n points of ls 000 in strip 4.
std::string lage(int n, int hinweise) {
    std::string r =
        n == 0 ? "" : "Lagestatus: 000 (" + std::to_string(n) + cp437(u8")\nLage: Gauß-Krüger, Meridianstreifen 4\n");
    return r + "Hinweise: " + std::to_string(hinweise) + "\n";
}

}  // namespace

// Every failure: its status, its message, the page untouched or empty, the
// input unchanged.
TEST(Pkplan, Fehler) {
    const std::string liste = kdl(3);
    const std::string& usage = ref::hilfeL;
    const std::map<std::string, std::string> dateien = {{"ORT.KDL", liste}, {"ORT.html", ALT}};
    pruefe(pkplan(),
           {
               {.name = "no argument",
                .args = {},
                .dateien = dateien,
                .pkwandl = std::nullopt,
                .aus = usage,
                .status = 1,
                .danach = {{"ORT.html", ALT}}},
               {.name = "three arguments",
                .args = {"ORT.KDL", "A.html", "B.html"},
                .dateien = dateien,
                .pkwandl = std::nullopt,
                .aus = usage,
                .status = 1,
                .danach = {{"A.html", std::nullopt}}},
               {.name = "a lone -h",
                .args = {"-h"},
                .dateien = dateien,
                .pkwandl = std::nullopt,
                .aus = usage,
                .status = 1},
               {.name = "a lone /?",
                .args = {"/?"},
                .dateien = dateien,
                .pkwandl = std::nullopt,
                .aus = usage,
                .status = 1},
               {.name = "--help",
                .args = {"--help"},
                .dateien = dateien,
                .pkwandl = std::nullopt,
                .aus = usage,
                .status = 1},
               {.name = "no such input",
                .args = {"FEHLT.KDL"},
                .dateien = dateien,
                .pkwandl = std::nullopt,
                .aus = cp437(u8"Kann Datei FEHLT.KDL nicht zum Lesen öffnen!\n"),
                .status = 2,
                .danach = {{"FEHLT.html", std::nullopt}}},
               {.name = "a directory as input",
                .args = {"dir.d"},
                .dateien = dateien,
                .pkwandl = std::nullopt,
                .aus = cp437(u8"Kann Datei dir.d nicht zum Lesen öffnen!\n"),
                .status = 2,
                .danach = {{"dir.html", std::nullopt}}},
               {.name = "the page is the input",
                .args = {"ORT.KDL", "ORT.KDL"},
                .dateien = dateien,
                .pkwandl = std::nullopt,
                .aus = "Datei ORT.KDL ist die Eingabedatei!\n",
                .status = 3,
                .danach = {{"ORT.KDL", liste}, {"ORT.html", ALT}}},
               {.name = "the page a directory",
                .args = {"ORT.KDL", "dir.d"},
                .dateien = dateien,
                .pkwandl = std::nullopt,
                .aus = cp437(u8"Kann Datei dir.d nicht zum Schreiben öffnen!\n"),
                .status = 3,
                .danach = {{"ORT.KDL", liste}}},
               {.name = "a write fails",
                .args = {"ORT.KDL", "/dev/full"},
                .dateien = dateien,
                .pkwandl = std::nullopt,
                .aus = namen("ORT.KDL", "/dev/full", "KDL-Liste") + "Fehler beim Schreiben der Datei /dev/full!\n",
                .status = 4,
                .danach = {{"ORT.KDL", liste}},
                .nurPosix = true},
           });
}

// The page replaces only an empty file or a page as pkplan writes it; any
// other file that holds a byte stays as it is, the KDL list typed as the
// second name above all.
TEST(Pkplan, NurEigeneSeiten) {
    const std::string liste = kdl(3);
    struct Fall {
        std::string name, ziel, vorher;
        bool ersetzt;
    };
    const std::vector<Fall> faelle = {
        {.name = "the list typed after the EDBS file", .ziel = "ORT.KDL", .vorher = liste, .ersetzt = false},
        {.name = "a text", .ziel = "NOTIZ.TXT", .vorher = "Notiz\r\n", .ersetzt = false},
        {.name = "one byte", .ziel = "ORT.html", .vorher = "<", .ersetzt = false},
        {.name = "the first line of a page cut short", .ziel = "ORT.html", .vorher = "<!DOCTYPE htm", .ersetzt = false},
        {.name = "another program's page",
         .ziel = "ORT.html",
         .vorher = "<!doctype html>\n<html></html>\n",
         .ersetzt = false},
        {.name = "a page", .ziel = "ORT.html", .vorher = ALT, .ersetzt = true},
        {.name = "a page of its first line alone", .ziel = "ORT.html", .vorher = "<!DOCTYPE html>", .ersetzt = true},
        {.name = "an empty file", .ziel = "ORT.KDL", .vorher = "", .ersetzt = true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Verzeichnis d;
        d.schreibe("ORT.EDB", edb(3));
        d.schreibe(f.ziel, f.vorher);
        Ergebnis e = starte(pkplan(), {"ORT.EDB", f.ziel}, d.pfad());
        EXPECT_EQ(e.err, "");
        EXPECT_EQ(d.lies("ORT.EDB"), edb(3));
        if (f.ersetzt) {
            EXPECT_EQ(e.status, 0) << e.aus;
            const std::string s = d.lies(f.ziel).value_or("");
            EXPECT_TRUE(s.starts_with("<!DOCTYPE html>\n<html lang=\"de\">") && s.ends_with("</html>\n"));
            EXPECT_EQ(s.find("an earlier page"), std::string::npos);
        } else {
            EXPECT_EQ(e.status, 3);
            EXPECT_EQ(e.aus, konsole(BANNER + "Datei " + f.ziel +
                                     cp437(u8" ist keine HTML-Seite: pkplan überschreibt sie nicht!\n")));
            EXPECT_EQ(d.lies(f.ziel), f.vorher);
        }
    }
}

// A file of no byte or of blank lines only has no kind: the page says so
// where the plan would be, the verdict too, and the run ends 0.
TEST(Pkplan, LeereDatei) {
    struct Fall {
        std::string datei, inhalt;
        int leerzeilen;
    };
    for (const Fall& f : std::vector<Fall>{
             {.datei = "ORT.EDB", .inhalt = "", .leerzeilen = 0},  // what a failed pkwandl run leaves
             {.datei = "ORT.KDL", .inhalt = "", .leerzeilen = 0},
             {.datei = "ORT.KDL", .inhalt = "\r\n \t\r\n" + std::string(600, ' ') + "\r\n  ", .leerzeilen = 4}}) {
        SCOPED_TRACE(f.datei + " of " + std::to_string(f.inhalt.size()) + " bytes");
        Verzeichnis d;
        d.schreibe(f.datei, f.inhalt);
        Ergebnis e = starte(pkplan(), {f.datei}, d.pfad());
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.aus, konsole(BANNER + "Eingabedatei: " + f.datei + " (leer)\nAusgabedatei: ORT.html\n\n" +
                                 zaehler(0, f.leerzeilen, 0) + "Hinweise: 0\nDie Datei ist leer.\n"));
        EXPECT_EQ(e.err, "");
        const std::string s = d.lies("ORT.html").value_or("");
        for (const std::string t : {"<dt>Art</dt><dd>leere Datei</dd>", "\nHinweise: 0\nDie Datei ist leer.</pre>",
                                    "<p class=\"plan leer\" id=\"leer\">Die Datei ist leer.</p>\n"})
            EXPECT_NE(s.find(t), std::string::npos) << t;
        for (const std::string t : {"KDL-Liste", "EDBS-Datei", "<svg class=\"plan\"", "<section class=\"tabellen\">"})
            EXPECT_EQ(s.find(t), std::string::npos) << t;
        EXPECT_TRUE(s.ends_with("</html>\n"));
    }
}

// The page's name: the extension after the last path separator replaced,
// or added; a page that stands there already is replaced whole.
TEST(Pkplan, Seitenname) {
    struct Fall {
        std::string datei, seite;
    };
    for (const Fall& f : std::vector<Fall>{{.datei = "ORT.KDL", .seite = "ORT.html"},
                                           {.datei = "ORT", .seite = "ORT.html"},
                                           {.datei = "ORT.", .seite = "ORT.html"},  // (Windows drops a trailing dot)
                                           {.datei = "a.b/ORT", .seite = "a.b/ORT.html"},
                                           {.datei = "a.b/ORT.x.EDB", .seite = "a.b/ORT.x.html"},
                                           {.datei = "./ORT.KDL", .seite = "./ORT.html"}}) {
        SCOPED_TRACE(f.datei);
        if (unterWine() && f.datei.ends_with(".")) continue;
        Verzeichnis d;
        std::filesystem::create_directory(d / "a.b");
        d.schreibe(f.datei, f.datei.ends_with(".EDB") ? edb(2) : kdl(2));
        d.schreibe(f.seite, "<!DOCTYPE html>" + std::string(100000, 'x'));
        Ergebnis e = starte(pkplan(), {f.datei}, d.pfad());
        EXPECT_EQ(e.status, 0) << e.aus;
        EXPECT_EQ(e.err, "");
        const std::string s = d.lies(f.seite).value_or("");
        EXPECT_TRUE(s.starts_with("<!DOCTYPE html>\n<html lang=\"de\">")) << s.substr(0, 40);
        EXPECT_TRUE(s.ends_with("</html>\n"));
        EXPECT_EQ(s.find(std::string(100, 'x')), std::string::npos);
    }
}

// Lists and files of every shape: the console, and in the page one element
// per point, one row per invalid line or fault, the texts escaped.
TEST(Pkplan, Seiten) {
    const std::string z1 = zeile(punkt(1));
    struct Fall {
        std::string name, datei, inhalt, aus;
        std::size_t punkte, fehlerzeilen;
        std::vector<std::string> enthaelt;
        std::vector<std::string> fehlt = {};
    };
    std::string viele;  // more invalid lines than the table shows
    for (int i = 0; i < 1005; ++i) viele += "x\r\n";
    std::string vertauscht;  // every point with Rechtswert and Hochwert swapped
    for (int i = 1; i <= 12; ++i) {
        ref::Punkt p = punkt(i);
        std::swap(p.yVk, p.xVk);
        vertauscht += ref::kdl(p);
    }
    const std::string fern = kdl(11) + ref::kdl({9999, 1, 4, 999, 999, 9, 4599999, 1, 5699999, 999});
    // a UTM list: line 1 joined to line 2 by a lone CR, a Gauss-Krueger
    // point, a letter typed into a Rechtswert's metres
    auto utmZeile = [](int i) {
        ref::Punkt p = punkt(i);
        p.yVk -= 4000000;
        return zeile(p);
    };
    std::string utm = utmZeile(1) + "\r" + utmZeile(2) + "\r\n";
    for (int i = 3; i <= 12; ++i) utm += utmZeile(i) + "\r\n";
    utm += zeile(punkt(13)) + "\r\n" + utmZeile(14).replace(35, 7, "45I3112") + "\r\n";
    std::string edbFehler = edb(3);
    edbFehler.replace(edbFehler.find("FEIN000002"), 10, "FEIN000005");
    const std::vector<Fall> faelle = {
        {.name = "one point",
         .datei = "ORT.KDL",
         .inhalt = kdl(1),
         .aus = namen("ORT.KDL", "ORT.html", "KDL-Liste") + zaehler(1, 0, 0) + lage(1, 0) +
                "Die KDL-Liste ist fehlerfrei.\n",
         .punkte = 1,
         .fehlerzeilen = 0,
         .enthaelt = {"<dd id=\"anzahl\">1</dd>",
                      "<dt>Im Plan</dt><dd>Rechtswert 4512037.001 bis 4512037.001, Hochwert 5623053.007 bis "
                      "5623053.007</dd></dl>",
                      ">1.00001</text>"},
         .fehlt = {"Alle Punkte", "id=\"gesamt\""}},
        {.name = "all points on one spot",
         .datei = "ORT.KDL",
         .inhalt = std::string(kdl(1)) + ref::kdl({2, 1, 0, 10, 0, 0, 4512037, 1, 5623053, 7}),
         .aus = namen("ORT.KDL", "ORT.html", "KDL-Liste") + zaehler(2, 0, 0) + lage(2, 1) + formal("Die KDL-Liste", 1) +
                "\n",
         .punkte = 2,
         .fehlerzeilen = 0,
         .enthaelt = {"<g class=\"pkt hw\" id=\"z2\">", ">2.00001</text>",
                      "\nHinweise: 1\nDie KDL-Liste ist formal fehlerfrei; 1 Hinweis ist zu pr\u00fcfen.</pre>",
                      "<td class=\"z\">2</td><td><a href=\"#z2\">2.00001</a></td><td>gleiche Koordinaten wie Punkt "
                      "1.00001 in Zeile 1</td>"}},
        {.name = "every point swapped: one hint for the list, none for a point",
         .datei = "ORT.KDL",
         .inhalt = vertauscht,
         .aus = namen("ORT.KDL", "ORT.html", "KDL-Liste") + zaehler(12, 0, 0) +
                "Lagestatus: 000 (12)\nLage: Rechts- und Hochwert in der ganzen Liste vertauscht?\nHinweise: 1\n" +
                formal("Die KDL-Liste", 1) + "\n",
         .punkte = 12,
         .fehlerzeilen = 0,
         .enthaelt =
             {"Lage: Rechts- und Hochwert in der ganzen Liste vertauscht?\n",
              "<p class=\"gesamt\" id=\"gesamt\">Lage: Rechts- und Hochwert in der ganzen Liste "
              "vertauscht?</p>\n<figure",
              "<h2>Hinweise (1)</h2>\n<table id=\"hinweise\"><tr><th>Zeile</th><th>Punkt</th><th>Hinweis</th></tr>\n"
              "<tr class=\"h\"><td class=\"z\"></td><td><a href=\"#gesamt\">ganze Liste</a></td><td>Rechts- und "
              "Hochwert in der ganzen Liste vertauscht?</td></tr>\n</table>"}},
        {.name = "a point far off: an arrow at the edge, the others in view",
         .datei = "ORT.KDL",
         .inhalt = fern,
         .aus = namen("ORT.KDL", "ORT.html", "KDL-Liste") + zaehler(12, 0, 0) +
                cp437(u8"Lagestatus: 000 (11), 999 (1)\nLage: Gauß-Krüger, Meridianstreifen 4\nHinweise: 1\n") +
                formal("Die KDL-Liste", 1) + "\n",
         .punkte = 12,
         .fehlerzeilen = 0,
         .enthaelt =
             {"<g class=\"pkt aus\" id=\"z12\"", ">9999.00001: 87777 m abseits der \u00fcbrigen Punkte</text>",
              "<a href=\"#z12\">9999.00001</a></td><td>87777 m abseits der \u00fcbrigen Punkte</td>",
              "<dt>Im Plan</dt><dd>Rechtswert 4512037.001 bis 4512407.011, Hochwert 5623018.042 bis 5623283.077</dd>"
              "<dt>Alle Punkte</dt><dd>Rechtswert 4512037.001 bis 4599999.001, Hochwert 5623018.042 bis "
              "5699999.999</dd></dl>"},
         .fehlt = {" km)"}},
        {.name = "blank and invalid lines, texts escaped",
         .datei = "ORT.KDL",
         .inhalt = kdl(2) + "\r\n <script>\x84\x1b\r\n" + z1.substr(0, 40) + "\r\n",
         .aus = namen("ORT.KDL", "ORT.html", "KDL-Liste") + zaehler(2, 1, 2) + lage(2, 0) +
                cp437(u8"Die KDL-Liste hat 2 ungültige Zeilen.\n"),
         .punkte = 2,
         .fehlerzeilen = 2,
         .enthaelt = {"<td class=\"z\">4</td><td><code> &lt;script&gt;\u00e4^[</code></td>",
                      "<td class=\"z\">5</td><td><code>" + z1.substr(0, 40) + "</code></td><td>"}},
        {.name = "more invalid lines than rows",
         .datei = "ORT.KDL",
         .inhalt = viele,
         .aus = namen("ORT.KDL", "ORT.html", "KDL-Liste") + zaehler(0, 0, 1005) + lage(0, 0) +
                cp437(u8"Die KDL-Liste hat 1005 ungültige Zeilen.\n"),
         .punkte = 0,
         .fehlerzeilen = 1000,
         .enthaelt = {"Ung\u00fcltige Zeilen (1005)", "\u2026 und 5 weitere (pkpruef listet alle)",
                      "id=\"keinpunkt\">Die Datei enth\u00e4lt keinen Punkt.", "<dd id=\"anzahl\">0</dd>"}},
        {.name = "an EDBS file",
         .datei = "ORT.EDB",
         .inhalt = edb(3),
         .aus = namen("ORT.EDB", "ORT.html", "EDBS-Datei") + cp437(u8"Zeilen: 5, FEIN-Sätze: 3\n") + lage(3, 0) +
                "Die EDBS-Datei ist fehlerfrei.\n",
         .punkte = 3,
         .fehlerzeilen = 0,
         .enthaelt = {"<dd>EDBS-Datei</dd>", "Fehler der EDBS-Datei (0)"}},
        {.name = "an EDBS file with a hint",
         .datei = "ORT.EDB",
         .inhalt = ref::edb(3401, 4711, "ORT", {punkt(1), punkt(2), punkt(1)}, {3401, "ALTDORF", 1234, 1, 26}),
         .aus = namen("ORT.EDB", "ORT.html", "EDBS-Datei") + cp437(u8"Zeilen: 5, FEIN-Sätze: 3\n") + lage(3, 1) +
                formal("Die EDBS-Datei", 1) + "\n",
         .punkte = 3,
         .fehlerzeilen = 0,
         .enthaelt = {"\nHinweise: 1\nDie EDBS-Datei ist formal fehlerfrei; 1 Hinweis ist zu pr\u00fcfen.</pre>"}},
        // the reason names the field whose columns hold the letter, counted from 1
        {.name = "a UTM list, two lines joined, a letter in the metres",
         .datei = "ORT.KDL",
         .inhalt = utm,
         .aus = namen("ORT.KDL", "ORT.html", "KDL-Liste") + zaehler(12, 0, 1) +
                cp437(u8"Lagestatus: 000 (12)\nLage: ETRS89/UTM\nHinweise: 2\nDie KDL-Liste hat 1 ungültige Zeile.\n"),
         .punkte = 12,
         .fehlerzeilen = 1,
         .enthaelt = {"<td>Feld yVk ist keine Zahl: &quot;45I3112&quot; (Spalte 36 bis 42).</td>",
                      "<td>Text nach dem zehnten Feld: &quot;" + utmZeile(2).substr(3, 20) +
                          "&quot; (zwei Zeilen ohne Zeilenende?)</td>",
                      "<td>Gau\u00df-Kr\u00fcger-Koordinaten in einer UTM-Liste?</td>", "Lage: ETRS89/UTM\n"}},
        {.name = "an EDBS file with a fault",
         .datei = "ORT.EDB",
         .inhalt = edbFehler,
         .aus = namen("ORT.EDB", "ORT.html", "EDBS-Datei") + cp437(u8"Zeilen: 5, FEIN-Sätze: 3\n") + lage(3, 0) +
                "Die EDBS-Datei hat Fehler in 2 Zeilen.\n",
         .punkte = 3,
         .fehlerzeilen = 2,
         .enthaelt = {"<td class=\"z\">3</td><td>Satznummer 000005 statt 000002</td>",
                      "<td class=\"z\">4</td><td>Satznummer 000003 statt 000006</td>"}},
        {.name = "blank lines before the first record",
         .datei = "ORT.EDB",
         .inhalt = "\r\n" + edb(1),
         .aus = namen("ORT.EDB", "ORT.html", "EDBS-Datei") + cp437(u8"Zeilen: 4, FEIN-Sätze: 1\n") + lage(1, 0) +
                "Die EDBS-Datei hat Fehler in 2 Zeilen.\n",
         .punkte = 1,
         .fehlerzeilen = 3,
         .enthaelt = {"<td class=\"z\">1</td><td>Der erste Satz ist kein AKND-Satz</td>",
                      "<td class=\"z\">2</td><td>Ein zweiter AKND-Satz</td>"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Verzeichnis d;
        d.schreibe(f.datei, f.inhalt);
        Ergebnis e = starte(pkplan(), {f.datei}, d.pfad());
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.aus, konsole(BANNER + f.aus));
        EXPECT_EQ(e.err, "");
        const std::string s = d.lies("ORT.html").value_or("");
        EXPECT_EQ(anzahl(s, "class=\"pkt"), f.punkte);
        EXPECT_EQ(anzahl(s, "<tr class=\"f\">"), f.fehlerzeilen);
        for (const std::string& t : f.enthaelt) EXPECT_NE(s.find(t), std::string::npos) << t;
        for (const std::string& t : f.fehlt) EXPECT_EQ(s.find(t), std::string::npos) << t;
        // nothing from anywhere else: no address, no reference to a file
        EXPECT_EQ(s.find("src="), std::string::npos);
        EXPECT_EQ(s.find("href=\"http"), std::string::npos);
        EXPECT_EQ(s.find("url(http"), std::string::npos);
        EXPECT_EQ(d.lies(f.datei), f.inhalt);
    }
}

// Another run writing the input or the page: status 5 before the page changes.
TEST(Pkplan, GehalteneSperre) {
    if (unterWine()) GTEST_SKIP() << "locks between processes are tested natively";
    for (const std::string datei : {"ORT.KDL", "ORT.html"}) {
        SCOPED_TRACE(datei);
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl(3));
        d.schreibe("ORT.html", ALT);
        Fremdsperre s(d / datei, datei == "ORT.KDL" ? LOCK_EX : LOCK_SH);
        Ergebnis e = starte(pkplan(), {"ORT.KDL"}, d.pfad());
        EXPECT_EQ(e.status, 5);
        EXPECT_EQ(e.aus, BANNER + "Datei " + datei + " wird gerade von einem anderen Programm benutzt!\n");
        EXPECT_EQ(d.lies("ORT.html"), ALT);
    }
}

// The console into the page or the input: status 6 before either changes,
// the message on standard error.
TEST(Pkplan, KonsoleInDatei) {
    for (const std::string datei : {"ORT.KDL", "ORT.html"}) {
        SCOPED_TRACE(datei);
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl(3));
        d.schreibe("ORT.html", ALT);
        Optionen o;
        o.ausIn = datei;
        o.anhaengen = true;
        Ergebnis e = starte(pkplan(), {"ORT.KDL"}, d.pfad(), o);
        EXPECT_EQ(e.status, 6);
        EXPECT_EQ(e.err, konsole("Die Konsolenausgabe geht in die Datei " + datei + "!\n"));
        EXPECT_EQ(d.lies("ORT.KDL"), kdl(3));
        EXPECT_EQ(d.lies("ORT.html"), ALT);
    }
}

// A signal while the run reads its input (from a FIFO), before the page
// is emptied: an earlier page stays as it was, a page the run made is
// removed, and the run ends through the signal.
TEST(Pkplan, Unterbrechung) {
    if (unterWine()) GTEST_SKIP() << "signals and FIFOs are tested natively";
    for (const bool vorher : {true, false}) {
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::to_string(sig) + (vorher ? " over an earlier page" : " a new page"));
            Verzeichnis d;
            if (vorher) d.schreibe("ORT.html", ALT);
            ASSERT_EQ(::mkfifo((d / "ORT.KDL").c_str(), 0600), 0);
            Prozess p(pkplan(), {"ORT.KDL"}, d.pfad());
            int fifo = ::open((d / "ORT.KDL").c_str(), O_WRONLY | O_CLOEXEC);
            ASSERT_GE(fifo, 0);
            const std::string teil = kdl(500);
            ASSERT_EQ(::write(fifo, teil.data(), teil.size()), static_cast<ssize_t>(teil.size()));
            for (int i = 0; i < 200 && !d.gibt("ORT.html"); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            p.signal(sig);
            EXPECT_EQ(p.warte().status, 128 + sig);
            ::close(fifo);
            EXPECT_EQ(d.lies("ORT.html"), vorher ? std::optional<std::string>(ALT) : std::nullopt);
        }
    }
}

// The n-th allocation fails, for every n until a run needs no more: status
// 7 with its message, the page untouched or empty.
TEST(Pkplan, KeinSpeicher) {
    if (unterWine()) GTEST_SKIP() << "preloading is tested natively";
    {
        Verzeichnis d;
        Optionen o;
        o.stoerung = {{"PK_STOER_NEU", "1"}};
        if (starte(pkplan(), {"X.KDL"}, d.pfad(), o).status != 7)
            GTEST_SKIP() << "operator new is linked into the programs of this build";
    }
    bool fertig = false;
    for (int n = 1; n <= 3000 && !fertig; ++n) {
        SCOPED_TRACE(n);
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl(30) + "x\r\n");
        d.schreibe("ORT.html", ALT);
        Optionen o;
        o.stoerung = {{"PK_STOER_NEU", std::to_string(n)}};
        Ergebnis e = starte(pkplan(), {"ORT.KDL"}, d.pfad(), o);
        fertig = e.status == 0;
        const std::string s = d.lies("ORT.html").value_or("");
        if (fertig) {
            EXPECT_TRUE(s.ends_with("</html>\n"));
        } else {
            ASSERT_EQ(e.status, 7) << e.aus;
            EXPECT_TRUE(e.aus.ends_with("Nicht genug Arbeitsspeicher!\n")) << e.aus;
            EXPECT_TRUE(s == "" || s == ALT) << s.size() << " bytes";
        }
        EXPECT_EQ(d.lies("ORT.KDL"), kdl(30) + "x\r\n");
    }
    EXPECT_TRUE(fertig) << "pkplan needs more than 3000 allocations";
}

// Up to 20000 points each is drawn alone; above, those without a hint go
// into the raster, each cell with its count, and the counts add up.
TEST(Pkplan, Raster) {
    for (int n : {20000, 20001}) {
        SCOPED_TRACE(n);
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl(n));
        ASSERT_EQ(starte(pkplan(), {"ORT.KDL"}, d.pfad()).status, 0);
        const std::string s = d.lies("ORT.html").value_or("");
        const auto [zellen, summe] = raster(s);
        EXPECT_EQ(anzahl(s, "class=\"pkt") + summe, static_cast<std::size_t>(n));
        EXPECT_EQ(zellen == 0, n == 20000);
        EXPECT_LE(zellen, 500u * 320u);
    }
}

// Memory does not grow with the lines before the kind of file is known:
// 20 MB of blank lines alone (no kind: an empty file), and before an EDBS
// file, whose first line that is not blank tells its kind wherever it stands
// (each blank line a fault there).
TEST(Pkplan, SpeicherBeiVielenLeerzeilen) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory hides the program's";
#endif
    if (unterWine()) GTEST_SKIP() << "peak memory is measured natively";
    Verzeichnis d;
    {
        std::string leer(20 << 20, '\n');
        for (std::size_t i = 0; i < leer.size(); i += 2) leer[i] = '\r';
        d.schreibe("LEER.KDL", leer);
        d.schreibe("VORN.EDB", leer + edb(2));
    }
    const Programm p = pkplan();
    for (const char* datei : {"LEER.KDL", "VORN.EDB"}) {
        SCOPED_TRACE(datei);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            if (::chdir(d.pfad().c_str()) != 0) ::_exit(127);
            ::execl(p.exe.c_str(), p.exe.c_str(), datei, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int st = 0;
        struct rusage ru {};
        ASSERT_EQ(::wait4(pid, &st, 0, &ru), pid);
        ASSERT_TRUE(WIFEXITED(st));
        EXPECT_EQ(WEXITSTATUS(st), 0);
        EXPECT_LT(ru.ru_maxrss, 16 * 1024) << "peak resident KiB";
    }
    // records after the first 1024 bytes: an EDBS file, the blank lines its
    // faults (the table's first thousand)
    const std::string s = d.lies("VORN.html").value_or("");
    EXPECT_EQ(anzahl(s, "class=\"pkt"), 2u);
    EXPECT_EQ(anzahl(s, "<tr class=\"f\">"), 1000u);
    EXPECT_NE(s.find("EDBS-Datei"), std::string::npos);
    EXPECT_NE(d.lies("LEER.html").value_or("").find("Die Datei ist leer."), std::string::npos);
}

// Points with a hint are drawn one by one up to 5000, in line order; those
// after go into the raster, in red, and the page says how many. Every point
// is numbered 0.00000, so each after the first has a hint; up to 20000
// points those without a hint stay single dots.
TEST(Pkplan, VieleHinweise) {
    struct Fall {
        int punkte;
        std::string satz;  // "" none
    };
    const std::string rest = "; einzeln gezeichnet sind die ersten 5000.</p>";
    for (const Fall& f : std::vector<Fall>{
             {.punkte = 5001, .satz = ""},
             {.punkte = 5002, .satz = "Ein weiterer Punkt mit Hinweis ist nur im Raster gezeigt (rote Zelle)" + rest},
             {.punkte = 5003, .satz = "Weitere 2 Punkte mit Hinweis sind nur im Raster gezeigt (rote Zellen)" + rest},
         }) {
        SCOPED_TRACE(f.punkte);
        std::string liste;
        for (int i = 1; i <= f.punkte; ++i) {
            ref::Punkt p = punkt(i);
            p.nb = 0;
            p.nr = 0;
            liste += ref::kdl(p);
        }
        Verzeichnis d;
        d.schreibe("ORT.KDL", liste);
        ASSERT_EQ(starte(pkplan(), {"ORT.KDL"}, d.pfad()).status, 0);
        const std::string s = d.lies("ORT.html").value_or("");
        const auto [zellen, summe] = raster(s);
        const auto [rot, imRot] = raster(gruppe(s, "<g class=\"r rh\""));
        EXPECT_EQ(anzahl(s, "<g class=\"pkt hw\""), 5000u);
        EXPECT_EQ(anzahl(s, "<circle class=\"pkt\""), 1u);
        EXPECT_NE(s.find("<g class=\"pkt hw\" id=\"z5001\">"), std::string::npos);
        EXPECT_EQ(s.find("id=\"z5002\""), std::string::npos);
        EXPECT_EQ(imRot, static_cast<std::size_t>(f.punkte - 5001));
        EXPECT_EQ(zellen, rot);  // no raster of the points without a hint
        EXPECT_EQ(anzahl(s, "class=\"pkt") + summe, static_cast<std::size_t>(f.punkte));
        EXPECT_EQ(anzahl(s, "id=\"imraster\""), f.satz.empty() ? 0u : 1u);
        if (!f.satz.empty()) {
            EXPECT_NE(s.find("<h2>Hinweise (" + std::to_string(f.punkte - 1) +
                             ")</h2>\n<p class=\"mehr\" id=\"imraster\">" + f.satz),
                      std::string::npos);
            EXPECT_NE(s.find("</svg> Zelle mit weiteren Punkten mit Hinweis &middot; Gitter"), std::string::npos);
        }
    }
}

// 999999 points whose nearly every one has a hint: all numbered 0.00000 on
// a square kilometre, or spread over four strips. The page stays small and
// quick (its time is measured in the release build, the median of three
// runs), the first 5000 hinted points are drawn alone, all others counted
// in the raster.
TEST(Pkplan, GrosseListenVollerHinweise) {
    constexpr int n = 999999;
    struct Fall {
        std::string name;
        ref::Punkt (*punkt)(int);
        std::size_t hinweisPunkte;
    };
    const std::vector<Fall> faelle = {
        {.name = "every point 0.00000",
         .punkt =
             [](int i) { return ref::Punkt{0, 0, 0, 10, 0, 0, 4512000 + i % 1000, i % 7, 5623000 + i / 1000, i % 11}; },
         .hinweisPunkte = n - 1},
        // a quarter in each of strips 2 to 5: those off strip 2 have a hint
        {.name = "four strips",
         .punkt =
             [](int i) {
                 return ref::Punkt{1 + i / 100000,
                                   i % 100000,
                                   0,
                                   10,
                                   0,
                                   0,
                                   (2 + (i - 1) % 4) * 1000000 + 512000 + i % 997,
                                   i % 1000,
                                   5623000 + (i * 7) % 2000,
                                   0};
             },
         .hinweisPunkte = n - (n + 3) / 4},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Verzeichnis d;
        {
            std::string liste;
            liste.reserve(60u * n);
            for (int i = 1; i <= n; ++i) liste += ref::kdl(f.punkt(i));
            d.schreibe("ORT.KDL", liste);
        }
        std::vector<double> zeiten;
        for (int lauf = 0; lauf < 3; ++lauf) {
            const auto t = std::chrono::steady_clock::now();
            Ergebnis e = starte(pkplan(), {"ORT.KDL"}, d.pfad());
            zeiten.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
            ASSERT_EQ(e.status, 0) << e.aus;
        }
        std::sort(zeiten.begin(), zeiten.end());
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
        if (!unterWine()) {
            EXPECT_LE(zeiten[1], 1.0) << "seconds";
        }
#endif
        const std::string s = d.lies("ORT.html").value_or("");
        EXPECT_LE(s.size(), 10'000'000u);
        EXPECT_TRUE(s.ends_with("</html>\n"));
        const auto [zellen, summe] = raster(s);
        EXPECT_EQ(anzahl(s, "<g class=\"pkt hw\"") + anzahl(s, "<g class=\"pkt aus\""), 5000u);
        EXPECT_EQ(anzahl(s, "class=\"pkt") + summe, static_cast<std::size_t>(n));
        EXPECT_LE(zellen, 500u * 320u);
        EXPECT_GE(raster(gruppe(s, "<g class=\"r rh\"")).second, f.hinweisPunkte - 5000);
        EXPECT_NE(s.find("<p class=\"mehr\" id=\"imraster\">Weitere " + std::to_string(f.hinweisPunkte - 5000) +
                         " Punkte mit Hinweis sind nur im Raster gezeigt (rote Zellen)"),
                  std::string::npos);
        EXPECT_EQ(anzahl(s, "<tr class=\"h\">"), 1000u);
    }
}

// 999999 points at three places in three strips, under one number or two
// taking turns: every point has a hint or three; the first 5000 are drawn
// one by one, the rest in the raster, and memory stays bounded all the same.
TEST(Pkplan, SpeicherBeiBoesartigenListen) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory hides the program's";
#endif
    if (unterWine()) GTEST_SKIP() << "peak memory is measured natively";
    const long orte[3][2] = {{2500000, 5300000}, {4512345, 5623456}, {5500000, 6100000}};
    for (int nummern : {1, 2}) {
        SCOPED_TRACE(nummern);
        Verzeichnis d;
        schreibeStueckweise(d / "ORT.KDL", 999999, [&](long i) {
            const long* o = orte[i == 0 ? 0 : (i * 7) % 3];
            return ref::kdl({1, 1 + i % nummern, 0, 10, 0, 0, o[0], 0, o[1], 0});
        });
        const auto [status, kib] = spitze(pkplan(), {"ORT.KDL"}, d.pfad());
        EXPECT_EQ(status, 0);
        EXPECT_LE(kib, 160 * 1024) << "peak resident KiB";
        EXPECT_LE(std::filesystem::file_size(d / "ORT.html"), 10u << 20);
    }
}

// 3000000 FEIN records: the fault of too many, 999999 points on the page,
// none of them hinted, and memory as for 999999 points.
TEST(Pkplan, MehrFeinSaetzeAlsEineEdbsDateiHat) {
    if (unterWine()) GTEST_SKIP() << "a file of 640 MB is tested natively";
    Verzeichnis d;
    const std::string aknd = ref::aknd(3401, 4711, "ORT");
    schreibeStueckweise(d / "DREI.EDB", 3000002, [&](long i) {
        if (i == 0) return aknd;
        if (i == 3000001) return ref::aend;
        return ref::fein(static_cast<int>((i - 1) % 999999 + 1), punkt(static_cast<int>(i % 99999 + 1)),
                         {3401, "ALTDORF", 1234, 1, 26});
    });
    Ergebnis e = starte(pkplan(), {"DREI.EDB"}, d.pfad());
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.aus, konsole(BANNER + cp437(u8"Eingabedatei: DREI.EDB (EDBS-Datei)\nAusgabedatei: DREI.html\n\n"
                                            "Zeilen: 3000002, FEIN-Sätze: 3000000\nHinweise: 0\n"
                                            "Die EDBS-Datei hat Fehler in 1 Zeile.\n")));
    const std::string s = d.lies("DREI.html").value_or("");
    EXPECT_NE(s.find("<dd id=\"anzahl\">999999</dd>"), std::string::npos);
    EXPECT_NE(s.find("<td class=\"z\">1000001</td><td>Mehr als 999999 FEIN-S\u00e4tze: mehr als PKWANDL schreibt</td>"),
              std::string::npos);
    EXPECT_EQ(anzahl(s, "<tr class=\"f\">"), 1u);
    EXPECT_EQ(anzahl(s, "<tr class=\"h\">"), 0u);
#if !defined(__SANITIZE_ADDRESS__)
    const auto [status, kib] = spitze(pkplan(), {"DREI.EDB"}, d.pfad());
    EXPECT_EQ(status, 0);
    EXPECT_LE(kib, 160 * 1024) << "peak resident KiB";
#endif
}
