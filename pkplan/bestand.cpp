#include "bestand.h"

#include "dateiart.h"
#include "edbs.h"
#include "gruende.h"
#include "hinweise.h"
#include "saetze.h"
#include "zahl.h"

#include <cstring>
#include <string_view>

namespace pkl {

namespace {

// The file is read with the longer limit of an EDBS line; a KDL line keeps
// fewer characters, and what lies beyond them is passed over as the list
// reader passes it over.
pk::Zeile alsKdl(const pk::Zeile& z) {
    pk::Zeile k = z;
    if (k.laenge > pk::kdl::grenze) {
        for (std::size_t i = pk::kdl::grenze; i < z.laenge; ++i)
            if (!pk::istLeer(static_cast<unsigned char>(z.text[i]))) k.restLeer = false;
        k.laenge = pk::kdl::grenze;
        k.zuLang = true;
    }
    return k;
}

std::string zahl(std::int64_t v) { return std::to_string(v); }

// A point kept, or only counted past the points an EDBS file holds: false
// while it is kept.
bool behalte(Bestand& b, const pk::kdl::Felder& f, std::int64_t zeile) {
    if (++b.punkteAnzahl > static_cast<std::int64_t>(pk::hinweise::maxPunkte)) return true;
    b.punkte.push_back({f, zeile});
    return false;
}

// The list as pkpruef checks it: every valid point line a point, every
// invalid one reported with its reason; the first fault in reading order
// decides the verdict (an invalid line, or the point that would be record
// 1000000, which is not kept).
class KdlListe {
public:
    explicit KdlListe(Bestand& b) : b_(b) {}
    void zeile(const pk::Zeile& roh) {
        ++zeileNr_;
        const pk::Zeile z = alsKdl(roh);
        pk::kdl::Felder f;
        pk::kdl::Grund g;
        switch (pk::kdl::liesPunktzeile(z, f, &g)) {
            case pk::kdl::Ergebnis::leer: ++leer_; return;
            case pk::kdl::Ergebnis::ungueltig:
                ++b_.fehlerAnzahl;
                if (b_.fehler.size() < maxZeilen)
                    b_.fehler.push_back({zeileNr_, std::string(z.sicht()), pk::kdl::grundText(g, z.sicht(), zeileNr_ == 1)});
                if (erster_ == 0) erster_ = 15;
                return;
            case pk::kdl::Ergebnis::punkt: break;
        }
        if (behalte(b_, f, zeileNr_) && erster_ == 0) erster_ = 16;
    }
    void ende() {
        b_.zaehler = "Punkte: " + zahl(b_.punkteAnzahl) + ", Leerzeilen: " + zahl(leer_) +
                     ", ung\x81ltige Zeilen: " + zahl(b_.fehlerAnzahl);
        if (erster_ == 16) b_.urteil = "Zu viele Punkte: h\x94" "chstens 999999 in einer EDBS-Datei!";
        if (erster_ == 0) b_.urteil = "Die KDL-Liste ist fehlerfrei.";
    }

private:
    Bestand& b_;
    std::int64_t zeileNr_ = 0, leer_ = 0;
    int erster_ = 0;  // pkwandl's status of the first fault, 0 for none
};

// The file as pkpruef checks it, record by record, each fault as it is
// found; a point is every record pkrueck converts.
class EdbsDatei {
public:
    explicit EdbsDatei(Bestand& b)
        : b_(b), pruefung_([this](std::int64_t zeile, const pk::edbs::Befund& befund) {
              ++b_.fehlerAnzahl;
              if (b_.fehler.size() < maxZeilen) b_.fehler.push_back({zeile, {}, befund.ganz()});
          }) {}
    void zeile(const pk::Zeile& z) {
        pruefung_.zeile(z, ++zeileNr_);
        pk::kdl::Felder f;
        if (pk::edbs::liesFein(z, f) == pk::edbs::Satz::punkt) behalte(b_, f, zeileNr_);
    }
    void ende() {
        pruefung_.ende(zeileNr_);
        b_.zaehler = "Zeilen: " + zahl(zeileNr_) + ", FEIN-S\x84tze: " + zahl(pruefung_.feinSaetze());
        const std::int64_t n = pruefung_.fehlerhafteZeilen();
        b_.urteil = n == 0 ? std::string("Die EDBS-Datei ist fehlerfrei.")
                           : "Die EDBS-Datei hat Fehler in " + zahl(n) + (n == 1 ? " Zeile." : " Zeilen.");
    }

private:
    Bestand& b_;
    pk::edbs::Pruefung pruefung_;
    std::int64_t zeileNr_ = 0;
};

// The rest of the file in one reading, then its closing lines.
template <typename Art>
bool bisZumEnde(pk::Leser& in, Art& art) {
    pk::Zeile z;
    for (;;) {
        pk::Leser::Status st = in.lies(z);
        if (st == pk::Leser::Status::ende) break;
        if (st == pk::Leser::Status::fehler) return false;
        art.zeile(z);
    }
    art.ende();
    return true;
}

}  // namespace

bool lies(pk::Leser& in, Bestand& b) {
    // Until the first line that is not blank tells the kind of file, each
    // line goes to both readings (a blank line counts in either kind, a
    // blank line too long too); then the one that fits reads on alone. So
    // nothing is kept of the lines before, however many there are.
    pk::Kopf kopf(in);
    Bestand alsKdl, alsEdbs;
    alsEdbs.edbs = true;
    KdlListe kdl(alsKdl);
    EdbsDatei edbs(alsEdbs);
    pk::Zeile z;
    bool gut = true, istEdbs = false;
    for (;;) {
        pk::Leser::Status st = in.lies(z);
        if (st == pk::Leser::Status::fehler) return false;
        if (st == pk::Leser::Status::ende) {
            kdl.ende();
            break;
        }
        if (pk::leer(z)) {
            kdl.zeile(z);
            edbs.zeile(z);
            continue;
        }
        istEdbs = kopf.art() == pk::Dateiart::edbs;
        if (istEdbs) {
            edbs.zeile(z);
            gut = bisZumEnde(in, edbs);
        } else {
            kdl.zeile(z);
            gut = bisZumEnde(in, kdl);
        }
        break;
    }
    b = std::move(istEdbs ? alsEdbs : alsKdl);
    return gut;
}

}  // namespace pkl
