// The DXF drawing, ASCII in the layout of AutoCAD R12, which every survey
// CAD reads: group codes right-aligned in three columns, CR LF, texts in
// Windows-1252 ($DWGCODEPAGE ANSI_1252), no handles. A block PUNKT (a
// point and a small circle around it) with the attributes PNR, PA, VA and
// LS; each point an INSERT of it on the layer of its kind of point,
// PUNKTE_PA<pa>, with its values as ATTRIB entities, the number visible
// beside the point, the others kept for the CAD's attribute list; a point
// with hints a TEXT below it on the layer HINWEISE. Every offset is in
// whole millimetres, added to the point's own, so no coordinate is
// rounded.
#include "ausgabe.h"

#include "format/punkt.h"
#include "system/cp437.h"

#include <cstring>
#include <string>

namespace pka {

namespace {

// The sizes of the symbol and its texts, in millimetres of the drawing.
constexpr std::int64_t kreis = 250;  // the circle's radius
constexpr std::int64_t hoehe = 500;  // the height of the texts
constexpr std::int64_t rechts = 400;  // the texts' start right of the point
// the attributes' start above (the number) and below the point, the hints
// below them
constexpr std::int64_t hoch[4] = {250, -350, -950, -1550};
constexpr std::int64_t hinweisHoch = -2150;

struct Attribut {
    std::string_view tag, frage;
    bool sichtbar;
};
constexpr Attribut attribute[4] = {{"PNR", "Punktnummer", true},
                                   {"PA", "Punktart", false},
                                   {"VA", "Vermarkungsart", false},
                                   {"LS", "Lagestatus", false}};

// Code page 437 to Windows-1252: the characters both have (the umlauts, ß,
// the accented letters of Latin-1, ƒ), "?" for the others (box drawing,
// Greek, mathematics).
struct Tabelle1252 {
    char zeichen[128];
};
constexpr Tabelle1252 tabelle1252 = [] {
    Tabelle1252 t{};
    for (unsigned c = 0x80; c < 0x100; ++c) {
        const std::string_view u = pk::cp437::utf8(static_cast<unsigned char>(c));
        unsigned cp = static_cast<unsigned char>(u[0]);
        if (u.size() == 2)
            cp = (cp & 0x1F) << 6 | (static_cast<unsigned char>(u[1]) & 0x3F);
        else if (u.size() == 3)
            cp = (cp & 0x0F) << 12 | (static_cast<unsigned char>(u[1]) & 0x3F) << 6 |
                 (static_cast<unsigned char>(u[2]) & 0x3F);
        char z = '?';
        if (cp >= 0xA0 && cp <= 0xFF)
            z = static_cast<char>(cp);
        else if (cp == 0x192)
            z = '\x83';
        t.zeichen[c - 0x80] = z;
    }
    return t;
}();
static_assert(tabelle1252.zeichen[0x84 - 0x80] == '\xE4' && tabelle1252.zeichen[0xE1 - 0x80] == '\xDF' &&
              tabelle1252.zeichen[0x9A - 0x80] == '\xDC' && tabelle1252.zeichen[0xB3 - 0x80] == '?');

// A text of the drawing: Windows-1252, a control byte in DXF's own caret
// notation ("^I" for the tab), "^" itself as "^ ".
std::string text1252(std::string_view cp437) {
    std::string s;
    s.reserve(cp437.size());
    for (const char z : cp437) {
        const unsigned char c = static_cast<unsigned char>(z);
        if (c < 0x20 || c == 0x7F) {
            s += pk::cp437::caret(c).text();
        } else if (c == '^') {
            s += "^ ";
        } else {
            s += c >= 0x80 ? tabelle1252.zeichen[c - 0x80] : z;
        }
    }
    return s;
}

char* koordinate(char* o, std::string_view code, std::int64_t mm) {
    o = kopiere(o, code);
    o = kopiere(o, "\r\n");
    o = meter(o, mm, '.');
    return kopiere(o, "\r\n");
}
// An ATTRIB up to its value: its layer's group, its place, its height.
char* attribut(char* o, std::string_view acht, std::string_view yr, std::int64_t x) {
    o = kopiere(kopiere(o, "  0\r\nATTRIB\r\n"), acht);
    o = kopiere(kopiere(o, " 10\r\n"), yr);
    o = meter(kopiere(o, "\r\n 20\r\n"), x, '.');
    return koordinate(kopiere(o, "\r\n 30\r\n0.0\r\n"), " 40", hoehe);
}

class Dxf final : public Ausgabe {
public:
    explicit Dxf(pk::Schreiber& out) : out_(out) {}

    void anfang(const Kopf& k) override {
        std::string s;
        s.reserve(8192);
        auto g = [&](std::string_view code, std::string_view wert) {
            s.append(code).append("\r\n").append(wert).append("\r\n");
        };
        auto m = [&](std::string_view code, std::int64_t mm) {
            char b[32];
            g(code, std::string_view(b, static_cast<std::size_t>(meter(b, mm, '.') - b)));
        };
        g("  0", "SECTION");
        g("  2", "HEADER");
        g("  9", "$ACADVER");
        g("  1", "AC1009");
        g("  9", "$DWGCODEPAGE");
        g("  3", "ANSI_1252");
        g("  9", "$INSBASE");
        m(" 10", 0);
        m(" 20", 0);
        m(" 30", 0);
        g("  9", "$EXTMIN");
        m(" 10", k.minY);
        m(" 20", k.minX);
        m(" 30", 0);
        g("  9", "$EXTMAX");
        m(" 10", k.maxY);
        m(" 20", k.maxX);
        m(" 30", 0);
        g("  0", "ENDSEC");

        g("  0", "SECTION");
        g("  2", "TABLES");
        g("  0", "TABLE");
        g("  2", "LTYPE");
        g(" 70", "1");
        g("  0", "LTYPE");
        g("  2", "CONTINUOUS");
        g(" 70", "0");
        g("  3", "Solid line");
        g(" 72", "65");
        g(" 73", "0");
        g(" 40", "0.0");
        g("  0", "ENDTAB");
        g("  0", "TABLE");
        g("  2", "LAYER");
        g(" 70", std::to_string(k.pa.size() + 2));
        auto layer = [&](std::string_view name, int farbe) {
            g("  0", "LAYER");
            g("  2", name);
            g(" 70", "0");
            g(" 62", std::to_string(farbe));
            g("  6", "CONTINUOUS");
        };
        layer("0", 7);
        // one colour a kind of point, the hints red
        for (const int pa : k.pa) layer("PUNKTE_PA" + std::to_string(pa), 2 + (pa % 6 + 6) % 6);
        layer("HINWEISE", 1);
        g("  0", "ENDTAB");
        g("  0", "TABLE");
        g("  2", "STYLE");
        g(" 70", "1");
        g("  0", "STYLE");
        g("  2", "STANDARD");
        g(" 70", "0");
        g(" 40", "0.0");
        g(" 41", "1.0");
        g(" 50", "0.0");
        g(" 71", "0");
        g(" 42", "0.5");
        g("  3", "txt");
        g("  4", "");
        g("  0", "ENDTAB");
        g("  0", "ENDSEC");

        g("  0", "SECTION");
        g("  2", "BLOCKS");
        g("  0", "BLOCK");
        g("  8", "0");
        g("  2", "PUNKT");
        g(" 70", "2");  // with attributes
        m(" 10", 0);
        m(" 20", 0);
        m(" 30", 0);
        g("  3", "PUNKT");
        g("  0", "POINT");
        g("  8", "0");
        m(" 10", 0);
        m(" 20", 0);
        m(" 30", 0);
        g("  0", "CIRCLE");
        g("  8", "0");
        m(" 10", 0);
        m(" 20", 0);
        m(" 30", 0);
        m(" 40", kreis);
        for (std::size_t i = 0; i < 4; ++i) {
            const Attribut& a = attribute[i];
            g("  0", "ATTDEF");
            g("  8", "0");
            m(" 10", rechts);
            m(" 20", hoch[i]);
            m(" 30", 0);
            m(" 40", hoehe);
            g("  1", "");
            g("  3", a.frage);
            g("  2", a.tag);
            g(" 70", a.sichtbar ? "0" : "1");
        }
        g("  0", "ENDBLK");
        g("  8", "0");
        g("  0", "ENDSEC");

        g("  0", "SECTION");
        g("  2", "ENTITIES");
        out_.schreibe(s);
    }

    void punkt(const pk::hinweise::Merkpunkt& p, int ps, std::string_view hinweise) override {
        (void)ps;  // the block's attributes are PNR, PA, VA and LS
        const std::int64_t y = pk::millimeter(p.yVk, p.yNk), x = pk::millimeter(p.xVk, p.xNk);
        // the layer's group, "  8" and its name
        char ebene[40];
        const std::string_view acht(
            ebene, static_cast<std::size_t>(kopiere(zahl(kopiere(ebene, "  8\r\nPUNKTE_PA"), p.pa), "\r\n") - ebene));
        // the attributes' Rechtswert
        char rechtsText[32];
        const std::string_view yr(rechtsText,
                                  static_cast<std::size_t>(meter(rechtsText, y + rechts, '.') - rechtsText));
        char* o = kopiere(out_.platz(), "  0\r\nINSERT\r\n");
        o = kopiere(o, acht);
        o = meter(kopiere(o, " 66\r\n1\r\n  2\r\nPUNKT\r\n 10\r\n"), y, '.');
        o = meter(kopiere(o, "\r\n 20\r\n"), x, '.');
        o = kopiere(o, "\r\n 30\r\n0.0\r\n");
        // each attribute's value and its tag and flags after it
        o = kopiere(attribut(o, acht, yr, x + hoch[0]), "  1\r\n");
        o = kopiere(nummer(o, p.nb, p.nr), "\r\n  2\r\nPNR\r\n 70\r\n0\r\n");
        o = kopiere(attribut(o, acht, yr, x + hoch[1]), "  1\r\n");
        o = kopiere(zahl(o, p.pa), "\r\n  2\r\nPA\r\n 70\r\n1\r\n");
        o = kopiere(attribut(o, acht, yr, x + hoch[2]), "  1\r\n");
        o = kopiere(zahl(o, p.va), "\r\n  2\r\nVA\r\n 70\r\n1\r\n");
        o = kopiere(attribut(o, acht, yr, x + hoch[3]), "  1\r\n");
        o = kopiere(zahl(o, p.ls), "\r\n  2\r\nLS\r\n 70\r\n1\r\n");
        o = kopiere(kopiere(o, "  0\r\nSEQEND\r\n"), acht);
        if (hinweise.empty()) {
            out_.fertig(o);
            return;
        }
        o = kopiere(o, "  0\r\nTEXT\r\n  8\r\nHINWEISE\r\n 10\r\n");
        o = meter(kopiere(kopiere(o, yr), "\r\n 20\r\n"), x + hinweisHoch, '.');
        o = koordinate(kopiere(o, "\r\n 30\r\n0.0\r\n"), " 40", hoehe);
        out_.fertig(kopiere(o, "  1\r\n"));
        out_.schreibe(text1252(hinweise));
        out_.schreibe("\r\n");
    }

    void ende() override { out_.schreibe("  0\r\nENDSEC\r\n  0\r\nEOF\r\n"); }

private:
    pk::Schreiber& out_;
};

}  // namespace

std::unique_ptr<Ausgabe> dxf(pk::Schreiber& out) { return std::make_unique<Dxf>(out); }

}  // namespace pka
