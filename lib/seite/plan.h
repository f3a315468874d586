// The plan's geometry: Rechtswert to the right, Hochwert up, one scale in
// both directions. The frame is a fixed rectangle of the drawing; the view
// (the points without a position hint, widened on every side) is centred
// in it, and the frame shows as much more as its shape leaves room for.
#pragma once

#include "seite/bestand.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace pkl {

// The frame in the drawing's units (CSS pixels at full width), and where it
// stands in the drawing.
inline constexpr double rahmenBreite = 1000, rahmenHoehe = 640;
inline constexpr double rahmenLinks = 70, rahmenOben = 12;
inline constexpr double zeichnungBreite = rahmenLinks + rahmenBreite + 12;
inline constexpr double zeichnungHoehe = rahmenOben + rahmenHoehe + 30;

// A point's coordinates in metres, from the whole metres and the millimetres
// (pk::meter).
double rechts(const pk::kdl::Felder& f);
double hoch(const pk::kdl::Felder& f);

struct Ansicht {
    // the view in metres
    double yMin = 0, yMax = 0, xMin = 0, xMax = 0;
    // the frame's region in metres
    double links = 0, rechts = 0, unten = 0, oben = 0;
    double massstab = 1;  // drawing units per metre
    double gitter = 1;  // grid spacing in metres

    double sx(double y) const { return rahmenLinks + (y - links) * massstab; }
    double sy(double x) const { return rahmenOben + (oben - x) * massstab; }
    bool drin(double y, double x) const { return y >= links && y <= rechts && x >= unten && x <= oben; }
    // The distance of a point outside the frame from it, in metres.
    double abstand(double y, double x) const;
};

// The view of the points whose `ohne` is false (all points when every one
// is left out): their extent, widened on every side by 5 % of its larger
// side, at least 50 m. Needs at least one point.
Ansicht ansicht(const std::vector<Punkt>& p, const std::vector<bool>& ohne);

// The grid spacing for the side lo..hi (metres): the smallest 1, 2 or 5
// times a power of ten that gives at most 10 lines on it.  The page's script has a
// twin of this rule for the view of a zoomed plan (seite.js): keep both alike.
double gitterweite(double lo, double hi);

// A length for the scale bar: the greatest 1, 2 or 5 times a power of ten
// metres that is at most `hoechstens` drawing units long. The page's script
// has a twin of this rule for the zoomed plan (seite.js): keep both alike.
double massstabLaenge(double massstab, double hoechstens);
// The longest the scale bar may be, in drawing units (at every zoom).
inline constexpr double massstabHoechstens = 160;

// The raster of a large list: cells of `zelle` drawing units over the frame,
// 500 by 320.
inline constexpr double zelle = 2;
inline constexpr int rasterSpalten = static_cast<int>(rahmenBreite / zelle);
inline constexpr int rasterZeilen = static_cast<int>(rahmenHoehe / zelle);
static_assert(rasterSpalten == 500 && rasterZeilen == 320);
// Above this many points those without a hint go into the raster.
inline constexpr std::size_t einzelnBis = 20000;
// Up to this many points with a hint are drawn one by one, the first in
// line order; those after go into the raster in a shade of their own.
inline constexpr std::size_t hinweiseEinzeln = 5000;
// Up to this many points every point is labelled; above it only those with a hint.
inline constexpr std::size_t beschriftetBis = 500;

// A box in drawing units: left, top, right, bottom (y grows downwards).
struct Kasten {
    double l = 0, o = 0, r = 0, u = 0;
};

// The box of half side `halb` around x, y.
inline Kasten umPunkt(double x, double y, double halb) { return {x - halb, y - halb, x + halb, y + halb}; }

// The labels beside their dots. They keep their size in drawing units when
// the plan is zoomed (the style sheet divides by the zoom), so the same
// boxes hold at every zoom, only the dots move apart. The page's script
// places them again after a zoom by the twin of this rule (seite.js, its
// constants those below and the places in seite.css): keep all three alike.
inline constexpr double namenZelle = 2;  // side of a cell of the grid of occupied cells
inline constexpr double punktHalb = 2.5;  // a dot's half side
inline constexpr double ringHalb = 8;  // a hinted point's ring (with its line)
inline constexpr double namenAbstand = 4.5;  // a label's box from its dot's middle, each way
inline constexpr double ringAbstand = 10;  // ... from a hinted point's middle
inline constexpr double namenGroesse = 10;  // font sizes: a dot's label,
inline constexpr double hinweisGroesse = 11;  // a hinted point's and an arrow's (bold)
// A label's box is this many font sizes high, its baseline this many above
// its bottom: room for the fonts the style sheet names.
inline constexpr double namenHoehe = 1.26, namenUnterlaenge = 0.25;

// The width of `text` (code page 437) set in the page's font at `groesse`,
// bold or not: at least what the fonts the style sheet names take, plus a
// unit each side.
double textBreite(std::string_view text, double groesse, bool fett);

// The places beside a dot, in the order they are tried: 0 right above, 1
// right below, 2 left above, 3 left below. The box of the label of width
// `breite` at place `stelle`, its dot's middle at x, y.
Kasten namensKasten(double x, double y, double breite, bool hinweis, int stelle);

// The grid of occupied cells over the frame: cells of namenZelle, a box
// covering every cell it touches (so that boxes in cells apart never touch).
class Belegung {
public:
    Belegung();
    // Marks the cells of k that lie in the frame.
    void belege(const Kasten& k);
    // k lies in the frame and none of its cells is occupied.
    bool frei(const Kasten& k) const;

private:
    std::vector<std::uint8_t> z_;
};

// A label to place: its dot's middle, its width, a hinted point's or not.
struct Name {
    double x, y, breite;
    bool hinweis;
};

// A hinted point's label (and a mark's, which takes its size) always shows:
// where none of its four places is free it goes to the nearest free box, the
// box's middle moved from the dot's in whole cells, at most this many each
// way, the nearest first (then from the top, then from the left). The page's
// script searches in the same order (seite.js): keep both alike.
inline constexpr int naechstBis = 50;
inline constexpr int naechsteStelle = 4;

// The box of a label at the nearest place, its middle moved by i, j cells.
Kasten naechsterKasten(double x, double y, double breite, int i, int j);

// Places each label, in the order given, in the first free of its four
// places, and occupies it; `b` holds the dots and marks already. A hinted
// label that finds none takes the nearest free box (naechsteStelle, the box
// in `kaesten` when given). Returns each label's place, -1 where none is
// free (the label is left out).
std::vector<int> platziere(Belegung& b, const std::vector<Name>& namen, std::vector<Kasten>* kaesten = nullptr);

}  // namespace pkl
