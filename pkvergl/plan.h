// The comparison on pkplan's page of the new list's points: an arrow for
// each point moved farther than the tolerance, from its old place towards
// its new one and drawn longer by a power of ten that the legend states;
// the new points green, the renumbered ones blue, the gone ones as grey
// crosses at their old place; the console's lines as a table, each row
// linked to its point.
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

class Zeichnung {
public:
    Zeichnung(std::string alt, std::int64_t toleranz) : alt_(std::move(alt)), toleranz_(toleranz) {}
    // Each line of the comparison, in the console's order.
    void befund(const Befund& b);
    // The page's additions; they refer to this object.
    pkl::Ebene ebene();

private:
    struct Zeile {
        std::string text;  // as the console prints it, code page 437
        std::string ziel;  // the id of its point in the plan
    };
    void plan(pkl::Element& e, const pkl::Ansicht& a);
    void legende(pkl::Element& e);
    void tabelle(pkl::Element& e);

    std::string alt_;
    std::int64_t toleranz_;
    std::vector<Befund> pfeile_, neu_, umnummeriert_, entfallen_;
    std::vector<Zeile> zeilen_;
    std::int64_t zeilenAnzahl_ = 0;
    std::int64_t faktor_ = 1;
};

}  // namespace pkv
