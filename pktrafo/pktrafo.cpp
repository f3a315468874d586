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
#include "system/cp437.h"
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
#include "gitter.h"
#include "hinweise/hinweise.h"
#include "hinweise/lage.h"
#include "system/zahl.h"

#include <climits>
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

// What became of a point: its result in whole millimetres, or why there is
// none. 16 bytes, what a point costs while a file is read twice.
struct Ergebnis {
    std::int64_t y, x;  // y == ohne: x is the Grund
};
static_assert(sizeof(Ergebnis) == 16);
constexpr std::int64_t ohne = INT64_MIN;
enum Grund : std::int64_t {
    ausserhalbQuelle,  // outside the source system
    keinErgebnis,  // PROJ gives none (outside the grid)
    ausserhalbZiel,  // outside the target system
    nichtUmkehrbar,  // through the grid and back, not within 1 mm
    nichtGerechnet,  // a record with a fault, only counted
};

// A coordinate PROJ gave back, in whole millimetres, half away from zero;
// false for a result PROJ gave none for.
bool mm(double v, std::int64_t& m) {
    if (!std::isfinite(v) || std::fabs(v) >= 1e15) return false;
    m = std::llround(v * 1000.0);
    return true;
}

// Within 1 mm of where a point came from.
bool zurueck(double von, double hin) { return std::isfinite(hin) && std::fabs(hin - von) <= 0.001; }

// A point's line written with its new coordinates (`e`) and Lagestatus,
// `satz` its EDBS record as it stands; a line without a point (`f` null) as
// it stands, a KDL line as an empty line.
void schreibeZeile(pk::Schreiber& out, const std::string& ziel, bool edbs, std::string_view satz,
                   const pk::kdl::Felder* f) {
    char* o = out.platz();
    if (edbs) {
        std::memcpy(o, satz.data(), satz.size());
        if (f != nullptr) pk::edbs::setzeLage(o, *f);
        o += satz.size();
        *o++ = '\r';
        *o++ = '\n';
    } else if (f != nullptr) {
        o = pk::kdl::schreibePunktzeile(o, *f);
    } else {
        *o++ = '\r';
        *o++ = '\n';
    }
    out.fertig(o);
    if (out.fehlerhaft()) fehler(Fehler::schreibfehler, {ziel});
}
static_assert(pk::edbs::grenze + 2 <= pk::Schreiber::reserve && pk::kdl::maxZeile <= pk::Schreiber::reserve,
              "every line fits the writer's room");

// The new fields of a point from its result, and its Lagestatus.
pk::kdl::Felder neu(pk::kdl::Felder f, const Ergebnis& e, int ls) {
    pk::felder(e.y, f.yVk, f.yNk);
    pk::felder(e.x, f.xVk, f.xNk);
    if (ls >= 0) f.ls = static_cast<std::int16_t>(ls);
    return f;
}

// "Zeile %lld: Punkt %d.%05ld: " and the reason.
void melde(Konsole& kon, const Umrechnung& u, std::int64_t zeile, const pk::kdl::Felder& f, std::int64_t grund) {
    kon.text("Zeile ").zahl(zeile).text(": Punkt ").text(pk::nummer(f)).text(": ");
    switch (grund) {
        case ausserhalbQuelle: kon.text(u.ausserhalb()); break;
        case keinErgebnis: kon.text(u.datumswechsel() ? "außerhalb des Gitters"_437 : "nicht umrechenbar"); break;
        case ausserhalbZiel: kon.text(u.ziel()); break;
        default: kon.text("am Rand des Gitters nicht umkehrbar"); break;
    }
    kon.nl();
}

// What the source's points say of themselves: their Lagestatus, value by
// value, and where the list lies.
struct Quellstand {
    std::int64_t ls[1000] = {};
    pk::lage::Zaehlung lage;
    bool ausserhalb = false;  // points outside the source system
    void punkt(const pk::kdl::Felder& f) {
        if (f.ls >= 0 && f.ls <= 999) ++ls[f.ls];
        lage.punkt(f.yVk, f.xVk);
    }
};

// The points of the input in blocks: each block's points go through PROJ
// together, forward, then those through the grid back on a copy. Either
// every result is kept for the second reading (a regular file), or each
// line is written or reported as the block is done (a pipe); once anything
// is reported, nothing more is written.
class Umsetzung {
public:
    Umsetzung(Konsole& kon, const Umrechnung& u, pk::Schreiber* out, const std::string& ziel, int ls, bool edbs,
              Quellstand& stand)
        : kon_(kon), u_(u), out_(out), ziel_(ziel), ls_(ls), edbs_(edbs), stand_(stand) {
        posten_.reserve(block);
        if (out_ != nullptr && edbs_) text_.reserve(block * (pk::edbs::fein::laenge + 2));
    }

    // Room for the results of about n points (the second reading's).
    void platz(std::size_t n) {
        if (out_ == nullptr) ergebnisse_.reserve(n);
    }

    // A line that gives no point: a blank KDL line (written as an empty
    // line), an EDBS record other than a point (written as it stands).
    void zeile(std::string_view text) {
        if (out_ == nullptr) return;
        Posten p{};
        p.pipeline = keinPunkt;
        merke(p, text);
    }

    // A point; `satz`: its FEIN record as it stands.
    void punkt(const pk::kdl::Felder& f, std::int64_t zeile, std::string_view satz = {}) {
        ++punkte_;
        if (out_ != nullptr) {
            fortschritt_.weiter();
            fortschritt_.zeige(kon_);
        }
        stand_.punkt(f);
        Posten p{};
        p.f = f;
        p.zeile = zeile;
        p.pipeline = static_cast<std::int16_t>(u_.quelle(f.yVk));
        merke(p, satz);
    }

    // A point counted, but not transformed (its record has a fault).
    void gezaehlt() {
        ++punkte_;
        if (out_ == nullptr) {
            Posten p{};
            p.pipeline = gestoert;
            merke(p, {});
            return;
        }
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
    const std::vector<Ergebnis>& ergebnisse() const { return ergebnisse_; }

private:
    static constexpr std::size_t block = 4096;
    static constexpr std::int16_t keinPunkt = -2, gestoert = -3;
    struct Posten {
        pk::kdl::Felder f;
        std::int64_t zeile;
        std::uint32_t von, laenge;  // the line's bytes in text_ (EDBS)
        std::int16_t pipeline;  // -1: outside the source system
    };

    void merke(Posten& p, std::string_view text) {
        if (out_ != nullptr && edbs_) {
            p.von = static_cast<std::uint32_t>(text_.size());
            p.laenge = static_cast<std::uint32_t>(text.size());
            text_.append(text);
        }
        posten_.push_back(p);
        if (posten_.size() == block) rechne();
    }

    // Each point's result, or the first check it fails: its source system,
    // the grid, the target system, the way back.
    void berechne() {
        const std::size_t n = posten_.size();
        erg_.assign(n, Ergebnis{ohne, nichtGerechnet});
        for (std::int16_t k = 0; k < 4; ++k) {
            x_.clear();
            y_.clear();
            idx_.clear();
            for (std::size_t i = 0; i < n; ++i) {
                const Posten& p = posten_[i];
                if (p.pipeline == -1) erg_[i] = {ohne, ausserhalbQuelle};
                if (p.pipeline != k) continue;
                idx_.push_back(static_cast<std::uint32_t>(i));
                x_.push_back(pk::meter(p.f.yVk, p.f.yNk));
                y_.push_back(pk::meter(p.f.xVk, p.f.xNk));
            }
            if (idx_.empty()) continue;
            const std::size_t m = idx_.size();
            sx_.assign(x_.begin(), x_.end());
            sy_.assign(y_.begin(), y_.end());
            u_.rechne(k, x_.data(), y_.data(), m);
            if (u_.datumswechsel()) {
                // PROJ's inverse grid shift gives its first approximation
                // near an edge without an error, and may take another
                // sub-grid than the forward one
                rx_.assign(x_.begin(), x_.end());
                ry_.assign(y_.begin(), y_.end());
                u_.zurueck(k, rx_.data(), ry_.data(), m);
            }
            for (std::size_t j = 0; j < m; ++j) {
                Ergebnis& e = erg_[idx_[j]];
                std::int64_t y = 0, x = 0;
                if (!mm(x_[j], y) || !mm(y_[j], x))
                    e = {ohne, keinErgebnis};
                else if (!u_.imZiel(y, x))
                    e = {ohne, ausserhalbZiel};
                else if (u_.datumswechsel() && !(zurueck(sx_[j], rx_[j]) && zurueck(sy_[j], ry_[j])))
                    e = {ohne, nichtUmkehrbar};
                else
                    e = {y, x};
            }
        }
    }

    // The block: its results, then every line kept, or written or reported.
    void rechne() {
        berechne();
        for (std::size_t i = 0; i < posten_.size(); ++i) {
            const Posten& p = posten_[i];
            const Ergebnis& e = erg_[i];
            if (p.pipeline == -1) stand_.ausserhalb = true;
            if (p.pipeline >= 0 || p.pipeline == -1) {
                if (e.y == ohne) ++nichtUmrechenbar_;
            }
            if (out_ == nullptr) {
                if (p.pipeline != keinPunkt) ergebnisse_.push_back(e);
                continue;
            }
            if (p.pipeline != keinPunkt && e.y == ohne) {
                melde(kon_, u_, p.zeile, p.f, e.x);
                schreiben_ = false;
                continue;
            }
            if (!schreiben_) continue;
            const std::string_view satz(text_.data() + p.von, edbs_ ? p.laenge : 0);
            if (p.pipeline >= 0) {
                const pk::kdl::Felder f = neu(p.f, e, ls_);
                schreibeZeile(*out_, ziel_, edbs_, satz, &f);
            } else {
                schreibeZeile(*out_, ziel_, edbs_, satz, nullptr);
            }
        }
        posten_.clear();
        text_.clear();
    }

    Konsole& kon_;
    const Umrechnung& u_;
    pk::Schreiber* out_;  // null: the results kept
    const std::string& ziel_;
    const int ls_;
    const bool edbs_;
    Quellstand& stand_;
    bool schreiben_ = true;
    std::int64_t punkte_ = 0, nichtUmrechenbar_ = 0;
    pk::Fortschritt fortschritt_;
    std::vector<Posten> posten_;
    std::string text_;
    std::vector<Ergebnis> erg_, ergebnisse_;
    std::vector<double> x_, y_, sx_, sy_, rx_, ry_;
    std::vector<std::uint32_t> idx_;
};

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

// The header of the console: the files, the systems, the grid.
void kopfzeilen(Konsole& kon, const Auftrag& a, const Gitter* g, bool edbs) {
    kon.text("Eingabedatei: ").roh(a.quelle).text(edbs ? " (EDBS-Datei)" : " (KDL-Liste)").nl();
    kon.text("Ausgabedatei: ").roh(a.ziel).nl();
    kon.text("Von: ").text(name(a.von)).nl();
    kon.text("Nach: ").text(name(a.nach)).nl();
    if (g == nullptr)
        kon.text("Gitter: keines (gleiches Datum)").nl();
    else
        kon.text("Gitter: ")
            .roh(g->pfad())
            .text(" (")
            .roh(g->kopf().systemF)
            .text(" nach ")
            .roh(g->kopf().systemT)
            .text(")")
            .nl();
}

// "Lagestatus der Quelle: 000 (12), 489 (3)" in rising order, when there is
// a point.
void quelleZeile(Konsole& kon, const Quellstand& q) {
    bool erster = true;
    for (int v = 0; v < 1000; ++v) {
        if (q.ls[v] == 0) continue;
        kon.text(erster ? "Lagestatus der Quelle: " : ", ").zahl(v, 3, '0').text(" (").zahl(q.ls[v]).text(")");
        erster = false;
    }
    if (!erster) kon.nl();
}

// The Lagestatus written.
void lagestatusZeile(Konsole& kon, int ls) {
    if (ls >= 0)
        kon.text("Lagestatus: ").zahl(ls, 3, '0').nl();
    else
        kon.text("Lagestatus: unverändert"_437).nl();
    kon.nl();
}

std::string kurzname(const System& s) {
    return s.art == System::Art::utm ? "UTM" + std::to_string(s.nr) : "GK" + std::to_string(s.nr);
}

// Points outside the source system, in a list that lies in another one:
// the command that names it.
void andereLage(Konsole& kon, const Auftrag& a, const Quellstand& q) {
    if (!q.ausserhalb) return;
    using L = pk::lage::Zaehlung::Lage;
    System s;
    if (q.lage.lage() == L::gaussKrueger)
        s = {System::Art::gk, q.lage.streifen()};
    else if (q.lage.lage() == L::utm)
        s = {System::Art::utm, 32};  // the zone is not in the file
    else
        return;
    // GK without a strip takes every strip's points
    if (s.art == a.von.art && (s.nr == a.von.nr || a.von.art == System::Art::utm || a.von.nr == 0)) return;
    kon.text("Die Punkte sehen nach ").text(pk::hinweise::lageText(q.lage)).text(" aus");
    if (s == a.nach) {
        kon.text(".").nl();
        return;
    }
    kon.text(": pktrafo ")
        .roh(a.quelle)
        .text(" ")
        .roh(a.ziel)
        .text(" ")
        .text(kurzname(s))
        .text(" ")
        .text(kurzname(a.nach))
        .nl();
}

// The lines as they are read (pruefung/lesen.h): an EDBS file checked as
// pkpruef checks it, a point every record pkrueck converts. Each point and
// each line that gives none goes into the blocks; each fault is reported
// where it stands (not in a first reading, whose faults the second one
// reports), and a point on a line with a fault is only counted.
class Lesung final : public pk::Inhalt::Empfaenger {
public:
    Lesung(Konsole& kon, Umsetzung& um, bool melden) : kon_(kon), um_(um), melden_(melden) {}
    void beginn(pk::Dateiart, std::size_t zeilen) override { um_.platz(zeilen); }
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
        if (melden_)
            for (const pk::Meldezeile& m : pk::kdl::bericht(z, nr, g)) kon_.zeile(m);
    }
    void befund(std::int64_t nr, const pk::edbs::Befund& b) override {
        if (melden_) kon_.zeile(b.bericht(nr));
        gestoert_ = nr;
    }
    void ende(const pk::Inhalt::Stand&) override { um_.ende(); }

private:
    Konsole& kon_;
    Umsetzung& um_;
    const bool melden_;
    std::int64_t gestoert_ = 0;  // the last line with a fault
};

// The second reading of a regular file, whose points the first has
// transformed and checked: every line written with those results, or,
// when anything failed, every fault reported where it stands; a point's
// report comes, as from a pipe, when its block of lines is done.
class Abschrift final : public pk::Inhalt::Empfaenger {
public:
    Abschrift(Konsole& kon, const Umrechnung& u, pk::Schreiber& out, const std::string& ziel, int ls, bool edbs,
              const std::vector<Ergebnis>& erg, bool schreiben)
        : kon_(kon), u_(u), out_(out), ziel_(ziel), ls_(ls), edbs_(edbs), erg_(erg), schreiben_(schreiben) {}
    void punkt(const pk::Punkt& p, bool, const pk::Zeile& z) override {
        ++punkte_;
        fortschritt_.weiter();
        fortschritt_.zeige(kon_);
        // a file that holds more points than at the first reading has
        // changed in between
        if (i_ >= erg_.size()) {
            anders_ = true;
            return;
        }
        const Ergebnis& e = erg_[i_++];
        if (p.zeile == gestoert_) return;
        if (e.y == ohne) {
            if (e.x != nichtGerechnet) offen_.push_back({p.zeile, p.f, e.x});
        } else if (schreiben_) {
            const pk::kdl::Felder f = neu(p.f, e, ls_);
            schreibeZeile(out_, ziel_, edbs_, z.sicht(), &f);
        }
        weiter();
    }
    void ohnePunkt(const pk::Zeile& z, std::int64_t nr) override {
        if (nr == gestoert_) return;
        if (schreiben_) schreibeZeile(out_, ziel_, edbs_, z.sicht(), nullptr);
        weiter();
    }
    void meldungFolgt() override { melde(); }
    void ungueltig(const pk::Zeile& z, std::int64_t nr, const pk::kdl::Grund& g) override {
        for (const pk::Meldezeile& m : pk::kdl::bericht(z, nr, g)) kon_.zeile(m);
        anders_ = anders_ || schreiben_;
    }
    void befund(std::int64_t nr, const pk::edbs::Befund& b) override {
        kon_.zeile(b.bericht(nr));
        gestoert_ = nr;
        anders_ = anders_ || schreiben_;
    }
    void ende(const pk::Inhalt::Stand&) override { melde(); }
    std::int64_t punkte() const { return punkte_; }
    // Other points or faults than at the first reading.
    bool anders() const { return anders_ || i_ != erg_.size(); }

private:
    static constexpr std::size_t block = 4096;  // the lines of a block
    struct Offen {
        std::int64_t zeile;
        pk::kdl::Felder f;
        std::int64_t grund;
    };
    void weiter() {
        if (++zeilen_ == block) melde();
    }
    void melde() {
        for (const Offen& o : offen_) pkt::melde(kon_, u_, o.zeile, o.f, o.grund);
        offen_.clear();
        zeilen_ = 0;
    }

    Konsole& kon_;
    const Umrechnung& u_;
    pk::Schreiber& out_;
    const std::string& ziel_;
    const int ls_;
    const bool edbs_;
    const std::vector<Ergebnis>& erg_;
    const bool schreiben_;
    std::size_t i_ = 0, zeilen_ = 0;
    std::int64_t punkte_ = 0, gestoert_ = 0;
    bool anders_ = false;
    std::vector<Offen> offen_;
    pk::Fortschritt fortschritt_;
};

// The grid as an input of the opening step: opened and read already
// (gitter.h), its descriptor compared and locked as an input's.
struct GitterEingabe {
    const Gitter& g;
    bool oeffne(const char*) const { return g.fd() >= 0; }
    int fd() const { return g.fd(); }
    pk::os::Sperre sperre() const { return pk::os::sperre(g.fd(), false); }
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

    // the grid, found, compared with the console by its name before it is
    // read, then checked whole, and the pipelines, before the output is
    // touched; the grid is a file of the run like the input
    const bool datum = a.von.art != a.nach.art;
    std::optional<Gitter> gitter;
    if (datum) {
        gitter.emplace(a.gitter);
        dateien.vorab(gitter->name());
        gitter->lies();
        GitterEingabe ge{*gitter};
        dateien.lies(ge, gitter->name());
    }
    const Umrechnung u(a, gitter ? &*gitter : nullptr);
    pruefeArt(a.ziel, edbs);
    pk::Schreiber outFile;
    dateien.schreibe(outFile, a.ziel);
    dateien.fertig();

    const bool nachUtm = a.nach.art == System::Art::utm;
    const int ls = a.ls >= 0 ? a.ls : datum ? (nachUtm ? 489 : 100) : -1;
    kopfzeilen(kon, a, gitter ? &*gitter : nullptr, edbs);

    Quellstand stand;
    std::int64_t punkte = 0, ungueltig = 0, nicht = 0;
    if (pk::os::istRegulaer(quelle.fd())) {
        // a regular file is read twice: every point transformed and checked
        // first, nothing written, then written, or its faults reported
        const pk::os::DateiId vorher = pk::os::idVon(quelle.fd());
        Umsetzung um(kon, u, nullptr, a.ziel, ls, edbs, stand);
        Lesung lesung(kon, um, false);
        const std::optional<pk::Inhalt::Stand> erst = pk::lies(quelle, lesung);
        if (!erst) fehler(Fehler::nichtLesbar, {a.quelle});
        ungueltig = edbs ? erst->fehlerhafteZeilen : erst->ungueltige;
        nicht = um.nichtUmrechenbar();
        quelleZeile(kon, stand);
        lagestatusZeile(kon, ls);

        pk::Eingabedatei zweite;
        if (!zweite.oeffne(a.quelle.c_str())) fehler(Fehler::nichtLesbar, {a.quelle});
        const pk::os::DateiId jetzt = pk::os::idVon(zweite.fd());
        if (!(jetzt == vorher) || jetzt.groesse != vorher.groesse || jetzt.zeit != vorher.zeit || !zweite.erkenne() ||
            zweite.art() != quelle.art())
            fehler(Fehler::nichtLesbar, {a.quelle});
        kon.fortschrittBeginnt();  // a message from here on first ends the line
        Abschrift abschrift(kon, u, outFile, a.ziel, ls, edbs, um.ergebnisse(), ungueltig == 0 && nicht == 0);
        if (!pk::lies(zweite, abschrift) || abschrift.anders()) fehler(Fehler::nichtLesbar, {a.quelle});
        punkte = abschrift.punkte();
        andereLage(kon, a, stand);
    } else {
        // from a pipe each block is written as it is read; the source's
        // Lagestatus is known at its end
        lagestatusZeile(kon, ls);
        kon.fortschrittBeginnt();
        Umsetzung um(kon, u, &outFile, a.ziel, ls, edbs, stand);
        Lesung lesung(kon, um, true);
        const std::optional<pk::Inhalt::Stand> st = pk::lies(quelle, lesung);
        if (!st) fehler(Fehler::nichtLesbar, {a.quelle});
        ungueltig = edbs ? st->fehlerhafteZeilen : st->ungueltige;
        nicht = um.nichtUmrechenbar();
        punkte = um.punkte();
        andereLage(kon, a, stand);
    }

    kon.nl();
    if (!pk::os::istRegulaer(quelle.fd())) quelleZeile(kon, stand);
    kon.text("Punkte: ").zahl(punkte).nl();
    if (ungueltig != 0) fehler(Fehler::ungueltig, {{}, ungueltig, edbs ? "E" : ""});
    if (nicht != 0) fehler(Fehler::nichtUmrechenbar, {{}, nicht});
    // every byte must have reached the file, and the file system must
    // report no failure at the close
    if (!outFile.schliesse()) fehler(Fehler::schreibfehler, {a.ziel});
    if (gitter && gitter->beta())
        kon.text(
               "Hinweis: BETA2007 ist für Geobasisdaten gedacht (Dezimeter); für das Liegenschaftskataster das Gitter des Landes mit -g= angeben."_437)
            .nl();
    return 0;
}

}  // namespace

}  // namespace pkt

int main(int argc, char** argv) {
    return pk::rahmen(argc, argv, pkt::kennung::kopf, pk::Eigene(pkt::meldungen, pkt::Fehler::speicher),
                      pkt::umrechnen);
}
