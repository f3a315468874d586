/*
 * Puts the reason why a line or a file gives no point into one German sentence without a line
 * break. The umlauts are single bytes of code page 437, so the text has to be recoded before it is
 * shown as UTF-8.
 */
#include "gruende.h"

#include "edbs.h"

namespace pkg {

using namespace pk::kdl;

std::string grundText(const Grund& g) {
    using Art = Grund::Art;
    switch (g.art) {
        case Art::zuLang: return "Die Zeile ist l\x84nger als " + std::to_string(grenze) + " Zeichen.";
        case Art::punkt:
            return "In Spalte " + std::to_string(g.spalte) +
                   " (ab 0 gez\x84hlt) steht nicht der Punkt \".\" des Formats.";
        case Art::felder: return std::string("Weniger als zehn Felder: ") + felder[g.feld].name + " fehlt.";
        case Art::bereich: {
            const Feld& f = felder[g.feld];
            // The literal is split after \xE1 because a hex escape takes every hex digit that
            // follows, and the "e" of "erhalb" is one.
            return std::string("Feld ") + f.name +
                   " au\xE1"
                   "erhalb von " +
                   std::to_string(f.lesbar.min) + " bis " + std::to_string(f.lesbar.max) + ".";
        }
    }
    return {};
}

std::string kurzerSatz(std::size_t laenge) {
    // Columns count from 0, so the last one needed is mindestLaenge - 1.
    return "FEIN-Satz mit " + std::to_string(laenge) + " statt " + std::to_string(pk::edbs::fein::laenge) +
           " Zeichen: unvollst\x84ndig, die Punktfelder reichen bis Spalte " +
           std::to_string(pk::edbs::fein::mindestLaenge - 1);
}

std::string ohneAend(std::int64_t zeilen) {
    return "Kein AEND-Satz nach Zeile " + std::to_string(zeilen) + ": Datei unvollst\x84ndig!";
}

}  // namespace pkg
