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
constexpr bool istBuchstabe(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// blank, tab, line feed, vertical tab, form feed, carriage return
constexpr bool istLeer(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Upper-cases a to z in place; every other byte, umlauts included, stays.
char* upstr(char* s);
void upstr(char* s, std::size_t n);

// A number read from text: whitespace skipped, an optional sign, then the
// decimal digits up to the first other character. Leading zeros never change
// the base. The value is exact up to far beyond 32 bits; `riesig` marks
// digits beyond any field's range (the value is then only a lower bound).
struct Zahl {
    std::int64_t wert = 0;
    bool gelesen = false;  // false: the text holds no number here
    bool riesig = false;
    bool zwischen(std::int64_t lo, std::int64_t hi) const {
        return gelesen && !riesig && wert >= lo && wert <= hi;
    }
};

// Reads one number from [p, end); returns where the reading stopped (after the
// digits, or at the character that holds no number). `mitLeer` false: the
// number must start at p (no whitespace skipped).
const char* liesZahl(const char* p, const char* end, Zahl& z, bool mitLeer = true);

// Writes v right-aligned in at least `breite` columns, filled with `fuell`.
// With '0' the minus sign stands first and counts toward the width
// (width 5 gives -0012). A longer value is written whole. Returns the end.
char* schreibeZahl(char* p, std::int64_t v, int breite, char fuell);

// Writes s left-aligned in at least `breite` columns, blanks on the right;
// never cut.
char* schreibeLinks(char* p, std::string_view s, int breite);
// Writes s right-aligned in at least `breite` columns, blanks on the left.
char* schreibeRechts(char* p, std::string_view s, int breite);

// Longest text schreibeZahl can produce for an int64 at width <= 20.
inline constexpr int maxZahlLaenge = 21;

}  // namespace pk
