// pkvergl <alt> <neu> [-t=<toleranz>] [-p=<seite>]
//
// Compares two KDL lists or EDBS files (any mix) point by point: which
// points moved, by how much and which way, which are new, gone or
// renumbered, whose attributes changed. Both are read as pkplan reads them.
// A point is known by its number; the first point of a number counts in
// each list. A point new in <neu> and one gone from <alt> at exactly the
// same place are one point renumbered. Lists in different position systems
// are not compared: pktrafo converts them first.
//
// The run, in this order: banner; arguments; opening both lists and
// reading them; the page, when asked for, opened as pkplan opens its page;
// the header; the lines of the comparison; the counts and the verdict; the
// page written.
#include "system/cp437.h"
#include "system/dostext.h"
#include "format/edbs.h"
#include "kennung/pkvergl.h"
#include "seite/hinweise_anbindung.h"
#include "lauf/konsole.h"
#include "lauf/meldung.h"
#include "lauf/oeffnen.h"
#include "pkvergl.h"
#include "plan.h"
#include "system/plattform.h"
#include "seite/seite.h"
#include "vergleich.h"
#include "seite/ziel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pkv {

namespace {

using pk::Konsole;

// "12 Punkte", "1 Punkt"
Konsole& anzahl(Konsole& k, std::int64_t n, const char* eins, const char* mehr) {
    return k.zahl(n).text(n == 1 ? eins : mehr);
}

void kopf(Konsole& kon, const char* was, const std::string& name, const Liste& l) {
    kon.text(was).roh(name).text(l.edbs ? " (EDBS-Datei), " : " (KDL-Liste), ");
    anzahl(kon, l.punkte, " Punkt", " Punkte");
    if (l.fehler > 0) {
        if (l.edbs)
            anzahl(kon.text(", Fehler in "), l.fehler, " Zeile", " Zeilen");
        else
            anzahl(kon.text(", "), l.fehler, " ungültige Zeile"_437, " ungültige Zeilen"_437);
    }
    kon.nl();
}

int vergleichen(Konsole& kon, int argc, char** argv) {
    const Auftrag auf = auftrag(argc, argv);
    const bool mitSeite = !auf.seite.empty();

    pk::Oeffner<Fehler> dateien(kon);
    dateien.vorab(auf.alt);
    dateien.vorab(auf.neu);
    if (mitSeite) dateien.vorab(auf.seite);
    pk::Eingabedatei altDatei, neuDatei;
    dateien.lies(altDatei, auf.alt);
    dateien.lies(neuDatei, auf.neu);
    Liste alt, neu;
    if (!lies(altDatei, alt, false)) fehler(Fehler::nichtLesbar, {auf.alt});
    if (!lies(neuDatei, neu, mitSeite)) fehler(Fehler::nichtLesbar, {auf.neu});
    // lists in different position systems are not compared: the page, not
    // opened yet, stays as it is
    const bool andereLage = !alt.lage.empty() && !neu.lage.empty() && alt.lage != neu.lage;
    pk::Schreiber seiteDatei;
    if (mitSeite && !andereLage)
        dateien.schreibe(seiteDatei, auf.seite, {}, [](int fd, const std::string& name) {
            if (!pkl::ueberschreibbar(fd, name)) fehler(Fehler::keineSeite, {name});
        });
    dateien.fertig();

    kopf(kon, "Alt: ", auf.alt, alt);
    kopf(kon, "Neu: ", auf.neu, neu);
    kon.text("Toleranz: ").text(meter(auf.toleranz)).text(" m").nl().nl();

    if (andereLage) {
        kon.text("Die Listen stehen in verschiedenen Lagesystemen (").text(alt.lage).text(" / ").text(neu.lage);
        kon.text("): erst mit pktrafo umrechnen.").nl();
        return kennung::lagesysteme;
    }

    Zeichnung zeichnung(auf.alt, auf.neu, auf.toleranz, neu.b.punkte);
    bool zeilen = false;
    std::string zeile;
    const Summe s = vergleiche(alt, neu, auf.toleranz, [&](const Befund& b) {
        zeile.clear();
        text(zeile, b);
        kon.text(zeile).nl();
        zeilen = true;
        if (mitSeite) zeichnung.befund(b);
    });
    if (zeilen) kon.nl();
    const std::vector<std::string> summe = zusammenfassung(s, alt, neu);
    for (const std::string& z : summe) kon.text(z).nl();

    if (mitSeite) {
        pkl::hinweise(neu.b);
        zeichnung.zusammenfassung(summe);
        const pkl::Ebene ebene = zeichnung.ebene();
        pkl::seite(
            neu.b, auf.neu, [&](std::string_view t) { seiteDatei.schreibe(t); }, &ebene);
        if (!seiteDatei.schliesse()) fehler(Fehler::schreibfehler, {auf.seite});
    }
    const bool fehlerhaft = alt.fehler > 0 || neu.fehler > 0 || alt.zuViele || neu.zuViele;
    return fehlerhaft ? kennung::ungueltig : s.zeilen ? kennung::abweichung : 0;
}

}  // namespace

}  // namespace pkv

int main(int argc, char** argv) {
    return pk::rahmen(argc, argv, pkv::kennung::kopf,
                      pk::Eigene(pkv::meldungen, pkv::Fehler::speicher, pkv::Fehler::zwischendatei), pkv::vergleichen);
}
