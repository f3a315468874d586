// pkwandl's messages: one row per kind of failure, its exit status beside
// its text.
#include "system/cp437.h"
#include "format/edbs.h"
#include "auftrag/auftrag.h"
#include "kennung/pkwandl.h"

#include <iterator>

namespace pkw {

namespace {

using pk::Angaben;
using pk::Konsole;

// Takes Angaben it does not use, so that it fits the table like the other rows' functions. The
// option list repeats by hand what initOptionen registers (-i, -a, -g, -j, -l) and the classes
// testLga admits (1 and 3), so a change there needs one here.
void usage(Konsole& k, const Angaben&) {
    // Texts with an umlaut carry _437; plain ASCII ones do without, their bytes being the same in
    // UTF-8 and code page 437.
    pk::texte::aufruf(k,
                      {kennung::version, "Aufruf: PKWANDL <Projekt> <AntrNr> [-optionen]",
                       "        <Projekt>        Projektname", "        <AntrNr>         Antragsnummer", "",
                       "Optionen: -i=<inf-datei> Inf-Datei", "          -a=<amt>       Amt-Kürzel"_437,
                       "                         oder Nummer", "          -g=<gemarkung> Gemarkungs-Kürzel"_437,
                       "                         oder Nummer", "          -j=<jahr>      Jahr der Berechnung",
                       "          -l=<lga>       Lagegenauigkeit", "                         der Festpunkte",
                       "                         1 = AP-Feld", "                         3 = PP-Feld"},
                      46);
}

// -a or -g naming no entry: the option's argument as typed.
void unbekannt(Konsole& k, const Angaben& a, const char* was) {
    // The argument arrives as optionen left it, upper-cased and with its first three characters
    // blanked: "-a=xyz" is shown as "   XYZ".
    k.text(was).roh(a.text).nl();
    k.text("Bitte ergänzen Sie die INF-Datei!"_437).nl();
}

// An INF line that ends the run: its number after the words, the line below
// (a line of UTF-8 as its bytes, one in code page 437 as the file's text).
void infZeile(Konsole& k, const Angaben& a, const char* was) {
    k.text("Fehler in INF-Datei").nl();
    k.text(was).zahl(a.zahl).nl();
    // Lesart::fehlt sets text2 to infUtf8 if the file was read as UTF-8 and leaves it empty for
    // code page 437; the comparison hands that choice on. The text already ends in a line break if
    // the file's line had one.
    pk::texte::zeile(k, a.text, a.text2 == infUtf8);
    k.nl();
}

// The Fehler value identifies a row, not the exit status: status 3 stands in three rows, 6 and 19
// in two each. The statuses do not run in order either (24 comes before 23), so check the whole
// table before giving a new row a number.
constexpr pk::Ausgang<Fehler> tabelle[] = {
    {Fehler::aufruf, 1, usage},
    {Fehler::nichtLesbar, 2, pk::texte::nichtLesbar},
    {Fehler::nichtSchreibbar, 3, pk::texte::nichtSchreibbar},
    {Fehler::ohneInf, 4,
     [](Konsole& k, const Angaben&) {
         k.text("Umgebungsvariable PKWANDL nicht gesetzt!").nl();
         k.text("Geben Sie mit der Option -i=<infdatei> die INF-Datei an,").nl();
         k.text("oder sprechen Sie mit Ihrem Systembetreuer!").nl();
     }},
    {Fehler::infZeile, 5,
     [](Konsole& k, const Angaben& a) {
         k.text("Fehler in INF-Datei").nl();
         k.text("Unbekannte Variable in Zeile ").zahl(a.zahl).text(": ");
         pk::texte::zeile(k, a.text, a.text2 == infUtf8);
         k.nl();
     }},
    {Fehler::unbekanntesAmt, 6, [](Konsole& k, const Angaben& a) { unbekannt(k, a, "Unbekanntes Amt: "); }},
    {Fehler::unbekannteGemarkung, 6, [](Konsole& k, const Angaben& a) { unbekannt(k, a, "Unbekannte Gemarkung: "); }},
    {Fehler::wert, 7,
     [](Konsole& k, const Angaben& a) {
         // text is the blanked, upper-cased argument, text2 the option's name from initOptionen:
         // "-j=abc" gives "   ABC" and "-J".
         k.text("Ungültiger Wert: "_437).roh(a.text).text(" in Option: ").text(a.text2).text(" !").nl();
     }},
    {Fehler::infKlasse, 8,
     [](Konsole& k, const Angaben& a) { infZeile(k, a, "Unbekannte Lagegenauigkeit in Zeile "); }},
    {Fehler::antragZiffern, 9,
     [](Konsole& k, const Angaben& a) { k.text("Antragsnummer nicht numerisch: ").roh(a.text).nl(); }},
    {Fehler::keineOption, 10,
     [](Konsole& k, const Angaben& a) {
         k.text("Argument ").zahl(a.zahl).text(" ist keine Option: ").roh(a.text).nl();
     }},
    {Fehler::projektLang, 11,
     [](Konsole& k, const Angaben& a) { k.text("Projektname zu lang (höchstens 8 Zeichen): "_437).roh(a.text).nl(); }},
    {Fehler::antragLang, 12,
     [](Konsole& k, const Angaben& a) {
         // Six digits is the width schreibeAknd gives this number in the AKND record.
         k.text("Antragsnummer zu groß (höchstens 6 Stellen): "_437).roh(a.text).nl();
     }},
    {Fehler::infNummer, 13, [](Konsole& k, const Angaben& a) { infZeile(k, a, "Ungültige Nummer in Zeile "_437); }},
    {Fehler::infVoll, 14, [](Konsole& k, const Angaben& a) { infZeile(k, a, "Zu viele Einträge in Zeile "_437); }},
    // text2: the call of pkpruef that names every invalid line, told on
    // standard error after the message
    {Fehler::punktzeile, 15,
     [](Konsole& k, const Angaben& a) {
         pk::texte::zeilenfehler(k, "KDL-Datei", "Ungültige Punktzeile in Zeile"_437, a);
         // Without a call to name, the hint would break off after its colon, so it is left out.
         if (!a.text2.empty())
             Konsole::fehlerkanal().text("Alle ungültigen Zeilen mit ihren Gründen nennt: "_437).roh(a.text2).nl();
     }},
    {Fehler::zuVielePunkte, 16, [](Konsole& k, const Angaben&) { k.text(pk::edbs::zuVielePunkte()).nl(); }},
    {Fehler::schreibfehler, 17, pk::texte::schreibfehler},
    {Fehler::belegt, 18, pk::texte::belegt},
    {Fehler::steuerzeichen, 19,
     [](Konsole& k, const Angaben& a) { k.text("Ungültiges Zeichen im Projektnamen: "_437).roh(a.text).nl(); }},
    {Fehler::geraetename, 19,
     [](Konsole& k, const Angaben& a) { k.text("Projektname ist ein Gerätename: "_437).roh(a.text).nl(); }},
    {Fehler::infLeer, 20,
     [](Konsole& k, const Angaben& a) {
         k.text("Fehler in INF-Datei").nl();
         k.text("Kein Eintrag im Abschnitt ").text(a.text).nl();
     }},
    {Fehler::konsole, 21, pk::texte::konsoleInDatei},
    {Fehler::speicher, 22, pk::texte::speicher},
    {Fehler::istEingabe, 3, pk::texte::istEingabe},
    {Fehler::infZeichen, 24,
     [](Konsole& k, const Angaben& a) { infZeile(k, a, "Zeichen ohne Entsprechung in Codepage 437 in Zeile "); }},
    {Fehler::edbsListe, 23,
     [](Konsole& k, const Angaben& a) {
         k.text("Datei ").roh(a.text).text(" ist eine EDBS-Datei, keine KDL-Liste!").nl();
         k.text("Zur KDL-Liste wird sie mit pkrueck.").nl();
     }},
    {Fehler::keineEdbs, 3,
     [](Konsole& k, const Angaben& a) { pk::texte::fremdeArt(k, a.text, "EDBS-Datei", "pkwandl"); }},
};

}  // namespace

// A const at namespace scope stays local to its file unless an earlier declaration makes it
// extern, so other files reach this table only through a header included above.
const pk::Tabelle<Fehler> meldungen(tabelle);

}  // namespace pkw
