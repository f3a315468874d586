/*
 * Collects the findings of a list comparison one at a time and later draws them into another page
 * as arrows, rings, crosses, a legend and a linked table. Findings arrive first and are sorted by
 * kind, each kind up to a limit; ebene() then hands out callbacks that read this stored state
 * while the page is written. The callbacks depend on each other: marken() computes the places of
 * the old points' marks that plan() draws, and plan() sets the arrow factor that legende() prints.
 * Points are held by pointer, so both lists must stay unmoved until the page is done.
 */
#include "plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace pkv {

namespace {

// A point's coordinates in metres.
double rechts(const Punkt& p) { return pk::meter(p.f.yVk, p.f.yNk); }
// In the points y is the Rechtswert and x the Hochwert, so a.sx() takes rechts() and a.sy() takes
// hoch(), the reverse of what the letters suggest.
double hoch(const Punkt& p) { return pk::meter(p.f.xVk, p.f.xNk); }

std::string id(char art, std::int64_t zeile) { return art + std::to_string(zeile); }

// A place as the page writes it, to a tenth: the labels are placed from it.
double gerundet(double v) { return static_cast<double>(std::llround(v * 10)) / 10; }

// The longest an arrow's head is, in drawing units; a short arrow's head is
// a quarter of it, so that its shaft is three times its head.
constexpr double spitzeHoechstens = 9;

void punktText(std::string& d, double x, double y) {
    pkl::zehntel(d, x);
    d += ' ';
    pkl::zehntel(d, y);
}

}  // namespace

double Faktor::wert() const { return m * std::pow(10.0, k); }

// For a longest arrow of 0.03 m and a limit of 20 m the quotient is about 667, so k runs from 1 to
// 3; 500 gives 15 m and fits, 1000 gives 30 m and does not, and the result is 5 times 10^2.
Faktor faktor(double laengste, double hoechstens) {
    Faktor f;
    // Written as a negated comparison so that NaN also ends here, with factor 1, before the
    // division and the logarithm.
    if (!(laengste > 0) || !(hoechstens > 0)) return f;
    // the largest of 1, 2, 5 times 10^k, from one below the quotient's power on
    const int k0 = static_cast<int>(std::floor(std::log10(hoechstens / laengste))) - 1;
    // The candidates rise from step to step, so the last one that fits is the largest. Starting a
    // power lower leaves room for rounding in the logarithm.
    for (int k = k0; k <= k0 + 2; ++k)
        for (int m : {1, 2, 5})
            if (laengste * m * std::pow(10.0, k) <= hoechstens) f = {m, k};
    return f;
}

// b.neu, where set, must point into punkte_, because index() gets its number by subtracting the
// start of that vector. The finding is copied, the points it refers to are not.
void Zeichnung::befund(const Befund& b) {
    // the point a row leads to: the new one, where it has one; the old
    // one's mark otherwise
    std::string ziel;
    if (b.neu != nullptr) {
        ziel = id('z', b.neu->zeile);
    } else if (b.alt != nullptr) {
        ziel = id('a', b.alt->zeile);
    }
    // The count goes on past the limit, since tabelle() needs the full number to say how many rows
    // it leaves out.
    if (++zeilenAnzahl_ <= static_cast<std::int64_t>(pkl::maxZeilen)) {
        zeilen_.push_back({text(b), ziel});
        if (b.neu != nullptr) einzeln_.push_back(index(b.neu));
    }
    // The limit holds for each kind by itself; what exceeds it is missing from the plan but still
    // counts as a row.
    auto dazu = [](auto& wohin, const auto& was) {
        if (wohin.size() < einzeln) wohin.push_back(was);
    };
    switch (b.art) {
        case Befund::Art::paar:
            // A pair that differs only in its attributes gets a row but no arrow.
            if (b.verschoben) dazu(pfeile_, b);
            break;
        case Befund::Art::neu: dazu(neuPunkte_, b); break;
        case Befund::Art::umnummeriert: dazu(umnummeriert_, b); break;
        case Befund::Art::entfallen: dazu(entfallen_, Stelle{b.alt}); break;
        // No extra mark: the row already leads to the new point's own id.
        case Befund::Art::doppeltNeu: break;
        case Befund::Art::doppeltAlt: dazu(alteStellen_, Stelle{b.alt}); break;
        case Befund::Art::ungueltig:
            // a row that leads to an old place: it gets a mark of its own
            if (b.neu == nullptr && b.alt != nullptr) dazu(alteStellen_, Stelle{b.alt});
            break;
    }
}

// Call it once, after the last befund(): the list of single points is completed and copied here,
// and a second call would append the same indices again. The callbacks capture this, so the object
// must neither move nor end before the page is written.
pkl::Ebene Zeichnung::ebene() {
    pkl::Ebene e;
    e.titel = [this](pkl::Element& el) { el.text("Vergleich von ").name(alt_).text(" mit ").name(neu_); };
    e.vorPlan = [this](pkl::Element& el) {
        el.auf("pre").attr("class", "zusammenfassung").attr("id", "zusammenfassung");
        for (std::size_t i = 0; i < summe_.size(); ++i) {
            if (i > 0) el.text("\n");
            el.cp437(summe_[i]);
        }
        el.zu().nl();
    };
    e.marken = [this](const pkl::Ansicht& a) { return marken(a); };
    e.plan = [this](pkl::Element& el, const pkl::Ansicht& a) { plan(el, a); };
    e.legende = [this](pkl::Element& el, const pkl::Ansicht&) { legende(el); };
    e.tabellen = [this](pkl::Element& el) { tabelle(el); };
    // Marked points are added here as well, because their rows may lie beyond the table's limit. A
    // point with both a row and a mark is then in the list twice.
    for (const Befund& b : pfeile_) einzeln_.push_back(index(b.neu));
    for (const Befund& b : neuPunkte_) einzeln_.push_back(index(b.neu));
    for (const Befund& b : umnummeriert_) einzeln_.push_back(index(b.neu));
    e.einzeln = einzeln_;
    return e;
}

// Must run before plan(), with the same view, because it stores the middle of each old point's
// mark in its Stelle.
std::vector<pkl::Marke> Zeichnung::marken(const pkl::Ansicht& a) {
    // each old place once, whichever rows name it
    std::set<std::int64_t> gesehen;
    std::vector<Stelle> alte;
    // Several invalid lines with one number name the same old point. Keeping the first stops
    // plan() from writing the same id twice.
    for (const Stelle& s : alteStellen_)
        if (gesehen.insert(s.p->zeile).second) alte.push_back(s);
    alteStellen_ = std::move(alte);

    std::vector<pkl::Marke> m;
    auto stelle = [&](Stelle& s) {
        // Stored before the frame test, so plan() has a position even for a mark that gets no
        // label.
        s.x = gerundet(a.sx(rechts(*s.p)));
        s.y = gerundet(a.sy(hoch(*s.p)));
        // only a mark inside the frame takes a place and a label
        if (s.x < pkl::rahmenLinks || s.x > pkl::rahmenLinks + pkl::rahmenBreite || s.y < pkl::rahmenOben ||
            s.y > pkl::rahmenOben + pkl::rahmenHoehe)
            return;
        // The -1 stands where a ring gives its point's index: an old place has no point in
        // punkte_.
        m.push_back({s.x, s.y, pk::nummer(s.p->f), -1});
    };
    for (Stelle& s : entfallen_) stelle(s);
    for (Stelle& s : alteStellen_) stelle(s);
    // a new or renumbered point's ring: its label in place of the dot's
    auto ring = [&](const Befund& b, std::string name) {
        if (!a.drin(rechts(*b.neu), hoch(*b.neu))) return;
        m.push_back({gerundet(a.sx(rechts(*b.neu))), gerundet(a.sy(hoch(*b.neu))), std::move(name),
                     static_cast<std::int64_t>(index(b.neu))});
    };
    for (const Befund& b : umnummeriert_) ring(b, pk::nummer(b.alt->f) + " -> " + pk::nummer(b.neu->f));
    for (const Befund& b : neuPunkte_) ring(b, pk::nummer(b.neu->f));
    return m;
}

void Zeichnung::plan(pkl::Element& e, const pkl::Ansicht& a) {
    // the factor: the longest arrow within a tenth of the view's larger side
    double laengste = 0;
    for (const Befund& b : pfeile_)
        laengste = std::max(laengste, std::hypot(static_cast<double>(b.dy), static_cast<double>(b.dx)) / 1000);
    // In a view of 400 by 250 m the limit is 40 m; a longest shift of 0.012 m then gives factor
    // 2000 and an arrow of 24 m. Without arrows the factor stays 1.
    faktor_ = faktor(laengste, std::max(a.yMax - a.yMin, a.xMax - a.xMin) / 10);
    const double f = faktor_.wert();

    e.auf("g").attr("class", "vergleich").nl();
    char wert[32];
    std::snprintf(wert, sizeof wert, "%de%d", faktor_.m, faktor_.k);
    e.auf("g").attr("class", "pfeile").attr("data-faktor", wert).nl();
    for (const Befund& b : pfeile_) {
        const double y0 = rechts(*b.alt), x0 = hoch(*b.alt);
        // The tip is not the new place unless the factor is 1: it lies in the shift's direction,
        // at the shift times the factor. dy and dx are millimetres, hence the division by 1000.
        const double y1 = y0 + static_cast<double>(b.dy) / 1000 * f, x1 = x0 + static_cast<double>(b.dx) / 1000 * f;
        const double sx0 = a.sx(y0), sy0 = a.sy(x0), sx1 = a.sx(y1), sy1 = a.sy(x1);
        std::string d = "M";
        punktText(d, sx0, sy0);
        d += 'L';
        punktText(d, sx1, sy1);
        e.auf("path").attr("class", "pfeil").attr("d", d).attr("fill", "none").attr("stroke", "#d40000");
        // The stroke keeps its width when the drawing is scaled.
        e.attr("stroke-width", 1.5).attr("vector-effect", "non-scaling-stroke");
        e.auf("title").cp437(text(b)).zu().zu();
        // the head: never longer than a third of the shaft behind it
        const double lang = std::hypot(sx1 - sx0, sy1 - sy0);
        // A 20 unit arrow gets a head of 5; from 36 units on the head stays at 9.
        const double h = std::min(spitzeHoechstens, lang / 4);
        // Zero when both ends fall together; skipping the head then avoids dividing by a zero
        // length.
        if (h > 0) {
            const double ux = (sx1 - sx0) / lang, uy = (sy1 - sy0) / lang;
            // b is the middle of the head's base and w half its width, set off at right angles to
            // the shaft: a head of 9 has a base 8.1 wide.
            const double bx = sx1 - ux * h, by = sy1 - uy * h, w = h * 0.45;
            std::string s = "M";
            punktText(s, sx1, sy1);
            s += 'L';
            punktText(s, bx - uy * w, by + ux * w);
            s += 'L';
            punktText(s, bx + uy * w, by - ux * w);
            s += 'Z';
            e.auf("path").attr("class", "spitze").attr("d", s).attr("fill", "#d40000").leer();
        }
        e.nl();
    }
    e.zu().nl();
    // Rings sit at the new place, and their title repeats the console's line. Every b in these
    // lists has neu set.
    auto ring = [&](const std::vector<Befund>& welche, const char* klasse, const char* farbe) {
        e.auf("g").attr("class", klasse).nl();
        for (const Befund& b : welche) {
            e.auf("circle").attr("cx", a.sx(rechts(*b.neu))).attr("cy", a.sy(hoch(*b.neu))).attr("r", 6);
            e.attr("fill", "none").attr("stroke", farbe).attr("stroke-width", 2);
            e.auf("title").cp437(text(b)).zu().zu().nl();
        }
        e.zu().nl();
    };
    ring(neuPunkte_, "neu", "#1a9a2a");
    ring(umnummeriert_, "umnummeriert", "#1f6fd4");
    e.auf("g").attr("class", "entfallen").nl();
    for (const Stelle& s : entfallen_) {
        // Two crossing strokes of 8 by 8 units around the middle that marken() stored.
        std::string d = "M";
        punktText(d, s.x - 4, s.y - 4);
        d += 'L';
        punktText(d, s.x + 4, s.y + 4);
        d += 'M';
        punktText(d, s.x - 4, s.y + 4);
        d += 'L';
        punktText(d, s.x + 4, s.y - 4);
        // The same id that befund() gave the row as its target, so the table's link ends at this
        // cross.
        e.auf("path").attr("id", id('a', s.p->zeile)).attr("d", d).attr("stroke", "#808080").attr("stroke-width", 2);
        e.auf("title").text("Punkt ").text(pk::nummer(s.p->f)).text(": entfallen (Zeile ").zahl(s.p->zeile);
        e.text(" in Alt)").zu().zu().nl();
    }
    e.zu().nl();
    // old places without a point in neu's plan: a number twice in alt, the
    // point of a number whose line in neu is invalid
    e.auf("g").attr("class", "alt").nl();
    for (const Stelle& s : alteStellen_) {
        e.auf("circle").attr("id", id('a', s.p->zeile)).attr("cx", s.x).attr("cy", s.y).attr("r", 5);
        e.attr("fill", "none").attr("stroke", "#808080").attr("stroke-width", 1.5).attr("stroke-dasharray", "2 2");
        e.auf("title").text("Punkt ").text(pk::nummer(s.p->f)).text(" in Alt (Zeile ").zahl(s.p->zeile);
        e.text(")").zu().zu().nl();
    }
    e.zu().nl();
    e.zu().nl();  // vergleich
}

void Zeichnung::legende(pkl::Element& e) {
    e.auf("p").attr("class", "vergleich-legende");
    e.auf("svg").attr("width", "30").attr("height", "10").attr("viewBox", "0 0 30 10");
    e.auf("path").attr("d", "M1 5H22").attr("stroke", "#d40000").attr("stroke-width", "1.5").leer();
    e.auf("path").attr("d", "M20 1L29 5L20 9Z").attr("fill", "#d40000").leer().zu();
    e.text(" Verschiebung von alt nach neu, ").auf("span").attr("id", "faktor");
    // 1, 2 or 5 times a power of ten, with a decimal comma below 1
    if (faktor_.k >= 0) {
        e.zahl(faktor_.m);
        for (int i = 0; i < faktor_.k; ++i) e.text("0");
    } else {
        e.text("0,");
        for (int i = 1; i < -faktor_.k; ++i) e.text("0");
        e.zahl(faktor_.m);
    }
    e.zu().text("fach vergr\u00f6\u00dfert ");
    e.auf("svg").attr("width", "14").attr("height", "14").attr("viewBox", "-7 -7 14 14");
    e.auf("circle").attr("r", "5").attr("fill", "none").attr("stroke", "#1a9a2a").attr("stroke-width", "2").leer().zu();
    e.text(" neu ");
    e.auf("svg").attr("width", "14").attr("height", "14").attr("viewBox", "-7 -7 14 14");
    e.auf("circle").attr("r", "5").attr("fill", "none").attr("stroke", "#1f6fd4").attr("stroke-width", "2").leer().zu();
    e.text(" umnummeriert (alt -> neu) ");
    e.auf("svg").attr("width", "14").attr("height", "14").attr("viewBox", "-7 -7 14 14");
    e.auf("path").attr("d", "M-4 -4L4 4M-4 4L4 -4").attr("stroke", "#808080").attr("stroke-width", "2").leer().zu();
    e.text(" entfallen (an der alten Stelle)");
    // The dashed ring is explained only when there is such a place.
    if (!alteStellen_.empty()) {
        e.text(" ").auf("svg").attr("width", "14").attr("height", "14").attr("viewBox", "-7 -7 14 14");
        e.auf("circle").attr("r", "5").attr("fill", "none").attr("stroke", "#808080").attr("stroke-width", "1.5");
        e.attr("stroke-dasharray", "2 2").leer().zu();
        e.text(" Punkt in Alt ohne eigenen Vergleich (doppelt, oder seine Zeile in Neu ung\u00fcltig)");
    }
    e.zu().nl();
}

void Zeichnung::tabelle(pkl::Element& e) {
    e.auf("section").attr("class", "vergleich").nl();
    e.auf("h2").text("Vergleich mit ").name(alt_).text(" (Toleranz ").cp437(meter(toleranz_)).text(" m, ");
    // The full count, including rows the table does not show.
    e.zahl(zeilenAnzahl_).text(zeilenAnzahl_ == 1 ? " Zeile)" : " Zeilen)").zu().nl();
    if (zeilen_.empty()) {
        e.auf("p").attr("class", "leer").text("Die Listen stimmen \u00fcberein.").zu().nl();
    } else {
        e.auf("table").attr("id", "vergleich").auf("tr").auf("th").text("Befund").zu().zu().nl();
        for (const Zeile& z : zeilen_) {
            e.auf("tr").attr("class", "v").auf("td");
            // An invalid line whose number has no valid point in either list has nothing to link
            // to and stays plain text.
            if (z.ziel.empty())
                e.cp437(z.text);
            else
                e.auf("a").attr("href", "#" + z.ziel).cp437(z.text).zu();
            e.zu().zu().nl();
        }
        // With a limit of 1000 rows and 1200 findings, this last row reports 200 more.
        if (zeilenAnzahl_ > static_cast<std::int64_t>(zeilen_.size())) {
            e.auf("tr").attr("class", "mehr").auf("td").text("\u2026 und ");
            e.zahl(zeilenAnzahl_ - static_cast<std::int64_t>(zeilen_.size()))
                .text(" weitere (die Konsole nennt alle)")
                .zu()
                .zu()
                .nl();
        }
        e.zu().nl();
    }
    e.zu().nl();
}

}  // namespace pkv
