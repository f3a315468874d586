// Character classes, upper-casing and decimal numbers in text: the small
// readings and writings that every field of every file goes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pk {

// Only ASCII counts: no byte from 0x80 up is a digit, a letter or whitespace,
// whatever the locale says.
constexpr bool istZiffer(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool istBuchstabe(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// blank, tab, line feed, vertical tab, form feed, carriage return
constexpr bool istLeer(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Upper-cases a to z of the n bytes at s in place; every other byte,
// umlauts included, stays.
void upstr(char* s, std::size_t n);

// A number read from text: whitespace skipped, an optional sign, then the
// decimal digits up to the first other character. Leading zeros never change
// the base. The value is exact up to far beyond 32 bits; `riesig` marks
// digits beyond any field's range (the value is then only a lower bound).
struct Zahl {
    std::int64_t wert = 0;
    bool gelesen = false;  // false: the text holds no number here
    bool riesig = false;
    bool zwischen(std::int64_t lo, std::int64_t hi) const { return gelesen && !riesig && wert >= lo && wert <= hi; }
};

// Reads one number from [p, end); returns where the reading stopped (after the
// digits, or at the character that holds no number). `mitLeer` false: the
// number must start at p (no whitespace skipped).
inline const char* liesZahl(const char* p, const char* end, Zahl& z, bool mitLeer = true) {
    z = Zahl{};
    if (mitLeer)
        while (p < end && istLeer(static_cast<unsigned char>(*p))) ++p;
    bool minus = false;
    if (p < end && (*p == '+' || *p == '-')) {
        minus = *p == '-';
        ++p;
    }
    if (p >= end || !istZiffer(static_cast<unsigned char>(*p))) return p;  // no number
    std::int64_t v = 0;
    constexpr std::int64_t grenze = 100000000000000LL;  // 1e14: far past 32 bits
    for (; p < end && istZiffer(static_cast<unsigned char>(*p)); ++p) {
        if (v < grenze)
            v = v * 10 + (*p - '0');
        else
            z.riesig = true;
    }
    z.gelesen = true;
    z.wert = minus ? -v : v;
    return p;
}

// Writes v zero-filled into exactly `breite` columns at o (the minus sign
// first); the value fits: -(10^(breite-1) - 1) <= v < 10^breite.
inline void setzeFest(char* o, std::int32_t v, int breite) {
    static constexpr char paare[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    std::uint32_t m = static_cast<std::uint32_t>(v);
    if (v < 0) {
        *o++ = '-';
        --breite;
        m = 0u - m;
    }
    while (breite >= 2) {
        std::uint32_t r = m % 100;
        m /= 100;
        breite -= 2;
        o[breite] = paare[2 * r];
        o[breite + 1] = paare[2 * r + 1];
    }
    if (breite == 1) o[0] = static_cast<char>('0' + m % 10);
}

// Reads exactly W columns at c that hold an optional minus sign and then
// only digits; false for anything else. Without branches on the digits.
template <int W>
[[gnu::always_inline]] inline bool liesFest(const char* c, std::int32_t& v) {
    const bool minus = W > 1 && c[0] == '-';
    std::uint32_t m = 0;
    unsigned schlecht = 0;
    for (int i = 0; i < W; ++i) {
        unsigned d = static_cast<unsigned char>(c[i]) - static_cast<unsigned>('0');
        if (i == 0) d = minus ? 0 : d;
        schlecht |= d > 9;
        m = m * 10 + d;
    }
    v = minus ? -static_cast<std::int32_t>(m) : static_cast<std::int32_t>(m);
    return !schlecht;
}

// Writes v right-aligned in at least `breite` columns, filled with `fuell`.
// With '0' the minus sign stands first and counts toward the width
// (width 5 gives -0012). A longer value is written whole. Returns the end.
char* schreibeZahl(char* p, std::int64_t v, int breite, char fuell);

// Writes s left-aligned in at least `breite` columns, blanks on the right;
// never cut.
char* schreibeLinks(char* p, std::string_view s, int breite);

// Longest text schreibeZahl can produce for an int64 at width <= 20.
inline constexpr int maxZahlLaenge = 21;

}  // namespace pk
