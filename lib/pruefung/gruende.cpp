#include "pruefung/gruende.h"
#include "system/cp437.h"

#include "format/edbs.h"

#include <algorithm>

namespace pk::kdl {

namespace {

// A column counted from 1, as an editor shows it.
std::string ab1(int von0) { return std::to_string(von0 + 1); }

// The field in whose columns column c stands, or -1.
int feldIn(int c) {
    for (int i = 0; i < 10; ++i)
        if (c >= felder[i].spalten.von && c <= felder[i].spalten.bis) return i;
    return -1;
}

// The reason itself, without the tab's line.
void grundSelbst(Grundtext& r, const Grund& g, std::string_view t, bool ersteZeile) {
    using Art = Grund::Art;
    if (ersteZeile && t.starts_with("∩╗┐"_437)) {
        r.vorn =
            "Die Datei beginnt mit der UTF-8-Kennung EF BB BF: als UTF-8 gespeichert? "
            "Eine KDL-Liste steht in Codepage 437, ohne Kennung.";
        return;
    }
    if (g.art == Art::zuLang) {
        r.vorn = "Die Zeile ist länger als "_437 + std::to_string(grenze) + " Zeichen.";
        return;
    }
    // the column the reason names: a dot's, or where its field begins
    const int s = g.art == Art::punkt || g.art == Art::keineZahl ? g.spalte : felder[g.feld].spalten.von;
    if (t.size() < static_cast<std::size_t>(laenge) && static_cast<std::size_t>(s) >= t.size()) {
        r.vorn = "Die Zeile hat nur " + std::to_string(t.size()) + " Zeichen; eine Punktzeile hat " +
                 std::to_string(laenge) + ".";
        return;
    }
    const Feld& f = felder[g.feld];
    switch (g.art) {
        case Art::zuLang: break;
        case Art::punkt: r.vorn = "In Spalte " + ab1(g.spalte) + " steht nicht der Punkt \".\" des Formats."; return;
        case Art::feldFehlt: r.vorn = std::string("Weniger als zehn Felder: ") + f.name + " fehlt."; break;
        case Art::keineZahl: {
            // The character the reading stopped at is the fault of the field
            // in whose columns it stands (a letter in the metres of yVk
            // ends yVk's number there, and the reading takes what follows
            // for yNk): that field's columns are quoted. A character in no
            // field's columns: the field being read, as the reading splits
            // the line, at most 20 characters.
            if (const int k = feldIn(g.spalte); k >= 0) {
                const Spalten c = felder[k].spalten;
                const std::size_t von = static_cast<std::size_t>(c.von);
                const std::size_t bis = std::min(t.size(), static_cast<std::size_t>(c.bis) + 1);
                r.vorn = std::string("Feld ") + felder[k].name + " ist keine Zahl: \"";
                r.zitat = t.substr(von, bis - von);
                r.hinten = c.von == c.bis ? "\" (Spalte " + ab1(c.von) + ")."
                                          : "\" (Spalte " + ab1(c.von) + " bis " + ab1(c.bis) + ").";
                break;
            }
            const std::size_t n = static_cast<std::size_t>(g.bis - g.spalte);
            r.vorn = std::string("Feld ") + f.name + " ist keine Zahl: \"";
            r.zitat = t.substr(static_cast<std::size_t>(g.spalte), n < 20 ? n : 20);
            r.hinten = "\" (ab Spalte " + ab1(g.spalte) + ").";
            break;
        }
        case Art::bereich:
            r.vorn = std::string("Feld ") + f.name + " außerhalb von "_437 + std::to_string(f.lesbar.min) + " bis " +
                     std::to_string(f.lesbar.max) + ".";
            break;
    }
}

}  // namespace

Grundtext grund(const Grund& g, std::string_view t, bool ersteZeile) {
    Grundtext r;
    grundSelbst(r, g, t, ersteZeile);
    // a tab moves the fields out of their columns, whatever the reason says
    if (std::size_t tab = t.find('\t'); tab != std::string_view::npos)
        r.tab = "Die Zeile enthält einen Tabulator (Spalte "_437 + ab1(static_cast<int>(tab)) +
                "); die Felder stehen dann nicht in ihren Spalten.";
    return r;
}

std::string grundText(const Grund& g, std::string_view zeile, bool ersteZeile) {
    Grundtext t = grund(g, zeile, ersteZeile);
    return t.vorn + std::string(t.zitat) + t.hinten + (t.tab.empty() ? "" : "\n" + t.tab);
}

std::vector<Meldezeile> bericht(const Zeile& z, std::int64_t nr, const Grund& g) {
    std::vector<Meldezeile> r;
    r.push_back(Meldezeile("Ungültige Punktzeile in Zeile "_437).zahl(nr).text(": ").zitat(z.sicht()));
    const Grundtext t = grund(g, z.sicht(), nr == 1);
    r.push_back(Meldezeile("    ").text(t.vorn).zitat(t.zitat).text(t.hinten));
    if (!t.tab.empty()) r.push_back(Meldezeile("    ").text(t.tab));
    return r;
}

}  // namespace pk::kdl

namespace pk::edbs {

std::string kurzerSatz(std::size_t laenge) {
    return "FEIN-Satz mit " + std::to_string(laenge) + " statt " + std::to_string(fein::laenge) +
           " Zeichen: unvollständig, die Punktfelder reichen bis Spalte "_437 + std::to_string(fein::mindestLaenge);
}

std::string ohneAend(std::int64_t zeilen) {
    return "Kein AEND-Satz nach Zeile " + std::to_string(zeilen) + ": Datei unvollständig!"_437;
}

}  // namespace pk::edbs
