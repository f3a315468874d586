// What a KDL list or an EDBS file holds, read once for every program that
// shows it: pkpruef prints it, pkplan draws it, the GDAL plugin gives its
// points as features. A KDL list is read as pkwandl reads it: each line a
// point, a blank line or an invalid line with its reason. An EDBS file is
// read as pkrueck reads it (a point per FEIN record with a record number, a
// record cut before its point fields, the AEND record after the last point)
// or checked record by record as pkpruef checks it (saetze.h). Each point
// and each fault goes to the program as it is read, in line order; the
// points go on into the hints' Sammlung when the program keeps one; the
// counts, the first fault that ends pkwandl's run on the list, and the
// verdict are there at the end. Texts are code page 437.
//
//   pk::Inhalt inhalt(art, pk::Inhalt::Weise::pruefen, empfaenger, &sammlung);
//   if (!inhalt.lies(leser)) ...;          // or inhalt.zeile(z) line by line
//   inhalt.ende();
//   kon.text(inhalt.zaehler()).nl();       // "Punkte: ..." or "Zeilen: ..."
#pragma once

#include "format/dateiart.h"
#include "system/dostext.h"
#include "format/edbs.h"
#include "hinweise/hinweise.h"
#include "format/kdl.h"
#include "format/punkt.h"
#include "pruefung/saetze.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace pk {

class Inhalt {
public:
    // What a program takes of the reading, each as it is found.
    class Empfaenger {
    public:
        // A point: a valid KDL point line, a FEIN record pkrueck converts
        // (in a check also one with a fault). `behalten`: among the
        // hinweise::maxPunkte points a program keeps at most.
        virtual void punkt(const Punkt&, bool /*behalten*/) {}
        // A KDL line that is no valid point line, and why.
        virtual void ungueltig(const Zeile&, std::int64_t /*nr*/, const kdl::Grund&) {}
        // A fault of an EDBS file: a record's (the check's), or one that
        // ends pkrueck's run (read as pkrueck reads it).
        virtual void befund(std::int64_t /*nr*/, const edbs::Befund&) {}

    protected:
        ~Empfaenger() = default;
    };

    // An EDBS file read as pkrueck reads it, or checked as pkpruef checks
    // it. A KDL list is read alike either way.
    enum class Weise : std::uint8_t { lesen, pruefen };

    // The fault that ends pkwandl's run on a KDL list, the first in line
    // order: an invalid line (its status 15), or the point one past the
    // records an EDBS file holds (16).
    enum class Abbruch : std::uint8_t { keiner, punktzeile, zuVielePunkte };

    // `art`: an EDBS file, else a KDL list. `sammlung`: where the points go
    // for the hints, or null.
    Inhalt(Dateiart art, Weise weise, Empfaenger& e, hinweise::Sammlung* sammlung = nullptr);
    Inhalt(const Inhalt&) = delete;
    Inhalt& operator=(const Inhalt&) = delete;

    // The next line, as a reader with grenze(art) gave it.
    void zeile(const Zeile& z);
    // Every line to the end of l, the common line where it stands in the
    // read buffer: false when a read fails.
    bool lies(Leser& l);
    // After the last line.
    void ende();

    bool edbs() const { return edbs_; }
    std::int64_t zeilen() const { return zeilen_; }
    std::int64_t punkte() const { return punkte_; }
    std::int64_t leerzeilen() const { return leer_; }  // KDL
    std::int64_t ungueltige() const { return ungueltig_; }  // KDL
    Abbruch abbruch() const { return abbruch_; }  // KDL
    std::int64_t feinSaetze() const { return pruefung_.feinSaetze(); }  // EDBS, checked
    std::int64_t fehlerhafteZeilen() const { return pruefung_.fehlerhafteZeilen(); }  // EDBS, checked

    // pkpruef's counts line: "Punkte: ..., Leerzeilen: ..., ungültige
    // Zeilen: ..." or "Zeilen: ..., FEIN-Sätze: ...".
    std::string zaehler() const;
    // What the verdict is made of, to be kept when the reading is gone
    // (the hints come after it).
    struct Stand {
        bool edbs = false;
        Abbruch abbruch = Abbruch::keiner;
        std::int64_t punkte = 0, ungueltige = 0, fehlerhafteZeilen = 0;
        // pkpruef's verdict, `hinweise` the number of its "Hinweise:" line:
        // "Die KDL-Liste ist fehlerfrei.", "... ist formal fehlerfrei; n
        // Hinweise sind zu prüfen.", "... hat n ungültige Zeilen.", "... ist
        // leer.", pkwandl's message of too many points; "Die EDBS-Datei ist
        // fehlerfrei.", "... formal fehlerfrei; ..." or fehlerText.
        std::string urteil(std::int64_t hinweise) const;
    };
    Stand stand() const { return {edbs_, abbruch_, punkte_, ungueltig_, fehlerhafteZeilen()}; }
    std::string urteil(std::int64_t hinweise = 0) const { return stand().urteil(hinweise); }
    // "Die EDBS-Datei hat Fehler in n Zeilen."
    static std::string fehlerText(std::int64_t zeilen);

private:
    // `nach`: a KDL line's text after its tenth field
    void punkt(const kdl::Felder& f, std::int64_t nr, std::int16_t lga = 0, std::string_view nach = {});
    void kdlZeile(const Zeile& z, std::int64_t nr);
    void edbsZeile(const Zeile& z, std::int64_t nr);

    bool edbs_;
    Weise weise_;
    Empfaenger& e_;
    hinweise::Sammlung* sammlung_;
    edbs::Pruefung pruefung_;
    edbs::AendRegel aend_;
    std::int64_t zeilen_ = 0, punkte_ = 0, leer_ = 0, ungueltig_ = 0;
    Abbruch abbruch_ = Abbruch::keiner;
};

}  // namespace pk
