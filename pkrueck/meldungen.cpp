// pkrueck's messages: one row per kind of failure, its exit status beside
// its text.
#include "system/cp437.h"
#include "pkrueck.h"

#include "kennung/pkrueck.h"

#include "pruefung/gruende.h"

namespace pkr {

namespace {

using pk::Angaben;
using pk::Konsole;

// Pairs each failure of umsetzen with its exit status and text. Status 3 covers four kinds, all
// concerning the target: not writable, the input itself, a file of another kind, or a device.
constexpr pk::Ausgang<Fehler> tabelle[] = {
    {Fehler::aufruf, 1,
     [](Konsole& k, const Angaben&) {
         // Shown when fewer than two arguments are given; further ones are ignored.
         pk::texte::aufruf(k,
                           {kennung::version, "Aufruf: PKRUECK <quelle> <ziel>", "        <quelle>        EDB-Datei",
                            "        <ziel>          KDL-Datei"},
                           44);
     }},
    {Fehler::nichtLesbar, 2, pk::texte::nichtLesbar},
    {Fehler::nichtSchreibbar, 3, pk::texte::nichtSchreibbar},
    {Fehler::kurz, 4,
     [](Konsole& k, const Angaben& a) {
         // Here zahl is the number of the short line and text the line itself.
         pk::texte::zeilenfehler(k, "EDBS-Datei", "Unvollständiger Satz in Zeile"_437, a);
     }},
    {Fehler::schreibfehler, 5, pk::texte::schreibfehler},
    {Fehler::belegt, 6, pk::texte::belegt},
    {Fehler::ohneAend, 7,
     [](Konsole& k, const Angaben& a) {
         k.text("Fehler in EDBS-Datei").nl();
         // Here zahl is the count of lines read, known only after the whole file: 12 lines without
         // a valid end give 12.
         k.text(pk::edbs::ohneAend(a.zahl)).nl();
     }},
    {Fehler::konsole, 8, pk::texte::konsoleInDatei},
    {Fehler::speicher, 9, pk::texte::speicher},
    {Fehler::istEingabe, 3, pk::texte::istEingabe},
    {Fehler::keineEdbs, 10,
     [](Konsole& k, const Angaben& a) {
         k.text("Datei ").roh(a.text).text(" ist keine EDBS-Datei!").nl();
         // This advice fits because umsetzen raises keineEdbs only for a source recognised as a
         // KDL list.
         k.text("Eine KDL-Liste wird mit pkwandl zur EDBS-Datei.").nl();
     }},
    {Fehler::keineKdl, 3,
     [](Konsole& k, const Angaben& a) { pk::texte::fremdeArt(k, a.text, "KDL-Liste", "pkrueck"); }},
    {Fehler::geraet, 3, pk::texte::geraet},
};

}  // namespace

const pk::Tabelle<Fehler> meldungen(tabelle);

}  // namespace pkr
