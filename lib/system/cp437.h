// Code page 437, in which the files and the programs' own texts are written:
// each character from 0x80 up in UTF-8, for a terminal that shows UTF-8 and
// for the page, and back from UTF-8 (an INF file saved by today's editors,
// an argument typed on a UTF-8 terminal); and the caret notation in which
// both show a control byte, so that none from a file can command a terminal
// or hide in the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pk::cp437 {

namespace detail {
// From 0x80 up, one character each.
inline constexpr std::string_view hoch =
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";

struct Tabelle {
    std::string_view zeichen[128];
};
inline constexpr Tabelle tabelle = [] {
    Tabelle t{};
    std::size_t i = 0;
    for (auto& z : t.zeichen) {
        const unsigned char c = static_cast<unsigned char>(hoch[i]);
        const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        z = hoch.substr(i, n);
        i += n;
    }
    return t;
}();
static_assert(tabelle.zeichen[0x84 - 0x80] == "ä" && tabelle.zeichen[0xE1 - 0x80] == "ß" &&
              tabelle.zeichen[127] == "\u00a0");

// The code point of each character from 0x80 up, from its UTF-8.
struct Punkte {
    char32_t punkt[128];
};
inline constexpr Punkte punkte = [] {
    Punkte p{};
    for (std::size_t i = 0; i < 128; ++i) {
        const std::string_view z = tabelle.zeichen[i];
        const unsigned char c = static_cast<unsigned char>(z[0]);
        char32_t u = z.size() == 2 ? c & 0x1F : c & 0x0F;
        for (std::size_t k = 1; k < z.size(); ++k) u = u << 6 | (static_cast<unsigned char>(z[k]) & 0x3F);
        p.punkt[i] = u;
    }
    return p;
}();
static_assert(punkte.punkt[0x9A - 0x80] == U'Ü' && punkte.punkt[0x9E - 0x80] == U'₧');
}  // namespace detail

// The UTF-8 of the character c, 0x80 or more.
constexpr std::string_view utf8(unsigned char c) { return detail::tabelle.zeichen[c - 0x80]; }

// The byte code page 437 gives the code point u, or -1 when it has none
// (below 0x80 the byte is the code point).
constexpr int byteVon(char32_t u) {
    if (u < 0x80) return static_cast<int>(u);
    for (int i = 0; i < 128; ++i)
        if (detail::punkte.punkt[i] == u) return 0x80 + i;
    return -1;
}

// The character of UTF-8 at s[i]: its code point, i moved behind it; -1 when
// the bytes there are no UTF-8 (a lone continuation byte, a sequence cut
// short, an overlong form, a surrogate, beyond U+10FFFF), i unchanged.
constexpr std::int32_t zeichen(std::string_view s, std::size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return s[i++];
    const std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || s.size() - i < n) return -1;
    std::int32_t u = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char f = static_cast<unsigned char>(s[i + k]);
        if ((f & 0xC0) != 0x80) return -1;
        u = u << 6 | (f & 0x3F);
    }
    if ((n == 3 && (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))) || (n == 4 && (u < 0x10000 || u > 0x10FFFF))) return -1;
    i += n;
    return u;
}

// s is UTF-8 throughout.
constexpr bool istUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();)
        if (zeichen(s, i) < 0) return false;
    return true;
}

// UTF-8 as code page 437, each character as its byte; nullopt when s is no
// UTF-8 or holds a character that code page 437 lacks.
inline std::optional<std::string> ausUtf8(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::int32_t u = zeichen(s, i);
        const int b = u < 0 ? -1 : byteVon(static_cast<char32_t>(u));
        if (b < 0) return std::nullopt;
        r += static_cast<char>(b);
    }
    return r;
}

// A control byte, which a terminal would act on: below 0x20 but the tab,
// and 0x7F.
constexpr bool steuer(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// A control byte in caret notation: "^" and the letter that gives it ("^["
// for ESC), "^?" for 0x7F.
struct Caret {
    char c[2];
    constexpr std::string_view text() const { return {c, 2}; }
};
constexpr Caret caret(unsigned char c) { return {{'^', static_cast<char>(c == 0x7F ? '?' : c + 0x40)}}; }

}  // namespace pk::cp437

// The programs' own texts, written in the source as they read ("Kann Datei
// nicht öffnen!"_437), so that a search for their words finds them, and
// turned into code page 437 when the program is built; a character that
// code page 437 lacks does not compile.
template <std::size_t n>
struct Utf8Quelle {
    char z[n]{};
    consteval Utf8Quelle(const char (&s)[n]) {
        for (std::size_t i = 0; i < n; ++i) z[i] = s[i];
    }
};

namespace pk::cp437::detail {
template <std::size_t n>
struct Text {
    char z[n]{};  // the bytes, ending in 0 (never longer than the UTF-8)
};
template <std::size_t n>
consteval Text<n> ausUtf8(const char (&s)[n]) {
    Text<n> t;
    std::size_t o = 0;
    for (std::size_t i = 0; i + 1 < n;) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            t.z[o++] = s[i++];
            continue;
        }
        const std::size_t k = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        const std::string_view zeichen(s + i, k);
        std::size_t j = 0;
        while (j < 128 && tabelle.zeichen[j] != zeichen) ++j;
        if (j == 128) throw "a character that code page 437 lacks";
        t.z[o++] = static_cast<char>(0x80 + j);
        i += k;
    }
    return t;
}
template <Utf8Quelle q>
inline constexpr Text text = ausUtf8(q.z);
}  // namespace pk::cp437::detail

template <Utf8Quelle q>
constexpr const char* operator""_437() {
    return pk::cp437::detail::text<q>.z;
}
