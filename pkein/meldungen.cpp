// pkein's messages: one row per kind of failure, its exit status beside
// its text.
#include "system/cp437.h"
#include "pkein.h"

#include "kennung/pkein.h"

#include <string_view>

namespace pke {

namespace {

using pk::Angaben;
using pk::Konsole;

// The number in a.zahl is cast back to Aufruffehler to pick one line naming the argument; nurHilfe
// adds none. Each case breaks instead of returning, so the usage text below follows every time.
void aufruf(Konsole& k, const Angaben& a) {
    switch (static_cast<Aufruffehler>(a.zahl)) {
        case nurHilfe: break;
        case unbekannteOption: k.text("Unbekannte Option ").roh(a.text).nl(); break;
        case doppelteOption: k.text("Option ").roh(a.text).text(" doppelt").nl(); break;
        case lagestatus: k.text("Option ").roh(a.text).text(": Lagestatus 0 bis 999").nl(); break;
        case trenner: k.text("Option ").roh(a.text).text(": Trenner ; , oder tab").nl(); break;
    }
    pk::texte::aufruf(
        k, {kennung::version, "Aufruf: PKEIN <quelle> <ziel> [-t=<trenner>] [-l=<ls>]",
            "        <quelle>        CSV-Datei mit Kopfzeile (UTF-8 oder Windows-1252)",
            "        <ziel>          KDL-Liste", "        -t=<trenner>    ; , oder tab (ohne: aus der Kopfzeile)",
            "        -l=<ls>         Lagestatus jedes Punktes, 0 bis 999"});
}

// "Spalte für Hochwert fehlt (gesucht: Hochwert, Hoch, ...)", each missing
// one on its line (a.text, the lines as the run made them).
void spalteFehlt(Konsole& k, const Angaben& a) {
    std::string_view t = a.text;
    // Prints up to each line break, then drops that part and the break: "A\nB\n" gives A, then B.
    // Text after the last "\n" would not be shown, so einlesen ends every entry with one.
    for (std::size_t i; (i = t.find('\n')) != t.npos; t.remove_prefix(i + 1)) k.text(t.substr(0, i)).nl();
}

// One row for each Fehler before anzahl, in the enum's order. Statuses 3 and 7 stand in several
// rows, so only the message tells those kinds apart.
constexpr pk::Ausgang<Fehler> tabelle[] = {
    {Fehler::aufruf, 1, aufruf},
    {Fehler::nichtLesbar, 2, pk::texte::nichtLesbar},
    {Fehler::nichtSchreibbar, 3, pk::texte::nichtSchreibbar},
    {Fehler::andereArt, 3, [](Konsole& k, const Angaben& a) { pk::texte::fremdeArt(k, a.text, "KDL-Liste", "pkein"); }},
    {Fehler::schreibfehler, 4, pk::texte::schreibfehler},
    {Fehler::belegt, 5, pk::texte::belegt},
    {Fehler::konsole, 6, pk::texte::konsoleInDatei},
    {Fehler::speicher, 7, pk::texte::speicher},
    {Fehler::zwischendatei, 7, pk::texte::zwischendatei},
    {Fehler::spalteFehlt, 8, spalteFehlt},
    {Fehler::ungueltig, 9,
     [](Konsole& k, const Angaben& a) {
         // The count is of reports, so a quoted record running over three lines counts once.
         k.text("Die CSV-Datei hat ").zahl(a.zahl).text(a.zahl == 1 ? " ungültige Zeile"_437 : " ungültige Zeilen"_437);
         k.text(": nichts geschrieben.").nl();
     }},
    {Fehler::istEingabe, 3, pk::texte::istEingabe},
};

}  // namespace

// External despite const, because pkein.h declares it extern; main hands it to pk::rahmen through
// pk::Eigene.
const pk::Tabelle<Fehler> meldungen(tabelle);

}  // namespace pke
