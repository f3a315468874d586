// pkwandl's messages: one entry per kind of failure, its exit status beside
// its text.
#include "pkwandl.h"

#include <iterator>

namespace pkw {

namespace {

using pk::Angaben;
using pk::Konsole;

// Prints the help for status 1. The umlauts are single code page 437 bytes (0x81), so a line has
// as many bytes as characters.
void usage(Konsole& k, const Angaben&) {
    static const char* const zeilen[] = {
        "Version 1.02",
        "Aufruf: PKWANDL <Projekt> <AntrNr> [-optionen]",
        "        <Projekt>        Projektname",
        "        <AntrNr>         Antragsnummer",
        "",
        "Optionen: -i=<inf-datei> Inf-Datei",
        "          -a=<amt>       Amt-K\x81rzel",
        "                         oder Nummer",
        "          -g=<gemarkung> Gemarkungs-K\x81rzel",
        "                         oder Nummer",
        "          -j=<jahr>      Jahr der Berechnung",
        "          -l=<lga>       Lagegenauigkeit",
        "                         der Festpunkte",
        "                         1 = AP-Feld",
        "                         3 = PP-Feld",
    };
    for (const char* z : zeilen) {
        std::string_view t = z;
        k.textBreit(t, t.empty() ? 0 : 46).nl();
    }
}

// An INF line that ends the run: its number after the words, the line below.
void infZeile(Konsole& k, const Angaben& a, const char* was) {
    // Statuses 8, 13 and 14 share this form. The number follows `was` directly, so `was` must end
    // in a blank: "Ungültige Nummer in Zeile " and 7 give "... in Zeile 7".
    k.text("Fehler in INF-Datei").nl();
    k.text(was).zahl(a.zahl).nl();
    pk::texte::zeile(k, a.text);
    k.nl();
}

// A row is found by its position, which is the value of its Fehler, so the rows must stand in the
// order of the enum. The status is no key: 19 stands in two rows.
constexpr pk::Eintrag tabelle[] = {
    {1, usage},
    {2, pk::texte::nichtLesbar},
    {3, pk::texte::nichtSchreibbar},
    {4,
     [](Konsole& k, const Angaben&) {
         k.text("Umgebungsvariable PKWANDL nicht gesetzt!").nl();
         k.text("Geben Sie mit der Option -i=<infdatei> die INF-Datei an,").nl();
         k.text("oder sprechen Sie mit Ihrem Systembetreuer!").nl();
     }},
    {5, [](Konsole& k, const Angaben& a) { pk::texte::zeilenfehler(k, "INF-Datei", "Unbekannte Variable in Zeile", a); }},
    {6,
     [](Konsole& k, const Angaben& a) {
         // a.text follows "Unbekannte" without a blank and so brings the ending itself: "s Amt"
         // gives "Unbekanntes Amt: ", " Gemarkung" gives "Unbekannte Gemarkung: ".
         k.text("Unbekannte").text(a.text).text(": ").roh(a.text2).nl();
         k.text("Bitte erg\x84nzen Sie die INF-Datei!").nl();
     }},
    {7,
     [](Konsole& k, const Angaben& a) {
         k.text("Ung\x81ltiger Wert: ").roh(a.text).text(" in Option: ").text(a.text2).text(" !").nl();
     }},
    {8, [](Konsole& k, const Angaben& a) { infZeile(k, a, "Unbekannte Lagegenauigkeit in Zeile "); }},
    {9, [](Konsole& k, const Angaben& a) { k.text("Antragsnummer nicht numerisch: ").roh(a.text).nl(); }},
    {10,
     [](Konsole& k, const Angaben& a) {
         k.text("Argument ").zahl(a.zahl).text(" ist keine Option: ").roh(a.text).nl();
     }},
    {11,
     [](Konsole& k, const Angaben& a) {
         // The literal is split after \x94 because a hex escape runs on over every hex digit, and
         // the "c" of "chstens" is one.
         k.text("Projektname zu lang (h\x94" "chstens 8 Zeichen): ").roh(a.text).nl();
     }},
    {12,
     [](Konsole& k, const Angaben& a) {
         k.text("Antragsnummer zu gro\xE1 (h\x94" "chstens 6 Stellen): ").roh(a.text).nl();
     }},
    {13, [](Konsole& k, const Angaben& a) { infZeile(k, a, "Ung\x81ltige Nummer in Zeile "); }},
    {14, [](Konsole& k, const Angaben& a) { infZeile(k, a, "Zu viele Eintr\x84ge in Zeile "); }},
    {15,
     [](Konsole& k, const Angaben& a) { pk::texte::zeilenfehler(k, "KDL-Datei", "Ung\x81ltige Punktzeile in Zeile", a); }},
    {16,
     [](Konsole& k, const Angaben&) {
         // The limit is written out here and must agree with pk::edbs::fein::maxSaetze, at which
         // Zaehler::weiter throws: 999999 points pass, the next one ends the run.
         k.text("Zu viele Punkte: h\x94" "chstens 999999 in einer EDBS-Datei!").nl();
     }},
    {17, pk::texte::schreibfehler},
    {18, pk::texte::belegt},
    {19, [](Konsole& k, const Angaben& a) { k.text("Ung\x81ltiges Zeichen im Projektnamen: ").roh(a.text).nl(); }},
    {19, [](Konsole& k, const Angaben& a) { k.text("Projektname ist ein Ger\x84tename: ").roh(a.text).nl(); }},
    {20,
     [](Konsole& k, const Angaben& a) {
         k.text("Fehler in INF-Datei").nl();
         // The failure concerns a whole section, so a.text names that section and no line number
         // is given.
         k.text("Kein Eintrag im Abschnitt ").text(a.text).nl();
     }},
    {21, pk::texte::konsoleInDatei},
    {22, pk::texte::speicher},
};
// Stops the build when the table does not fit Fehler, since eintrag indexes it without a check at
// run time.
static_assert(pk::vollstaendig<Fehler>(tabelle));

const pk::Eintrag& eintrag(Fehler f) { return tabelle[static_cast<std::size_t>(f)]; }

}  // namespace

// Never returns: callers such as Zaehler::weiter rely on nothing after the call being run.
void fehler(Fehler f, pk::Angaben a) { throw Meldung{f, std::move(a)}; }

int status(Fehler f) { return eintrag(f).status; }

// Only prints; the exit status of the same Meldung is asked for separately through status.
void melde(pk::Konsole& k, const Meldung& m) { eintrag(m.fehler).melde(k, m.a); }

}  // namespace pkw
