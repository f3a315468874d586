// pkplan's messages: one row per kind of failure, its exit status beside
// its text.
#include "pkplan.h"

#include "kennung/pkplan.h"

namespace pkl {

namespace {

using pk::Angaben;
using pk::Konsole;

constexpr pk::Ausgang<Fehler> tabelle[] = {
    {Fehler::aufruf, 1,
     [](Konsole& k, const Angaben&) {
         pk::texte::aufruf(k, {kennung::version, "Aufruf: PKPLAN <datei> [<ziel>]",
                               "        <datei>         KDL-Liste oder EDBS-Datei",
                               "        <ziel>          HTML-Seite (ohne: <datei> mit .html)"});
     }},
    {Fehler::nichtLesbar, 2, pk::texte::nichtLesbar},
    {Fehler::nichtSchreibbar, 3, pk::texte::nichtSchreibbar},
    {Fehler::keineSeite, 3,
     [](Konsole& k, const Angaben& a) { pk::texte::fremdeArt(k, a.text, "HTML-Seite", "pkplan"); }},
    {Fehler::schreibfehler, 4, pk::texte::schreibfehler},
    {Fehler::belegt, 5, pk::texte::belegt},
    {Fehler::konsole, 6, pk::texte::konsoleInDatei},
    {Fehler::speicher, 7, pk::texte::speicher},
    {Fehler::istEingabe, 3, pk::texte::istEingabe},
    {Fehler::zwischendatei, 4, pk::texte::zwischendatei},
};

}  // namespace

const pk::Tabelle<Fehler> meldungen(tabelle);

}  // namespace pkl
