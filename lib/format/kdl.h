// The KDL point line: one point per line, 58 characters, then CR LF.
//
//   cols  0-3  nb    right-aligned, blanks      35-41 yVk  seven digits
//   col   4    "."                              42    "."
//   cols  5-9  nr    five digits                43-45 yNk  three digits
//   col   12   pa    one digit                  47-53 xVk  seven digits
//   cols 14-16 va    three digits               54    "."
//   cols 27-29 ls    three digits               55-57 xNk  three digits
//   col   32   ps    one digit
//
// Digit fields carry leading zeros; a minus sign stands before them.
#pragma once

#include "system/dostext.h"
#include "system/zahl.h"

#include <cstdint>
#include <string_view>

#include "system/simd.h"

namespace pk::kdl {

// The ten fields of a KDL point line, grouped by their width (their order in
// the line is that of `felder` below).
struct Felder {
    std::int16_t nb = 0, pa = 0, va = 0, ls = 0, ps = 0, yNk = 0, xNk = 0;
    std::int32_t nr = 0, yVk = 0, xVk = 0;
};

struct Spalten {
    int von, bis;  // columns from 0, both included
    constexpr int breite() const { return bis - von + 1; }
};

inline constexpr int laenge = 58;
// The characters kept of a line of the KDL list or the INF file.
inline constexpr std::size_t grenze = 253;
namespace spalte {
inline constexpr Spalten nb{0, 3}, nr{5, 9}, pa{12, 12}, va{14, 16}, ls{27, 29}, ps{32, 32}, yVk{35, 41}, yNk{43, 45},
    xVk{47, 53}, xNk{55, 57};
}
// A point line of zeros, CR LF included: the writers fill in its fields.
inline constexpr char vorlage[] = "   0.00000  0 000          000  0  0000000.000 0000000.000\r\n";
static_assert(sizeof vorlage - 1 == laenge + 2);

// The reading splits the dotted numbers nb.nr, yVk.yNk and xVk.xNk exactly
// at these columns.
inline constexpr int punkte[3] = {spalte::nb.bis + 1, spalte::yVk.bis + 1, spalte::xVk.bis + 1};

// The values whose text takes exactly the width of their FEIN field (and of
// their KDL field): a point line whose values lie here keeps every column.
struct Bereich {
    std::int32_t min, max;
    constexpr bool hat(std::int64_t v) const { return v >= min && v <= max; }
};
namespace bereich {
inline constexpr Bereich nb{-999, 9999}, nr{-9999, 99999}, pa{0, 9}, drei{-99, 999}, ps{0, 9}, vk{-999999, 9999999};
}

// The ten fields of the point line in line order, the order of reading:
// name, columns, and the values the reader accepts (ps, which the FEIN record
// writes as 0, only needs its type's range).
struct Feld {
    const char* name;
    Spalten spalten;
    Bereich lesbar;
};
inline constexpr Feld felder[10] = {
    {"nb", spalte::nb, bereich::nb},     {"nr", spalte::nr, bereich::nr},     {"pa", spalte::pa, bereich::pa},
    {"va", spalte::va, bereich::drei},   {"ls", spalte::ls, bereich::drei},   {"ps", spalte::ps, {-32768, 32767}},
    {"yVk", spalte::yVk, bereich::vk},   {"yNk", spalte::yNk, bereich::drei}, {"xVk", spalte::xVk, bereich::vk},
    {"xNk", spalte::xNk, bereich::drei},
};

// A plain point line: its columns exactly in the layout and every value 0 or
// more, so that no field holds a minus sign and nb holds blanks, then digits.
// Each field's text is then the one its FEIN field takes. Its pattern, from
// the columns above: D a digit of a field, N a digit or a leading blank of
// nb, "." and " " themselves.
struct Muster {
    char c[laenge];
    constexpr char operator[](int i) const { return c[i]; }
};
inline constexpr Muster muster = [] {
    Muster m{};
    for (char& c : m.c) c = ' ';
    for (int k : punkte) m.c[k] = '.';
    for (const Feld& f : felder)
        for (int i = f.spalten.von; i <= f.spalten.bis; ++i) m.c[i] = i < spalte::nb.bis ? 'N' : 'D';
    return m;
}();
// So no plain line can hold a line break or the end-of-input byte.
static_assert([] {
    for (char c : muster.c)
        if (c != ' ' && c != '.' && c != 'D' && c != 'N') return false;
    return true;
}());

namespace detail {
// Per sixteen columns from `von`: the byte a column may always hold (a digit
// column '0', which is a digit anyway), and 0xFF where any digit may stand.
struct Schablone {
    alignas(16) char gleich[4][16];
    alignas(16) unsigned char ziffer[4][16];
};
inline constexpr int vons[4] = {0, 16, 32, laenge - 16};
inline constexpr Schablone schablone = [] {
    Schablone s{};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 16; ++i) {
            char m = muster[vons[k] + i];
            s.gleich[k][i] = m == 'D' ? '0' : m == 'N' ? ' ' : m;
            s.ziffer[k][i] = m == 'D' || m == 'N' ? 0xFF : 0;
        }
    return s;
}();
}  // namespace detail

// Whether the 58 columns at c (c[0] to c[57]) are a plain point line.
inline bool gewohnt(const char* c) {
    // nb: no blank after a digit (its last column is always a digit)
    if ((c[0] != ' ' && c[1] == ' ') || (c[1] != ' ' && c[2] == ' ')) return false;
#ifdef PK_SSE2
    using detail::schablone;
    __m128i gut = _mm_set1_epi8(-1);
    for (int k = 0; k < 4; ++k) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + detail::vons[k]));
        __m128i d = _mm_sub_epi8(x, _mm_set1_epi8('0'));
        __m128i ziffer = _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d);
        __m128i ok =
            _mm_or_si128(_mm_and_si128(ziffer, _mm_load_si128(reinterpret_cast<const __m128i*>(schablone.ziffer[k]))),
                         _mm_cmpeq_epi8(x, _mm_load_si128(reinterpret_cast<const __m128i*>(schablone.gleich[k]))));
        gut = _mm_and_si128(gut, ok);
    }
    return _mm_movemask_epi8(gut) == 0xFFFF;
#else
    for (int i = 0; i < laenge; ++i) {
        bool ziffer = c[i] >= '0' && c[i] <= '9';
        char m = muster[i];
        if (m == 'D' ? !ziffer : m == 'N' ? !(ziffer || c[i] == ' ') : c[i] != m) return false;
    }
    return true;
#endif
}

// A plain point line with its line break, LF or CR LF, at c (60 bytes may be
// read): its length with the line break, or 0 for any other text.
inline std::size_t gewohnteZeile(const char* c) {
    std::size_t n = zeileMitUmbruch<laenge>(c);
    return n != 0 && gewohnt(c) ? n : 0;
}

namespace detail {
// A field of digits only (a plain line holds no minus sign).
template <Spalten s>
inline std::int32_t ziffern(const char* c) {
    std::int32_t v;
    liesFest<s.breite()>(c + s.von, v);
    return v;
}
}  // namespace detail

// The fields of a plain point line at c, read by their columns: the values
// liesPunktzeile gives the same line.
inline Felder liesGewohnt(const char* c) {
    using detail::ziffern;
    Felder f;
    std::int32_t nb = 0;  // blanks, then digits
    for (int i = spalte::nb.von; i <= spalte::nb.bis; ++i) nb = nb * 10 + (c[i] == ' ' ? 0 : c[i] - '0');
    f.nb = static_cast<std::int16_t>(nb);
    f.nr = ziffern<spalte::nr>(c);
    f.pa = static_cast<std::int16_t>(ziffern<spalte::pa>(c));
    f.va = static_cast<std::int16_t>(ziffern<spalte::va>(c));
    f.ls = static_cast<std::int16_t>(ziffern<spalte::ls>(c));
    f.ps = static_cast<std::int16_t>(ziffern<spalte::ps>(c));
    f.yVk = ziffern<spalte::yVk>(c);
    f.yNk = static_cast<std::int16_t>(ziffern<spalte::yNk>(c));
    f.xVk = ziffern<spalte::xVk>(c);
    f.xNk = static_cast<std::int16_t>(ziffern<spalte::xNk>(c));
    return f;
}

// Going from column a towards column e (included), every "0" and "." becomes
// a blank; the first other character, or the end of the line, ends the work.
void nulltoBlank(char* buf, std::size_t n, int a, int e);

enum class Ergebnis {
    leer,  // empty or whitespace only: no point
    ungueltig,  // not a point line the EDBS record can carry (see Grund)
    punkt,  // all ten fields read, each fits its FEIN columns
};

// Why a line is no valid point line: the first test it fails.
struct Grund {
    enum class Art : std::uint8_t {
        zuLang,  // more than `grenze` characters
        punkt,  // no "." in `spalte` (4, 42 or 54)
        feldFehlt,  // the line ends (at `spalte`) before field `feld`, the first missing one
        keineZahl,  // field `feld` begins in `spalte` with no digit (after its sign);
                    // its text, as the reading splits the line, ends before `bis`
        bereich,  // felder[feld] holds a value outside felder[feld].lesbar
    };
    Art art = Art::zuLang;
    int spalte = 0;
    int feld = 0;
    int bis = 0;
};

// Reads one line as the list reader delivered it. A point line is valid when
// its dots stand in columns 4, 42 and 54, it supplies all ten fields, and each
// value fits its columns of the FEIN record. f is changed only for a point;
// for an invalid line, *grund (when given) tells why. For a point, *ende
// (when given) is the column where the reading of the tenth field stopped.
Ergebnis liesPunktzeile(const Zeile& z, Felder& f, Grund* grund = nullptr, std::size_t* ende = nullptr);

// What a point line holds after its tenth field (`ende` from
// liesPunktzeile), from its first character that is not whitespace, at
// most 20 characters; empty when it holds nothing more (as a plain line).
std::string_view nachText(const Zeile& z, std::size_t ende);

// Writes one KDL point line and its CR LF; returns the end. A value wider
// than its field is written whole and moves the later columns. At most
// `maxZeile` bytes.
inline constexpr int maxZeile = 10 * 24 + 40;
char* schreibePunktzeile(char* out, const Felder& f);

}  // namespace pk::kdl
