/*
 * Turns the reason found for a rejected line into German sentences in code page 437, the umlauts
 * as hex escapes. grund tests the causes in a fixed order and stops at the first that holds;
 * grundText joins the parts it gives into one string. The two EDBS functions build their sentences
 * from the count passed in.
 */
#include "gruende.h"

#include "edbs.h"

namespace pk::kdl {

Grundtext grund(const Grund& g, std::string_view t, bool ersteZeile) {
    using Art = Grund::Art;
    Grundtext r;
    // The three bytes shift every column by three, so a reason that names a column would mislead;
    // this test therefore comes first.
    if (ersteZeile && t.starts_with("\xEF\xBB\xBF")) {
        r.vorn = "Die Datei beginnt mit der UTF-8-Kennung EF BB BF: als UTF-8 gespeichert? "
                 "Eine KDL-Liste steht in Codepage 437, ohne Kennung.";
        return r;
    }
    if (g.art == Art::zuLang) {
        r.vorn = "Die Zeile ist l\x84nger als " + std::to_string(grenze) + " Zeichen.";
        return r;
    }
    // the column the reason names: a dot's, or where its field begins
    const int spalte = g.art == Art::punkt || g.art == Art::keineZahl ? g.spalte : felder[g.feld].spalten.von;
    // Columns count from 0: in a line of 40 characters, column 40 is the first one missing. A
    // column inside the text keeps its own reason, however short the line.
    if (t.size() < static_cast<std::size_t>(laenge) && static_cast<std::size_t>(spalte) >= t.size()) {
        r.vorn = "Die Zeile hat nur " + std::to_string(t.size()) + " Zeichen; eine Punktzeile hat " +
                 std::to_string(laenge) + ".";
        return r;
    }
    const Feld& f = felder[g.feld];
    switch (g.art) {
        case Art::zuLang: break;
        case Art::punkt:
            r.vorn = "In Spalte " + std::to_string(g.spalte) + " (ab 0 gez\x84hlt) steht nicht der Punkt \".\" des Formats.";
            return r;
        case Art::feldFehlt: r.vorn = std::string("Weniger als zehn Felder: ") + f.name + " fehlt."; break;
        case Art::keineZahl: {
            // as the reading splits the line, at most 20 characters
            const std::size_t n = static_cast<std::size_t>(g.bis - g.spalte);
            r.vorn = std::string("Feld ") + f.name + " ist keine Zahl: \"";
            // A view into the caller's line, which must outlive the Grundtext; bis is exclusive,
            // so spalte 10 and bis 14 quote four characters.
            r.zitat = t.substr(static_cast<std::size_t>(g.spalte), n < 20 ? n : 20);
            r.hinten = "\" (ab Spalte " + std::to_string(g.spalte) + ", ab 0 gez\x84hlt).";
            break;
        }
        case Art::bereich:
            r.vorn = std::string("Feld ") + f.name + " au\xE1" "erhalb von " + std::to_string(f.lesbar.min) + " bis " +
                     std::to_string(f.lesbar.max) + ".";
            break;
    }
    // Only the reasons that break out of the switch get here; a missing dot has already returned.
    if (std::size_t tab = t.find('\t'); tab != std::string_view::npos)
        r.tab = "Die Zeile enth\x84lt einen Tabulator (Spalte " + std::to_string(tab) +
                ", ab 0 gez\x84hlt); die Felder stehen dann nicht in ihren Spalten.";
    return r;
}

std::string grundText(const Grund& g, std::string_view zeile, bool ersteZeile) {
    Grundtext t = grund(g, zeile, ersteZeile);
    return t.vorn + std::string(t.zitat) + t.hinten + (t.tab.empty() ? "" : "\n" + t.tab);
}

}  // namespace pk::kdl

namespace pk::edbs {

std::string kurzerSatz(std::size_t laenge) {
    // A record of 139 characters fills columns 0 to 138, so column 139, the last of xNk, is
    // missing.
    return "FEIN-Satz mit " + std::to_string(laenge) + " statt " + std::to_string(fein::laenge) +
           " Zeichen: unvollst\x84ndig, die Punktfelder reichen bis Spalte " + std::to_string(fein::mindestLaenge - 1);
}

std::string ohneAend(std::int64_t zeilen) {
    return "Kein AEND-Satz nach Zeile " + std::to_string(zeilen) + ": Datei unvollst\x84ndig!";
}

}  // namespace pk::edbs
