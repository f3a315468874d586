/*
 * Builds the whole HTML page as text in one string and hands it on through the Abfluss. seite sets
 * the order: header, then marken decides how each point is shown, then the plan in the view that
 * ansicht computes, the tables, the footer and the script. The Marken are shared by the plan, the
 * tooltips and the tables, so that these agree on which points stand alone and which only in the
 * raster. The line number ties the parts together: an individually drawn point has the id "z" and
 * its line, and the hint table links to it. Long plans leave the string in pieces while they are
 * built.
 */
#include "seite.h"

#include "html.h"
#include "plan.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <vector>

#ifndef PK_RELEASE
// Has to expand to a string literal, since it is pasted between literals in the generator tag and
// in the footer.
#define PK_RELEASE ""
#endif

namespace pkl {

namespace {

// The script sets --z to its zoom factor, and the sizes of dots, rings and names are divided by
// it: the zoom spreads the points, but the marks keep their size. At a zoom of 4 a dot's radius is
// 0.625 inside the scaled group and 2.5 as drawn. The raster's rects carry only x and y in the
// page, so their size comes from here. The help text shows only once the script has set the class
// js.
constexpr std::string_view stil = R"css(
:root{--rot:#d40000;--blau:#1f4e8c;font-family:"DejaVu Sans",Verdana,Arial,sans-serif;color:#1a1a1a}
body{margin:12px 16px}
h1{font-size:1.3em;margin:0 0 6px}
h2{font-size:1.05em;margin:14px 0 4px}
header{display:flex;flex-wrap:wrap;gap:4px 32px;align-items:flex-start}
dl{display:grid;grid-template-columns:auto auto;gap:1px 12px;margin:0}
dt{font-weight:bold}dd{margin:0}
pre{margin:0;font-size:.9em;background:#f4f4f4;padding:4px 8px}
.plan{margin:8px 0 0}
svg.plan{display:block;width:100%;height:auto;max-height:78vh;background:#fff}
.grund{fill:#fff}.rahmen{fill:none;stroke:#444;stroke-width:1}
.gitter{stroke:#c8c8c8;stroke-width:.6;vector-effect:non-scaling-stroke;fill:none}
.zahlen text{font-size:11px;fill:#555}
svg{--z:1}
circle.pkt{r:calc(2.5px / var(--z));fill:var(--blau)}
.hw circle{r:calc(7px / var(--z));fill:none;stroke:var(--rot);stroke-width:calc(2.2px / var(--z))}
.hw circle+circle{r:calc(2px / var(--z));fill:var(--rot);stroke:none}
.hw:target circle{stroke-width:calc(5px / var(--z));animation:blink 1s 4}
@keyframes blink{50%{stroke-opacity:.2}}
.namen text{font-size:calc(10px / var(--z));fill:#222;transform:translate(calc(4px / var(--z)),calc(-4px / var(--z)))}
.hw text{font-size:calc(11px / var(--z));fill:var(--rot);font-weight:bold;transform:translate(calc(9px / var(--z)),calc(-7px / var(--z)))}
.aus path{fill:var(--rot)}.aus text{font-size:11px;fill:var(--rot);font-weight:bold}
.hw text,.aus text{paint-order:stroke;stroke:#fff;stroke-width:3px;stroke-linejoin:round}
.aus:target path{stroke:#000;stroke-width:2}
.r rect{width:2px;height:2px}
.r0{fill:#c6dbef}.r1{fill:#9ecae1}.r2{fill:#6baed6}.r3{fill:#4292c6}.r4{fill:#2171b5}.r5{fill:#08306b}
.kasten{fill:#fff;fill-opacity:.85;stroke:#888;stroke-width:.5}
#massstab text,.nord text{font-size:11px;fill:#222}
.balken{stroke:#222;stroke-width:1}
.gezoomt .zahlen{display:none}
figcaption{font-size:.85em;color:#333;margin-top:4px}
figcaption svg{vertical-align:middle}
.hilfe{display:none}.js .hilfe{display:inline}
table{border-collapse:collapse;font-size:.9em;margin-bottom:8px}
th,td{border:1px solid #bbb;padding:2px 6px;text-align:left;vertical-align:top}
th{background:#eee}td.z{text-align:right}
td code{white-space:pre}
tr:target{background:#ffe08a}
.leer{color:#555}
footer{margin-top:16px;font-size:.8em;color:#555}
@page{size:A4 landscape;margin:10mm}
@media print{
body{margin:0;font-size:9pt}
svg.plan{width:auto;height:135mm;max-width:100%;max-height:none}
.tabellen{break-before:page}
.hilfe,.js .hilfe{display:none}
a{color:inherit;text-decoration:none}
}
)css";

// Zoom with the wheel, pan by dragging, a double click for the whole plan;
// a hint's link also centres its point. Without it the page is the same.
constexpr std::string_view skript = R"js(
(function(){
document.documentElement.classList.add("js");
var svg=document.querySelector("svg.plan"),g=document.getElementById("inhalt");
if(!svg||!g)return;
var z=1,tx=0,ty=0,ms=document.getElementById("massstab");
function setze(){
g.setAttribute("transform","translate("+tx+" "+ty+") scale("+z+")");
svg.style.setProperty("--z",z);
svg.classList.toggle("gezoomt",z!==1);
if(ms){var s=parseFloat(ms.dataset.s)*z,l=0.001;
for(var k=-3;k<10;k++)for(var m of [1,2,5]){var v=m*Math.pow(10,k);if(v*s<=160)l=v;}
var b=ms.querySelector(".balken"),w=l*s;b.setAttribute("width",w);
ms.querySelector(".ende").setAttribute("x",w);
ms.querySelector(".ende").textContent=l>=1000?(l/1000)+" km":l+" m";}
}
function punkt(e){var p=svg.createSVGPoint();p.x=e.clientX;p.y=e.clientY;return p.matrixTransform(svg.getScreenCTM().inverse());}
svg.addEventListener("wheel",function(e){e.preventDefault();var p=punkt(e),nz=Math.min(Math.max(z*(e.deltaY<0?1.25:0.8),1),500),f=nz/z;
tx=p.x-(p.x-tx)*f;ty=p.y-(p.y-ty)*f;z=nz;setze();},{passive:false});
var zug=null;
svg.addEventListener("pointerdown",function(e){zug={p:punkt(e),tx:tx,ty:ty};svg.setPointerCapture(e.pointerId);});
svg.addEventListener("pointermove",function(e){if(!zug)return;var p=punkt(e);tx=zug.tx+p.x-zug.p.x;ty=zug.ty+p.y-zug.p.y;setze();});
svg.addEventListener("pointerup",function(){zug=null;});
svg.addEventListener("dblclick",function(){z=1;tx=0;ty=0;setze();});
function ziel(){var el=location.hash&&document.getElementById(location.hash.slice(1));
if(!el||!el.classList.contains("hw"))return;var c=el.querySelector("circle"),cx=+c.getAttribute("cx"),cy=+c.getAttribute("cy");
if(z<4)z=4;tx=RAHMENX-cx*z;ty=RAHMENY-cy*z;setze();svg.scrollIntoView({block:"center"});}
window.addEventListener("hashchange",ziel);ziel();
})();
)js";

void text(std::string& s, std::string_view cp) { cp437(s, cp); }

// nb.nr as pkpruef writes a point number
void nummer(std::string& s, const pk::kdl::Felder& f) {
    // The number is filled to five digits, so nr 42 in nb 7 reads 7.00042.
    zahl(s, f.nb);
    s += '.';
    zahl(s, f.nr, 5);
}

// A coordinate as the list holds it: metres, ".", millimetres.
void koordinate(std::string& s, std::int32_t vk, std::int16_t nk) {
    // Written from the two fields and not from the double that rechts or hoch gives, so no
    // rounding comes in. The fill to three digits matters: 5 m and 7 mm must read 5.007, not 5.7.
    zahl(s, vk);
    s += '.';
    zahl(s, nk, 3);
}

// The value stands without quotes, which HTML allows for a plain number. A tag that closes itself
// after such a value needs a space before the slash, or the slash would become part of the value.
void attr(std::string& s, const char* name, double v) {
    s += ' ';
    s += name;
    s += '=';
    zehntel(s, v);
}

// How each point is shown, computed once by marken. The vectors run parallel to the points, so one
// index serves for all of them.
struct Marken {
    std::vector<std::size_t> hinweise;  // per point: index of its first hint, npos: none
    std::vector<bool> ohne;            // a position hint: not in the view
    // Drawn in the raster: above einzelnBis points those without a hint,
    // and the points with a hint after the first hinweiseEinzeln in line
    // order (so that a list whose points nearly all have one still gives a
    // page a browser opens).
    std::vector<bool> raster;
    // Points with a hint that have no mark of their own; above 0 it brings the red cells, their
    // legend entry and the note above the hint table.
    std::size_t hinweiseImRaster = 0;
};

// Two passes: the first goes through the hints and notes for each point its first hint and whether
// one concerns its position; the second goes through the points and needs these results to choose
// between a single mark and the raster.
Marken marken(const Bestand& b) {
    Marken l;
    l.hinweise.assign(b.punkte.size(), std::string::npos);
    l.ohne.assign(b.punkte.size(), false);
    for (std::size_t i = 0; i < b.hinweise.size(); ++i) {
        const Hinweis& h = b.hinweise[i];
        // A hint whose index fits no point is passed over here, since the index goes straight into
        // the vectors.
        if (h.punkt >= b.punkte.size()) continue;
        // Only the first hint is noted; titel finds the others by reading on from it.
        if (l.hinweise[h.punkt] == std::string::npos) l.hinweise[h.punkt] = i;
        if (h.lage) l.ohne[h.punkt] = true;
    }
    // The number of all points decides, with or without a hint; at exactly einzelnBis they are
    // still drawn one by one.
    const bool ohneEinzeln = b.punkte.size() <= einzelnBis;
    l.raster.assign(b.punkte.size(), false);
    std::size_t mit = 0;
    for (std::size_t i = 0; i < b.punkte.size(); ++i) {
        if (l.hinweise[i] == std::string::npos)
            l.raster[i] = !ohneEinzeln;
        else if (++mit > hinweiseEinzeln)
            l.raster[i] = true;
    }
    l.hinweiseImRaster = mit > hinweiseEinzeln ? mit - hinweiseEinzeln : 0;
    return l;
}

// The tooltip of a point: number, line, coordinates, the other fields and
// its hints.
void titel(std::string& s, const Bestand& b, const Marken& l, std::size_t i) {
    const Punkt& p = b.punkte[i];
    s += "<title>Punkt ";
    nummer(s, p.f);
    s += " (Zeile ";
    zahl(s, p.zeile);
    s += ")\ny ";
    koordinate(s, p.f.yVk, p.f.yNk);
    s += "  x ";
    koordinate(s, p.f.xVk, p.f.xNk);
    s += "\npa ";
    zahl(s, p.f.pa);
    s += "  va ";
    zahl(s, p.f.va, 3);
    s += "  ls ";
    zahl(s, p.f.ls, 3);
    s += "  ps ";
    zahl(s, p.f.ps);
    // Relies on the hints of one point standing next to each other: it starts at the first and
    // stops at the first that belongs to another point. For a point without a hint the start is
    // npos, beyond any size, so the loop does not run.
    for (std::size_t h = l.hinweise[i]; h < b.hinweise.size() && b.hinweise[h].punkt == i; ++h) {
        s += '\n';
        text(s, hinweisText(b, b.hinweise[h]));
    }
    s += "</title>";
}

// The id is unique because a line yields at most one point. Both the links in the hint table and
// the script's jump to a point depend on this form.
void id(std::string& s, const Punkt& p) {
    s += " id=\"z";
    zahl(s, p.zeile);
    s += '"';
}

// A length of the scale bar as a label.
void laenge(std::string& s, double m) {
    // From 1000 m on the label changes to kilometres: 500 gives "500 m", 2000 gives "2 km". The
    // script labels the zoomed bar with the same limit.
    if (m >= 1000) {
        zehntel(s, m / 1000);
        s += " km";
    } else {
        zehntel(s, m);
        s += " m";
    }
}

void kopf(std::string& s, const Bestand& b, std::string_view datei) {
    s += "<header><div><h1>Plan der Punkte aus ";
    name(s, datei);
    s += "</h1><dl><dt>Datei</dt><dd>";
    name(s, datei);
    s += "</dd><dt>Art</dt><dd>";
    // leer is asked first: a file of no kind has edbs false and would otherwise be called a KDL
    // list.
    s += leer(b) ? "leere Datei" : b.edbs ? "EDBS-Datei" : "KDL-Liste";
    s += "</dd><dt>Punkte</dt><dd id=\"anzahl\">";
    // The points kept, which are those the plan can show. For a list beyond the limit, pkpruef's
    // line below counts further.
    zahl(s, static_cast<std::int64_t>(b.punkte.size()));
    s += "</dd>";
    if (!b.punkte.empty()) {
        // the least and greatest of each coordinate, as the file writes them
        const Punkt *yMin = &b.punkte[0], *yMax = yMin, *xMin = yMin, *xMax = yMin;
        // Holds on to the points rather than their values, because koordinate needs the two fields
        // of the extreme point. Among equal values the first point stays.
        for (const Punkt& p : b.punkte) {
            if (rechts(p.f) < rechts(yMin->f)) yMin = &p;
            if (rechts(p.f) > rechts(yMax->f)) yMax = &p;
            if (hoch(p.f) < hoch(xMin->f)) xMin = &p;
            if (hoch(p.f) > hoch(xMax->f)) xMax = &p;
        }
        s += "<dt>Rechtswert</dt><dd>";
        koordinate(s, yMin->f.yVk, yMin->f.yNk);
        s += " bis ";
        koordinate(s, yMax->f.yVk, yMax->f.yNk);
        s += "</dd><dt>Hochwert</dt><dd>";
        koordinate(s, xMin->f.xVk, xMin->f.xNk);
        s += " bis ";
        koordinate(s, xMax->f.xVk, xMax->f.xNk);
        s += "</dd>";
    }
    s += "</dl></div><div><h2>Pr\u00fcfung wie pkpruef</h2><pre id=\"pruefung\">";
    // These lines are the ones the console gets, in code page 437, so each goes through text to be
    // converted and escaped. The line breaks between them are added outside it, and pre shows
    // them.
    text(s, b.zaehler);
    for (const std::string& z : b.lage) {
        s += '\n';
        text(s, z);
    }
    if (!b.urteil.empty()) {
        s += '\n';
        text(s, b.urteil);
    }
    s += "</pre></div></header>\n";
}

// Where a point outside the frame shows: on the frame's edge, on the line
// from the frame's middle to the point.
struct Rand {
    // The drawing's y runs downwards, so the angle turns clockwise: 0 points right, 90 points
    // down.
    double x, y, winkel;  // drawing units, degrees
    int seite;            // 0 left, 1 right, 2 top, 3 bottom
};

// Shortens the way from the middle to the point until it meets the first side. With half sizes of
// 500 and 300 and a point 1000 to the right and 100 down, the factors are 0.5 and 3; the smaller
// wins, so the mark sits on the right side, 50 below the middle.
Rand randpunkt(double px, double py) {
    const double mx = rahmenLinks + rahmenBreite / 2, my = rahmenOben + rahmenHoehe / 2;
    const double dx = px - mx, dy = py - my;
    // Three units less than half the frame, so that the arrow's tip stays just inside the line.
    const double hx = rahmenBreite / 2 - 3, hy = rahmenHoehe / 2 - 3;
    double t = 1e300;
    int seite = 0;
    // An offset of 0 never reaches the sides of its axis, and skipping it also avoids the division
    // by zero.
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
void weiter(std::string& s, const Abfluss& aus) {
    if (s.size() < (std::size_t{1} << 20)) return;
    // The receiver must be done with the text when it returns, because the string is emptied next
    // and used again.
    aus(s);
    s.clear();
}

// SVG paints in the order of the text, so the order here decides what lies on top: grid, raster
// cells, plain points, names, hinted points, then frame, grid numbers, arrows and scale bar. Needs
// at least one point, since the view a is computed from them. Text that belongs further down
// gathers in strings of its own, as s may already have been handed on.
void plan(std::string& s, const Bestand& b, const Marken& l, const Ansicht& a, const Abfluss& aus) {
    const double rl = rahmenLinks, ro = rahmenOben, rr = rahmenLinks + rahmenBreite, ru = rahmenOben + rahmenHoehe;
    s += "<figure class=\"plan\"><svg class=\"plan\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ";
    zehntel(s, zeichnungBreite);
    s += ' ';
    zehntel(s, zeichnungHoehe);
    s += "\" role=\"img\" aria-label=\"Plan der Punkte\">\n<defs><clipPath id=\"ausschnitt\"><rect";
    attr(s, "x", rl);
    attr(s, "y", ro);
    attr(s, "width", rahmenBreite);
    attr(s, "height", rahmenHoehe);
    s += " /></clipPath></defs>\n<rect class=\"grund\"";
    attr(s, "x", rl);
    attr(s, "y", ro);
    attr(s, "width", rahmenBreite);
    attr(s, "height", rahmenHoehe);
    // The clipping sits on the outer group and the script's zoom on the inner one. On a single
    // group the clipping window would be scaled and moved along with the points.
    s += " />\n<g clip-path=\"url(#ausschnitt)\"><g id=\"inhalt\">\n";

    // the grid, and its numbers outside the frame
    std::string zahlen = "<g class=\"zahlen\">";
    // All grid lines form one path, which stays open during both loops. The numbers are elements
    // of their own and cannot go in between, so they wait in zahlen.
    s += "<path class=\"gitter\" d=\"";
    // Starts at the first multiple of the grid step inside the frame: a left edge at 1234 with a
    // step of 500 gives ceil(2.468) * 500 = 1500.
    for (double y = std::ceil(a.links / a.gitter) * a.gitter; y <= a.rechts; y += a.gitter) {
        s += 'M';
        zehntel(s, a.sx(y));
        s += ' ';
        zehntel(s, ro);
        s += 'V';
        zehntel(s, ru);
        zahlen += "<text text-anchor=\"middle\"";
        attr(zahlen, "x", a.sx(y));
        attr(zahlen, "y", ru + 14);
        zahlen += '>';
        // The view's larger side is at least 100 m, so the step is never below 10 m, and rounding
        // to whole metres removes nothing but the error of the repeated addition.
        zahl(zahlen, std::llround(y));
        zahlen += "</text>";
    }
    for (double x = std::ceil(a.unten / a.gitter) * a.gitter; x <= a.oben; x += a.gitter) {
        s += 'M';
        zehntel(s, rl);
        s += ' ';
        zehntel(s, a.sy(x));
        s += 'H';
        zehntel(s, rr);
        zahlen += "<text text-anchor=\"end\" dominant-baseline=\"middle\"";
        attr(zahlen, "x", rl - 4);
        attr(zahlen, "y", a.sy(x));
        zahlen += '>';
        zahl(zahlen, std::llround(x));
        zahlen += "</text>";
    }
    s += "\" />\n";
    zahlen += "</g>\n";

    const bool raster = b.punkte.size() > einzelnBis;  // the points without a hint
    // Names are written only for a small number of points, which also bounds namen: unlike s, it
    // is not handed on in pieces.
    const bool alleNamen = b.punkte.size() <= beschriftetBis;
    // Both hold indices into the points, in line order, filled by the loop over the single points
    // and drawn after it.
    std::vector<std::size_t> markiert, aussen;  // drawn last, above the others
    std::string namen = "<g class=\"namen\">";
    if (raster || l.hinweiseImRaster > 0) {
        // per cell the number of its points, each cell a square in the
        // shade of that number; a cell that holds a point with a hint is
        // red, whatever else it holds, with the count of all its points (a
        // point outside the frame counts in the cell at its edge)
        const std::size_t anzahl = static_cast<std::size_t>(rasterSpalten) * rasterZeilen;
        std::vector<std::uint32_t> zellen(anzahl, 0);
        std::vector<bool> rot(anzahl, false);
        for (std::size_t i = 0; i < b.punkte.size(); ++i) {
            if (!l.raster[i]) continue;
            const double y = rechts(b.punkte[i].f), x = hoch(b.punkte[i].f);
            // Limited before the conversion to int, since a point far outside could give a value
            // that no int holds. With cells 2 units wide, a point 7 units from the left edge gives
            // 3.5 and so column 3.
            int sp = static_cast<int>(std::clamp((a.sx(y) - rl) / zelle, 0.0, rasterSpalten - 1.0));
            int ze = static_cast<int>(std::clamp((a.sy(x) - ro) / zelle, 0.0, rasterZeilen - 1.0));
            // The cells are stored row by row; zellenText gets column and row back from k by
            // remainder and division.
            const std::size_t k = static_cast<std::size_t>(ze) * rasterSpalten + static_cast<std::size_t>(sp);
            ++zellen[k];
            if (l.hinweise[i] != std::string::npos) rot[k] = true;
        }
        auto zellenText = [&](std::size_t k) {
            s += "<rect x=";
            zahl(s, static_cast<std::int64_t>(rl + static_cast<double>(k % rasterSpalten) * zelle));
            s += " y=";
            zahl(s, static_cast<std::int64_t>(ro + static_cast<double>(k / rasterSpalten) * zelle));
            s += " data-n=";
            zahl(s, zellen[k]);
            s += " />\n";
        };
        static const char* const stufen[6] = {"1 Punkt", "2 bis 3 Punkte", "4 bis 7 Punkte", "8 bis 15 Punkte",
                                              "16 bis 31 Punkte", "32 und mehr Punkte"};
        // One pass over the cells for each shade, so that colour and tooltip stand once on the
        // group and not on every cell. Without the raster for plain points the passes are left out
        // and only red cells follow.
        for (int stufe = 0; raster && stufe < 6; ++stufe) {
            s += "<g class=\"r r";
            zahl(s, stufe);
            s += "\"><title>";
            s += stufen[stufe];
            s += " je Zelle</title>\n";
            for (std::size_t k = 0; k < anzahl; ++k) {
                const std::uint32_t n = zellen[k];
                // The shade is the position of the highest bit set, at most 5: 5 points have a bit
                // width of 3, so shade 2, "4 bis 7 Punkte"; 100 points would give 6 and are held
                // at 5. Red cells are left to their own group below.
                if (n == 0 || rot[k] || std::min(static_cast<int>(std::bit_width(n)) - 1, 5) != stufe) continue;
                zellenText(k);
                weiter(s, aus);
            }
            s += "</g>\n";
        }
        if (l.hinweiseImRaster > 0) {
            // its colour here, not in the style sheet, which stays as it is
            // for every other page; edges on whole pixels, so that the
            // cells of a red area show no light seams between them
            s += "<g class=\"r rh\" fill=\"#e0413a\" shape-rendering=\"crispEdges\"><title>Zelle mit weiteren Punkten mit "
                 "Hinweis</title>\n";
            for (std::size_t k = 0; k < anzahl; ++k)
                if (rot[k]) zellenText(k);
            s += "</g>\n";
        }
    }
    s += "<g class=\"punkte\">\n";
    for (std::size_t i = 0; i < b.punkte.size(); ++i) {
        if (l.raster[i]) continue;
        const Punkt& p = b.punkte[i];
        const double y = rechts(p.f), x = hoch(p.f);
        // Asked before the hint, so a point outside gets an arrow and not a ring that the clipping
        // would hide. ansicht takes in every point without a position hint, so those that end up
        // here have one.
        if (!a.drin(y, x)) {
            aussen.push_back(i);
            continue;
        }
        if (l.hinweise[i] != std::string::npos) {
            markiert.push_back(i);
            continue;
        }
        s += "<circle class=\"pkt\"";
        id(s, p);
        attr(s, "cx", a.sx(y));
        attr(s, "cy", a.sy(x));
        s += " r=2.5>";
        titel(s, b, l, i);
        s += "</circle>\n";
        weiter(s, aus);
        // The names gather apart from the dots, so that they are painted after all of them and no
        // later dot covers a name.
        if (alleNamen) {
            namen += "<text";  // beside the dot, by the style
            attr(namen, "x", a.sx(y));
            attr(namen, "y", a.sy(x));
            namen += '>';
            nummer(namen, p.f);
            namen += "</text>\n";
        }
    }
    s += "</g>\n";
    namen += "</g>\n";
    s += namen;
    s += "<g class=\"hinweise\">\n";
    // The two circles must keep their order: the style makes the first a ring and the one after it
    // a filled dot, and the script takes the point's position from the first.
    for (std::size_t i : markiert) {
        const Punkt& p = b.punkte[i];
        const double cx = a.sx(rechts(p.f)), cy = a.sy(hoch(p.f));
        s += "<g class=\"pkt hw\"";
        id(s, p);
        s += "><circle";
        attr(s, "cx", cx);
        attr(s, "cy", cy);
        s += " r=7 /><circle";
        attr(s, "cx", cx);
        attr(s, "cy", cy);
        s += " r=2 /><text";
        attr(s, "x", cx);
        attr(s, "y", cy);
        s += '>';
        nummer(s, p.f);
        s += "</text>";
        titel(s, b, l, i);
        s += "</g>\n";
        weiter(s, aus);
    }
    // Closes the hints, the zoomed group and the clipped group. What follows keeps its place while
    // the script zooms, and the frame's line lies over the points at its edge.
    s += "</g>\n</g></g>\n<rect class=\"rahmen\"";
    attr(s, "x", rl);
    attr(s, "y", ro);
    attr(s, "width", rahmenBreite);
    attr(s, "height", rahmenHoehe);
    s += " />\n";
    // The numbers do not move with the zoomed grid, so the style hides them as long as the plan is
    // zoomed.
    s += zahlen;

    // the points outside: an arrow on the edge, pointing their way
    s += "<g class=\"aussen\">\n";
    for (std::size_t i : aussen) {
        const Punkt& p = b.punkte[i];
        const double y = rechts(p.f), x = hoch(p.f);
        // sx and sy also give positions beyond the frame, and randpunkt draws them back to its
        // edge.
        const Rand r = randpunkt(a.sx(y), a.sy(x));
        s += "<g class=\"pkt aus\"";
        id(s, p);
        s += " transform=\"translate(";
        zehntel(s, r.x);
        s += ' ';
        zehntel(s, r.y);
        // The path has its tip at the origin and its body 16 units to the left, so it points right
        // at angle 0. Turned about the tip, the arrow touches the edge while its body stays inside
        // the frame.
        s += ")\"><path d=\"M0 0L-16 -7L-16 7Z\" transform=\"rotate(";
        zehntel(s, r.winkel);
        s += ")\" /><text";
        // The label goes inwards from the edge, past the arrow: to its right on the left side, to
        // its left on the right side, below it at the top and above it at the bottom.
        switch (r.seite) {
            case 0: s += " x=20 y=4"; break;
            case 1: s += " x=-20 y=4 text-anchor=\"end\""; break;
            case 2: s += " x=0 y=28 text-anchor=\"middle\""; break;
            default: s += " x=0 y=-22 text-anchor=\"middle\""; break;
        }
        s += '>';
        nummer(s, p.f);
        s += " (";
        double km = a.abstand(y, x) / 1000;
        // A point just beyond the edge would otherwise read as 0 km away.
        if (km < 0.1) km = 0.1;
        std::string k;
        zehntel(k, km);
        // Decimal comma, and always one decimal, which zehntel leaves out for whole values: 2000 m
        // becomes "2" and then "2,0", 12340 m becomes "12,3".
        std::replace(k.begin(), k.end(), '.', ',');
        if (k.find(',') == std::string::npos) k += ",0";
        s += k;
        s += " km)</text>";
        titel(s, b, l, i);
        s += "</g>\n";
        weiter(s, aus);
    }
    s += "</g>\n";

    // the scale bar, bottom left, and the north arrow, top right
    const double m = massstabLaenge(a.massstab, 160);
    s += "<g id=\"massstab\" data-s=\"";
    // Not through zehntel: a scale of 0.024 units per metre would be rounded to 0, and the script
    // multiplies this value by its zoom to fit the bar.
    s += std::to_string(a.massstab);
    s += "\" transform=\"translate(";
    zehntel(s, rl + 12);
    s += ' ';
    zehntel(s, ru - 14);
    s += ")\"><rect class=\"kasten\" x=-6 y=-20 width=180 height=30 /><rect class=\"balken\" x=0 y=0 height=5 fill=\"#222\"";
    // Metres times units per metre: 200 m at a scale of 0.5 make a bar 100 units wide, and the end
    // label is centred on the same x.
    attr(s, "width", m * a.massstab);
    s += " /><text x=0 y=-5>0</text><text class=\"ende\" text-anchor=\"middle\" y=-5";
    attr(s, "x", m * a.massstab);
    s += '>';
    laenge(s, m);
    s += "</text></g>\n<g class=\"nord\" transform=\"translate(";
    zehntel(s, rr - 24);
    s += ' ';
    zehntel(s, ro + 14);
    s += ")\"><rect class=\"kasten\" x=-14 y=-8 width=28 height=48 /><path d=\"M0 0L8 22L0 17L-8 22Z\" fill=\"#222\" />"
         "<text x=0 y=36 text-anchor=\"middle\">N</text></g>\n</svg>\n";

    // the legend
    s += "<figcaption><svg width=\"14\" height=\"14\" viewBox=\"-7 -7 14 14\"><circle r=\"2.5\" fill=\"#1f4e8c\" /></svg> Punkt ";
    // The legend writes its colours out instead of using the style's classes, so a change of
    // --blau, --rot, the raster's shades or the red of the cells has to be made here too.
    s += "<svg width=\"18\" height=\"18\" viewBox=\"-9 -9 18 18\"><circle r=\"7\" fill=\"none\" stroke=\"#d40000\" "
         "stroke-width=\"2.2\" /><circle r=\"2\" fill=\"#d40000\" /></svg> Punkt mit Hinweis ";
    s += "<svg width=\"18\" height=\"14\" viewBox=\"-17 -7 18 14\"><path d=\"M0 0L-16 -7L-16 7Z\" fill=\"#d40000\" /></svg> "
         "Punkt au\u00dferhalb des Ausschnitts (Entfernung vom Ausschnitt)";
    // The entries for the raster appear only under the conditions that draw its cells above.
    if (raster)
        s += " <svg width=\"12\" height=\"12\"><rect width=\"12\" height=\"12\" fill=\"#4292c6\" /></svg> Zelle mit "
             "Punkten ohne Hinweis, je dunkler, desto mehr";
    if (l.hinweiseImRaster > 0)
        s += " <svg width=\"12\" height=\"12\"><rect width=\"12\" height=\"12\" fill=\"#e0413a\" /></svg> Zelle mit "
             "weiteren Punkten mit Hinweis";
    s += " &middot; Gitter ";
    laenge(s, a.gitter);
    s += "<span class=\"hilfe\"> &middot; Mausrad: vergr\u00f6\u00dfern, Ziehen: verschieben, Doppelklick: ganzer Plan</span>"
         "</figcaption></figure>\n";
}

// The last row of a shortened table; spalten must be the table's number of columns, so that the
// row spans its full width.
void mehr(std::string& s, std::int64_t n, int spalten) {
    s += "<tr class=\"mehr\"><td colspan=\"";
    zahl(s, spalten);
    s += "\">\u2026 und ";
    zahl(s, n);
    s += " weitere (pkpruef listet alle)</td></tr>\n";
}

void tabellen(std::string& s, const Bestand& b, const Marken& l) {
    s += "<section class=\"tabellen\">\n<h2>";
    s += b.edbs ? "Fehler der EDBS-Datei" : "Ung\u00fcltige Zeilen";
    s += " (";
    // The full count, which may exceed the rows below, since the reading keeps at most maxZeilen
    // faults.
    zahl(s, b.fehlerAnzahl);
    s += ")</h2>\n";
    if (b.fehler.empty()) {
        s += b.edbs ? "<p class=\"leer\">Kein Fehler.</p>\n" : "<p class=\"leer\">Keine ung\u00fcltige Zeile.</p>\n";
    } else {
        s += b.edbs ? "<table id=\"fehler\"><tr><th>Zeile</th><th>Befund</th></tr>\n"
                    : "<table id=\"fehler\"><tr><th>Zeile</th><th>Text</th><th>Grund</th></tr>\n";
        for (const Fehlerzeile& f : b.fehler) {
            s += "<tr class=\"f\"><td class=\"z\">";
            zahl(s, f.zeile);
            // An EDBS fault is kept without the text of its line, so its table has two columns and
            // not three; header, rows and the closing row must agree on this.
            if (!b.edbs) {
                s += "</td><td><code>";
                text(s, f.text);
                s += "</code>";
            }
            s += "</td><td>";
            // a reason of several lines, one under the other
            std::string_view g = f.grund;
            // Split before the conversion, because text shows a control byte in caret notation and
            // a line break would appear as such. "a\nb" becomes a, a break, then b; the last
            // piece, or a reason of one line, is written after the loop.
            for (std::size_t n; (n = g.find('\n')) != std::string_view::npos; g.remove_prefix(n + 1)) {
                text(s, g.substr(0, n));
                s += "<br>";
            }
            text(s, g);
            s += "</td></tr>\n";
        }
        // What was counted but not kept: 1200 faults with 1000 rows leave 200.
        const auto mehrAls = b.fehlerAnzahl - static_cast<std::int64_t>(b.fehler.size());
        if (mehrAls > 0) mehr(s, mehrAls, b.edbs ? 2 : 3);
        s += "</table>\n";
    }
    s += "<h2>Hinweise (";
    zahl(s, static_cast<std::int64_t>(b.hinweise.size()));
    s += ")</h2>\n";
    if (l.hinweiseImRaster > 0) {
        s += "<p class=\"mehr\" id=\"imraster\">";
        if (l.hinweiseImRaster == 1) {
            s += "Ein weiterer Punkt mit Hinweis ist nur im Raster gezeigt (rote Zelle)";
        } else {
            s += "Weitere ";
            zahl(s, static_cast<std::int64_t>(l.hinweiseImRaster));
            s += " Punkte mit Hinweis sind nur im Raster gezeigt (rote Zellen)";
        }
        s += "; einzeln gezeichnet sind die ersten ";
        zahl(s, static_cast<std::int64_t>(hinweiseEinzeln));
        s += ".</p>\n";
    }
    if (b.hinweise.empty()) {
        s += "<p class=\"leer\">Kein Hinweis zu einzelnen Punkten.</p>\n";
    } else {
        s += "<table id=\"hinweise\"><tr><th>Zeile</th><th>Punkt</th><th>Hinweis</th></tr>\n";
        std::size_t n = 0;
        for (const Hinweis& h : b.hinweise) {
            // All hints are in b.hinweise, unlike the faults, so the limit is applied here. n is
            // compared before it is raised, so exactly maxZeilen rows are written.
            if (n++ == maxZeilen) break;
            s += "<tr class=\"h\"><td class=\"z\">";
            zahl(s, h.zeile);
            // Leads to the id that the plan gives the point. Without the script the browser jumps
            // there and the style highlights the target; with it, a ringed point is also centred.
            s += "</td><td><a href=\"#z";
            zahl(s, h.zeile);
            s += "\">";
            // The same check of the index as in marken; only an index that fits may be used to
            // fetch the point.
            if (h.punkt < b.punkte.size()) nummer(s, b.punkte[h.punkt].f);
            s += "</a></td><td>";
            text(s, hinweisText(b, h));
            s += "</td></tr>\n";
        }
        if (b.hinweise.size() > maxZeilen)
            mehr(s, static_cast<std::int64_t>(b.hinweise.size() - maxZeilen), 3);
        s += "</table>\n";
    }
    s += "</section>\n";
}

}  // namespace

// Needs the hints and the verdict already in b, since marken and kopf read them. aus may be called
// several times, and the pieces make up the page only in the order given.
void seite(const Bestand& b, std::string_view datei, const Abfluss& aus) {
    std::string s;
    // Only a guess at the size, to spare repeated growing: 1000 points reserve 204096 bytes. Above
    // einzelnBis the plain points shrink to cells, so a fixed 8 MiB is taken instead.
    s.reserve(b.punkte.size() > einzelnBis ? 8u << 20 : 4096 + b.punkte.size() * 200);
    // The policy forbids loading anything and allows just the inline style and script. An external
    // style sheet, font or image added to the page would be blocked by the browser.
    s += "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
         "script-src 'unsafe-inline'\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"pkplan " PK_RELEASE "\">\n<title>Plan: ";
    name(s, datei);
    s += "</title>\n<style>";
    s += stil;
    s += "</style>\n</head>\n<body>\n";
    kopf(s, b, datei);
    // Comes before the plan because ansicht needs l.ohne to leave misplaced points out of the
    // view.
    const Marken l = marken(b);
    if (leer(b)) {
        // nothing to draw and nothing to list
        s += "<p class=\"plan leer\" id=\"leer\">";
        s += leerText;
        s += "</p>\n";
    } else if (b.punkte.empty()) {
        // ansicht has no extent to work with here, so the plan is left out; the tables still
        // follow, as the file may hold nothing but invalid lines.
        s += "<p class=\"plan leer\" id=\"keinpunkt\">Die Datei enth\u00e4lt keinen Punkt.</p>\n";
        tabellen(s, b, l);
    } else {
        plan(s, b, l, ansicht(b.punkte, l.ohne), aus);
        tabellen(s, b, l);
    }
    s += "<footer>Erstellt von pkplan " PK_RELEASE ". Rechtswert nach rechts, Hochwert nach oben, ein Ma\u00dfstab in "
         "beiden Richtungen; Koordinaten in Metern.</footer>\n<script>";
    std::string sk(skript);
    // Replaces the first occurrence only, so each placeholder has to stand exactly once in the
    // script; if one were missing, find would give npos and replace would throw.
    auto ersetze = [&](std::string_view was, double v) {
        std::string t;
        zehntel(t, v);
        sk.replace(sk.find(was), was.size(), t);
    };
    // The frame's middle in drawing units, where the script puts a hinted point. With the middle
    // at 500, a point at 100 and a zoom of 4, the shift is 500 - 400 = 100, and 100 * 4 + 100 is
    // 500 again.
    ersetze("RAHMENX", rahmenLinks + rahmenBreite / 2);
    ersetze("RAHMENY", rahmenOben + rahmenHoehe / 2);
    s += sk;
    s += "</script>\n</body>\n</html>\n";
    // Hands on what has gathered since the last piece, including the tables, which do not call
    // weiter. A small page goes out here in one piece.
    aus(s);
}

}  // namespace pkl
