#include "seite/bestand.h"

#include "format/dateiart.h"
#include "format/edbs.h"
#include "pruefung/gruende.h"
#include "pruefung/inhalt.h"
#include "pruefung/lesen.h"

#include <algorithm>
#include <string>

namespace pkl {

namespace {

// The file as pkpruef checks it: every point (the first maxPunkte kept),
// every invalid line with its text and reason, every EDBS fault; the first
// maxZeilen of these for the page, all of them counted.
class Aufnahme final : public pk::Inhalt::Empfaenger {
public:
    explicit Aufnahme(Bestand& b) : b_(b) {}
    void beginn(pk::Dateiart art, std::size_t zeilen) override {
        b_.edbs = art == pk::Dateiart::edbs;
        b_.punkte.reserve(std::min(zeilen, pk::hinweise::maxPunkte));
    }
    void punkt(const pk::Punkt& p, bool behalten, const pk::Zeile&) override {
        if (behalten) b_.punkte.push_back(p);
    }
    void ungueltig(const pk::Zeile& z, std::int64_t nr, const pk::kdl::Grund& g) override {
        if (++b_.fehlerAnzahl <= static_cast<std::int64_t>(maxZeilen))
            b_.fehler.push_back({nr, std::string(z.sicht()), pk::kdl::grundText(g, z.sicht(), nr == 1)});
    }
    void befund(std::int64_t nr, const pk::edbs::Befund& befund) override {
        if (++b_.fehlerAnzahl <= static_cast<std::int64_t>(maxZeilen)) b_.fehler.push_back({nr, {}, befund.ganz()});
    }
    void ende(const pk::Inhalt::Stand& s) override {
        b_.punkteAnzahl = s.punkte;
        b_.zaehler = s.zaehler();
        b_.stand = s;
    }

private:
    Bestand& b_;
};

}  // namespace

bool lies(pk::Eingabedatei& in, Bestand& b, bool mitHinweisen) {
    Aufnahme aufnahme(b);
    return pk::lies(in, aufnahme, mitHinweisen ? &b.sammlung : nullptr).has_value();
}

}  // namespace pkl
