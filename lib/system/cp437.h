// Code page 437, in which the files and the programs' own texts are written:
// each character from 0x80 up in UTF-8, for a terminal that shows UTF-8 and
// for the page; and the caret notation in which both show a control byte,
// so that none from a file can command a terminal or hide in the page.
#pragma once

#include <cstddef>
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
}  // namespace detail

// The UTF-8 of the character c, 0x80 or more.
constexpr std::string_view utf8(unsigned char c) { return detail::tabelle.zeichen[c - 0x80]; }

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
