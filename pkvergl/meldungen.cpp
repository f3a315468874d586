// pkvergl's messages: its own rows of the page's table (seite/meldungen.h),
// each failure's exit status beside its text.
#include "system/cp437.h"
#include "pkvergl.h"

#include "kennung/pkvergl.h"

namespace pkv {

namespace {

using pk::Angaben;
using pk::Konsole;

// Prints the line for what auftrag() found wrong, taken from a.zahl with the argument in a.text,
// and then the usage text in every case; nurHilfe adds no line of its own.
void aufruf(Konsole& k, const Angaben& a) {
    switch (static_cast<Aufruffehler>(a.zahl)) {
        case nurHilfe: break;
        case zuWenig: k.text("Zwei Dateien angeben: die alte und die neue").nl(); break;
        case unbekannteOption: k.text("Unbekannte Option ").roh(a.text).nl(); break;
        case doppelteOption: k.text("Option ").roh(a.text).text(" doppelt").nl(); break;
        // Reached when millimeter() gives -1: "-t=1000" and "-t=0,1234" end here, as does an empty
        // "-t=".
        case toleranz:
            k.text("Option ").roh(a.text).text(": Toleranz 0 bis 999,999 m, höchstens drei Nachkommastellen"_437).nl();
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

constexpr pk::Ausgang<Fehler> eigene[] = {
    {Fehler::aufruf, 1, aufruf},
};

// A named array because a string literal cannot itself be a template argument.
constexpr char name[] = "pkvergl";
constexpr pkl::Zeilen zeilen = pkl::tabelle<name>(eigene);

}  // namespace

// The extern declaration in pkvergl.h gives this const object external linkage, which main needs
// to pass it to pk::rahmen.
const pk::Tabelle<Fehler> meldungen(zeilen.zeile);

}  // namespace pkv
