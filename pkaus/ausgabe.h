// The three kinds of file pkaus writes, each by a small writer of its own
// (csv.cpp, geojson.cpp, dxf.cpp) into the output's buffer: told the
// extent, the system and the layers first, then every point in line order
// with its hints, then the end. Coordinates go from their whole millimetres
// to text, never through a floating-point number.
#pragma once

#include "system/cp437.h"
#include "hinweise/hinweise.h"
#include "pkaus.h"
#include "system/dostext.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pka {

// What a writer needs before the first point.
struct Kopf {
    int epsg = 0;  // the reference system, 0 when it is not known
    // the extent of the points in millimetres (all 0 without a point)
    std::int64_t minY = 0, minX = 0, maxY = 0, maxX = 0;
    std::vector<int> pa;  // the values of pa among the points, rising
};

class Ausgabe {
public:
    virtual ~Ausgabe() = default;
    virtual void anfang(const Kopf& k) = 0;
    // `hinweise`: the point's hints (code page 437) joined by "; ", or
    // empty.
    virtual void punkt(const pk::hinweise::Merkpunkt& p, int ps, std::string_view hinweise) = 0;
    virtual void ende() = 0;
};

std::unique_ptr<Ausgabe> csv(pk::Schreiber& out);
std::unique_ptr<Ausgabe> geojson(pk::Schreiber& out);
std::unique_ptr<Ausgabe> dxf(pk::Schreiber& out);

// How each kind of file begins, as far as a file of another kind cannot
// (a CSV file: its byte-order mark and header line, its line break after).
inline constexpr std::string_view bom = "∩╗┐"_437;
inline constexpr std::string_view csvKopf = "Punktnummer;pa;va;ps;ls;Rechtswert;Hochwert;Hinweise";
inline constexpr std::string_view geojsonKopf = "{\"type\":\"FeatureCollection\"";
inline constexpr std::string_view dxfKopf = "  0\r\nSECTION";

// Whether a file that begins with the bytes `anfang` (at least the first
// 64, or all) was written as f: one of no byte is any kind. A byte-order
// mark is passed over.
bool eigeneArt(Format f, std::string_view anfang);

// The digits of v, at most 20. Returns the end.
inline char* ziffern(char* p, std::uint64_t v) {
    static constexpr char paare[] =
        "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
        "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
    char b[20];
    char* e = b + sizeof b;
    while (v >= 100) {
        const unsigned r = static_cast<unsigned>(v % 100);
        v /= 100;
        *--e = paare[2 * r + 1];
        *--e = paare[2 * r];
    }
    if (v >= 10) {
        *--e = paare[2 * v + 1];
        *--e = paare[2 * v];
    } else {
        *--e = static_cast<char>('0' + v);
    }
    const std::size_t n = static_cast<std::size_t>(b + sizeof b - e);
    std::memcpy(p, e, n);
    return p + n;
}

// A number of the fields.
inline char* zahl(char* p, std::int64_t v) {
    if (v < 0) *p++ = '-';
    return ziffern(p, v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
}

// Millimetres as metres with three decimals after `komma`, a minus sign
// before a negative value: "4512345,123", "-0.012". Returns the end.
inline char* meter(char* p, std::int64_t mm, char komma) {
    if (mm < 0) *p++ = '-';
    const std::uint64_t b = mm < 0 ? 0 - static_cast<std::uint64_t>(mm) : static_cast<std::uint64_t>(mm);
    p = ziffern(p, b / 1000);
    const unsigned r = static_cast<unsigned>(b % 1000);
    p[0] = komma;
    p[1] = static_cast<char>('0' + r / 100);
    p[2] = static_cast<char>('0' + r / 10 % 10);
    p[3] = static_cast<char>('0' + r % 10);
    return p + 4;
}

// The point's number as pk::nummer writes it, in place: nr in at least
// five columns, zero-filled after its minus sign ("37.00105", "1.-0012").
inline char* nummer(char* p, std::int32_t nb, std::int32_t nr) {
    p = zahl(p, nb);
    *p++ = '.';
    int breite = 5;
    if (nr < 0) {
        *p++ = '-';
        --breite;
    }
    const std::uint64_t b = nr < 0 ? 0 - static_cast<std::uint64_t>(nr) : static_cast<std::uint64_t>(nr);
    int stellen = 1;
    for (std::uint64_t s = b; s >= 10; s /= 10) ++stellen;
    for (; stellen < breite; ++stellen) *p++ = '0';
    return ziffern(p, b);
}

// A text known when the program is built, copied in one move of its size.
template <std::size_t n>
inline char* kopiere(char* p, const char (&s)[n]) {
    std::memcpy(p, s, n - 1);
    return p + n - 1;
}
inline char* kopiere(char* p, std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

// Code page 437 to UTF-8, appended to s; `steuer` gives what stands for
// each byte below 0x20 and 0x7F (`puffer` room for 8 bytes).
void utf8(std::string& s, std::string_view cp437, std::string_view (*steuer)(unsigned char c, char* puffer));

}  // namespace pka
