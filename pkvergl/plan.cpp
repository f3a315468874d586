#include "plan.h"

#include <algorithm>
#include <cmath>

namespace pkv {

namespace {

// A point's coordinates in metres.
double rechts(const Punkt& p) { return pk::meter(p.f.yVk, p.f.yNk); }
double hoch(const Punkt& p) { return pk::meter(p.f.xVk, p.f.xNk); }

std::string id(char art, std::int64_t zeile) { return art + std::to_string(zeile); }

}  // namespace

void Zeichnung::befund(const Befund& b) {
    // the point a row leads to: the new one, where it has one; the old
    // one's cross otherwise
    if (++zeilenAnzahl_ <= static_cast<std::int64_t>(pkl::maxZeilen))
        zeilen_.push_back({text(b), b.neu != nullptr ? id('z', b.neu->zeile) : id('a', b.alt->zeile)});
    std::vector<Befund>* wohin = nullptr;
    switch (b.art) {
        case Befund::Art::paar: wohin = b.verschoben ? &pfeile_ : nullptr; break;
        case Befund::Art::neu: wohin = &neu_; break;
        case Befund::Art::umnummeriert: wohin = &umnummeriert_; break;
        case Befund::Art::entfallen: wohin = &entfallen_; break;
        case Befund::Art::doppeltNeu:
        case Befund::Art::doppeltAlt: break;
    }
    if (wohin != nullptr && wohin->size() < einzeln) wohin->push_back(b);
}

pkl::Ebene Zeichnung::ebene() {
    pkl::Ebene e;
    e.plan = [this](pkl::Element& el, const pkl::Ansicht& a) { plan(el, a); };
    e.legende = [this](pkl::Element& el, const pkl::Ansicht&) { legende(el); };
    e.tabellen = [this](pkl::Element& el) { tabelle(el); };
    return e;
}

void Zeichnung::plan(pkl::Element& e, const pkl::Ansicht& a) {
    // the largest power of ten at which the longest arrow stays within a
    // tenth of the view's larger side
    double laengste = 0;
    for (const Befund& b : pfeile_)
        laengste = std::max(laengste, std::hypot(static_cast<double>(b.dy), static_cast<double>(b.dx)) / 1000);
    const double zehntel = std::max(a.yMax - a.yMin, a.xMax - a.xMin) / 10;
    faktor_ = 1;
    if (laengste > 0)
        while (faktor_ < 1000000000000LL && laengste * static_cast<double>(faktor_) * 10 <= zehntel) faktor_ *= 10;

    e.auf("g").attr("class", "vergleich").nl();
    e.auf("defs").auf("marker").attr("id", "spitze").attr("viewBox", "0 0 10 10").attr("refX", 9).attr("refY", 5);
    e.attr("markerWidth", 7).attr("markerHeight", 7).attr("orient", "auto-start-reverse");
    e.auf("path").attr("d", "M0 0L10 5L0 10Z").attr("fill", "#d40000").leer().zu().zu().nl();
    e.auf("g").attr("class", "pfeile").attr("data-faktor", std::to_string(faktor_)).nl();
    for (const Befund& b : pfeile_) {
        const double y0 = rechts(*b.alt), x0 = hoch(*b.alt);
        const double f = static_cast<double>(faktor_) / 1000;
        const double y1 = y0 + static_cast<double>(b.dy) * f, x1 = x0 + static_cast<double>(b.dx) * f;
        std::string d = "M";
        pkl::zehntel(d, a.sx(y0));
        d += ' ';
        pkl::zehntel(d, a.sy(x0));
        d += 'L';
        pkl::zehntel(d, a.sx(y1));
        d += ' ';
        pkl::zehntel(d, a.sy(x1));
        e.auf("path").attr("class", "pfeil").attr("d", d).attr("fill", "none").attr("stroke", "#d40000");
        e.attr("stroke-width", 1.5).attr("vector-effect", "non-scaling-stroke").attr("marker-end", "url(#spitze)");
        e.auf("title").cp437(text(b)).zu().zu().nl();
    }
    e.zu().nl();
    auto ring = [&](const std::vector<Befund>& welche, const char* klasse, const char* farbe) {
        e.auf("g").attr("class", klasse).nl();
        for (const Befund& b : welche) {
            e.auf("circle").attr("cx", a.sx(rechts(*b.neu))).attr("cy", a.sy(hoch(*b.neu))).attr("r", 6);
            e.attr("fill", "none").attr("stroke", farbe).attr("stroke-width", 2);
            e.auf("title").cp437(text(b)).zu().zu().nl();
        }
        e.zu().nl();
    };
    ring(neu_, "neu", "#1a9a2a");
    ring(umnummeriert_, "umnummeriert", "#1f6fd4");
    e.auf("g").attr("class", "entfallen").nl();
    for (const Befund& b : entfallen_) {
        std::string d = "M";
        const double x = a.sx(rechts(*b.alt)), y = a.sy(hoch(*b.alt));
        pkl::zehntel(d, x - 4);
        d += ' ';
        pkl::zehntel(d, y - 4);
        d += 'L';
        pkl::zehntel(d, x + 4);
        d += ' ';
        pkl::zehntel(d, y + 4);
        d += 'M';
        pkl::zehntel(d, x - 4);
        d += ' ';
        pkl::zehntel(d, y + 4);
        d += 'L';
        pkl::zehntel(d, x + 4);
        d += ' ';
        pkl::zehntel(d, y - 4);
        e.auf("path").attr("id", id('a', b.alt->zeile)).attr("d", d).attr("stroke", "#808080").attr("stroke-width", 2);
        e.auf("title").cp437(text(b)).zu().zu().nl();
    }
    e.zu().nl();
    e.zu().nl();  // vergleich
}

void Zeichnung::legende(pkl::Element& e) {
    e.auf("p").attr("class", "vergleich-legende");
    e.auf("svg").attr("width", "30").attr("height", "10").attr("viewBox", "0 0 30 10");
    e.auf("path").attr("d", "M1 5H22").attr("stroke", "#d40000").attr("stroke-width", "1.5").leer();
    e.auf("path").attr("d", "M20 1L29 5L20 9Z").attr("fill", "#d40000").leer().zu();
    e.text(" Verschiebung von alt nach neu, ").auf("span").attr("id", "faktor").zahl(faktor_).zu();
    e.text("fach vergr\u00f6\u00dfert ");
    e.auf("svg").attr("width", "14").attr("height", "14").attr("viewBox", "-7 -7 14 14");
    e.auf("circle").attr("r", "5").attr("fill", "none").attr("stroke", "#1a9a2a").attr("stroke-width", "2").leer().zu();
    e.text(" neu ");
    e.auf("svg").attr("width", "14").attr("height", "14").attr("viewBox", "-7 -7 14 14");
    e.auf("circle").attr("r", "5").attr("fill", "none").attr("stroke", "#1f6fd4").attr("stroke-width", "2").leer().zu();
    e.text(" umnummeriert ");
    e.auf("svg").attr("width", "14").attr("height", "14").attr("viewBox", "-7 -7 14 14");
    e.auf("path").attr("d", "M-4 -4L4 4M-4 4L4 -4").attr("stroke", "#808080").attr("stroke-width", "2").leer().zu();
    e.text(" entfallen (an der alten Stelle)");
    e.zu().nl();
}

void Zeichnung::tabelle(pkl::Element& e) {
    e.auf("section").attr("class", "vergleich").nl();
    e.auf("h2").text("Vergleich mit ").name(alt_).text(" (Toleranz ").cp437(meter(toleranz_)).text(" m, ");
    e.zahl(zeilenAnzahl_).text(zeilenAnzahl_ == 1 ? " Zeile)" : " Zeilen)").zu().nl();
    if (zeilen_.empty()) {
        e.auf("p").attr("class", "leer").text("Die Listen stimmen \u00fcberein.").zu().nl();
    } else {
        e.auf("table").attr("id", "vergleich").auf("tr").auf("th").text("Befund").zu().zu().nl();
        for (const Zeile& z : zeilen_) {
            e.auf("tr")
                .attr("class", "v")
                .auf("td")
                .auf("a")
                .attr("href", "#" + z.ziel)
                .cp437(z.text)
                .zu()
                .zu()
                .zu()
                .nl();
        }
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
