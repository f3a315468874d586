#include "ausgabe.h"

#include "system/cp437.h"
#include "system/zahl.h"

namespace pka {

bool eigeneArt(Format f, std::string_view anfang) {
    if (anfang.starts_with(bom)) anfang.remove_prefix(bom.size());
    if (anfang.empty()) return true;
    switch (f) {
        case Format::csv: {
            if (!anfang.starts_with(csvKopf)) return false;
            const std::string_view rest = anfang.substr(csvKopf.size());
            return rest.empty() || rest[0] == '\r' || rest[0] == '\n';
        }
        case Format::geojson: return anfang.starts_with(geojsonKopf);
        case Format::dxf: return anfang.starts_with(dxfKopf);
    }
    return false;
}

char* meter(char* p, std::int64_t mm, char komma) {
    if (mm < 0) *p++ = '-';
    const std::uint64_t b = mm < 0 ? 0 - static_cast<std::uint64_t>(mm) : static_cast<std::uint64_t>(mm);
    p = pk::schreibeZahl(p, static_cast<std::int64_t>(b / 1000), 0, ' ');
    *p++ = komma;
    const unsigned r = static_cast<unsigned>(b % 1000);
    *p++ = static_cast<char>('0' + r / 100);
    *p++ = static_cast<char>('0' + r / 10 % 10);
    *p++ = static_cast<char>('0' + r % 10);
    return p;
}

char* zahl(char* p, std::int64_t v) { return pk::schreibeZahl(p, v, 0, ' '); }

void utf8(std::string& s, std::string_view cp437, std::string_view (*steuer)(unsigned char c, char* puffer)) {
    char puffer[8];
    for (const char z : cp437) {
        const unsigned char c = static_cast<unsigned char>(z);
        if (c < 0x20 || c == 0x7F)
            s += steuer(c, puffer);
        else if (c >= 0x80)
            s += pk::cp437::utf8(c);
        else
            s += z;
    }
}

}  // namespace pka
