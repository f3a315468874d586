// pkaus's messages: one row per kind of failure, its exit status beside its
// text.
#include "system/cp437.h"
#include "pkaus.h"

#include "kennung/pkaus.h"

namespace pka {

namespace {

using pk::Angaben;
using pk::Konsole;

// Prints first what is wrong with the command line, chosen by a.zahl, then the usage text in every
// case; nurHilfe adds no line of its own, so a bare help request shows the usage alone.
void aufruf(Konsole& k, const Angaben& a) {
    switch (static_cast<Aufruffehler>(a.zahl)) {
        case nurHilfe: break;
        case unbekannteEndung:
            k.text("Unbekannte Dateiart ").roh(a.text).text(": .csv, .geojson oder .dxf").nl();
            break;
        case unbekannteOption: k.text("Unbekannte Option ").roh(a.text).nl(); break;
        case doppelteOption: k.text("Option ").roh(a.text).text(" doppelt").nl(); break;
    }
    pk::texte::aufruf(k, {kennung::version, "Aufruf: PKAUS <quelle> <ziel> [-s=<srs>]",
                          "        <quelle>        KDL-Liste oder EDBS-Datei",
                          "        <ziel>          Ausgabedatei: .csv, .geojson oder .dxf",
                          "        -s=<srs>        Bezugssystem: EPSG:25832, EPSG:25833,",
                          "                        EPSG:31466 bis EPSG:31469"});
}

// Indexed by a.zahl, which nurEigene fills with the Format's number, so the order must stay that
// of Format: a DXF target gives 2, "DXF-Datei".
constexpr const char* artName[] = {"CSV-Datei", "GeoJSON-Datei", "DXF-Datei"};

// One row for each Fehler before anzahl, in the enum's order; kinds may share a status, as the
// three with 3 do.
constexpr pk::Ausgang<Fehler> tabelle[] = {
    {Fehler::aufruf, 1, aufruf},
    {Fehler::nichtLesbar, 2, pk::texte::nichtLesbar},
    {Fehler::nichtSchreibbar, 3, pk::texte::nichtSchreibbar},
    {Fehler::andereArt, 3,
     [](Konsole& k, const Angaben& a) { pk::texte::fremdeArt(k, a.text, artName[a.zahl], "pkaus"); }},
    {Fehler::schreibfehler, 4, pk::texte::schreibfehler},
    {Fehler::belegt, 5, pk::texte::belegt},
    {Fehler::konsole, 6, pk::texte::konsoleInDatei},
    {Fehler::speicher, 7, pk::texte::speicher},
    {Fehler::unbekanntesSystem, 8,
     [](Konsole& k, const Angaben& a) {
         // The same codes stand in the usage text above; a new system has to be added to both.
         k.roh(a.text).text(": pkaus kennt EPSG:25832, 25833 und 31466 bis 31469").nl();
     }},
    {Fehler::utmOhneZone, 8,
     [](Konsole& k, const Angaben&) {
         // Raised by kopf for GeoJSON alone, when -s is absent and the coordinates look like UTM;
         // CSV and DXF carry on without a code.
         k.text("ETRS89/UTM ohne Zone: mit -s=EPSG:25832 oder -s=EPSG:25833 angeben").nl();
     }},
    {Fehler::ungueltig, 9, pk::texte::nichtsGeschrieben},
    {Fehler::zuVielePunkte, 9,
     [](Konsole& k, const Angaben&) { k.text("Die KDL-Liste hat mehr als 999999 Punkte: nichts geschrieben.").nl(); }},
    {Fehler::istEingabe, 3, pk::texte::istEingabe},
    {Fehler::zwischendatei, 4, pk::texte::zwischendatei},
};

}  // namespace

// External linkage comes from the extern declaration in pkaus.h; without it this const would be
// local to the file and main could not link to it.
const pk::Tabelle<Fehler> meldungen(tabelle);

}  // namespace pka
