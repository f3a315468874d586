// pkplan's geometry and texts, where a page would show a fault only as a
// picture slightly off: the grid spacing, the view, the scale bar, the
// conversion of code page 437, the page's elements.
#include "html.h"
#include "pkplan.h"
#include "plan.h"
#include "referenz.h"
#include "seite.h"
#include "tabelle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

using namespace pkl;

TEST(Plan, Gitterweite) {
    struct Fall {
        double lo, hi, g;
    };
    for (const Fall& f : std::vector<Fall>{
             {.lo = 0, .hi = 100, .g = 20},           // 10 lines of 10 m would be 11
             {.lo = 0, .hi = 99, .g = 10},            // 0 .. 90: 10 lines
             {.lo = 5, .hi = 95, .g = 10},            // 10 .. 90: 9
             {.lo = 4512000, .hi = 4513000, .g = 200},
             {.lo = 4511990, .hi = 4512910, .g = 100},  // 4512000 .. 4512900: 10
             {.lo = -150, .hi = 150, .g = 50},
             {.lo = 5600000, .hi = 5700000, .g = 20000},
         }) {
        SCOPED_TRACE(std::to_string(f.lo) + " " + std::to_string(f.hi));
        EXPECT_DOUBLE_EQ(gitterweite(f.lo, f.hi), f.g);
    }
}

TEST(Plan, Ansicht) {
    auto p = [](std::int32_t y, std::int32_t x) {
        Punkt q{};
        q.f.yVk = y;
        q.f.xVk = x;
        return q;
    };
    // one spot: 50 m on every side, one scale, the frame's shape
    Ansicht a = ansicht({p(4512000, 5623000)}, {false});
    EXPECT_DOUBLE_EQ(a.yMin, 4511950);
    EXPECT_DOUBLE_EQ(a.xMax, 5623050);
    EXPECT_DOUBLE_EQ(a.massstab, rahmenHoehe / 100);
    EXPECT_DOUBLE_EQ((a.rechts - a.links) / (a.oben - a.unten), rahmenBreite / rahmenHoehe);
    EXPECT_DOUBLE_EQ(a.sx(4512000), rahmenLinks + rahmenBreite / 2);
    EXPECT_DOUBLE_EQ(a.sy(5623000), rahmenOben + rahmenHoehe / 2);
    // a point left out does not widen the view; 5 % of 2000 m on each side
    a = ansicht({p(4512000, 5623000), p(4514000, 5623500), p(4599999, 5699999)}, {false, false, true});
    EXPECT_DOUBLE_EQ(a.yMin, 4511900);
    EXPECT_DOUBLE_EQ(a.yMax, 4514100);
    EXPECT_DOUBLE_EQ(a.massstab, rahmenBreite / 2200);
    EXPECT_FALSE(a.drin(4599999, 5699999));
    EXPECT_NEAR(a.abstand(4599999, 5699999), std::hypot(4599999 - a.rechts, 5699999 - a.oben), 1e-6);
    // every point left out: all of them count
    a = ansicht({p(4512000, 5623000), p(4513000, 5623000)}, {true, true});
    EXPECT_DOUBLE_EQ(a.yMin, 4511950);
    EXPECT_DOUBLE_EQ(a.yMax, 4513050);
}

TEST(Plan, Massstab) {
    EXPECT_DOUBLE_EQ(massstabLaenge(1, 160), 100);
    EXPECT_DOUBLE_EQ(massstabLaenge(0.5, 160), 200);
    EXPECT_DOUBLE_EQ(massstabLaenge(0.0099, 160), 10000);
    EXPECT_DOUBLE_EQ(massstabLaenge(16, 160), 10);
}

TEST(Plan, Texte) {
    std::string s;
    cp437(s, "\x84\x94\x81\x8e\x99\x9a\xe1 <&>\"' \x1b\x7f\t\xff");
    EXPECT_EQ(s, "\u00e4\u00f6\u00fc\u00c4\u00d6\u00dc\u00df &lt;&amp;&gt;&quot;&#39; ^[^?\t\u00a0");
    s.clear();
    name(s, "M\u00dcHLE<1>.KDL");  // valid UTF-8 stays
    EXPECT_EQ(s, "M\u00dcHLE&lt;1&gt;.KDL");
    s.clear();
    name(s, "M\x9aHLE.KDL");  // else code page 437
    EXPECT_EQ(s, "M\u00dcHLE.KDL");
    s.clear();
    zehntel(s, -0.04);
    s += ' ';
    zehntel(s, 12.35);
    s += ' ';
    zehntel(s, -3.5);
    EXPECT_EQ(s, "0 12.4 -3.5");
}

// The element writer: attributes quoted and escaped, numbers bare, text
// escaped, a file's code page 437 converted with its control bytes shown,
// elements closed innermost first; only the built-in raw text unescaped.
TEST(Plan, Element) {
    std::string s;
    Element e(s);
    e.doctype().auf("p").attr("title", "a\"<b>&'c").attr("x", -3.45).attr("n", 7).text("1 < 2 & \u00e4\n");
    e.auf("code").cp437("\x84<\x1b").zu().auf("br").leer().zeichen("middot").name("M\x9aHLE").zu();
    e.auf("svg").auf("rect").attr("width", 12.0).leer().zu().eingebettet("script", "if(a<b&&c)d=\"e\";");
    EXPECT_EQ(s,
              "<!DOCTYPE html>\n<p title=\"a&quot;&lt;b&gt;&amp;&#39;c\" x=-3.5 n=7>1 &lt; 2 &amp; \u00e4\n"
              "<code>\u00e4&lt;^[</code><br />&middot;M\u00dcHLE</p><svg><rect width=12 /></svg>"
              "<script>if(a<b&&c)d=\"e\";</script>");
}

namespace {

std::string datei(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::ostringstream t;
    t << f.rdbuf();
    return t.str();
}

// The text between `von` and the next `bis` after it, empty when absent.
std::string zwischen(const std::string& s, const std::string& von, const std::string& bis) {
    const std::size_t a = s.find(von);
    if (a == std::string::npos) return {};
    const std::size_t e = s.find(bis, a + von.size());
    return e == std::string::npos ? std::string() : s.substr(a + von.size(), e - a - von.size());
}

}  // namespace

// A whole page, as handed out in pieces: every element closed where it was
// opened; the style sheet and the script are the bytes of their files; each
// value the script reads stands as a data attribute on the page, the frame's
// middle and the scale bar's bound those of the plan.
TEST(Plan, Seite) {
    Bestand b;
    for (int i = 0; i < 3; ++i) {
        Punkt p{};
        p.f.nb = 1;
        p.f.nr = 100 + i;
        p.f.yVk = 4512000 + 40 * i;
        p.f.xVk = 5623000 + 30 * i;
        p.zeile = i + 1;
        b.punkte.push_back(p);
    }
    b.punkteAnzahl = 3;
    b.fehler.push_back({4, " <script>\x84", "erster Grund\nzweiter Grund"});
    b.fehlerAnzahl = 1;
    b.zaehler = "Punkte: 3";
    std::string s;
    int teile = 0;
    seite(b, "ORT.KDL", [&](std::string_view t) {
        s += t;
        ++teile;
    });
    EXPECT_EQ(teile, 1);
    ASSERT_TRUE(s.starts_with("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n") && s.ends_with("</html>\n"));

    const std::string stil = zwischen(s, "<style>", "</style>"), skript = zwischen(s, "<script>", "</script>");
    EXPECT_EQ(stil, datei(PK_SEITE ".css"));
    EXPECT_EQ(skript, datei(PK_SEITE ".js"));
    EXPECT_NE(s.find("<td><code> &lt;script&gt;\u00e4</code></td><td>erster Grund<br />zweiter Grund</td>"),
              std::string::npos);

    // outside the style sheet and the script, tags open and close in turn;
    // only an element that may have no content has none
    std::string rest = s;
    rest.replace(rest.find(stil), stil.size(), "");
    rest.replace(rest.find(skript), skript.size(), "");
    std::vector<std::string> offen;
    const std::set<std::string> leer = {"meta", "br", "rect", "circle", "path"};
    for (std::size_t i = rest.find('<'); i != std::string::npos; i = rest.find('<', i + 1)) {
        if (rest.compare(i, 2, "<!") == 0) continue;  // the doctype
        const bool ende = rest[i + 1] == '/';
        const std::size_t a = i + (ende ? 2 : 1), e = rest.find_first_of(" />", a), zu = rest.find('>', a);
        ASSERT_NE(zu, std::string::npos);
        const std::string tag = rest.substr(a, e - a);
        if (rest[zu - 1] == '/') {  // without content: HTML's void elements, SVG's shapes
            EXPECT_TRUE(leer.contains(tag)) << tag;
            continue;
        }
        if (!ende) {
            offen.push_back(tag);
            continue;
        }
        ASSERT_FALSE(offen.empty()) << tag;
        ASSERT_EQ(offen.back(), tag) << i << ": " << rest.substr(i, 80);
        offen.pop_back();
    }
    EXPECT_TRUE(offen.empty()) << offen.size() << " left open";

    std::set<std::string> gelesen;
    for (std::size_t i = skript.find("dataset."); i != std::string::npos; i = skript.find("dataset.", i + 1)) {
        const std::size_t a = i + 8;
        gelesen.insert(skript.substr(a, skript.find_first_not_of("abcdefghijklmnopqrstuvwxyz", a) - a));
    }
    EXPECT_EQ(gelesen, (std::set<std::string>{"laenge", "mx", "my", "s"}));
    for (const std::string& d : gelesen) EXPECT_NE(s.find(" data-" + d + "="), std::string::npos) << d;
    std::string mitte = " data-mx=";
    zehntel(mitte, rahmenLinks + rahmenBreite / 2);
    mitte += " data-my=";
    zehntel(mitte, rahmenOben + rahmenHoehe / 2);
    EXPECT_NE(s.find(mitte + ">"), std::string::npos) << mitte;
    std::string laenge = " data-laenge=";
    zehntel(laenge, massstabHoechstens);
    EXPECT_NE(s.find(laenge + " "), std::string::npos) << laenge;
    EXPECT_EQ(s.find("RAHMEN"), std::string::npos);
}

// Every row of the table: its status and its exact message (on standard
// output; the console going into a file of the run is told on standard
// error), together every status from 1 to 7.
TEST(Plan, Meldungen) {
    pktest::jedeZeile<Fehler>(meldungen, {
        {.fehler = Fehler::aufruf, .status = 1, .aus = ref::hilfeL},
        {.fehler = Fehler::nichtLesbar, .status = 2, .aus = pktest::cp437(u8"Kann Datei NAME nicht zum Lesen öffnen!\n")},
        {.fehler = Fehler::nichtSchreibbar, .status = 3, .aus = pktest::cp437(u8"Kann Datei NAME nicht zum Schreiben öffnen!\n")},
        {.fehler = Fehler::keineSeite, .status = 3, .aus = pktest::cp437(u8"Datei NAME ist keine HTML-Seite: pkplan überschreibt sie nicht!\n")},
        {.fehler = Fehler::schreibfehler, .status = 4, .aus = "Fehler beim Schreiben der Datei NAME!\n"},
        {.fehler = Fehler::belegt, .status = 5, .aus = "Datei NAME wird gerade von einem anderen Programm benutzt!\n"},
        {.fehler = Fehler::konsole, .status = 6, .aus = "", .err = "Die Konsolenausgabe geht in die Datei NAME!\n"},
        {.fehler = Fehler::speicher, .status = 7, .aus = "Nicht genug Arbeitsspeicher!\n"},
        {.fehler = Fehler::istEingabe, .status = 3, .aus = "Datei NAME ist die Eingabedatei!\n"},
    }, {1, 2, 3, 4, 5, 6, 7});
}
