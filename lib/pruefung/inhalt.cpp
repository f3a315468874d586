#include "pruefung/inhalt.h"

#include "pruefung/gruende.h"
#include "system/plattform.h"
#include "system/zeilen.h"

#include <algorithm>
#include <cstring>

namespace pk {

Inhalt::Inhalt(Dateiart art, Weise weise, Empfaenger& e, hinweise::Sammlung* sammlung)
    : edbs_(art == Dateiart::edbs),
      weise_(weise),
      e_(e),
      sammlung_(sammlung),
      pruefung_([this](std::int64_t nr, const edbs::Befund& b) { e_.befund(nr, b); }) {}

// Every point is counted; a KDL list with more than an EDBS file holds is
// one pkwandl does not convert, and the hints keep none of its points.
void Inhalt::punkt(const kdl::Felder& f, std::int64_t nr, std::int16_t lga, std::string_view nach) {
    const bool behalten = ++punkte_ <= static_cast<std::int64_t>(hinweise::maxPunkte);
    if (!behalten && !edbs_ && abbruch_ == Abbruch::keiner) abbruch_ = Abbruch::zuVielePunkte;
    const Punkt p{f, lga, nr};
    if (sammlung_ != nullptr) {
        if (behalten) {
            sammlung_->punkt(hinweise::aus(p));
            if (!nach.empty()) sammlung_->nachText(nach);
        } else
            sammlung_->verwirf();
    }
    e_.punkt(p, behalten);
}

void Inhalt::kdlZeile(const Zeile& z, std::int64_t nr) {
    kdl::Felder f;
    kdl::Grund g;
    std::size_t ende = 0;
    switch (kdl::liesPunktzeile(z, f, &g, &ende)) {
        case kdl::Ergebnis::leer: ++leer_; return;
        case kdl::Ergebnis::ungueltig:
            ++ungueltig_;
            if (abbruch_ == Abbruch::keiner) abbruch_ = Abbruch::punktzeile;
            e_.ungueltig(z, nr, g);
            return;
        case kdl::Ergebnis::punkt: punkt(f, nr, 0, kdl::nachText(z, ende)); return;
    }
}

void Inhalt::edbsZeile(const Zeile& z, std::int64_t nr) {
    if (weise_ == Weise::pruefen) pruefung_.zeile(z, nr);
    kdl::Felder f;
    const edbs::Satz s = edbs::liesFein(z, f);
    aend_.satz(z, s);
    switch (s) {
        case edbs::Satz::uebergehen: return;
        case edbs::Satz::kurz:
            // the check has told it as the record's fault
            if (weise_ == Weise::lesen) {
                const std::string t = edbs::kurzerSatz(z.laenge);
                e_.befund(nr, edbs::Befund{t, {}, {}});
            }
            return;
        case edbs::Satz::punkt: punkt(f, nr, static_cast<std::int16_t>(edbs::liesFeld(z, edbs::fein::lga))); return;
    }
}

void Inhalt::zeile(const Zeile& z) {
    if (edbs_)
        edbsZeile(z, ++zeilen_);
    else
        kdlZeile(z, ++zeilen_);
}

bool Inhalt::lies(Leser& l) {
    if (!edbs_) {
        // the common point line is read by its columns where it stands
        const Zeilen gelesen = jedeZeile<kdl::laenge + 2>(
            l, kdl::schlichteZeile, [&](const char* c, std::int64_t nr) { punkt(kdl::liesSchlicht(c), nr); },
            [&](const Zeile& z, std::int64_t nr) { kdlZeile(z, nr); });
        zeilen_ = gelesen.anzahl;
        return gelesen.ganz;
    }
    Zeile z;
    for (;;) {
        const Leser::Status st = l.lies(z);
        if (st == Leser::Status::ende) return true;
        if (st == Leser::Status::fehler) return false;
        zeile(z);
    }
}

void Inhalt::ende() {
    if (!edbs_) return;
    if (weise_ == Weise::pruefen) {
        pruefung_.ende(zeilen_);
    } else if (!aend_.erfuellt()) {
        const std::string t = edbs::ohneAend(zeilen_);
        e_.befund(zeilen_, edbs::Befund{t, {}, {}});
    }
}

std::string Inhalt::zaehler() const {
    if (edbs_) return "Zeilen: " + std::to_string(zeilen_) + ", FEIN-S\x84tze: " + std::to_string(feinSaetze());
    return "Punkte: " + std::to_string(punkte_) + ", Leerzeilen: " + std::to_string(leer_) +
           ", ung\x81ltige Zeilen: " + std::to_string(ungueltig_);
}

std::string Inhalt::fehlerText(std::int64_t zeilen) {
    return "Die EDBS-Datei hat Fehler in " + std::to_string(zeilen) + (zeilen == 1 ? " Zeile." : " Zeilen.");
}

namespace {

// "formal fehlerfrei" over hints: sound by the format, still to be looked at.
std::string formal(const char* was, std::int64_t hinweise) {
    return std::string(was) + " ist formal fehlerfrei; " + std::to_string(hinweise) +
           (hinweise == 1 ? " Hinweis ist zu pr\x81"
                            "fen."
                          : " Hinweise sind zu pr\x81"
                            "fen.");
}

}  // namespace

std::string Inhalt::Stand::urteil(std::int64_t hinweise) const {
    if (edbs) {
        if (fehlerhafteZeilen != 0) return fehlerText(fehlerhafteZeilen);
        return hinweise == 0 ? "Die EDBS-Datei ist fehlerfrei." : formal("Die EDBS-Datei", hinweise);
    }
    switch (abbruch) {
        case Abbruch::keiner:
            if (punkte == 0) return "Die KDL-Liste ist leer.";
            return hinweise == 0 ? "Die KDL-Liste ist fehlerfrei." : formal("Die KDL-Liste", hinweise);
        case Abbruch::zuVielePunkte: return edbs::zuVielePunkte();
        case Abbruch::punktzeile: break;
    }
    return "Die KDL-Liste hat " + std::to_string(ungueltige) +
           (ungueltige == 1 ? " ung\x81ltige Zeile." : " ung\x81ltige Zeilen.");
}

}  // namespace pk
