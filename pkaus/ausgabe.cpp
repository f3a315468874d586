/*
 * Matches a file's first bytes against the fixed beginning of a format, and converts code page 437
 * text to UTF-8.
 */
#include "ausgabe.h"

#include "system/cp437.h"

namespace pka {

bool eigeneArt(Format f, std::string_view anfang) {
    if (anfang.starts_with(bom)) anfang.remove_prefix(bom.size());
    // A lone byte-order mark counts as empty too.
    if (anfang.empty()) return true;
    switch (f) {
        case Format::csv: {
            if (!anfang.starts_with(csvKopf)) return false;
            const std::string_view rest = anfang.substr(csvKopf.size());
            // A longer header line that merely starts alike is refused.
            return rest.empty() || rest[0] == '\r' || rest[0] == '\n';
        }
        case Format::geojson: return anfang.starts_with(geojsonKopf);
        case Format::dxf: return anfang.starts_with(dxfKopf);
    }
    return false;
}

void utf8(std::string& s, std::string_view cp437, std::string_view (*steuer)(unsigned char c, char* puffer)) {
    char puffer[8];
    for (const char z : cp437) {
        const unsigned char c = static_cast<unsigned char>(z);
        // The view from steuer may point into puffer, so it is appended before the next call
        // reuses it.
        if (c < 0x20 || c == 0x7F)
            s += steuer(c, puffer);
        else if (c >= 0x80)
            s += pk::cp437::utf8(c);
        else
            s += z;
    }
}

}  // namespace pka
