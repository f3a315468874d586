// pkaus <quelle> <ziel> [-s=<srs>]
//
// Writes the points of a KDL list or an EDBS file, in their line order,
// where the office's other programs read them: a CSV file for a
// spreadsheet, a GeoJSON file for a GIS, a DXF drawing for survey CAD, by
// the extension of <ziel>. Each point with its number, pa, va, ps, ls, its
// coordinates to the millimetre and pkpruef's hints on it. The file is an
// EDBS file when its first line that is not blank is one of the three
// records, else a KDL list.
//
// <ziel> is written as pkplan writes its page: opened unchanged, compared
// with the input, locked; never standard output's file; written only once
// every point is read and checked, so an input with invalid lines or EDBS
// faults leaves nothing. It replaces only an empty file or one of its own
// kind (a CSV file with pkaus's header, a GeoJSON feature collection, a DXF
// drawing).
//
// The run, in this order: banner; arguments; opening both files; the names
// on the console; the whole input with pkpruef's report lines; the count;
// the system; the file, point by point as the hints come out.
#include "ausgabe.h"
#include "format/dateiart.h"
#include "format/nachart.h"
#include "format/punkt.h"
#include "hinweise/hinweise.h"
#include "hinweise/lage.h"
#include "kennung/pkaus.h"
#include "lauf/konsole.h"
#include "lauf/meldung.h"
#include "lauf/oeffnen.h"
#include "pkaus.h"
#include "pruefung/gruende.h"
#include "pruefung/inhalt.h"
#include "pruefung/lesen.h"
#include "seite/ziel.h"
#include "system/dostext.h"
#include "system/plattform.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pka {

namespace {

using pk::Konsole;

// What pkaus may empty: an empty file or one of its own kind; a device or
// pipe is not looked at.
template <Format f>
void nurEigene(int fd, const std::string& name) {
    if (!pk::os::istRegulaer(fd)) return;
    const std::optional<std::string> a = pkl::anfang(fd, name, 64);
    if (!a || !eigeneArt(f, *a)) fehler(Fehler::andereArt, {name, static_cast<std::int64_t>(f)});
}
constexpr void (*nurEigenePruefer[])(int, const std::string&) = {nurEigene<Format::csv>, nurEigene<Format::geojson>,
                                                                 nurEigene<Format::dxf>};

constexpr const char* formatName[] = {" (CSV)", " (GeoJSON)", " (DXF)"};

// The lines as they are read (pruefung/lesen.h), an EDBS file checked as
// pkpruef checks it: each fault reported as pkpruef reports it; of each
// point kept, ps, which the hints do not keep.
class Lesung final : public pk::Inhalt::Empfaenger {
public:
    Lesung(Konsole& kon, std::vector<std::int16_t>& ps) : kon_(kon), ps_(ps) {}
    void beginn(pk::Dateiart, std::size_t zeilen) override { ps_.reserve(std::min(zeilen, pk::hinweise::maxPunkte)); }
    void punkt(const pk::Punkt& p, bool behalten, const pk::Zeile&) override {
        if (behalten) ps_.push_back(p.f.ps);
    }
    void ungueltig(const pk::Zeile& z, std::int64_t nr, const pk::kdl::Grund& g) override {
        for (const pk::Meldezeile& m : pk::kdl::bericht(z, nr, g)) kon_.zeile(m);
    }
    void befund(std::int64_t nr, const pk::edbs::Befund& b) override { kon_.zeile(b.bericht(nr)); }

private:
    Konsole& kon_;
    std::vector<std::int16_t>& ps_;
};

// The extent, the values of pa and the system (-s's, else the strip of a
// Gauß-Krüger list by the rule of pkpruef's "Lage:") of the points.
Kopf kopf(const std::vector<pk::hinweise::Merkpunkt>& punkte, const Auftrag& a) {
    Kopf k;
    pk::lage::Zaehlung lage;
    bool pa[10] = {};
    std::vector<int> weitere;
    bool erster = true;
    for (const pk::hinweise::Merkpunkt& p : punkte) {
        lage.punkt(p.yVk, p.xVk);
        const std::int64_t y = pk::millimeter(p.yVk, p.yNk), x = pk::millimeter(p.xVk, p.xNk);
        if (erster) {
            k.minY = k.maxY = y;
            k.minX = k.maxX = x;
            erster = false;
        }
        k.minY = std::min(k.minY, y);
        k.maxY = std::max(k.maxY, y);
        k.minX = std::min(k.minX, x);
        k.maxX = std::max(k.maxX, x);
        if (p.pa >= 0 && p.pa <= 9)
            pa[p.pa] = true;
        else if (std::find(weitere.begin(), weitere.end(), p.pa) == weitere.end())
            weitere.push_back(p.pa);
    }
    for (int i = 0; i < 10; ++i)
        if (pa[i]) k.pa.push_back(i);
    k.pa.insert(k.pa.end(), weitere.begin(), weitere.end());
    std::sort(k.pa.begin(), k.pa.end());
    if (a.epsg != 0) {
        k.epsg = a.epsg;
    } else if (lage.lage() == pk::lage::Zaehlung::Lage::gaussKrueger) {
        k.epsg = 31464 + lage.streifen();  // strips 2 to 5: EPSG 31466 to 31469
    } else if (lage.lage() == pk::lage::Zaehlung::Lage::utm && a.format == Format::geojson) {
        fehler(Fehler::utmOhneZone);
    }
    return k;
}

// The points in line order, each with its hints: the hints come from the
// Sammlung by line, a point's together, so each point is written once the
// hints of a later one begin.
class Punkte {
public:
    Punkte(Ausgabe& aus, const pk::hinweise::Sammlung& s, const std::vector<std::int16_t>& ps, pk::Schreiber& out,
           const std::string& ziel)
        : aus_(aus), punkte_(s.punkte()), ps_(ps), out_(out), ziel_(ziel) {}

    void hinweis(const pk::hinweise::Hinweis& h) {
        if (h.punkt == nullptr) return;  // of the whole list
        if (h.index != offen_) {
            if (offen_ != keiner) schreibe(offen_);
            while (naechster_ < h.index) schreibe(naechster_);
            offen_ = h.index;
        } else {
            texte_ += "; ";
        }
        texte_ += pk::hinweise::text(h);
    }

    void ende() {
        if (offen_ != keiner) schreibe(offen_);
        while (naechster_ < punkte_.size()) schreibe(naechster_);
    }

private:
    static constexpr std::size_t keiner = static_cast<std::size_t>(-1);

    void schreibe(std::size_t i) {
        aus_.punkt(punkte_[i], ps_[i], i == offen_ ? std::string_view(texte_) : std::string_view());
        if (i == offen_) {
            offen_ = keiner;
            texte_.clear();
        }
        naechster_ = i + 1;
        if (out_.fehlerhaft()) fehler(Fehler::schreibfehler, {ziel_});
    }

    Ausgabe& aus_;
    const std::vector<pk::hinweise::Merkpunkt>& punkte_;
    const std::vector<std::int16_t>& ps_;
    pk::Schreiber& out_;
    const std::string& ziel_;
    std::size_t naechster_ = 0, offen_ = keiner;
    std::string texte_;
};

int ausgeben(Konsole& kon, int argc, char** argv) {
    const Auftrag a = auftrag(argc, argv);

    // the input (read by its kind) and the output, which may be neither the
    // input nor standard output's file, nor a file of another kind
    pk::Oeffner<Fehler> dateien(kon);
    dateien.vorab(a.quelle);
    dateien.vorab(a.ziel);
    pk::Eingabedatei quelle;
    dateien.lies(quelle, a.quelle);
    if (!quelle.erkenne()) fehler(Fehler::nichtLesbar, {a.quelle});
    const bool edbs = quelle.art() == pk::Dateiart::edbs;
    pk::Schreiber out;
    dateien.schreibe(out, a.ziel, {}, nurEigenePruefer[static_cast<std::size_t>(a.format)]);
    dateien.fertig();

    kon.text("Eingabedatei: ").roh(a.quelle).text(edbs ? " (EDBS-Datei)" : " (KDL-Liste)").nl();
    kon.text("Ausgabedatei: ").roh(a.ziel).text(formatName[static_cast<std::size_t>(a.format)]).nl().nl();

    pk::hinweise::Sammlung sammlung;
    std::vector<std::int16_t> ps;
    Lesung lesung(kon, ps);
    const std::optional<pk::Inhalt::Stand> stand = pk::lies(quelle, lesung, &sammlung);
    if (!stand) fehler(Fehler::nichtLesbar, {a.quelle});
    kon.text("Punkte: ").zahl(stand->punkte).nl();
    const std::int64_t ungueltig = edbs ? stand->fehlerhafteZeilen : stand->ungueltige;
    if (ungueltig != 0) fehler(Fehler::ungueltig, {{}, ungueltig, edbs ? "E" : ""});
    if (stand->abbruch == pk::Inhalt::Abbruch::zuVielePunkte) fehler(Fehler::zuVielePunkte);

    const Kopf k = kopf(sammlung.punkte(), a);
    const std::unique_ptr<Ausgabe> aus = a.format == Format::csv       ? csv(out)
                                         : a.format == Format::geojson ? geojson(out)
                                                                       : dxf(out);
    aus->anfang(k);
    Punkte punkte(*aus, sammlung, ps, out, a.ziel);
    sammlung.ende([&](const pk::hinweise::Hinweis& h) { punkte.hinweis(h); });
    punkte.ende();
    aus->ende();
    // every byte must have reached the file, and the file system must
    // report no failure at the close
    if (!out.schliesse()) fehler(Fehler::schreibfehler, {a.ziel});
    return 0;
}

}  // namespace

}  // namespace pka

int main(int argc, char** argv) {
    return pk::rahmen(argc, argv, pka::kennung::kopf,
                      pk::Eigene(pka::meldungen, pka::Fehler::speicher, pka::Fehler::zwischendatei), pka::ausgeben);
}
