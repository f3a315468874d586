// pktrafo's messages: one row per kind of failure, its exit status beside
// its text.
#include "system/cp437.h"
#include "pktrafo.h"

#include "kennung/pktrafo.h"

namespace pkt {

namespace {

using pk::Angaben;
using pk::Konsole;

void aufruf(Konsole& k, const Angaben& a) {
    switch (static_cast<Aufruffehler>(a.zahl)) {
        // Too few or too many arguments, or a plain request for help: a.text is empty here, so
        // there is no reason to print.
        case nurHilfe: break;
        case unbekanntSystem:
            k.text("Unbekanntes System ").roh(a.text).text(": GK, GK2 bis GK5, UTM32 oder UTM33").nl();
            break;
        case gkAlsZiel: k.text("Nach ").roh(a.text).text(" nur mit Meridianstreifen: GK2 bis GK5").nl(); break;
        case gleichesSystem: k.text("Von und nach ").roh(a.text).text(": dasselbe System").nl(); break;
        case unbekannteOption: k.text("Unbekannte Option ").roh(a.text).nl(); break;
        case doppelteOption: k.text("Option ").roh(a.text).text(" doppelt").nl(); break;
        case lagestatus: k.text("Option ").roh(a.text).text(": Lagestatus 0 bis 999").nl(); break;
        case ohneGitter: k.text("Option ").roh(a.text).text(" ohne Dateinamen").nl(); break;
    }
    pk::texte::aufruf(
        k, {kennung::version, "Aufruf: PKTRAFO <quelle> <ziel> <von> <nach> [-g=<gitter>] [-l=<ls>]",
            "        <quelle>        KDL-Liste oder EDBS-Datei", "        <ziel>          Ausgabedatei derselben Art",
            "        <von>           GK, GK2 bis GK5, UTM32 oder UTM33",
            "        <nach>          GK2 bis GK5, UTM32 oder UTM33",
            "        -g=<gitter>     NTv2-Gitter (ohne: BETA2007.gsb von PROJ)",
            "        -l=<ls>         Lagestatus jedes Punktes, 0 bis 999"});
}

// Each row is kind, exit status, text. Several kinds share a status (3 for the output, 8 for grid
// and PROJ), so only the text tells them apart. A text may read only the fields its fehler() call
// fills, in the order text, zahl, text2.
constexpr pk::Ausgang<Fehler> tabelle[] = {
    {Fehler::aufruf, 1, aufruf},
    {Fehler::nichtLesbar, 2, pk::texte::nichtLesbar},
    {Fehler::nichtSchreibbar, 3, pk::texte::nichtSchreibbar},
    {Fehler::andereArt, 3,
     [](Konsole& k, const Angaben& a) {
         // pruefeArt() sets zahl to 1 when the input is EDBS: the kind named is the one this run
         // would write, not the one found in the existing output.
         pk::texte::fremdeArt(k, a.text, a.zahl == 1 ? "EDBS-Datei" : "KDL-Liste", "pktrafo");
     }},
    {Fehler::schreibfehler, 4, pk::texte::schreibfehler},
    {Fehler::belegt, 5, pk::texte::belegt},
    {Fehler::konsole, 6, pk::texte::konsoleInDatei},
    {Fehler::speicher, 7, pk::texte::speicher},
    {Fehler::gitterFehlt, 8,
     [](Konsole& k, const Angaben& a) {
         // Raised only without -g, so a.text is the bare file name looked for, not a path.
         k.text("Gitter ")
             .roh(a.text)
             .text(" nicht gefunden: nicht in den Datenordnern von PROJ (PROJ_DATA, Paket proj-data)!")
             .nl();
     }},
    {Fehler::gitterNichtLesbar, 8,
     [](Konsole& k, const Angaben& a) {
         k.text("Kann Gitterdatei ").roh(a.text).text(" nicht zum Lesen öffnen!"_437).nl();
     }},
    {Fehler::keinNtv2, 8,
     [](Konsole& k, const Angaben& a) { k.text("Datei ").roh(a.text).text(" ist kein NTv2-Gitter!").nl(); }},
    {Fehler::gitterBeschaedigt, 8,
     [](Konsole& k, const Angaben& a) { k.text("Gitter ").roh(a.text).text(" ist beschädigt!"_437).nl(); }},
    {Fehler::gitterNichtEtrs, 8,
     [](Konsole& k, const Angaben& a) {
         // The label is only shown: lies() decides by the target ellipsoid's axes, not by
         // SYSTEM_T.
         k.text("Gitter ").roh(a.text).text(" führt nicht nach ETRS89 (SYSTEM_T "_437).roh(a.text2).text(")!").nl();
     }},
    {Fehler::gitterName, 8,
     [](Konsole& k, const Angaben& a) {
         k.text("Gitter ").roh(a.text).text(": PROJ kann diesen Namen nicht lesen!").nl();
     }},
    {Fehler::proj, 8,
     [](Konsole& k, const Angaben& a) { k.text("PROJ kann die Umrechnung nicht einrichten: ").roh(a.text).nl(); }},
    {Fehler::ungueltig, 9, pk::texte::nichtsGeschrieben},
    {Fehler::nichtUmrechenbar, 10,
     [](Konsole& k, const Angaben& a) {
         // umrechnen() tests for invalid lines first, so status 9 wins over 10 when a file has
         // both.
         k.zahl(a.zahl).text(a.zahl == 1 ? " Punkt" : " Punkte").text(" nicht umrechenbar: nichts geschrieben.").nl();
     }},
    {Fehler::istEingabe, 3, pk::texte::istEingabe},
};

}  // namespace

const pk::Tabelle<Fehler> meldungen(tabelle);

}  // namespace pkt
