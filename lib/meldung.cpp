/*
 * Writes the programs' German console messages and frames a program's run: rahmen sets up the
 * platform layer, then builds the console and hands it to lauf.
 */
#include "meldung.h"

#include "plattform.h"

#include <memory>

namespace pk::texte {

void nichtLesbar(Konsole& k, const Angaben& a) {
    // The literal is split because a hex escape takes in each hex digit after it: unsplit, the two
    // f would join \x94.
    k.text("Kann Datei ").roh(a.text).text(" nicht zum Lesen \x94" "ffnen!").nl();
}

void nichtSchreibbar(Konsole& k, const Angaben& a) {
    k.text("Kann Datei ").roh(a.text).text(" nicht zum Schreiben \x94" "ffnen!").nl();
}

void schreibfehler(Konsole& k, const Angaben& a) {
    k.text("Fehler beim Schreiben der Datei ").roh(a.text).text("!").nl();
}

void belegt(Konsole& k, const Angaben& a) {
    k.text("Datei ").roh(a.text).text(" wird gerade von einem anderen Programm benutzt!").nl();
}

void zeile(Konsole& k, std::string_view t) {
    bool umbruch = !t.empty() && t.back() == '\n';
    // The line's own LF is cut off here and replaced by nl, which gives the console's line break.
    if (umbruch) t.remove_suffix(1);
    k.roh(t);
    if (umbruch) k.nl();
}

void zeilenfehler(Konsole& k, const char* datei, const char* was, const Angaben& a) {
    k.text("Fehler in ").text(datei).nl();
    k.text(was).text(" ").zahl(a.zahl).text(": ");
    zeile(k, a.text);
    k.nl();
}

}  // namespace pk::texte

namespace pk {

int rahmen(int argc, char** argv, int (*lauf)(Konsole&, int, char**)) {
    os::standardKanaele();
    os::signaleEinrichten();
    os::konsoleRoh();
    auto kon = std::make_unique<Konsole>(1, Konsole::utf8Fuer(1));
    return lauf(*kon, argc, argv);
}

}  // namespace pk
