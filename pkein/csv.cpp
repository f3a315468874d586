// The text of a CSV file and the fields of its lines.
#include "pkein.h"

#include "system/cp437.h"

#include <array>
#include <cstdint>

namespace pke {

namespace {

// Windows-1252 from 0x80 to 0x9F (0: no character); from 0xA0 up it is
// Latin-1, the code point its byte.
constexpr std::uint16_t w1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The code points of code page 437 from 0x80 up, from its table.
constexpr std::array<std::uint32_t, 128> cp437Punkte = [] {
    std::array<std::uint32_t, 128> t{};
    for (int i = 0; i < 128; ++i) {
        const std::string_view u = pk::cp437::utf8(static_cast<unsigned char>(0x80 + i));
        std::uint32_t c = static_cast<unsigned char>(u[0]);
        c &= u.size() == 2 ? 0x1F : u.size() == 3 ? 0x0F : 0x07;
        for (std::size_t k = 1; k < u.size(); ++k) c = c << 6 | (static_cast<unsigned char>(u[k]) & 0x3F);
        t[static_cast<std::size_t>(i)] = c;
    }
    return t;
}();
static_assert(cp437Punkte[0x84 - 0x80] == 0xE4 && cp437Punkte[0xE1 - 0x80] == 0xDF);

// The code page 437 byte of a code point, '?' where it has none.
char zeichen(std::uint32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    for (std::size_t i = 0; i < cp437Punkte.size(); ++i)
        if (cp437Punkte[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

// The length of the UTF-8 sequence at p (at most n bytes), its code point in
// c; 0 when it is none (overlong forms, surrogates and values beyond
// U+10FFFF are none).
std::size_t folge(const unsigned char* p, std::size_t n, std::uint32_t& c) {
    const unsigned char b = p[0];
    std::size_t k;
    std::uint32_t min;
    if (b < 0x80) {
        c = b;
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        k = 2, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        k = 3, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        k = 4, c = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (n < k) return 0;
    for (std::size_t i = 1; i < k; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        c = c << 6 | (p[i] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return k;
}

}  // namespace

bool gueltigUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        std::uint32_t c;
        const std::size_t k = folge(p + i, n - i, c);
        if (k == 0) return false;
        i += k;
    }
    return true;
}

std::string cp437(std::string_view text, Kodierung k) {
    std::string r;
    r.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t c = p[i];
        std::size_t n = 1;
        if (c >= 0x80) {
            if (k == Kodierung::utf8) {
                n = folge(p + i, text.size() - i, c);
                if (n == 0) c = '?', n = 1;  // never in a file read as UTF-8
            } else if (c < 0xA0) {
                c = w1252[c - 0x80];
                if (c == 0) c = '?';
            }
        }
        r += zeichen(c);
        i += n;
    }
    return r;
}

bool zerlege(std::string_view satz, char trenner, Felder& f) {
    f.feld.clear();
    f.puffer.clear();
    // an unquoted field is never longer than its text: the views into the
    // buffer stay where they are
    f.puffer.reserve(satz.size());
    std::size_t i = 0;
    const std::size_t n = satz.size();
    for (;;) {
        if (i < n && satz[i] == '"') {
            const std::size_t von = f.puffer.size();
            ++i;
            for (;;) {
                if (i >= n) return false;
                if (satz[i] == '"') {
                    if (i + 1 < n && satz[i + 1] == '"') {
                        f.puffer += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                f.puffer += satz[i++];
            }
            while (i < n && satz[i] != trenner) f.puffer += satz[i++];
            f.feld.emplace_back(f.puffer.data() + von, f.puffer.size() - von);
        } else {
            const std::size_t von = i;
            while (i < n && satz[i] != trenner) ++i;
            f.feld.push_back(satz.substr(von, i - von));
        }
        if (i >= n) return true;
        ++i;  // the separator
    }
}

}  // namespace pke
