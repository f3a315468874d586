// pkpruef's messages: one row per kind of its own failures, its exit status
// beside its text.
#include "system/cp437.h"
#include "pkpruef.h"

#include "kennung/pkpruef.h"
#include "pruefung/inhalt.h"

namespace pkp {

namespace {

using pk::Angaben;
using pk::Konsole;

// Each row ties a failure kind to its exit status and the function that prints its text from the
// values given to fehler. Statuses repeat: 1, 22 and 30 each serve two kinds, so a caller seeing
// only the status cannot tell them apart.
constexpr pk::Ausgang<Fehler> tabelle[] = {
    {Fehler::aufruf, 1,
     [](Konsole& k, const Angaben&) {
         // The 31 is plain text here, while pruefen returns kennung::hinweise; change both
         // together.
         pk::texte::aufruf(
             k, {kennung::version, "Aufruf: PKPRUEF <Projekt> <AntrNr> [-optionen]",
                 "        prüft KDL-Liste und INF-Datei wie PKWANDL"_437, "        PKPRUEF <quelle>",
                 "        prüft eine EDBS-Datei (ohne \".\": .EDB)"_437, "        -w: Hinweise ergeben den Status 31"});
     }},
    {Fehler::nichtLesbar, 2, pk::texte::nichtLesbar},
    {Fehler::belegt, 18, pk::texte::belegt},
    {Fehler::fehlerhaft, 30, [](Konsole& k, const Angaben& a) { k.text(pk::Inhalt::fehlerText(a.zahl)).nl(); }},
    {Fehler::konsole, 21, pk::texte::konsoleInDatei},
    {Fehler::speicher, 22, pk::texte::speicher},
    {Fehler::kdlListe, 1,
     [](Konsole& k, const Angaben& a) {
         // The name already carries any ".EDB" that edbsDatei appended.
         k.roh(a.text).text(" ist eine KDL-Liste; sie prüft: pkpruef <Projekt> <AntrNr> [-Optionen]"_437).nl();
     }},
    {Fehler::leer, 30, [](Konsole& k, const Angaben&) { k.text("Die Datei ist leer: keine EDBS-Datei.").nl(); }},
    {Fehler::zwischendatei, 22, pk::texte::zwischendatei},
};

}  // namespace

// The table's only way out of this file; main hands it on beside pkwandl's.
const pk::Tabelle<Fehler> meldungen(tabelle);

}  // namespace pkp
