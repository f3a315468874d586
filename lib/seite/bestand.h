// What pkplan draws: the points of a KDL list or an EDBS file, read by the
// same code as pkwandl, pkrueck and pkpruef read them, the invalid lines or
// EDBS faults as pkpruef reports them, and pkpruef's hints and closing lines.
#pragma once

#include "system/dostext.h"
#include "hinweise/hinweise.h"
#include "pruefung/inhalt.h"
#include "format/kdl.h"
#include "format/nachart.h"
#include "format/punkt.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace pkl {

// One point: its fields and the line it stands in.
using pk::Punkt;

// An invalid KDL line (its text and why) or an EDBS fault (why), in code
// page 437 as pkpruef prints it.
struct Fehlerzeile {
    std::int64_t zeile;
    std::string text;
    std::string grund;
};

// One hint: the line and point (index into punkte) it is about, its kind
// and what its text needs beside the points (hinweisText gives the text): the
// point's strip, its distance, or the index of the earlier point. A list of
// 999999 points can have three hints a point, so each takes 16 bytes.
// `lage`: a hint on the point's position (swapped, another strip, far from
// the others), so that the plan's view leaves the point out. (MinGW lays
// out bit-fields as MSVC does, a new unit wherever the type changes, unless
// told GCC's layout.)
#if defined(__MINGW32__)
#define PKL_GCC_LAYOUT __attribute__((gcc_struct))
#else
#define PKL_GCC_LAYOUT
#endif
struct PKL_GCC_LAYOUT Hinweis {
    std::int64_t zeile;
    std::int32_t wert;
    std::uint32_t punkt : 24;  // (at most maxPunkte points)
    pk::hinweise::Art art : 7;
    bool lage : 1;
};
static_assert(sizeof(Hinweis) == 16 && pk::hinweise::maxPunkte < (1u << 24));

// An invalid KDL line whose columns 1-10 hold a point number as pkrueck
// writes it ("%4i.%05li"): its line and that number.
struct Nummernzeile {
    std::int64_t zeile;
    std::int32_t nr;
    std::int16_t nb;
};

// The number in columns 1-10 of an invalid KDL line, when it is one.
bool nummernzeile(std::string_view zeile, Nummernzeile& n);

// Rows of each table kept for the page; the counts go on beyond.
inline constexpr std::size_t maxZeilen = 1000;

struct Bestand {
    bool edbs = false;  // an EDBS file, else a KDL list
    // the first maxPunkte points; a file with more gets no point hint
    std::vector<Punkt> punkte;
    std::int64_t punkteAnzahl = 0;  // all of them
    std::vector<Fehlerzeile> fehler;  // the first maxZeilen
    std::int64_t fehlerAnzahl = 0;  // all of them
    std::deque<Hinweis> hinweise;  // each point's hints (all of them; no copy as they come)
    int streifen = 0;  // the list's strip, for the hints of another strip
    // pkpruef's closing lines for the same file (code page 437): the counts,
    // the lines of the hints, the verdict (made once the hints are known)
    std::string zaehler;
    std::vector<std::string> lage;
    std::string urteil;
    pk::Inhalt::Stand stand;  // what the verdict is made of
    // where the list lies (a swapped list: its "Lage:" line is a hint of its
    // own, counted in hinweiseAnzahl, pkpruef's "Hinweise:")
    pk::hinweise::Lage listenLage = pk::hinweise::Lage::keine;
    std::int64_t hinweiseAnzahl = 0;
    // the texts of the hints on text after the tenth field, each its
    // length (one byte) and its bytes; such a hint's `wert` is its offset
    std::string nachTexte;
    // the "Lage:" line when a hint is on the whole list (swapped as a
    // whole), else empty
    std::string ganzeListe;
    // the points as the hints keep them, while they are worked out
    pk::hinweise::Sammlung sammlung;
    // set before reading: the invalid lines of a KDL list that hold a point
    // number, the first maxPunkte in line order (pkvergl)
    bool nummernMerken = false;
    std::vector<Nummernzeile> nummernzeilen;
};

// A hint's text (code page 437), as pkpruef prints it after "Zeile ...:
// Punkt ...: ".
std::string hinweisText(const Bestand& b, const Hinweis& h);

// Reads the input `in`, opened and not read yet, to its end into b, by its
// kind (pruefung/lesen.h): false when a read fails. `mitHinweisen`: its
// points go to b.sammlung as well, for the hints on its page.
bool lies(pk::Eingabedatei& in, Bestand& b, bool mitHinweisen = true);

}  // namespace pkl
