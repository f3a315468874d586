// pktrafo <quelle> <ziel> <von> <nach> [-g=<gitter>] [-l=<ls>]
//
// Transforms the points of a KDL list or an EDBS file between Gauß-Krüger
// (DHDN) and ETRS89/UTM, or from strip to strip and zone to zone, through
// one PROJ pipeline per source strip (umrechnung.h). <ziel> is a file of the
// same kind: a KDL list in pkrueck's layout with the new coordinates and
// Lagestatus, or the EDBS file byte for byte with only the FEIN record's
// ny, nx, ls and coordinate columns new. The file is an EDBS file when its
// first line that is not blank is one of the three records, else a KDL list.
//
// <ziel> is written as pkwandl writes its EDBS file: opened unchanged,
// compared with the input and the grid, locked, then emptied; never partial,
// never standard output's file. An invalid line or an EDBS fault, and a
// point that cannot be transformed, is reported, every one, and the run
// ends with nothing written.
//
// The run, in this order: banner; arguments; the input and its first line
// that is not blank (the kind); the pipelines and the grid; the output; the
// header; the points in blocks; the count; the note on BETA2007.
#include "format/dateiart.h"
#include "system/dostext.h"
#include "format/edbs.h"
#include "kennung/pktrafo.h"
#include "pruefung/gruende.h"
#include "format/kdl.h"
#include "lauf/konsole.h"
#include "lauf/meldung.h"
#include "format/nachart.h"
#include "pruefung/inhalt.h"
#include "pruefung/lesen.h"
#include "format/punkt.h"
#include "lauf/fortschritt.h"
#include "lauf/oeffnen.h"
#include "pktrafo.h"
#include "system/plattform.h"
#include "pruefung/saetze.h"
#include "umrechnung.h"
#include "system/zahl.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pkt {

namespace {

using pk::Konsole;

// A coordinate PROJ gave back, in its two fields (pk::felder); false for a
// result PROJ gave none for, or one the columns cannot hold.
bool setze(double v, std::int32_t& vk, std::int16_t& nk) {
    if (!std::isfinite(v) || v < -999999.0 || v >= 10000000.0) return false;
    return pk::felder(std::llround(v * 1000.0), vk, nk);  // half away from zero
}

// The points and lines of the input in blocks: each block's points go
// through PROJ together, then every line of the block into the output in
// its order. Once anything is reported, nothing more is written: the run
// ends with the output emptied.
class Umsetzung {
public:
    Umsetzung(Konsole& kon, const Umrechnung& u, pk::Schreiber& out, const std::string& ziel, int ls, bool edbs)
        : kon_(kon), u_(u), out_(out), ziel_(ziel), ls_(ls), edbs_(edbs) {
        posten_.reserve(block);
        x_.reserve(block);
        y_.reserve(block);
        px_.reserve(block);
        py_.reserve(block);
        idx_.reserve(block);
        if (edbs_) text_.reserve(block * (pk::edbs::fein::laenge + 2));
    }

    // A line that gives no point: a blank KDL line (written as an empty
    // line), an EDBS record other than a point (written as it stands).
    void zeile(std::string_view text) {
        Posten p{};
        p.pipeline = keinPunkt;
        merke(p, text);
    }

    // A point; `satz`: its FEIN record as it stands.
    void punkt(const pk::kdl::Felder& f, std::int64_t zeile, std::string_view satz = {}) {
        ++punkte_;
        fortschritt_.weiter();
        fortschritt_.zeige(kon_);
        Posten p{};
        p.f = f;
        p.zeile = zeile;
        p.pipeline = static_cast<std::int16_t>(u_.quelle(f.yVk));
        merke(p, satz);
    }

    // A point counted, but not transformed (its record has a fault).
    void gezaehlt() {
        ++punkte_;
        fortschritt_.weiter();
        fortschritt_.zeige(kon_);
    }

    // A report on a line follows: the lines before it are done first, so that
    // every report stands in the order of the lines; nothing more is written.
    void meldungFolgt() {
        rechne();
        schreiben_ = false;
    }

    void ende() { rechne(); }
    std::int64_t punkte() const { return punkte_; }
    std::int64_t nichtUmrechenbar() const { return nichtUmrechenbar_; }

private:
    static constexpr std::size_t block = 4096;
    static constexpr std::int16_t keinPunkt = -2;
    struct Posten {
        pk::kdl::Felder f;
        std::int64_t zeile;
        std::uint32_t von, laenge;  // the line's bytes in text_ (EDBS)
        std::int16_t pipeline;  // -1: outside the source system
    };

    void merke(Posten& p, std::string_view text) {
        if (edbs_) {
            p.von = static_cast<std::uint32_t>(text_.size());
            p.laenge = static_cast<std::uint32_t>(text.size());
            text_.append(text);
        }
        posten_.push_back(p);
        if (posten_.size() == block) rechne();
    }

    void melde(const Posten& p, std::string_view grund) {
        kon_.text("Zeile ").zahl(p.zeile).text(": Punkt ").text(pk::nummer(p.f)).text(": ").text(grund).nl();
        ++nichtUmrechenbar_;
        schreiben_ = false;
    }

    // The block: each pipeline's points in one call, then every line.
    void rechne() {
        const std::size_t n = posten_.size();
        px_.assign(n, 0.0);
        py_.assign(n, 0.0);
        for (std::int16_t k = 0; k < 4; ++k) {
            x_.clear();
            y_.clear();
            idx_.clear();
            for (std::size_t i = 0; i < n; ++i) {
                const Posten& p = posten_[i];
                if (p.pipeline != k) continue;
                idx_.push_back(static_cast<std::uint32_t>(i));
                x_.push_back(pk::meter(p.f.yVk, p.f.yNk));
                y_.push_back(pk::meter(p.f.xVk, p.f.xNk));
            }
            if (idx_.empty()) continue;
            u_.rechne(k, x_.data(), y_.data(), idx_.size());
            for (std::size_t j = 0; j < idx_.size(); ++j) {
                px_[idx_[j]] = x_[j];
                py_[idx_[j]] = y_[j];
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            Posten& p = posten_[i];
            if (p.pipeline == -1) {
                melde(p, u_.ausserhalb());
                continue;
            }
            if (p.pipeline >= 0) {
                if (!setze(px_[i], p.f.yVk, p.f.yNk) || !setze(py_[i], p.f.xVk, p.f.xNk)) {
                    melde(p, u_.datumswechsel() ? "au\xE1"
                                                  "erhalb des Gitters"
                                                : "nicht umrechenbar");
                    continue;
                }
                if (ls_ >= 0) p.f.ls = static_cast<std::int16_t>(ls_);
            }
            if (schreiben_) schreibe(p);
        }
        posten_.clear();
        text_.clear();
    }

    void schreibe(const Posten& p) {
        char* o = out_.platz();
        if (edbs_) {
            std::memcpy(o, text_.data() + p.von, p.laenge);
            if (p.pipeline >= 0) pk::edbs::setzeLage(o, p.f);
            o += p.laenge;
            *o++ = '\r';
            *o++ = '\n';
        } else if (p.pipeline >= 0) {
            o = pk::kdl::schreibePunktzeile(o, p.f);
        } else {
            *o++ = '\r';
            *o++ = '\n';
        }
        out_.fertig(o);
        if (out_.fehlerhaft()) fehler(Fehler::schreibfehler, {ziel_});
    }

    Konsole& kon_;
    const Umrechnung& u_;
    pk::Schreiber& out_;
    const std::string& ziel_;
    const int ls_;
    const bool edbs_;
    bool schreiben_ = true;
    std::int64_t punkte_ = 0, nichtUmrechenbar_ = 0;
    pk::Fortschritt fortschritt_;
    std::vector<Posten> posten_;
    std::string text_;
    std::vector<double> x_, y_, px_, py_;
    std::vector<std::uint32_t> idx_;
};
static_assert(pk::edbs::grenze + 2 <= pk::Schreiber::reserve && pk::kdl::maxZeile <= pk::Schreiber::reserve,
              "every line fits the writer's room");

// An existing output of the other kind (told by its first line that is not
// blank; an empty file, or one of blank lines only, is either) is not
// emptied: a KDL list typed as the target of an EDBS file would be lost.
void pruefeArt(const std::string& ziel, bool edbs) {
    if (pk::os::idVon(ziel.c_str()).art != pk::os::DateiId::Art::regulaer) return;
    pk::Leser l(pk::edbs::grenze);
    if (!l.oeffne(ziel.c_str())) return;  // the output's open tells why
    const pk::Kopf kopf(l);
    pk::Zeile z;
    while (l.lies(z) == pk::Leser::Status::zeile && pk::leer(z)) {
    }
    const pk::Dateiart art = kopf.art();
    if (art != pk::Dateiart::leer && (art == pk::Dateiart::edbs) != edbs)
        fehler(Fehler::andereArt, {ziel, edbs ? 1 : 0});
}

// The header of the console: the files, the systems, the grid, the
// Lagestatus written.
void kopfzeilen(Konsole& kon, const Auftrag& a, const Umrechnung& u, bool edbs, int ls) {
    kon.text("Eingabedatei: ").roh(a.quelle).text(edbs ? " (EDBS-Datei)" : " (KDL-Liste)").nl();
    kon.text("Ausgabedatei: ").roh(a.ziel).nl();
    kon.text("Von: ").text(name(a.von)).nl();
    kon.text("Nach: ").text(name(a.nach)).nl();
    if (u.gitterName().empty())
        kon.text("Gitter: keines (gleiches Datum)").nl();
    else
        kon.text("Gitter: ").roh(u.gitter()).nl();
    if (ls >= 0)
        kon.text("Lagestatus: ").zahl(ls, 3, '0').nl();
    else
        kon.text("Lagestatus: unver\x84ndert").nl();
    kon.nl();
}

// The lines as they are read (pruefung/lesen.h): an EDBS file checked as
// pkpruef checks it, a point every record pkrueck converts. Each point and
// each line that gives none goes into the blocks; each fault is reported
// where it stands, and a point on a line with a fault is only counted.
class Lesung final : public pk::Inhalt::Empfaenger {
public:
    Lesung(Konsole& kon, Umsetzung& um) : kon_(kon), um_(um) {}
    void punkt(const pk::Punkt& p, bool, const pk::Zeile& z) override {
        if (p.zeile == gestoert_)
            um_.gezaehlt();
        else
            um_.punkt(p.f, p.zeile, z.sicht());
    }
    void ohnePunkt(const pk::Zeile& z, std::int64_t nr) override {
        if (nr != gestoert_) um_.zeile(z.sicht());
    }
    void meldungFolgt() override { um_.meldungFolgt(); }
    void ungueltig(const pk::Zeile& z, std::int64_t nr, const pk::kdl::Grund& g) override {
        for (const pk::Meldezeile& m : pk::kdl::bericht(z, nr, g)) kon_.zeile(m);
    }
    void befund(std::int64_t nr, const pk::edbs::Befund& b) override {
        kon_.zeile(b.bericht(nr));
        gestoert_ = nr;
    }
    void ende(const pk::Inhalt::Stand&) override { um_.ende(); }

private:
    Konsole& kon_;
    Umsetzung& um_;
    std::int64_t gestoert_ = 0;  // the last line with a fault
};

int umrechnen(Konsole& kon, int argc, char** argv) {
    const Auftrag a = auftrag(argc, argv);

    pk::Oeffner<Fehler> dateien(kon);
    dateien.vorab(a.quelle);
    dateien.vorab(a.ziel);
    pk::Eingabedatei quelle;
    dateien.lies(quelle, a.quelle);
    // its first bytes tell the kind, which the output must have too
    if (!quelle.erkenne()) fehler(Fehler::nichtLesbar, {a.quelle});
    const bool edbs = quelle.art() == pk::Dateiart::edbs;

    // the pipelines and the grid, before the output is touched; the grid is
    // a file of the run like the input
    const Umrechnung u(a);
    const std::string& gitter = u.gitterName();
    if (!gitter.empty()) dateien.vorab(gitter);
    pruefeArt(a.ziel, edbs);
    pk::Schreiber outFile;
    if (gitter.empty())
        dateien.schreibe(outFile, a.ziel);
    else
        dateien.schreibe(outFile, a.ziel, {&gitter});
    dateien.fertig();

    const bool nachUtm = a.nach.art == System::Art::utm;
    const int ls = a.ls >= 0 ? a.ls : u.datumswechsel() ? (nachUtm ? 489 : 100) : -1;
    kopfzeilen(kon, a, u, edbs, ls);

    kon.fortschrittBeginnt();  // a message from here on first ends the line
    Umsetzung um(kon, u, outFile, a.ziel, ls, edbs);
    Lesung lesung(kon, um);
    const std::optional<pk::Inhalt::Stand> stand = pk::lies(quelle, lesung);
    if (!stand) fehler(Fehler::nichtLesbar, {a.quelle});
    const std::int64_t ungueltig = edbs ? stand->fehlerhafteZeilen : stand->ungueltige;

    kon.nl();
    kon.text("Punkte: ").zahl(um.punkte()).nl();
    if (ungueltig != 0) fehler(Fehler::ungueltig, {{}, ungueltig, edbs ? "E" : ""});
    if (um.nichtUmrechenbar() != 0) fehler(Fehler::nichtUmrechenbar, {{}, um.nichtUmrechenbar()});
    // every byte must have reached the file, and the file system must
    // report no failure at the close
    if (!outFile.schliesse()) fehler(Fehler::schreibfehler, {a.ziel});
    if (u.beta())
        kon.text(
               "Hinweis: BETA2007 ist f\x81r Geobasisdaten gedacht (Dezimeter); f\x81r das Liegenschaftskataster das "
               "Gitter des Landes mit -g= angeben.")
            .nl();
    return 0;
}

}  // namespace

}  // namespace pkt

int main(int argc, char** argv) {
    return pk::rahmen(argc, argv, pkt::kennung::kopf, pk::Eigene(pkt::meldungen, pkt::Fehler::speicher),
                      pkt::umrechnen);
}
