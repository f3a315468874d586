#include "seite/bestand.h"

#include "format/dateiart.h"
#include "format/nachart.h"
#include "format/edbs.h"
#include "pruefung/gruende.h"
#include "pruefung/inhalt.h"
#include "system/plattform.h"

#include <string>
#include <string_view>
#include <utility>

namespace pkl {

namespace {

// The file as pkpruef checks it: every point (the first maxPunkte kept),
// every invalid line with its text and reason, every EDBS fault; the first
// maxZeilen of these for the page, all of them counted.
class Aufnahme final : public pk::Inhalt::Empfaenger {
public:
    explicit Aufnahme(Bestand& b) : b_(b) {}
    void punkt(const pk::Punkt& p, bool behalten) override {
        if (behalten) b_.punkte.push_back(p);
    }
    void ungueltig(const pk::Zeile& z, std::int64_t nr, const pk::kdl::Grund& g) override {
        if (++b_.fehlerAnzahl <= static_cast<std::int64_t>(maxZeilen))
            b_.fehler.push_back({nr, std::string(z.sicht()), pk::kdl::grundText(g, z.sicht(), nr == 1)});
    }
    void befund(std::int64_t nr, const pk::edbs::Befund& befund) override {
        if (++b_.fehlerAnzahl <= static_cast<std::int64_t>(maxZeilen)) b_.fehler.push_back({nr, {}, befund.ganz()});
    }

private:
    Bestand& b_;
};

}  // namespace

bool lies(pk::Leser& in, Bestand& b) {
    pk::NachArt datei(in.fd());
    if (!datei.gelesen()) return false;
    const pk::Dateiart art = datei.art();
    pk::Leser& leser = datei.leser();
    const int fd = in.fd();

    b.edbs = art == pk::Dateiart::edbs;
    // room for about as many points as the file has lines of its kind, made
    // once (a pipe's points make their room as they come)
    if (const pk::os::DateiId id = pk::os::idVon(fd); id.gueltig && id.art == pk::os::DateiId::Art::regulaer) {
        const int laenge = b.edbs ? pk::edbs::fein::laenge : pk::kdl::laenge;
        b.sammlung.erwarte(static_cast<std::size_t>(id.groesse / static_cast<std::uint64_t>(laenge + 2) + 1));
    }
    Aufnahme aufnahme(b);
    pk::Inhalt inhalt(art, pk::Inhalt::Weise::pruefen, aufnahme, &b.sammlung);
    if (!inhalt.lies(leser)) return false;
    inhalt.ende();
    b.punkteAnzahl = inhalt.punkte();
    b.zaehler = inhalt.zaehler();
    b.stand = inhalt.stand();
    return true;
}

}  // namespace pkl
