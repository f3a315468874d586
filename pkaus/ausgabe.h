// The three kinds of file pkaus writes, each by a small writer of its own
// (csv.cpp, geojson.cpp, dxf.cpp) into the output's buffer: told the
// extent, the system and the layers first, then every point in line order
// with its hints, then the end. Coordinates go from their whole millimetres
// to text, never through a floating-point number.
#pragma once

#include "hinweise/hinweise.h"
#include "pkaus.h"
#include "system/dostext.h"

#include <cstddef>
#include <cstdint>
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
inline constexpr std::string_view bom = "\xEF\xBB\xBF";
inline constexpr std::string_view csvKopf = "Punktnummer;pa;va;ps;ls;Rechtswert;Hochwert;Hinweise";
inline constexpr std::string_view geojsonKopf = "{\"type\":\"FeatureCollection\"";
inline constexpr std::string_view dxfKopf = "  0\r\nSECTION";

// Whether a file that begins with the bytes `anfang` (at least the first
// 64, or all) was written as f: one of no byte is any kind. A byte-order
// mark is passed over.
bool eigeneArt(Format f, std::string_view anfang);

// Millimetres as metres with three decimals after `komma`, a minus sign
// before a negative value: "4512345,123", "-0.012". Returns the end.
char* meter(char* p, std::int64_t mm, char komma);
// A number of the fields.
char* zahl(char* p, std::int64_t v);

// Code page 437 to UTF-8, appended to s; `steuer` gives what stands for
// each byte below 0x20 and 0x7F (`puffer` room for 8 bytes).
void utf8(std::string& s, std::string_view cp437, std::string_view (*steuer)(unsigned char c, char* puffer));

}  // namespace pka
