/*
 * Appends text and numbers to a growing HTML string, without clearing what it holds. Text goes out
 * with markup characters escaped and control bytes made visible; bytes from 0x80 up are translated
 * from code page 437, except that name() keeps them when the whole text is valid UTF-8.
 */
#include "html.h"

#include "zahl.h"

#include <charconv>
#include <cmath>

namespace pkl {

namespace {

// Code page 437 from 0x80 up, one character each.
constexpr std::string_view hoch =
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";

struct Tabelle {
    std::string_view zeichen[128];
};

// Cuts hoch into characters at compile time, taking each length from the UTF-8 lead byte. The
// place in hoch is the code minus 0x80.
constexpr Tabelle tabelle = [] {
    Tabelle t{};
    std::size_t i = 0;
    for (int k = 0; k < 128; ++k) {
        std::size_t n = 1;
        unsigned char c = static_cast<unsigned char>(hoch[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        t.zeichen[k] = hoch.substr(i, n);
        i += n;
    }
    return t;
}();
// A character lost or added in hoch would shift those after it; these samples catch that.
static_assert(tabelle.zeichen[0x84 - 0x80] == "ä" && tabelle.zeichen[0xE1 - 0x80] == "ß" &&
              tabelle.zeichen[127] == "\u00a0");

// An ASCII byte as text: escaped, or in caret notation.
void ascii(std::string& aus, char c) {
    switch (c) {
        case '&': aus += "&amp;"; return;
        case '<': aus += "&lt;"; return;
        case '>': aus += "&gt;"; return;
        case '"': aus += "&quot;"; return;
        case '\'': aus += "&#39;"; return;
        case '\t': aus += c; return;
        default: break;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
        // Adding 0x40 gives the letter of the caret form: 0x0A becomes ^J.
        aus += '^';
        aus += static_cast<char>(c + 0x40);
    } else if (c == 0x7F) {
        aus += "^?";
    } else {
        aus += c;
    }
}

// The length of the UTF-8 sequence at s[i], 0 when none starts there.
std::size_t utf8(std::string_view s, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // 0xC0, 0xC1 and bytes above 0xF4 start no valid sequence.
    std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    unsigned char d = static_cast<unsigned char>(s[i + 1]);
    if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || (c == 0xF0 && d < 0x90) || (c == 0xF4 && d > 0x8F))
        return 0;  // overlong, a surrogate, beyond U+10FFFF
    return n;
}

}  // namespace

void cp437(std::string& aus, std::string_view t) {
    for (char c : t) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80)
            aus += tabelle.zeichen[u - 0x80];
        else
            ascii(aus, c);
    }
}

void name(std::string& aus, std::string_view t) {
    for (std::size_t i = 0; i < t.size(); ++i)
        if (static_cast<unsigned char>(t[i]) >= 0x80) {
            // The whole text is tested before anything is appended, so the fallback never follows
            // half a name.
            std::size_t n = utf8(t, i);
            if (n == 0) return cp437(aus, t);
            i += n - 1;
        }
    for (char c : t) {
        if (static_cast<unsigned char>(c) >= 0x80)
            aus += c;
        else
            ascii(aus, c);
    }
}

void zahl(std::string& aus, std::int64_t v) {
    char b[24];
    auto r = std::to_chars(b, b + sizeof b, v);
    aus.append(b, r.ptr);
}

void zahl(std::string& aus, std::int64_t v, int breite) {
    // Holds 53 characters, so breite must not exceed that.
    char b[pk::maxZahlLaenge + 32];
    char* e = pk::schreibeZahl(b, v, breite, '0');
    aus.append(b, e);
}

void zehntel(std::string& aus, double v) {
    // Rounded to tenths first: 12.34 gives "12.3", 12.04 gives "12", and -0.04 gives "0" without a
    // sign. The sign is written apart because -3 / 10 is 0 and would lose it.
    std::int64_t z = std::llround(v * 10);
    if (z < 0) {
        aus += '-';
        z = -z;
    }
    zahl(aus, z / 10);
    if (z % 10 != 0) {
        aus += '.';
        aus += static_cast<char>('0' + z % 10);
    }
}

}  // namespace pkl
