#include "seite/seite.h"

#include "seite/html.h"
#include "seite/plan.h"
#include "seite_teile.h"
#include "system/plattform.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cmath>
#include <numbers>
#include <vector>

#ifndef PK_RELEASE
#define PK_RELEASE ""
#endif

namespace pkl {

namespace {

// Raw text in the page: neither may end its element early.
static_assert(seiteStil.find("</") == std::string_view::npos && seiteSkript.find("</") == std::string_view::npos);

// A coordinate as the list holds it: metres, ".", millimetres.
void koordinate(Element& e, std::int32_t vk, std::int16_t nk) { e.zahl(vk).text(".").zahl(nk, 3); }

// The frame's rectangle: the clip, the white ground, the line.
Element& rahmen(Element& e) {
    return e.attr("x", rahmenLinks).attr("y", rahmenOben).attr("width", rahmenBreite).attr("height", rahmenHoehe);
}

// A point's id, the target of its hint's link: "z" and its line.
Element& id(Element& e, const Punkt& p) {
    std::string t = "z";
    zahl(t, p.zeile);
    return e.attr("id", t);
}

struct Marken {
    std::vector<std::size_t> hinweise;  // per point: index of its first hint, npos: none
    std::vector<bool> ohne;  // a position hint: not in the view
    // Drawn in the raster: above einzelnBis points those without a hint,
    // and the points with a hint after the first hinweiseEinzeln in line
    // order (so that a list whose points nearly all have one still gives a
    // page a browser opens).
    std::vector<bool> raster;
    std::size_t hinweiseImRaster = 0;
};

Marken marken(const Bestand& b, const Ebene* ebene) {
    Marken l;
    l.hinweise.assign(b.punkte.size(), std::string::npos);
    l.ohne.assign(b.punkte.size(), false);
    for (std::size_t i = 0; i < b.hinweise.size(); ++i) {
        const Hinweis& h = b.hinweise[i];
        if (h.punkt >= b.punkte.size()) continue;
        if (l.hinweise[h.punkt] == std::string::npos) l.hinweise[h.punkt] = i;
        if (h.lage) l.ohne[h.punkt] = true;
    }
    const bool ohneEinzeln = b.punkte.size() <= einzelnBis;
    l.raster.assign(b.punkte.size(), false);
    std::size_t mit = 0;
    for (std::size_t i = 0; i < b.punkte.size(); ++i) {
        if (l.hinweise[i] == std::string::npos)
            l.raster[i] = !ohneEinzeln;
        else if (++mit > hinweiseEinzeln)
            l.raster[i] = true;
    }
    // what another program names on the page is drawn one by one, so that
    // its links lead to a point
    if (ebene != nullptr)
        for (std::size_t i : ebene->einzeln)
            if (i < l.raster.size()) l.raster[i] = false;
    for (std::size_t i = 0; i < b.punkte.size(); ++i)
        l.hinweiseImRaster += l.raster[i] && l.hinweise[i] != std::string::npos;
    return l;
}

// The tooltip of a point: number, line, coordinates, the other fields and
// its hints.
void titel(Element& e, const Bestand& b, const Marken& l, std::size_t i) {
    const Punkt& p = b.punkte[i];
    e.auf("title").text("Punkt ");
    e.text(pk::nummer(p.f));
    e.text(" (Zeile ").zahl(p.zeile).text(")\ny ");
    koordinate(e, p.f.yVk, p.f.yNk);
    e.text("  x ");
    koordinate(e, p.f.xVk, p.f.xNk);
    e.text("\npa ").zahl(p.f.pa).text("  va ").zahl(p.f.va, 3).text("  ls ").zahl(p.f.ls, 3).text("  ps ").zahl(p.f.ps);
    for (std::size_t h = l.hinweise[i]; h < b.hinweise.size() && b.hinweise[h].punkt == i; ++h)
        e.text("\n").cp437(hinweisText(b, b.hinweise[h]));
    e.zu();
}

// A length of the scale bar or the grid as a label.
void laenge(Element& e, double m) {
    if (m >= 1000)
        e.zehntel(m / 1000).text(" km");
    else
        e.zehntel(m).text(" m");
}

// The least and greatest of each coordinate of the points `mit` takes, as
// the file writes them, as one line: `was` and the extent.
template <class Mit>
void bereich(Element& e, const Bestand& b, std::string_view was, Mit mit) {
    const Punkt *yMin = nullptr, *yMax = nullptr, *xMin = nullptr, *xMax = nullptr;
    for (const Punkt& p : b.punkte) {
        if (!mit(p)) continue;
        if (yMin == nullptr) yMin = yMax = xMin = xMax = &p;
        if (rechts(p.f) < rechts(yMin->f)) yMin = &p;
        if (rechts(p.f) > rechts(yMax->f)) yMax = &p;
        if (hoch(p.f) < hoch(xMin->f)) xMin = &p;
        if (hoch(p.f) > hoch(xMax->f)) xMax = &p;
    }
    if (yMin == nullptr) return;
    e.auf("dt").text(was).zu().auf("dd").text("Rechtswert ");
    koordinate(e, yMin->f.yVk, yMin->f.yNk);
    e.text(" bis ");
    koordinate(e, yMax->f.yVk, yMax->f.yNk);
    e.text(", Hochwert ");
    koordinate(e, xMin->f.xVk, xMin->f.xNk);
    e.text(" bis ");
    koordinate(e, xMax->f.xVk, xMax->f.xNk);
    e.zu();
}

// The header: the file, its points, the extent of those in the plan (and
// of all of them when some are outside it), pkpruef's closing lines.
void kopf(Element& e, const Bestand& b, std::string_view datei, const Ansicht* a, const Ebene* ebene) {
    e.auf("header").auf("div").auf("h1");
    if (ebene != nullptr && ebene->titel)
        ebene->titel(e);
    else
        e.text("Plan der Punkte aus ").name(datei);
    e.zu();
    e.auf("dl").auf("dt").text("Datei").zu().auf("dd").name(datei).zu();
    e.auf("dt").text("Art").zu().auf("dd").text(leer(b) ? "leere Datei" : b.edbs ? "EDBS-Datei" : "KDL-Liste").zu();
    e.auf("dt")
        .text("Punkte")
        .zu()
        .auf("dd")
        .attr("id", "anzahl")
        .zahl(static_cast<std::int64_t>(b.punkte.size()))
        .zu();
    if (a != nullptr) {
        std::size_t drin = 0;
        bereich(e, b, "Im Plan", [&](const Punkt& p) {
            const bool d = a->drin(rechts(p.f), hoch(p.f));
            drin += d;
            return d;
        });
        if (drin < b.punkte.size()) bereich(e, b, "Alle Punkte", [](const Punkt&) { return true; });
    }
    e.zu().zu();  // dl, div
    e.auf("div").auf("h2").text("Pr\u00fcfung wie pkpruef").zu().auf("pre").attr("id", "pruefung").cp437(b.zaehler);
    for (const std::string& z : b.lage) e.text("\n").cp437(z);
    if (!b.urteil.empty()) e.text("\n").cp437(b.urteil);
    e.zu().zu().zu().nl();  // pre, div, header
}

// Where a point outside the frame shows: on the frame's edge, on the line
// from the frame's middle to the point.
struct Rand {
    double x, y, winkel;  // drawing units, degrees
    int seite;  // 0 left, 1 right, 2 top, 3 bottom
};

Rand randpunkt(double px, double py) {
    const double mx = rahmenLinks + rahmenBreite / 2, my = rahmenOben + rahmenHoehe / 2;
    const double dx = px - mx, dy = py - my;
    const double hx = rahmenBreite / 2 - 3, hy = rahmenHoehe / 2 - 3;
    double t = 1e300;
    int seite = 0;
    if (dx != 0 && hx / std::abs(dx) < t) {
        t = hx / std::abs(dx);
        seite = dx < 0 ? 0 : 1;
    }
    if (dy != 0 && hy / std::abs(dy) < t) {
        t = hy / std::abs(dy);
        seite = dy < 0 ? 2 : 3;
    }
    return {mx + dx * t, my + dy * t, std::atan2(dy, dx) * 180 / std::numbers::pi, seite};
}

// What is built goes out once it holds a mebibyte: a page of a million
// drawn points takes no more memory than that.
void weiter(Element& e, const Abfluss& aus) {
    std::string& s = e.aus();
    if (s.size() < (std::size_t{1} << 20)) return;
    aus(s);
    s.clear();
}

// "translate(x y)", the place of a group
std::string verschiebung(double x, double y) {
    std::string t = "translate(";
    zehntel(t, x);
    t += ' ';
    zehntel(t, y);
    t += ')';
    return t;
}

// The grid as one path in `e`, its numbers outside the frame in `zahlen`.
void gitter(Element& e, Element& zahlen, const Ansicht& a) {
    const double rl = rahmenLinks, ro = rahmenOben, rr = rahmenLinks + rahmenBreite, ru = rahmenOben + rahmenHoehe;
    std::string d;
    zahlen.auf("g").attr("class", "zahlen").attr("id", "zahlen");
    for (double y = std::ceil(a.links / a.gitter) * a.gitter; y <= a.rechts; y += a.gitter) {
        d += 'M';
        zehntel(d, a.sx(y));
        d += ' ';
        zehntel(d, ro);
        d += 'V';
        zehntel(d, ru);
        zahlen.auf("text").attr("text-anchor", "middle").attr("x", a.sx(y)).attr("y", ru + 14);
        zahlen.zahl(std::llround(y)).zu();
    }
    for (double x = std::ceil(a.unten / a.gitter) * a.gitter; x <= a.oben; x += a.gitter) {
        d += 'M';
        zehntel(d, rl);
        d += ' ';
        zehntel(d, a.sy(x));
        d += 'H';
        zehntel(d, rr);
        zahlen.auf("text").attr("text-anchor", "end").attr("dominant-baseline", "middle");
        zahlen.attr("x", rl - 4).attr("y", a.sy(x)).zahl(std::llround(x)).zu();
    }
    zahlen.zu().nl();
    e.auf("path").attr("class", "gitter").attr("id", "gitter").attr("d", d).leer().nl();
}

// The raster: per cell the number of its points, each cell a square in
// the shade of that number; a cell that holds a point with a hint is red,
// whatever else it holds, with the count of all its points (a point
// outside the frame counts in the cell at its edge).
void raster(Element& e, const Bestand& b, const Marken& l, const Ansicht& a, bool ohneHinweis, const Abfluss& aus) {
    const std::size_t anzahl = static_cast<std::size_t>(rasterSpalten) * rasterZeilen;
    std::vector<std::uint32_t> zellen(anzahl, 0);
    std::vector<bool> rot(anzahl, false);
    for (std::size_t i = 0; i < b.punkte.size(); ++i) {
        if (!l.raster[i]) continue;
        const double y = rechts(b.punkte[i].f), x = hoch(b.punkte[i].f);
        int sp = static_cast<int>(std::clamp((a.sx(y) - rahmenLinks) / zelle, 0.0, rasterSpalten - 1.0));
        int ze = static_cast<int>(std::clamp((a.sy(x) - rahmenOben) / zelle, 0.0, rasterZeilen - 1.0));
        const std::size_t k = static_cast<std::size_t>(ze) * rasterSpalten + static_cast<std::size_t>(sp);
        ++zellen[k];
        if (l.hinweise[i] != std::string::npos) rot[k] = true;
    }
    auto zelleAus = [&](std::size_t k) {
        e.auf("rect");
        e.attr("x", std::floor(rahmenLinks + static_cast<double>(k % rasterSpalten) * zelle));
        e.attr("y", std::floor(rahmenOben + static_cast<double>(k / rasterSpalten) * zelle));
        e.attr("data-n", static_cast<double>(zellen[k])).leer().nl();
        weiter(e, aus);
    };
    static const char* const stufen[6] = {"1 Punkt",         "2 bis 3 Punkte",   "4 bis 7 Punkte",
                                          "8 bis 15 Punkte", "16 bis 31 Punkte", "32 und mehr Punkte"};
    static const char* const klassen[6] = {"r r0", "r r1", "r r2", "r r3", "r r4", "r r5"};
    for (int stufe = 0; ohneHinweis && stufe < 6; ++stufe) {
        e.auf("g").attr("class", klassen[stufe]).auf("title").text(stufen[stufe]).text(" je Zelle").zu().nl();
        for (std::size_t k = 0; k < anzahl; ++k) {
            const std::uint32_t n = zellen[k];
            if (n != 0 && !rot[k] && std::min(static_cast<int>(std::bit_width(n)) - 1, 5) == stufe) zelleAus(k);
        }
        e.zu().nl();
    }
    if (l.hinweiseImRaster > 0) {
        // its colour here, not in the style sheet, which stays as it is
        // for every other page; edges on whole pixels, so that the cells
        // of a red area show no light seams between them
        e.auf("g").attr("class", "r rh").attr("fill", "#e0413a").attr("shape-rendering", "crispEdges");
        e.auf("title").text("Zelle mit weiteren Punkten mit Hinweis").zu().nl();
        for (std::size_t k = 0; k < anzahl; ++k)
            if (rot[k]) zelleAus(k);
        e.zu().nl();
    }
}

// A value as the page writes it, rounded to a tenth: the labels are placed
// from the positions the script reads back.
double gerundet(double v) { return static_cast<double>(std::llround(v * 10)) / 10; }

Kasten gerundet(const Kasten& k) { return {gerundet(k.l), gerundet(k.o), gerundet(k.r), gerundet(k.u)}; }

// The fixed marks, which the labels keep clear of: the scale bar's and the
// north arrow's boxes (as massstab draws them).
const Kasten massstabKasten = {rahmenLinks + 6, rahmenOben + rahmenHoehe - 34, rahmenLinks + 186,
                               rahmenOben + rahmenHoehe - 4};
const Kasten nordKasten = {rahmenLinks + rahmenBreite - 38, rahmenOben + 6, rahmenLinks + rahmenBreite - 10,
                           rahmenOben + 54};

// What the plan draws one by one, and where its labels go.
struct Zeichnung {
    std::vector<std::size_t> einzeln;  // dots without a hint inside the frame, in line order
    std::vector<std::size_t> markiert;  // points with a hint inside the frame
    std::vector<std::size_t> draussen;  // points outside the frame: an arrow each
    std::vector<Marke> fremde;  // another program's marks (Ebene::marken)
    // per label: hinted points (markiert), then fremde, then the dots of
    // einzeln whose label is not replaced (namen: per entry of einzeln its
    // label's index, -1 none)
    std::vector<double> breiten;  // its label's width
    std::vector<int> stellen;  // ... its place, -1 none
    std::vector<Kasten> kaesten;  // ... its box
    std::vector<int> namen;
    bool alleNamen = false;  // the dots without a hint labelled too
    struct Pfeil {
        Rand r;
        double tx = 0, ty = 0;  // its label's start and baseline from the tip; no label when !text
        bool text = false;
    };
    std::vector<Pfeil> pfeile;  // per entry of draussen
    std::vector<Kasten> marken;  // the fixed marks: scale bar, north arrow, each arrow and its label
};

// An arrow's label: the point's number and its first hint, which is the one
// on its position, as the table gives them.
std::string pfeilText(const Bestand& b, const Marken& l, std::size_t i) {
    return pk::nummer(b.punkte[i].f) + ": " + hinweisText(b, b.hinweise[l.hinweise[i]]);
}

Zeichnung zeichnung(const Bestand& b, const Marken& l, const Ansicht& a, const Ebene* ebene) {
    Zeichnung z;
    if (ebene != nullptr && ebene->marken) z.fremde = ebene->marken(a);
    z.alleNamen = b.punkte.size() <= beschriftetBis;
    for (std::size_t i = 0; i < b.punkte.size(); ++i) {
        if (l.raster[i]) continue;
        const double y = rechts(b.punkte[i].f), x = hoch(b.punkte[i].f);
        if (!a.drin(y, x))
            z.draussen.push_back(i);
        else if (l.hinweise[i] != std::string::npos)
            z.markiert.push_back(i);
        else
            z.einzeln.push_back(i);
    }
    Belegung belegt;
    auto mitte = [&](std::size_t i, double& sx, double& sy) {
        sx = gerundet(a.sx(rechts(b.punkte[i].f)));
        sy = gerundet(a.sy(hoch(b.punkte[i].f)));
    };
    double sx = 0, sy = 0;
    for (std::size_t i : z.einzeln) {
        mitte(i, sx, sy);
        belegt.belege(umPunkt(sx, sy, punktHalb));
    }
    for (std::size_t i : z.markiert) {
        mitte(i, sx, sy);
        belegt.belege(umPunkt(sx, sy, ringHalb));
    }
    for (const Marke& m : z.fremde) belegt.belege(umPunkt(m.x, m.y, ringHalb));
    z.marken = {massstabKasten, nordKasten};
    for (std::size_t i : z.draussen) {
        Zeichnung::Pfeil p;
        p.r = randpunkt(a.sx(rechts(b.punkte[i].f)), a.sy(hoch(b.punkte[i].f)));
        p.r.x = gerundet(p.r.x);
        p.r.y = gerundet(p.r.y);
        z.marken.push_back(gerundet(umPunkt(p.r.x, p.r.y, 17)));
        z.pfeile.push_back(p);
    }
    for (const Kasten& k : z.marken) belegt.belege(k);
    // the arrows' labels where the side puts them, else a line or a few
    // further along the edge; one that finds no room is left to the tooltip
    const double h = hinweisGroesse * namenHoehe;
    for (std::size_t j = 0; j < z.draussen.size(); ++j) {
        Zeichnung::Pfeil& p = z.pfeile[j];
        const double w = gerundet(textBreite(pfeilText(b, l, z.draussen[j]), hinweisGroesse, true));
        double x0 = 0, y0 = 0;  // start and baseline from the tip
        switch (p.r.seite) {
            case 0: x0 = 20, y0 = 4; break;
            case 1: x0 = -20 - w, y0 = 4; break;
            case 2: x0 = -w / 2, y0 = 28; break;
            default: x0 = -w / 2, y0 = -22; break;
        }
        // inside the frame's width
        x0 = std::max(x0, rahmenLinks + 2 - p.r.x);
        x0 = std::min(x0, rahmenLinks + rahmenBreite - 2 - w - p.r.x);
        x0 = gerundet(x0);
        for (double versatz : {0.0, h, -h, 2 * h, -2 * h, 3 * h, -3 * h}) {
            const double yb = gerundet(y0 + (p.r.seite == 2   ? std::abs(versatz)
                                             : p.r.seite == 3 ? -std::abs(versatz)
                                                              : versatz));
            const Kasten k = gerundet(Kasten{p.r.x + x0, p.r.y + yb - h + namenUnterlaenge * hinweisGroesse,
                                             p.r.x + x0 + w, p.r.y + yb + namenUnterlaenge * hinweisGroesse});
            if (!belegt.frei(k)) continue;
            belegt.belege(k);
            z.marken.push_back(k);
            p.tx = x0;
            p.ty = yb;
            p.text = true;
            break;
        }
    }
    // the labels: hinted points first, then another program's marks, then
    // the others, each in line order
    std::vector<Name> namen;
    for (std::size_t i : z.markiert) {
        mitte(i, sx, sy);
        namen.push_back({sx, sy, gerundet(textBreite(pk::nummer(b.punkte[i].f), hinweisGroesse, true)), true});
    }
    std::vector<bool> ersetzt;
    for (const Marke& m : z.fremde) {
        namen.push_back({m.x, m.y, gerundet(textBreite(m.name, hinweisGroesse, true)), true});
        if (m.ersetzt < 0 || static_cast<std::size_t>(m.ersetzt) >= b.punkte.size()) continue;
        if (ersetzt.empty()) ersetzt.assign(b.punkte.size(), false);
        ersetzt[static_cast<std::size_t>(m.ersetzt)] = true;
    }
    z.namen.assign(z.einzeln.size(), -1);
    if (z.alleNamen)
        for (std::size_t j = 0; j < z.einzeln.size(); ++j) {
            const std::size_t i = z.einzeln[j];
            if (!ersetzt.empty() && ersetzt[i]) continue;
            mitte(i, sx, sy);
            z.namen[j] = static_cast<int>(namen.size());
            namen.push_back({sx, sy, gerundet(textBreite(pk::nummer(b.punkte[i].f), namenGroesse, false)), false});
        }
    for (const Name& n : namen) z.breiten.push_back(n.breite);
    z.stellen = platziere(belegt, namen, &z.kaesten);
    return z;
}

// A label's place as the style sheet takes it; the nearest place by its
// own move, from the dot at the text's x and y to its start and baseline.
const char* const stellenKlassen[6] = {"nx", "n0", "n1", "n2", "n3", "nf"};

void stelle(Element& e, const Zeichnung& z, std::size_t k, double x, double y) {
    const int s = z.stellen[k];
    e.attr("class", stellenKlassen[s + 1]);
    if (s == naechsteStelle) {
        const Kasten& b = z.kaesten[k];
        char t[96];
        std::snprintf(t, sizeof t, "transform:translate(calc(%.2fpx / var(--z)),calc(%.2fpx / var(--z)))", b.l - x,
                      b.u - namenUnterlaenge * hinweisGroesse - y);
        e.attr("style", t);
    }
    e.attr("x", x).attr("y", y).attr("data-b", z.breiten[k]);
}

// The points drawn one by one inside the frame: the dots, their labels,
// above them the points with a hint.
void punkte(Element& e, const Bestand& b, const Marken& l, const Ansicht& a, const Zeichnung& z, const Abfluss& aus) {
    std::string namenText;
    Element namen(namenText);
    namen.auf("g").attr("class", "namen");
    e.auf("g").attr("class", "punkte").nl();
    const std::size_t vorn = z.markiert.size();
    for (std::size_t j = 0; j < z.einzeln.size(); ++j) {
        const std::size_t i = z.einzeln[j];
        const Punkt& p = b.punkte[i];
        const double y = rechts(p.f), x = hoch(p.f);
        e.auf("circle").attr("class", "pkt");
        id(e, p).attr("cx", a.sx(y)).attr("cy", a.sy(x)).attr("r", 2.5);
        titel(e, b, l, i);
        e.zu().nl();
        weiter(e, aus);
        if (z.namen[j] >= 0) {
            // beside the dot, by the style of its place
            namen.auf("text");
            stelle(namen, z, static_cast<std::size_t>(z.namen[j]), a.sx(y), a.sy(x));
            namen.text(pk::nummer(p.f));
            namen.zu().nl();
        }
    }
    e.zu().nl();
    namen.zu().nl();
    e.folgt(namen);
    e.auf("g").attr("class", "hinweise").nl();
    for (std::size_t j = 0; j < vorn; ++j) {
        const std::size_t i = z.markiert[j];
        const Punkt& p = b.punkte[i];
        const double cx = a.sx(rechts(p.f)), cy = a.sy(hoch(p.f));
        e.auf("g").attr("class", "pkt hw");
        id(e, p).auf("circle").attr("cx", cx).attr("cy", cy).attr("r", 7).leer();
        e.auf("circle").attr("cx", cx).attr("cy", cy).attr("r", 2).leer();
        e.auf("text");
        stelle(e, z, j, cx, cy);
        e.text(pk::nummer(p.f));
        e.zu();
        titel(e, b, l, i);
        e.zu().nl();
        weiter(e, aus);
    }
    e.zu().nl();
}

// The points outside: an arrow on the edge, pointing their way, with the
// point's number and its hint.
void aussen(Element& e, const Bestand& b, const Marken& l, const Zeichnung& z, const Abfluss& aus) {
    e.auf("g").attr("class", "aussen").nl();
    for (std::size_t j = 0; j < z.draussen.size(); ++j) {
        const std::size_t i = z.draussen[j];
        const Punkt& p = b.punkte[i];
        const Zeichnung::Pfeil& r = z.pfeile[j];
        e.auf("g").attr("class", "pkt aus");
        id(e, p).attr("transform", verschiebung(r.r.x, r.r.y));
        std::string drehung = "rotate(";
        zehntel(drehung, r.r.winkel);
        drehung += ')';
        e.auf("path").attr("d", "M0 0L-16 -7L-16 7Z").attr("transform", drehung).leer();
        if (r.text) {
            e.auf("text").attr("x", r.tx).attr("y", r.ty);
            e.text(pk::nummer(p.f));
            e.text(": ").cp437(hinweisText(b, b.hinweise[l.hinweise[i]])).zu();
        }
        titel(e, b, l, i);
        e.zu().nl();
        weiter(e, aus);
    }
    e.zu().nl();
}

// The scale bar, bottom left, and the north arrow, top right. The script
// draws the bar anew when the plan is zoomed, from the scale and the
// longest length given here.
void massstab(Element& e, const Ansicht& a) {
    const double m = massstabLaenge(a.massstab, massstabHoechstens);
    e.auf("g").attr("id", "massstab").attr("data-s", std::to_string(a.massstab));
    e.attr("data-laenge", massstabHoechstens);
    e.attr("transform", verschiebung(rahmenLinks + 12, rahmenOben + rahmenHoehe - 14));
    e.auf("rect").attr("class", "kasten").attr("x", -6).attr("y", -20).attr("width", 180).attr("height", 30).leer();
    e.auf("rect").attr("class", "balken").attr("x", 0).attr("y", 0).attr("height", 5).attr("fill", "#222");
    e.attr("width", m * a.massstab).leer();
    e.auf("text").attr("x", 0).attr("y", -5).text("0").zu();
    e.auf("text").attr("class", "ende").attr("text-anchor", "middle").attr("y", -5).attr("x", m * a.massstab);
    laenge(e, m);
    e.zu().zu().nl();
    e.auf("g").attr("class", "nord").attr("transform", verschiebung(rahmenLinks + rahmenBreite - 24, rahmenOben + 14));
    e.auf("rect").attr("class", "kasten").attr("x", -14).attr("y", -8).attr("width", 28).attr("height", 48).leer();
    e.auf("path").attr("d", "M0 0L8 22L0 17L-8 22Z").attr("fill", "#222").leer();
    e.auf("text").attr("x", 0).attr("y", 36).attr("text-anchor", "middle").text("N").zu();
    e.zu().nl();
}

// A small picture of the legend, `breite` by `hoehe` pixels.
Element& bildchen(Element& e, const char* breite, const char* hoehe, const char* ausschnitt) {
    e.auf("svg").attr("width", breite).attr("height", hoehe);
    if (*ausschnitt) e.attr("viewBox", ausschnitt);
    return e;
}

// The legend under the plan: what each mark means, the grid's spacing.
void legende(Element& e, const Marken& l, const Ansicht& a, bool raster) {
    e.auf("figcaption");
    bildchen(e, "14", "14", "-7 -7 14 14").auf("circle").attr("r", "2.5").attr("fill", "#1f4e8c").leer().zu();
    e.text(" Punkt ");
    bildchen(e, "18", "18", "-9 -9 18 18").auf("circle").attr("r", "7").attr("fill", "none").attr("stroke", "#d40000");
    e.attr("stroke-width", "2.2").leer().auf("circle").attr("r", "2").attr("fill", "#d40000").leer().zu();
    e.text(" Punkt mit Hinweis ");
    bildchen(e, "18", "14", "-17 -7 18 14").auf("path").attr("d", "M0 0L-16 -7L-16 7Z").attr("fill", "#d40000").leer();
    e.zu().text(" Punkt au\u00dferhalb des Ausschnitts, mit seinem Hinweis");
    auto zelle = [&](const char* farbe, std::string_view was) {
        e.text(" ");
        bildchen(e, "12", "12", "").auf("rect").attr("width", "12").attr("height", "12").attr("fill", farbe).leer();
        e.zu().text(was);
    };
    if (raster) zelle("#4292c6", " Zelle mit Punkten ohne Hinweis, je dunkler, desto mehr");
    if (l.hinweiseImRaster > 0) zelle("#e0413a", " Zelle mit weiteren Punkten mit Hinweis");
    e.text(" ").zeichen("middot").text(" Gitter ").auf("span").attr("id", "gitterweite");
    laenge(e, a.gitter);
    e.zu();
    e.auf("span").attr("class", "hilfe").text(" ").zeichen("middot");
    e.text(" Mausrad: vergr\u00f6\u00dfern, Ziehen: verschieben, Doppelklick: ganzer Plan").zu();
    e.zu();
}

// The plan: the frame with the grid, the raster, the points; outside the
// frame the grid's numbers; above all the scale bar; under it the legend.
void plan(Element& e, const Bestand& b, const Marken& l, const Ansicht& a, const Abfluss& aus, const Ebene* ebene) {
    const Zeichnung z = zeichnung(b, l, a, ebene);
    e.auf("figure").attr("class", "plan").auf("svg").attr("class", "plan").attr("xmlns", "http://www.w3.org/2000/svg");
    std::string rahmenMasse = "0 0 ";
    zehntel(rahmenMasse, zeichnungBreite);
    rahmenMasse += ' ';
    zehntel(rahmenMasse, zeichnungHoehe);
    e.attr("viewBox", rahmenMasse).attr("role", "img").attr("aria-label", "Plan der Punkte");
    // the frame's middle, where the script centres a hinted point
    e.attr("data-mx", rahmenLinks + rahmenBreite / 2).attr("data-my", rahmenOben + rahmenHoehe / 2);
    // for the grid of a zoomed plan: the view and the frame in metres, the scale
    std::string ansichtText;
    for (double v : {a.yMin, a.yMax, a.xMin, a.xMax, a.links, a.oben, a.massstab}) {
        if (!ansichtText.empty()) ansichtText += ' ';
        ansichtText += std::to_string(v);
    }
    e.attr("data-ansicht", ansichtText);
    // for the labels of a zoomed plan: the marks that stay where they are
    std::string markenText;
    for (const Kasten& k : z.marken)
        for (double v : {k.l, k.o, k.r, k.u}) {
            if (!markenText.empty()) markenText += ' ';
            zehntel(markenText, v);
        }
    e.attr("data-marken", markenText).nl();
    e.auf("defs").auf("clipPath").attr("id", "ausschnitt").auf("rect");
    rahmen(e).leer().zu().zu().nl();
    e.auf("rect").attr("class", "grund");
    rahmen(e).leer().nl();
    e.auf("g").attr("clip-path", "url(#ausschnitt)").auf("g").attr("id", "inhalt").nl();

    std::string zahlenText;
    Element zahlen(zahlenText);
    gitter(e, zahlen, a);
    const bool ohneHinweis = b.punkte.size() > einzelnBis;  // the points without a hint in the raster
    if (ohneHinweis || l.hinweiseImRaster > 0) raster(e, b, l, a, ohneHinweis, aus);
    punkte(e, b, l, a, z, aus);
    if (ebene != nullptr && ebene->plan) ebene->plan(e, a);
    if (!z.fremde.empty()) {
        // the marks' labels, after the hinted points' in the label order
        e.auf("g").attr("class", "vm").nl();
        for (std::size_t j = 0; j < z.fremde.size(); ++j) {
            e.auf("text");
            stelle(e, z, z.markiert.size() + j, z.fremde[j].x, z.fremde[j].y);
            e.cp437(z.fremde[j].name).zu().nl();
        }
        e.zu().nl();
    }
    e.zu().zu().nl();  // inhalt, the clip
    e.auf("rect").attr("class", "rahmen");
    rahmen(e).leer().nl();
    e.folgt(zahlen);
    aussen(e, b, l, z, aus);
    massstab(e, a);
    e.zu().nl();  // svg
    legende(e, l, a, ohneHinweis);
    if (ebene != nullptr && ebene->legende) ebene->legende(e, a);
    e.zu().nl();  // figure
}

void mehr(Element& e, std::int64_t n, int spalten) {
    e.auf("tr").attr("class", "mehr").auf("td").attr("colspan", std::to_string(spalten));
    e.text("\u2026 und ").zahl(n).text(" weitere (pkpruef listet alle)").zu().zu().nl();
}

// The invalid lines of a list or the faults of an EDBS file.
void fehler(Element& e, const Bestand& b) {
    e.auf("h2").text(b.edbs ? "Fehler der EDBS-Datei" : "Ung\u00fcltige Zeilen").text(" (").zahl(b.fehlerAnzahl);
    e.text(")").zu().nl();
    if (b.fehler.empty()) {
        e.auf("p").attr("class", "leer").text(b.edbs ? "Kein Fehler." : "Keine ung\u00fcltige Zeile.").zu().nl();
        return;
    }
    e.auf("table").attr("id", "fehler").auf("tr").auf("th").text("Zeile").zu();
    if (!b.edbs) e.auf("th").text("Text").zu();
    e.auf("th").text(b.edbs ? "Befund" : "Grund").zu().zu().nl();
    for (const Fehlerzeile& f : b.fehler) {
        e.auf("tr").attr("class", "f").auf("td").attr("class", "z").zahl(f.zeile).zu();
        if (!b.edbs) e.auf("td").auf("code").cp437(f.text).zu().zu();
        e.auf("td");
        // a reason of several lines, one under the other
        std::string_view g = f.grund;
        for (std::size_t n; (n = g.find('\n')) != std::string_view::npos; g.remove_prefix(n + 1))
            e.cp437(g.substr(0, n)).auf("br").leer();
        e.cp437(g).zu().zu().nl();
    }
    const auto mehrAls = b.fehlerAnzahl - static_cast<std::int64_t>(b.fehler.size());
    if (mehrAls > 0) mehr(e, mehrAls, b.edbs ? 2 : 3);
    e.zu().nl();
}

// The hints, each linked to its point.
void hinweise(Element& e, const Bestand& b, const Marken& l) {
    e.auf("h2").text("Hinweise (").zahl(b.hinweiseAnzahl).text(")").zu().nl();
    if (l.hinweiseImRaster > 0) {
        e.auf("p").attr("class", "mehr").attr("id", "imraster");
        if (l.hinweiseImRaster == 1)
            e.text("Ein weiterer Punkt mit Hinweis ist nur im Raster gezeigt (rote Zelle)");
        else
            e.text("Weitere ")
                .zahl(static_cast<std::int64_t>(l.hinweiseImRaster))
                .text(" Punkte mit Hinweis sind nur im Raster gezeigt (rote Zellen)");
        e.text("; einzeln gezeichnet sind die ersten ").zahl(static_cast<std::int64_t>(hinweiseEinzeln)).text(".");
        e.zu().nl();
    }
    const bool gesamt = !b.ganzeListe.empty();
    if (b.hinweise.empty() && !gesamt) {
        e.auf("p").attr("class", "leer").text("Kein Hinweis zu einzelnen Punkten.").zu().nl();
        return;
    }
    e.auf("table").attr("id", "hinweise").auf("tr");
    e.auf("th").text("Zeile").zu().auf("th").text("Punkt").zu().auf("th").text("Hinweis").zu().zu().nl();
    std::size_t n = 0;
    if (gesamt) {
        // the hint on the whole list: no line, no point; its text that of the "Lage:" line
        std::string_view t = b.ganzeListe;
        if (t.starts_with("Lage: ")) t.remove_prefix(6);
        e.auf("tr").attr("class", "h").auf("td").attr("class", "z").zu().auf("td").auf("a").attr("href", "#gesamt");
        e.text("ganze Liste").zu().zu().auf("td").cp437(t).zu().zu().nl();
        ++n;
    }
    for (const Hinweis& h : b.hinweise) {
        if (n++ == maxZeilen) break;
        std::string ziel = "#z";
        zahl(ziel, h.zeile);
        e.auf("tr").attr("class", "h").auf("td").attr("class", "z").zahl(h.zeile).zu();
        e.auf("td").auf("a").attr("href", ziel);
        if (h.punkt < b.punkte.size()) e.text(pk::nummer(b.punkte[h.punkt].f));
        e.zu().zu().auf("td").cp437(hinweisText(b, h)).zu().zu().nl();
    }
    const std::size_t alle = b.hinweise.size() + (gesamt ? 1 : 0);
    if (alle > maxZeilen) mehr(e, static_cast<std::int64_t>(alle - maxZeilen), 3);
    e.zu().nl();
}

// Each table with its heading in a part of its own: on paper the heading
// stays with its table, and a part without one is left out.
void tabellen(Element& e, const Bestand& b, const Marken& l) {
    e.auf("section").attr("class", "tabellen").nl();
    e.auf("div").attr("class", "teil").nl();
    fehler(e, b);
    e.zu().nl().auf("div").attr("class", "teil").nl();
    hinweise(e, b, l);
    e.zu().nl();
    e.zu().nl();
}

void kopfteil(Element& e, std::string_view datei, const Ebene* ebene, const std::string& zeit) {
    e.auf("head").nl().auf("meta").attr("charset", "utf-8").leer().nl();
    e.auf("meta").attr("http-equiv", "Content-Security-Policy");
    e.attr("content", "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'").leer().nl();
    e.auf("meta").attr("name", "viewport").attr("content", "width=device-width, initial-scale=1").leer().nl();
    e.auf("meta").attr("name", "generator").attr("content", "pkplan " PK_RELEASE).leer().nl();
    e.auf("title");
    if (ebene != nullptr && ebene->titel)
        ebene->titel(e);
    else
        e.text("Plan: ").name(datei);
    e.zu().nl();
    e.eingebettet("style", seiteStil).nl();
    // on paper, on every sheet: the file and when the page was written
    std::string zeile = "@page{@bottom-left{content:";
    cssText(zeile, datei);
    zeile += ";font-size:8pt;color:#555}@bottom-right{content:\"";
    zeile += zeit;
    zeile += "\";font-size:8pt;color:#555}}";
    e.eingebettet("style", zeile).nl();
    e.zu().nl();  // head
}

// The points of the file the plan does not show: a list's invalid lines, an
// EDBS file's FEIN records that gave no point.
std::int64_t fehlend(const Bestand& b) {
    if (!b.edbs) return b.stand.ungueltige;
    return std::max<std::int64_t>(b.stand.feinSaetze - b.stand.punkte, 0);
}

}  // namespace

std::string druckzeit() {
    std::int64_t sekunden = pk::os::jetzt();
    // SOURCE_DATE_EPOCH: a number of seconds, else the clock
    if (const char* q = pk::os::umgebung("SOURCE_DATE_EPOCH"); q != nullptr && *q != '\0') {
        std::int64_t v = 0;
        const char* c = q;
        while (*c >= '0' && *c <= '9' && v < (std::int64_t{1} << 50)) v = v * 10 + (*c++ - '0');
        if (*c == '\0') sekunden = v;
    }
    const pk::os::Ortszeit t = pk::os::ortszeit(sekunden);
    std::string s;
    zahl(s, t.tag, 2);
    s += '.';
    zahl(s, t.monat, 2);
    s += '.';
    zahl(s, t.jahr, 4);
    s += ' ';
    zahl(s, t.stunde, 2);
    s += ':';
    zahl(s, t.minute, 2);
    return s;
}

void seite(const Bestand& b, std::string_view datei, const Abfluss& aus, const Ebene* ebene) {
    std::string s;
    s.reserve(b.punkte.size() > einzelnBis ? 8u << 20 : 4096 + b.punkte.size() * 200);
    Element e(s);
    e.doctype().auf("html").attr("lang", "de").nl();
    const std::string zeit = druckzeit();
    kopfteil(e, datei, ebene, zeit);
    e.auf("body").nl();
    const Marken l = marken(b, ebene);
    const Ansicht a = b.punkte.empty() ? Ansicht{} : ansicht(b.punkte, l.ohne);
    kopf(e, b, datei, b.punkte.empty() ? nullptr : &a, ebene);
    if (ebene != nullptr && ebene->vorPlan) ebene->vorPlan(e);
    auto zusatz = [&] {
        if (ebene != nullptr && ebene->tabellen) ebene->tabellen(e);
    };
    if (leer(b)) {
        // nothing to draw and nothing to list
        e.auf("p").attr("class", "plan leer").attr("id", "leer").text(leerText).zu().nl();
        zusatz();
    } else if (b.punkte.empty()) {
        e.auf("p").attr("class", "plan leer").attr("id", "keinpunkt").text("Die Datei enth\u00e4lt keinen Punkt.").zu();
        e.nl();
        zusatz();
        tabellen(e, b, l);
    } else {
        if (!b.ganzeListe.empty())  // a hint on the whole list, above the plan it is about
            e.auf("p").attr("class", "gesamt").attr("id", "gesamt").cp437(b.ganzeListe).zu().nl();
        // the points the plan cannot show, said where the plan is
        const std::int64_t fehlen = fehlend(b);
        if (fehlen > 0) {
            e.auf("p").attr("class", "fehlen").attr("id", "fehlen").zahl(fehlen);
            e.text(fehlen == 1 ? " Punkt fehlt im Plan: ung\u00fcltige Zeile (Tabelle unten)"
                               : " Punkte fehlen im Plan: ung\u00fcltige Zeilen (Tabelle unten)");
            e.zu().nl();
        }
        plan(e, b, l, a, aus, ebene);
        zusatz();
        tabellen(e, b, l);
    }
    e.auf("footer")
        .text("Erstellt von pkplan " PK_RELEASE " am ")
        .text(zeit)
        .text(". Rechtswert nach rechts, Hochwert nach oben, ein ");
    e.text("Ma\u00dfstab in beiden Richtungen; Koordinaten in Metern.").zu().nl();
    e.eingebettet("script", seiteSkript).nl();
    e.zu().nl().zu().nl();  // body, html
    aus(s);
}

}  // namespace pkl
