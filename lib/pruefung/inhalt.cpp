/*
 * Turns the lines of a KDL list or an EDBS file into calls on an Empfaenger, and keeps the counts
 * the verdict is made of. zeile sends each line down the branch for its kind; gewohnteZeile and
 * gewohnterSatz pass by the general parse, and the points of all these paths meet in punkt. Each
 * entry raises zeilen_ first, because reports and points take their line number from it. ende has
 * to follow the last line, since a missing AEND record shows only then.
 */
#include "pruefung/inhalt.h"
#include "system/cp437.h"

#include "pruefung/gruende.h"

namespace pk {

// The check reports back through a callback that holds this, so the object must not move while it
// lives. The receiver and the Sammlung are not owned and have to outlive it.
Inhalt::Inhalt(Dateiart art, EdbsLesart lesart, Empfaenger& e, hinweise::Sammlung* sammlung)
    : edbs_(art == Dateiart::edbs),
      lesart_(lesart),
      e_(e),
      sammlung_(sammlung),
      pruefung_([this](std::int64_t nr, const edbs::Befund& b) { befund(nr, b); }) {}

// Every point is counted; a KDL list with more than an EDBS file holds is
// one pkwandl does not convert, and the hints keep none of its points.
void Inhalt::punkt(const kdl::Felder& f, const Zeile& z, std::int16_t lga, std::string_view nach) {
    // The count goes up before the comparison, so point number maxPunkte is still kept and the
    // next is the first that is not. Such a point still reaches the receiver, with behalten false.
    const bool behalten = ++punkte_ <= static_cast<std::int64_t>(hinweise::maxPunkte);
    if (!behalten && !edbs_ && abbruch_ == Abbruch::keiner) abbruch_ = Abbruch::zuVielePunkte;
    const Punkt p{f, lga, zeilen_};
    if (sammlung_ != nullptr) {
        if (behalten) {
            sammlung_->punkt(hinweise::aus(p));
            if (!nach.empty()) sammlung_->nachText(nach);
        } else
            sammlung_->verwirf();
    }
    e_.punkt(p, behalten, z);
}

void Inhalt::kdlZeile(const Zeile& z) {
    kdl::Felder f;
    kdl::Grund g;
    std::size_t ende = 0;
    switch (kdl::liesPunktzeile(z, f, &g, &ende)) {
        case kdl::Ergebnis::leer:
            ++leer_;
            e_.ohnePunkt(z, zeilen_);
            return;
        case kdl::Ergebnis::ungueltig:
            ++ungueltig_;
            // A later fault does not replace the first, though ungueltig_ goes on counting.
            if (abbruch_ == Abbruch::keiner) abbruch_ = Abbruch::punktzeile;
            e_.meldungFolgt();
            e_.ungueltig(z, zeilen_, g);
            return;
        case kdl::Ergebnis::punkt: punkt(f, z, 0, sammlung_ != nullptr ? kdl::nachText(z, ende) : ""); return;
    }
}

void Inhalt::edbsZeile(const Zeile& z) {
    const std::int64_t nr = zeilen_;
    // The check runs ahead of the switch so that its faults reach the receiver before the call for
    // the line itself.
    if (lesart_ == EdbsLesart::wiePkpruef) pruefung_.zeile(z, nr);
    kdl::Felder f;
    const edbs::Satz s = edbs::liesFein(z, f);
    aend_.satz(z, s);
    switch (s) {
        case edbs::Satz::uebergehen: e_.ohnePunkt(z, nr); return;
        case edbs::Satz::kurz:
            // the check has told it as the record's fault
            if (lesart_ == EdbsLesart::wiePkrueck) {
                const std::string t = edbs::kurzerSatz(z.laenge);
                befund(nr, edbs::Befund{t, {}, {}});
            }
            e_.ohnePunkt(z, nr);
            return;
        case edbs::Satz::punkt: punkt(f, z, static_cast<std::int16_t>(edbs::liesFeld(z, edbs::fein::lga))); return;
    }
}

void Inhalt::zeile(const Zeile& z) {
    ++zeilen_;
    if (edbs_)
        edbsZeile(z);
    else
        kdlZeile(z);
}

// Nothing here can find the line blank or invalid, and its length is set, not measured: the caller
// must have made sure of the plain form. The point gets lga 0 and no text after its fields.
void Inhalt::gewohnteZeile(const char* c) {
    ++zeilen_;
    Zeile z;
    z.text = const_cast<char*>(c);  // handed on as a line of the reader's, not changed
    z.laenge = kdl::laenge;
    z.umbruch = true;
    punkt(kdl::liesGewohnt(c), z);
}

void Inhalt::gewohnterSatz(const char* c) {
    ++zeilen_;
    Zeile z;
    z.text = const_cast<char*>(c);  // handed on as a line of the reader's, not changed
    z.laenge = edbs::fein::laenge;
    z.umbruch = true;
    if (lesart_ == EdbsLesart::wiePkpruef) pruefung_.zeile(z, zeilen_);
    // liesFein is passed by, so the AEND rule is told the kind directly; left out, ende would
    // judge without this record.
    aend_.satz(z, edbs::Satz::punkt);
    punkt(edbs::liesGewohnt(c), z, static_cast<std::int16_t>(edbs::liesFeld(z, edbs::fein::lga)));
}

void Inhalt::ende() {
    if (!edbs_) return;
    if (lesart_ == EdbsLesart::wiePkpruef) {
        pruefung_.ende(zeilen_);
    } else if (!aend_.erfuellt()) {
        const std::string t = edbs::ohneAend(zeilen_);
        // The fault carries the number of the last line read, 0 for an empty file.
        befund(zeilen_, edbs::Befund{t, {}, {}});
    }
}

Inhalt::Stand Inhalt::stand() const {
    Stand s;
    s.edbs = edbs_;
    s.abbruch = abbruch_;
    s.zeilen = zeilen_;
    s.punkte = punkte_;
    s.leerzeilen = leer_;
    s.ungueltige = ungueltig_;
    // pruefung_ is fed under wiePkpruef alone, so this count and the next speak for such a
    // reading.
    s.feinSaetze = pruefung_.feinSaetze();
    s.fehlerhafteZeilen = pruefung_.fehlerhafteZeilen();
    return s;
}

std::string Inhalt::Stand::zaehler() const {
    if (edbs) return "Zeilen: " + std::to_string(zeilen) + ", FEIN-Sätze: "_437 + std::to_string(feinSaetze);
    return "Punkte: " + std::to_string(punkte) + ", Leerzeilen: " + std::to_string(leerzeilen) +
           ", ungültige Zeilen: "_437 + std::to_string(ungueltige);
}

std::string Inhalt::fehlerText(std::int64_t zeilen) {
    return "Die EDBS-Datei hat Fehler in " + std::to_string(zeilen) + (zeilen == 1 ? " Zeile." : " Zeilen.");
}

namespace {

// "formal fehlerfrei" over hints: sound by the format, still to be looked at.
std::string formal(const char* was, std::int64_t hinweise) {
    // With "Die KDL-Liste" and 1 this gives "Die KDL-Liste ist formal fehlerfrei; 1 Hinweis ist zu
    // prüfen."
    return std::string(was) + " ist formal fehlerfrei; " + std::to_string(hinweise) +
           (hinweise == 1 ? " Hinweis ist zu prüfen."_437 : " Hinweise sind zu prüfen."_437);
}

}  // namespace

std::string Inhalt::Stand::urteil(std::int64_t hinweise) const {
    if (edbs) {
        // Faults outrank hints: 2 faulty lines and 3 hints give the text for 2 lines, and the
        // hints go unnamed.
        if (fehlerhafteZeilen != 0) return fehlerText(fehlerhafteZeilen);
        return hinweise == 0 ? "Die EDBS-Datei ist fehlerfrei." : formal("Die EDBS-Datei", hinweise);
    }
    // The first fault picks the text: a list that had too many points before its first invalid
    // line gets the message about the points, even with ungueltige above 0.
    switch (abbruch) {
        case Abbruch::keiner:
            if (punkte == 0) return "Die KDL-Liste ist leer.";
            return hinweise == 0 ? "Die KDL-Liste ist fehlerfrei." : formal("Die KDL-Liste", hinweise);
        case Abbruch::zuVielePunkte: return edbs::zuVielePunkte();
        case Abbruch::punktzeile: break;
    }
    return "Die KDL-Liste hat " + std::to_string(ungueltige) +
           (ungueltige == 1 ? " ungültige Zeile."_437 : " ungültige Zeilen."_437);
}

}  // namespace pk
