// pkplan's messages: its own rows of the page's table (seite/meldungen.h),
// each failure's exit status beside its text.
#include "pkplan.h"

#include "kennung/pkplan.h"

namespace pkl {

namespace {

using pk::Angaben;
using pk::Konsole;

constexpr pk::Ausgang<Fehler> eigene[] = {
    {Fehler::aufruf, 1,
     [](Konsole& k, const Angaben&) {
         pk::texte::aufruf(k, {kennung::version, "Aufruf: PKPLAN <datei> [<ziel>]",
                               "        <datei>         KDL-Liste oder EDBS-Datei",
                               "        <ziel>          HTML-Seite (ohne: <datei> mit .html)"});
     }},
};

constexpr char name[] = "pkplan";
constexpr Zeilen zeilen = tabelle<name>(eigene);

}  // namespace

const pk::Tabelle<Fehler> meldungen(zeilen.zeile);

}  // namespace pkl
