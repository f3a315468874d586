/*
 * Builds the German messages the programs share and sets up the console they go to. Each printer
 * chains its parts into the Konsole it is given: fixed wording through text, names through roh,
 * counts through zahl, so each part gets its own conversion. Many share one signature, so that a
 * failure table can hold them as function pointers.
 */
#include "lauf/meldung.h"
#include "system/cp437.h"

#include "system/dostext.h"
#include "system/plattform.h"

namespace pk::texte {

void aufruf(Konsole& k, std::initializer_list<const char*> zeilen, int breite) {
    for (std::string_view z : zeilen) k.textBreit(z, z.empty() ? 0 : breite).nl();
}

void nichtLesbar(Konsole& k, const Angaben& a) {
    // text() expects code page 437, so a literal with an umlaut carries _437; plain ASCII ones do
    // without.
    k.text("Kann Datei ").roh(a.text).text(" nicht zum Lesen öffnen!"_437).nl();
}

void nichtSchreibbar(Konsole& k, const Angaben& a) {
    k.text("Kann Datei ").roh(a.text).text(" nicht zum Schreiben öffnen!"_437).nl();
}

void schreibfehler(Konsole& k, const Angaben& a) {
    k.text("Fehler beim Schreiben der Datei ").roh(a.text).text("!").nl();
}

void belegt(Konsole& k, const Angaben& a) {
    k.text("Datei ").roh(a.text).text(" wird gerade von einem anderen Programm benutzt!").nl();
}

void konsoleInDatei(Konsole& k, const Angaben& a) {
    // Must come before the text: it empties the buffer, which would otherwise drop this message
    // too.
    k.aufFehlerkanal();
    k.text("Die Konsolenausgabe geht in die Datei ").roh(a.text).text("!").nl();
}

void speicher(Konsole& k, const Angaben&) { k.text("Nicht genug Arbeitsspeicher!").nl(); }

void zwischendatei(Konsole& k, const Angaben& a) {
    k.text("Kann die Zwischendatei in ").roh(a.text).text(" nicht schreiben!").nl();
}

void fremdeArt(Konsole& k, std::string_view name, std::string_view art, std::string_view programm) {
    k.text("Datei ").roh(name).text(" ist keine ").text(art).text(": ").text(programm);
    k.text(" überschreibt sie nicht!"_437).nl();
}

void istEingabe(Konsole& k, const Angaben& a) { k.text("Datei ").roh(a.text).text(" ist die Eingabedatei!").nl(); }

void nichtsGeschrieben(Konsole& k, const Angaben& a) {
    // Only 1 takes the singular: 0 and 2 both give "Zeilen".
    const bool eins = a.zahl == 1;
    if (a.text2 == "E")
        k.text("Die EDBS-Datei hat Fehler in ").zahl(a.zahl).text(eins ? " Zeile" : " Zeilen");
    else
        k.text("Die KDL-Liste hat ").zahl(a.zahl).text(eins ? " ungültige Zeile"_437 : " ungültige Zeilen"_437);
    k.text(": nichts geschrieben.").nl();
}

void geraet(Konsole& k, const Angaben& a) { k.text("Datei ").roh(a.text).text(" ist ein Gerät!"_437).nl(); }

void jetztLeer(Konsole& kon) {
    Geleert& g = geleert();
    if (g.name.empty()) return;
    // Releases the console first, so that its texts precede the note on standard error.
    kon.freigeben();
    Konsole& fehler = Konsole::fehlerkanal();
    fehler.text("Die Datei ").roh(g.name).text(" ist jetzt leer; vorher hielt sie ").zahl(g.bytes).text(" Bytes.").nl();
    fehler.freigeben();
    // The empty name makes a second call return at once.
    g.name.clear();
}

void zeile(Konsole& k, std::string_view t, bool bytes) {
    bool umbruch = !t.empty() && t.back() == '\n';
    // Without a trailing "\n" no break is added, so the caller must end the line.
    if (umbruch) t.remove_suffix(1);
    bytes ? k.roh(t) : k.datei(t);
    if (umbruch) k.nl();
}

void zeilenfehler(Konsole& k, const char* datei, const char* was, const Angaben& a) {
    k.text("Fehler in ").text(datei).nl();
    k.text(was).text(" ").zahl(a.zahl).text(": ");
    zeile(k, a.text);
    // Text "AB\n" is thus followed by a blank line, "AB" only by its break.
    k.nl();
}

}  // namespace pk::texte

namespace pk {

Konsole& anfang() {
    os::standardKanaele();
    os::signaleEinrichten();
    os::konsoleRoh();
    // not on the heap: a run that finds no memory still reports it
    static Konsole kon(1, Konsole::utf8Fuer(1));
    return kon;
}

}  // namespace pk
