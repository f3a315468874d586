// What a KDL list or an EDBS file holds, read once for every program that
// shows it: pkpruef prints it, pkplan draws it, pkvergl compares it, pktrafo
// transforms it, the GDAL plugin gives its points as features. A KDL list is
// read as pkwandl reads it: each line a point, a blank line or an invalid
// line with its reason. An EDBS file is read as pkrueck reads it (a point per
// FEIN record with a record number, a record cut before its point fields,
// the AEND record after the last point) or, beside that, checked record by
// record as pkpruef checks it (saetze.h). Each line and each fault goes to
// the program as it is read, in line order; the points go on into the
// hints' Sammlung when the program keeps one; the counts, the first fault
// that ends pkwandl's run on the list, and the verdict are there at the end.
// Texts are code page 437. A program reads a whole file through lesen.h;
// the GDAL plugin hands in line by line:
//
//   pk::Inhalt inhalt(art, pk::Inhalt::EdbsLesart::wiePkrueck, empfaenger);
//   inhalt.zeile(z); ...
//   inhalt.ende();
//   kon.text(inhalt.stand().zaehler()).nl();  // "Punkte: ..." or "Zeilen: ..."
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
    // The fault that ends pkwandl's run on a KDL list, the first in line
    // order: an invalid line (its status 15), or the point one past the
    // records an EDBS file holds (16).
    enum class Abbruch : std::uint8_t { keiner, punktzeile, zuVielePunkte };

    // What a file holds at its end: the counts and what the verdict is made
    // of, to be kept when the reading is gone (the hints come after it).
    struct Stand {
        bool edbs = false;
        Abbruch abbruch = Abbruch::keiner;  // KDL
        std::int64_t zeilen = 0, punkte = 0;
        std::int64_t leerzeilen = 0, ungueltige = 0;  // KDL
        std::int64_t feinSaetze = 0, fehlerhafteZeilen = 0;  // EDBS, checked
        // pkpruef's counts line: "Punkte: ..., Leerzeilen: ..., ungültige
        // Zeilen: ..." or "Zeilen: ..., FEIN-Sätze: ...".
        std::string zaehler() const;
        // pkpruef's verdict, `hinweise` the number of its "Hinweise:" line:
        // "Die KDL-Liste ist fehlerfrei.", "... ist formal fehlerfrei; n
        // Hinweise sind zu prüfen.", "... hat n ungültige Zeilen.", "... ist
        // leer.", pkwandl's message of too many points; "Die EDBS-Datei ist
        // fehlerfrei.", "... formal fehlerfrei; ..." or fehlerText.
        std::string urteil(std::int64_t hinweise = 0) const;
    };

    // What a program takes of the reading, each as it is found. Every line
    // goes to exactly one of punkt, ohnePunkt and ungueltig; what the check
    // of an EDBS file finds on a line comes before it.
    class Empfaenger {
    public:
        // Before the first line (lesen.h): the kind the file is read as
        // (leer, no line that is not blank: read as a KDL list) and about as
        // many lines of that kind as its size holds (0: not told, a pipe),
        // for room made once.
        virtual void beginn(Dateiart, std::size_t /*zeilen*/) {}
        // A point: a valid KDL point line, a FEIN record pkrueck converts
        // (in a check also one with a fault), with its line as the reader
        // gave it. `behalten`: among the hinweise::maxPunkte points a
        // program keeps at most.
        virtual void punkt(const Punkt&, bool /*behalten*/, const Zeile&) {}
        // A line that gives no point and is no invalid KDL line: a blank
        // line, an EDBS record other than a point (AKND, AEND, a line after
        // it, a FEIN record cut before its point fields).
        virtual void ohnePunkt(const Zeile&, std::int64_t /*nr*/) {}
        // Right before ungueltig or befund: a program that prints the fault
        // first finishes what stands on the console.
        virtual void meldungFolgt() {}
        // A KDL line that is no valid point line, and why.
        virtual void ungueltig(const Zeile&, std::int64_t /*nr*/, const kdl::Grund&) {}
        // A fault of an EDBS file: a record's (the check's), or one that
        // ends pkrueck's run (read as pkrueck reads it).
        virtual void befund(std::int64_t /*nr*/, const edbs::Befund&) {}
        // After the last line and the faults at the end (lesen.h): what the
        // file holds. Not after a failed read.
        virtual void ende(const Stand&) {}

    protected:
        ~Empfaenger() = default;
    };

    // How an EDBS file is read; a KDL list is read alike either way.
    // wiePkrueck: a record cut before its point fields and a file without
    // its AEND record are faults of their own, as they end pkrueck's run.
    // wiePkpruef: beside that, every record checked as pkpruef checks it,
    // whose faults include those two.
    enum class EdbsLesart : std::uint8_t { wiePkrueck, wiePkpruef };

    // `art`: an EDBS file, else a KDL list. `sammlung`: where the points go
    // for the hints, or null.
    Inhalt(Dateiart art, EdbsLesart lesart, Empfaenger& e, hinweise::Sammlung* sammlung = nullptr);
    Inhalt(const Inhalt&) = delete;
    Inhalt& operator=(const Inhalt&) = delete;

    // The next line, as a reader with grenze(art) gave it.
    void zeile(const Zeile& z);
    // The next line of a KDL list, a plain point line (kdl::gewohnteZeile)
    // where it stands at c: read by its columns.
    void gewohnteZeile(const char* c);
    // The next line of an EDBS file, a plain FEIN record (edbs::gewohnterSatz)
    // where it stands in the read buffer.
    void gewohnterSatz(const char* c);
    // After the last line.
    void ende();

    Stand stand() const;
    // "Die EDBS-Datei hat Fehler in n Zeilen."
    static std::string fehlerText(std::int64_t zeilen);

private:
    // `nach`: a KDL line's text after its tenth field
    void punkt(const kdl::Felder& f, const Zeile& z, std::int16_t lga = 0, std::string_view nach = {});
    void kdlZeile(const Zeile& z);
    void edbsZeile(const Zeile& z);
    void befund(std::int64_t nr, const edbs::Befund& b) {
        e_.meldungFolgt();
        e_.befund(nr, b);
    }

    bool edbs_;
    EdbsLesart lesart_;
    Empfaenger& e_;
    hinweise::Sammlung* sammlung_;
    edbs::Pruefung pruefung_;
    edbs::AendRegel aend_;
    std::int64_t zeilen_ = 0, punkte_ = 0, leer_ = 0, ungueltig_ = 0;
    Abbruch abbruch_ = Abbruch::keiner;
};

}  // namespace pk
