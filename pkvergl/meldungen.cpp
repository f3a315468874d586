// pkvergl's messages: one row per kind of failure, its exit status beside
// its text.
#include "pkvergl.h"

#include "kennung/pkvergl.h"

namespace pkv {

namespace {

using pk::Angaben;
using pk::Konsole;

void aufruf(Konsole& k, const Angaben& a) {
    switch (static_cast<Aufruffehler>(a.zahl)) {
        case nurHilfe: break;
        case zuWenig: k.text("Zwei Dateien angeben: die alte und die neue").nl(); break;
        case unbekannteOption: k.text("Unbekannte Option ").roh(a.text).nl(); break;
        case doppelteOption: k.text("Option ").roh(a.text).text(" doppelt").nl(); break;
        case toleranz:
            k.text("Option ")
                .roh(a.text)
                .text(
                    ": Toleranz 0 bis 999,999 m, h\x94"
                    "chstens drei Nachkommastellen")
                .nl();
            break;
        case ohneSeite: k.text("Option ").roh(a.text).text(" ohne Dateinamen").nl(); break;
    }
    static const char* const zeilen[] = {
        kennung::version,
        "Aufruf: PKVERGL <alt> <neu> [-t=<toleranz>] [-p=<seite>]",
        "        <alt>, <neu>    KDL-Liste oder EDBS-Datei",
        "        -t=<toleranz>   Toleranz in Metern, 0 bis 999,999 (ohne: 0)",
        "        -p=<seite>      auch eine HTML-Seite mit den Verschiebungen",
    };
    for (const char* z : zeilen) k.text(z).nl();
}

constexpr pk::Ausgang<Fehler> tabelle[] = {
    {Fehler::aufruf, 1, aufruf},
    {Fehler::nichtLesbar, 2, pk::texte::nichtLesbar},
    {Fehler::nichtSchreibbar, 3, pk::texte::nichtSchreibbar},
    {Fehler::keineSeite, 3,
     [](Konsole& k, const Angaben& a) { pk::texte::fremdeArt(k, a.text, "HTML-Seite", "pkvergl"); }},
    {Fehler::schreibfehler, 4, pk::texte::schreibfehler},
    {Fehler::belegt, 5, pk::texte::belegt},
    {Fehler::konsole, 6, pk::texte::konsoleInDatei},
    {Fehler::speicher, 7, pk::texte::speicher},
    {Fehler::istEingabe, 3, pk::texte::istEingabe},
    {Fehler::zwischendatei, 4, pk::texte::zwischendatei},
};

}  // namespace

const pk::Tabelle<Fehler> meldungen(tabelle);

}  // namespace pkv
