/*
 * Takes what the reading of one input delivers and stores it in a Bestand: lies passes an Aufnahme
 * to pk::lies, which calls beginn first, then one callback for each point or fault, and ende last.
 * The kept lists are capped while fehlerAnzahl counts on. After a failed read ende is not called,
 * so the point count, the counts line and stand keep their earlier values beside the points
 * already stored.
 */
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
        Nummernzeile n{nr, 0, 0};
        // Kept apart from the page's rows: number lines go on being gathered after maxZeilen
        // faults.
        if (b_.nummernMerken && b_.nummernzeilen.size() < pk::hinweise::maxPunkte && nummernzeile(z.sicht(), n))
            b_.nummernzeilen.push_back(n);
        if (++b_.fehlerAnzahl <= static_cast<std::int64_t>(maxZeilen))
            b_.fehler.push_back({nr, std::string(z.sicht()), pk::kdl::grundText(g, z.sicht(), nr == 1)});
    }
    void befund(std::int64_t nr, const pk::edbs::Befund& befund) override {
        // The finding's views hold only during this call, so ganz() copies them into one string.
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

// Leaves n untouched unless the whole number reads: "  -7.00012" gives nb -7 and nr 12.
bool nummernzeile(std::string_view z, Nummernzeile& n) {
    if (z.size() < 10 || z[4] != '.') return false;
    // columns 1-4: blanks, a minus sign, digits, right-aligned
    std::size_t i = 0;
    while (i < 4 && z[i] == ' ') ++i;
    const bool minus = i < 4 && z[i] == '-';
    if (minus) ++i;
    // Four blanks, or a minus sign in column 4, leave no digit for nb.
    if (i == 4) return false;
    int nb = 0;
    for (; i < 4; ++i) {
        if (z[i] < '0' || z[i] > '9') return false;
        nb = nb * 10 + (z[i] - '0');
    }
    std::int32_t nr = 0;
    for (i = 5; i < 10; ++i) {
        if (z[i] < '0' || z[i] > '9') return false;
        nr = nr * 10 + (z[i] - '0');
    }
    n.nb = static_cast<std::int16_t>(minus ? -nb : nb);
    n.nr = nr;
    return true;
}

bool lies(pk::Eingabedatei& in, Bestand& b, bool mitHinweisen) {
    Aufnahme aufnahme(b);
    return pk::lies(in, aufnahme, mitHinweisen ? &b.sammlung : nullptr).has_value();
}

}  // namespace pkl
