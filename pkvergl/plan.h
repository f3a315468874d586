// The comparison on pkplan's page of the new list's points: its title and
// the console's closing lines above the plan; an arrow for each point moved
// farther than the tolerance, from its old place towards its new one and
// drawn longer by 1, 2 or 5 times a power of ten that the legend states; the
// new points green, the renumbered ones blue and labelled "alt -> neu", the
// gone ones as grey crosses at their old place with their number, the old
// points without a place of their own in neu as grey rings; the console's
// lines as a table, each row linked to its point.
#pragma once

#include "seite/seite.h"
#include "vergleich.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pkv {

// Marks drawn one by one, of each kind; the console and the table's count
// go on beyond.
inline constexpr std::size_t einzeln = 5000;

// The factor of the arrows: m times 10^k, m 1, 2 or 5, the largest at which
// an arrow of `laengste` metres stays within `hoechstens` metres (1 for no
// arrow).
struct Faktor {
    int m = 1, k = 0;
    double wert() const;
};
Faktor faktor(double laengste, double hoechstens);

class Zeichnung {
public:
    Zeichnung(std::string alt, std::string neu, std::int64_t toleranz, const std::vector<Punkt>& punkte)
        : alt_(std::move(alt)), neu_(std::move(neu)), toleranz_(toleranz), punkte_(punkte) {}
    // Each line of the comparison, in the console's order.
    void befund(const Befund& b);
    // The closing lines, as the console prints them.
    void zusammenfassung(std::vector<std::string> zeilen) { summe_ = std::move(zeilen); }
    // The page's additions; they refer to this object.
    pkl::Ebene ebene();

private:
    struct Zeile {
        std::string text;  // as the console prints it, code page 437
        std::string ziel;  // the id of its point in the plan, empty: none
    };
    // An old place drawn as a mark: the point and its mark's middle.
    struct Stelle {
        const Punkt* p;
        double x = 0, y = 0;
    };
    std::vector<pkl::Marke> marken(const pkl::Ansicht& a);
    void plan(pkl::Element& e, const pkl::Ansicht& a);
    void legende(pkl::Element& e);
    void tabelle(pkl::Element& e);
    std::size_t index(const Punkt* p) const { return static_cast<std::size_t>(p - punkte_.data()); }

    std::string alt_, neu_;
    std::int64_t toleranz_;
    const std::vector<Punkt>& punkte_;
    std::vector<Befund> pfeile_, neuPunkte_, umnummeriert_;
    std::vector<Stelle> entfallen_, alteStellen_;
    std::vector<Zeile> zeilen_;
    std::vector<std::size_t> einzeln_;
    std::vector<std::string> summe_;
    std::int64_t zeilenAnzahl_ = 0;
    Faktor faktor_;
};

}  // namespace pkv
