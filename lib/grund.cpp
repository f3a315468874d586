/*
 * Gives one German sentence for each kind of reason, built from the column or field the Grund
 * carries and the limits in felder.
 */
#include "grund.h"

namespace pk::kdl {

std::string grundText(const Grund& g) {
    using std::to_string;
    switch (g.art) {
        case Grund::Art::zuLang: return "Die Zeile ist l\x84nger als " + to_string(grenze) + " Zeichen.";
        case Grund::Art::punkt:
            return "In Spalte " + to_string(g.spalte) + " (ab 0 gez\x84hlt) steht nicht der Punkt \".\" des Formats.";
        case Grund::Art::felder: return std::string("Weniger als zehn Felder: ") + felder[g.feld].name + " fehlt.";
        case Grund::Art::bereich: {
            const Feld& f = felder[g.feld];
            // The literal is split because \xE1 would otherwise take the e behind it as a further
            // hex digit.
            return std::string("Feld ") + f.name + " au\xE1" "erhalb von " + to_string(f.lesbar.min) + " bis " +
                   to_string(f.lesbar.max) + ".";
        }
    }
    return {};
}

}  // namespace pk::kdl
