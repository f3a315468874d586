// pkplan's geometry and texts, where a page would show a fault only as a
// picture slightly off: the grid spacing, the view, the scale bar, the
// conversion of code page 437, the page's elements.
#include "seite/html.h"
#include "pkplan.h"
#include "seite/plan.h"
#include "referenz.h"
#include "seite/seite.h"
#include "tabelle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

using namespace pkl;

TEST(Plan, Gitterweite) {
    struct Fall {
        double lo, hi, g;
    };
    for (const Fall& f : std::vector<Fall>{
             {.lo = 0, .hi = 100, .g = 20},  // 10 lines of 10 m would be 11
             {.lo = 0, .hi = 99, .g = 10},  // 0 .. 90: 10 lines
             {.lo = 5, .hi = 95, .g = 10},  // 10 .. 90: 9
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
    EXPECT_EQ(gelesen, (std::set<std::string>{"ansicht", "b", "laenge", "marken", "mx", "my", "s"}));
    for (const std::string& d : gelesen) EXPECT_NE(s.find(" data-" + d + "="), std::string::npos) << d;
    std::string mitte = " data-mx=";
    zehntel(mitte, rahmenLinks + rahmenBreite / 2);
    mitte += " data-my=";
    zehntel(mitte, rahmenOben + rahmenHoehe / 2);
    EXPECT_NE(s.find(mitte + " data-ansicht="), std::string::npos) << mitte;
    std::string laenge = " data-laenge=";
    zehntel(laenge, massstabHoechstens);
    EXPECT_NE(s.find(laenge + " "), std::string::npos) << laenge;
    EXPECT_EQ(s.find("RAHMEN"), std::string::npos);
}

// Every row of the table: its status and its exact message (on standard
// output; the console going into a file of the run is told on standard
// error), together every status from 1 to 7.
TEST(Plan, Meldungen) {
    pktest::jedeZeile<Fehler>(
        meldungen,
        {
            {.fehler = Fehler::aufruf, .status = 1, .aus = ref::hilfeL},
            {.fehler = Fehler::nichtLesbar,
             .status = 2,
             .aus = pktest::cp437(u8"Kann Datei NAME nicht zum Lesen öffnen!\n")},
            {.fehler = Fehler::nichtSchreibbar,
             .status = 3,
             .aus = pktest::cp437(u8"Kann Datei NAME nicht zum Schreiben öffnen!\n")},
            {.fehler = Fehler::keineSeite,
             .status = 3,
             .aus = pktest::cp437(u8"Datei NAME ist keine HTML-Seite: pkplan überschreibt sie nicht!\n")},
            {.fehler = Fehler::schreibfehler, .status = 4, .aus = "Fehler beim Schreiben der Datei NAME!\n"},
            {.fehler = Fehler::belegt,
             .status = 5,
             .aus = "Datei NAME wird gerade von einem anderen Programm benutzt!\n"},
            {.fehler = Fehler::konsole, .status = 6, .aus = "", .err = "Die Konsolenausgabe geht in die Datei NAME!\n"},
            {.fehler = Fehler::speicher, .status = 7, .aus = "Nicht genug Arbeitsspeicher!\n"},
            {.fehler = Fehler::istEingabe, .status = 3, .aus = "Datei NAME ist die Eingabedatei!\n"},
            {.fehler = Fehler::zwischendatei, .status = 4, .aus = "Kann die Zwischendatei in NAME nicht schreiben!\n"},
            {.fehler = Fehler::geraet, .status = 3, .aus = pktest::cp437(u8"Datei NAME ist ein Gerät!\n")},
        },
        {1, 2, 3, 4, 5, 6, 7});
}

namespace {

bool schneiden(const Kasten& a, const Kasten& b) { return a.l < b.r && b.l < a.r && a.o < b.u && b.o < a.u; }

}  // namespace

// Each label in the first free of its four places, in the order given: the
// frame's edges, dots, marks and labels placed before it take places away;
// one that finds none is left out.
TEST(Plan, Beschriftung) {
    const double mx = rahmenLinks + rahmenBreite / 2, my = rahmenOben + rahmenHoehe / 2;
    const double rr = rahmenLinks + rahmenBreite, ru = rahmenOben + rahmenHoehe;
    struct Fall {
        const char* name;
        std::vector<Kasten> belegt;  // dots and marks
        std::vector<Name> namen;
        std::vector<int> stellen;
    };
    const Name mitte{mx, my, 40, false};
    for (const Fall& f : std::vector<Fall>{
             {"alone: right above", {}, {mitte}, {0}},
             {"at the right edge: left above", {}, {{rr - 20, my, 40, false}}, {2}},
             {"at the top right corner: left below", {}, {{rr - 20, rahmenOben + 8, 40, false}}, {3}},
             {"at the bottom left corner: right above", {}, {{rahmenLinks + 3, ru - 3, 40, false}}, {0}},
             {"a dot right above: right below", {{mx + 30, my - 10, mx + 35, my - 5}}, {mitte}, {1}},
             {"dots on both right places: left above",
              {{mx + 30, my - 10, mx + 35, my - 5}, {mx + 30, my + 6, mx + 35, my + 9}},
              {mitte},
              {2}},
             {"every place taken: left out",
              {{mx + 30, my - 10, mx + 35, my - 5},
               {mx + 30, my + 6, mx + 35, my + 9},
               {mx - 20, my - 9, mx - 19, my - 8},
               {mx - 40, my + 12, mx - 39, my + 13}},
              {mitte},
              {-1}},
             // each label goes where those before leave room, the fifth
             // finds none
             {"five dots close together",
              {},
              {mitte,
               {mx + 6, my, 40, false},
               {mx + 3, my + 2, 40, false},
               {mx - 3, my + 2, 40, false},
               {mx, my + 1, 40, false}},
              {0, 1, 2, 3, -1}},
             // a hinted point's label keeps clear of its ring; a plain
             // label placed after it takes another place
             {"hinted first", {umPunkt(mx, my, ringHalb)}, {{mx, my, 40, true}, {mx - 2, my - 4, 40, false}}, {0, 2}},
             // a hinted label whose four places are taken goes to the
             // nearest free box; a plain one is left out
             {"every place taken, hinted: the nearest free box",
              {umPunkt(mx, my, ringHalb), {mx + 10, my - 24, mx + 50, my + 24}, {mx - 50, my - 24, mx - 10, my + 24}},
              {{mx, my, 40, true}},
              {naechsteStelle}},
         }) {
        SCOPED_TRACE(f.name);
        Belegung b;
        for (const Kasten& k : f.belegt) b.belege(k);
        EXPECT_EQ(platziere(b, f.namen), f.stellen);
    }
}

// 400 dots over the frame, every tenth hinted: no placed label
// touches another, a dot or a ring, the boxes placed stay in the frame,
// and the hinted points' labels are placed as if there were no others.
TEST(Plan, BeschriftungOhneUeberlappung) {
    std::vector<Name> namen;
    std::vector<Kasten> punkte;
    for (int i = 0; i < 400; ++i) {
        const double x = rahmenLinks + 10 + (i * 7919 + 500) % 980, y = rahmenOben + 15 + (i * 104729 + 300) % 610;
        const bool hinweis = i % 10 == 0;
        punkte.push_back(umPunkt(x, y, hinweis ? ringHalb : punktHalb));
        namen.push_back({x, y, hinweis ? 60.0 : 44.0, hinweis});
    }
    std::stable_partition(namen.begin(), namen.end(), [](const Name& n) { return n.hinweis; });
    Belegung b;
    for (const Kasten& k : punkte) b.belege(k);
    std::vector<Kasten> kaesten;
    const std::vector<int> stellen = platziere(b, namen, &kaesten);
    // the hinted points' labels go first: the others take none of their places
    const std::size_t hinweise =
        static_cast<std::size_t>(std::count_if(namen.begin(), namen.end(), [](const Name& n) { return n.hinweis; }));
    Belegung nurHinweise;
    for (const Kasten& k : punkte) nurHinweise.belege(k);
    const std::vector<Name> vorn(namen.begin(), namen.begin() + static_cast<std::ptrdiff_t>(hinweise));
    EXPECT_EQ(platziere(nurHinweise, vorn),
              std::vector<int>(stellen.begin(), stellen.begin() + static_cast<std::ptrdiff_t>(hinweise)));
    std::vector<Kasten> gesetzt;
    for (std::size_t i = 0; i < namen.size(); ++i) {
        if (stellen[i] < 0) continue;
        const Kasten k = stellen[i] == naechsteStelle
                             ? kaesten[i]
                             : namensKasten(namen[i].x, namen[i].y, namen[i].breite, namen[i].hinweis, stellen[i]);
        EXPECT_TRUE(k.l >= rahmenLinks && k.r <= rahmenLinks + rahmenBreite && k.o >= rahmenOben &&
                    k.u <= rahmenOben + rahmenHoehe);
        for (const Kasten& p : punkte) EXPECT_FALSE(schneiden(k, p)) << i;
        for (const Kasten& g : gesetzt) EXPECT_FALSE(schneiden(k, g)) << i;
        gesetzt.push_back(k);
    }
    EXPECT_GT(gesetzt.size(), 200u);  // the rule places labels, not only refuses them
}

// The places as the style sheet draws them and the constants the page's
// script places them by: those of the rule here.
TEST(Plan, BeschriftungImStilUndSkript) {
    const std::string stil = datei(PK_SEITE ".css"), skript = datei(PK_SEITE ".js");
    auto zahl = [](double v) {
        char t[32];
        std::snprintf(t, sizeof t, "%.2f", v);
        std::string s = t;
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    };
    for (bool hinweis : {false, true})
        for (int stelle = 0; stelle < 4; ++stelle) {
            const Kasten k = namensKasten(0, 0, 40, hinweis, stelle);
            const double x = stelle < 2 ? k.l : k.r,
                         y = k.u - namenUnterlaenge * (hinweis ? hinweisGroesse : namenGroesse);
            const std::string regel = std::string(hinweis ? ".hw" : ".namen") + " .n" + std::to_string(stelle) +
                                      "{transform:translate(calc(" + zahl(x) + "px / var(--z)),calc(" + zahl(y) +
                                      "px / var(--z)))" + (stelle < 2 ? "}" : ";text-anchor:end}");
            EXPECT_NE(stil.find(regel), std::string::npos) << regel;
        }
    EXPECT_NE(stil.find(".namen text{font-size:calc(" + zahl(namenGroesse) + "px / var(--z))"), std::string::npos);
    EXPECT_NE(stil.find(".hw text{font-size:calc(" + zahl(hinweisGroesse) + "px / var(--z))"), std::string::npos);
    const std::string konstanten = "var ZELLE=" + zahl(namenZelle) + ",PH=" + zahl(punktHalb) +
                                   ",RING=" + zahl(ringHalb) + ",NA=" + zahl(namenAbstand) +
                                   ",RA=" + zahl(ringAbstand) + ",NG=" + zahl(namenGroesse) +
                                   ",HG=" + zahl(hinweisGroesse) + ",NH=" + zahl(namenHoehe) + ";";
    EXPECT_NE(skript.find(konstanten), std::string::npos) << konstanten;
}
