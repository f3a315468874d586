// The EDBS records, one to a line, CR LF after each: the AKND header, one
// FEIN record per point, the AEND trailer. The FEIN columns below are the one
// definition that the writer (pkwandl) and the reader (pkrueck) both use.
#pragma once

#include "system/dostext.h"
#include "format/kdl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "system/simd.h"

namespace pk::edbs {

using kdl::Spalten;

namespace fein {
inline constexpr Spalten satz{16, 21};  // record counter, 000001 to maxSaetze
// The most FEIN records an EDBS file can hold: the counter's six columns.
inline constexpr std::int32_t maxSaetze = 999999;
inline constexpr Spalten ny{44, 45}, nx{46, 47}, nb{48, 51}, pa{52, 52}, nr{53, 57}, ps{59, 59}, amt{60, 66},
    va{71, 73}, gemName{78, 85}, gemNr{87, 92}, ls{117, 119}, yVk{120, 126}, yNk{127, 129}, xVk{130, 136},
    xNk{137, 139}, lga{140, 140}, jDb{150, 152};
inline constexpr int laenge = 212;
// A FEIN record is complete when it holds the last column a point field takes.
inline constexpr int mindestLaenge = xNk.bis + 1;

// The record with every number 0 and no district name: its fixed texts stand
// here and nowhere else; the writer fills in the fields above.
inline constexpr std::string_view vorlage =
    "EDBS01850000FEIN000000  0000ULPUNN  0001000100000000000000 00000000    000             000000"
    "                00000001000000000000000000000000         000         0001000   0000      0"
    "                 000000000000\r\n";
static_assert(vorlage.size() == laenge + 2);
static_assert([] {
    for (Spalten f : {satz, ny, nx, nb, pa, nr, ps, amt, va, gemNr, ls, yVk, yNk, xVk, xNk, lga, jDb})
        for (int i = f.von; i <= f.bis; ++i)
            if (vorlage[static_cast<std::size_t>(i)] != '0') return false;
    for (int i = gemName.von; i <= gemName.bis; ++i)
        if (vorlage[static_cast<std::size_t>(i)] != ' ') return false;
    return vorlage.substr(12, 4) == "FEIN";
}());

// The ten point fields in the order of the KDL line: their FEIN columns,
// beside kdl::felder.
inline constexpr Spalten punktfelder[10] = {nb, nr, pa, va, ls, ps, yVk, yNk, xVk, xNk};
}  // namespace fein

// The characters kept of an EDBS line.
inline constexpr std::size_t grenze = 498;

// The record type of every record: "AKND", "FEIN" or "AEND".
inline constexpr Spalten art{12, 15};
// Whether a line is the record of type t ("AKND", "FEIN", "AEND").
inline bool istArt(const Zeile& z, const char (&t)[5]) {
    return z.laenge > static_cast<std::size_t>(art.bis) && std::memcmp(z.text + art.von, t, 4) == 0;
}

inline constexpr int akndLaenge = 324;
// The AKND record's fields as the writer places them. The project name takes
// six columns, or all of its seven or eight characters: the record is then
// one or two characters longer, and so are the columns after it (amtText).
namespace aknd {
inline constexpr Spalten amt{40, 46}, antrag{54, 59}, projekt{72, 77}, amtText{218, 231};
}
inline constexpr std::string_view aend = "EDBS00240000AEND000000  0000        \r\n";

// Writes the AKND record and its CR LF; returns the end. A project name of
// seven or eight characters moves everything behind it (at most 400 bytes).
char* schreibeAknd(char* out, std::int32_t amtNr, std::int32_t aNr, std::string_view projekt);

// The FEIN record of a run: the run's fields (office, district, year) are
// written once into a template, each point then fills in its own columns.
class FeinSatz {
public:
    // amtNr -999999..9999999, gemNr -99999..999999, gemName at most 8 bytes,
    // jDb 0..999: each fits its columns.
    FeinSatz(std::int32_t amtNr, std::string_view gemName, std::int32_t gemNr, std::int16_t jDb);

    // Writes one record and its CR LF (laenge + 2 bytes); returns the end.
    // The values fit their columns: satz 1..999999, the point as the KDL
    // reader accepts it, ny and nx -99..99, lga 0..9.
    // `satz`: the six digits of the record counter.
    char* schreibe(char* out, const char* satz, std::int16_t ny, std::int16_t nx, const kdl::Felder& p,
                   std::int16_t lga) const;

    // The record of a plain KDL line (kdl::gewohnt), copied together from
    // its field texts; ny and nx are then the first two digits of yVk and xVk.
    // `lga`: the class as its digit.
    char* schreibeGewohnt(char* out, const char* satz, const char* kdl, char lga) const;

private:
    char vorlage_[fein::laenge + 2];
};

// A point's new place in its FEIN record (pktrafo): ls, yVk, yNk, xVk, xNk
// and ny, nx as pkwandl derives them from the coordinates, each in its
// columns; every other column stays as it stands. The record holds at least
// fein::laenge characters, the values fit their columns.
void setzeLage(char* satz, const kdl::Felder& p);

// pkrueck's cut of a field: columns a to e of the line (only what the line
// holds, its line break included) into dest, then every leading "0" but the
// last character blanked. dest holds at least e - a + 2 bytes. Gives the
// length of the field.
std::size_t strnncpy(char* dest, const Zeile& z, int a, int e);

// The AEND record as a reader tells it: a line that gives no point (liesFein:
// uebergehen) with "AEND" in columns 12-15.
inline bool istAend(const Zeile& z) { return istArt(z, "AEND"); }

// The project name of an AKND record as it stands in its columns, at most
// eight characters, trailing blanks left out.
inline std::string_view akndProjekt(const Zeile& z) {
    const std::size_t von = static_cast<std::size_t>(aknd::projekt.von);
    if (z.laenge <= von) return {};
    std::size_t n = static_cast<std::size_t>(aknd::projekt.breite());
    if (z.laenge > static_cast<std::size_t>(akndLaenge)) n = std::min<std::size_t>(n + z.laenge - akndLaenge, 8);
    std::string_view p(z.text + von, std::min(n, z.laenge - von));
    while (!p.empty() && p.back() == ' ') p.remove_suffix(1);
    return p;
}

// One field as pkrueck reads it (strnncpy, then the number): 0 when it holds
// no number.
std::int32_t liesFeld(const Zeile& z, Spalten s);

enum class Satz {
    uebergehen,  // record number 0 or none: AKND, AEND, anything else
    kurz,  // record number, but the line ends before the last point column
    punkt,  // the ten KDL fields read
};

// Reads one EDBS line by the FEIN columns. For a point every field starts at
// 0, so a field that holds no number gives 0.
Satz liesFein(const Zeile& z, kdl::Felder& p);

// The rule that an AEND record follows the last point: a file cut after a
// record (a copy broken off, a full disk) would give part of the points
// without a word. Each line goes in as liesFein read it; a plain FEIN
// record, read on the quick path, as a point.
class AendRegel {
public:
    void satz(const Zeile& z, Satz s) { steht_ = s == Satz::uebergehen ? steht_ || istAend(z) : false; }
    void punkt() { steht_ = false; }
    // The lines so far end with an AEND record after the last point.
    bool erfuellt() const { return steht_; }

private:
    bool steht_ = false;
};

// The point fields of a plain record (gewohnterSatz), digits only: what
// liesFein reads of it, without a test (its twin; the cross-check holds them
// to the same values).
inline kdl::Felder liesGewohnt(const char* c) {
    using kdl::detail::ziffern;
    kdl::Felder f;
    f.nb = static_cast<std::int16_t>(ziffern<fein::nb>(c));
    f.pa = static_cast<std::int16_t>(ziffern<fein::pa>(c));
    f.nr = ziffern<fein::nr>(c);
    f.ps = static_cast<std::int16_t>(ziffern<fein::ps>(c));
    f.va = static_cast<std::int16_t>(ziffern<fein::va>(c));
    f.ls = static_cast<std::int16_t>(ziffern<fein::ls>(c));
    f.yVk = ziffern<fein::yVk>(c);
    f.yNk = static_cast<std::int16_t>(ziffern<fein::yNk>(c));
    f.xVk = ziffern<fein::xVk>(c);
    f.xNk = static_cast<std::int16_t>(ziffern<fein::xNk>(c));
    return f;
}

// The KDL point line of a plain record (gewohnterSatz), copied together from
// the record's field texts; the same bytes as kdl::schreibePunktzeile of its
// fields.
char* schreibeKdl(char* out, const char* fein);

namespace detail {
// Per sixteen columns from `von`: 0xFF where a plain record holds a digit.
struct Ziffernspalten {
    alignas(16) unsigned char maske[5][16];
};
inline constexpr int ziffernVons[5] = {16, 48, 64, 112, 128};
inline constexpr Ziffernspalten ziffernspalten = [] {
    Ziffernspalten z{};
    auto setze = [&](Spalten f) {
        for (int i = f.von; i <= f.bis; ++i)
            for (int k = 0; k < 5; ++k)
                if (i >= ziffernVons[k] && i < ziffernVons[k] + 16) z.maske[k][i - ziffernVons[k]] = 0xFF;
    };
    setze(fein::satz);
    for (Spalten f : fein::punktfelder) setze(f);
    return z;
}();
}  // namespace detail

// A plain FEIN record with its line break, LF or CR LF, at c (214 bytes may
// be read): exactly 212 characters, none of them a control character, a
// record number of digits that are not all zeros, and every point field of
// digits only. Gives its length with the line break, or 0 for any other text.
inline std::size_t gewohnterSatz(const char* c) {
    constexpr std::size_t l = fein::laenge;
    std::size_t n = zeileMitUmbruch<l>(c);
    if (n == 0 || std::memcmp(c + fein::satz.von, "000000", 6) == 0) return 0;
#ifdef PK_SSE2
    // no byte below 0x20 (min(x, 0x1F) == x only for those)
    __m128i steuer = _mm_setzero_si128();
    auto pruefe = [&](int von) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + von));
        steuer = _mm_or_si128(steuer, _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(0x1f)), x));
        return x;
    };
    __m128i falsch = _mm_setzero_si128();
    for (int von = 0, k = 0; von + 16 <= static_cast<int>(l); von += 16) {
        __m128i x = pruefe(von);
        if (k < 5 && von == detail::ziffernVons[k]) {
            __m128i d = _mm_sub_epi8(x, _mm_set1_epi8('0'));
            __m128i keine = _mm_xor_si128(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d), _mm_set1_epi8(-1));
            falsch = _mm_or_si128(
                falsch, _mm_and_si128(
                            keine, _mm_load_si128(reinterpret_cast<const __m128i*>(detail::ziffernspalten.maske[k]))));
            ++k;
        }
    }
    pruefe(static_cast<int>(l) - 16);
    // (a control byte is never plain: so no CR, LF or 0x1A inside either)
    return _mm_movemask_epi8(_mm_or_si128(steuer, falsch)) == 0 ? n : 0;
#else
    for (std::size_t i = 0; i < l; ++i)
        if (static_cast<unsigned char>(c[i]) < 0x20) return 0;
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 16; ++i)
            if (detail::ziffernspalten.maske[k][i] != 0 &&
                (c[detail::ziffernVons[k] + i] < '0' || c[detail::ziffernVons[k] + i] > '9'))
                return 0;
    return n;
#endif
}

// More point lines than records an EDBS file can number: pkwandl's message.
std::string zuVielePunkte();

}  // namespace pk::edbs
