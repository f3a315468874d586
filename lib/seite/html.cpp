/*
 * Turns numbers, code page 437 text and file names into escaped page text, appended to a string
 * the caller owns. Free functions do the conversion; the element writer calls them and puts the
 * tags around their output. It keeps a stack of open tags and a flag telling that the last start
 * tag still lacks its ">". Content ends that start tag first, so attributes have to come straight
 * after the tag is opened.
 */
#include "seite/html.h"

#include "system/cp437.h"
#include "system/zahl.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace pkl {

namespace {

// Appends c escaped when it could be markup; false when it is not.
bool markup(std::string& aus, char c) {
    switch (c) {
        case '&': aus += "&amp;"; return true;
        case '<': aus += "&lt;"; return true;
        case '>': aus += "&gt;"; return true;
        case '"': aus += "&quot;"; return true;
        case '\'': aus += "&#39;"; return true;
        default: return false;
    }
}

// An ASCII byte as text: escaped (for HTML), or in caret notation.
void ascii(std::string& aus, char c, bool html = true) {
    // html is false only on the way to cssText, which does its own escaping; an HTML entity there
    // would be printed literally.
    if (html && markup(aus, c)) return;
    const unsigned char u = static_cast<unsigned char>(c);
    if (pk::cp437::steuer(u))
        aus += pk::cp437::caret(u).text();
    else
        aus += c;
}

// The length of the UTF-8 sequence at s[i], 0 when none starts there.
std::size_t utf8(std::string_view s, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // The length is checked before any following byte is read, so a sequence cut off by the end of
    // s counts as none.
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    unsigned char d = static_cast<unsigned char>(s[i + 1]);
    if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || (c == 0xF0 && d < 0x90) || (c == 0xF4 && d > 0x8F))
        return 0;  // overlong, a surrogate, beyond U+10FFFF
    return n;
}

}  // namespace

namespace {

void cp437(std::string& aus, std::string_view t, bool html) {
    for (char c : t) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80)
            aus += pk::cp437::utf8(u);
        else
            ascii(aus, c, html);
    }
}

void name(std::string& aus, std::string_view t, bool html) {
    for (std::size_t i = 0; i < t.size(); ++i)
        if (static_cast<unsigned char>(t[i]) >= 0x80) {
            std::size_t n = utf8(t, i);
            // The first loop only checks and appends nothing, so one bad sequence can still send
            // the whole name through code page 437: a lone 0x81 among ASCII letters does that.
            if (n == 0) return cp437(aus, t, html);
            i += n - 1;
        }
    for (char c : t) {
        if (static_cast<unsigned char>(c) >= 0x80)
            aus += c;
        else
            ascii(aus, c, html);
    }
}

}  // namespace

void cp437(std::string& aus, std::string_view t) { cp437(aus, t, true); }

void name(std::string& aus, std::string_view t) { name(aus, t, true); }

void cssText(std::string& aus, std::string_view t) {
    std::string u;
    name(u, t, false);
    aus += '"';
    for (std::size_t i = 0; i < u.size();) {
        const unsigned char c = static_cast<unsigned char>(u[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
        // bytes. For the bytes C3 BC, 3 is shifted by six and joined with 3C, giving FC and the
        // escape \0000FC.
        std::uint32_t z = n == 1 ? c : c & (0x7Fu >> n);
        for (std::size_t k = 1; k < n && i + k < u.size(); ++k)
            z = z << 6 | (static_cast<unsigned char>(u[i + k]) & 0x3Fu);
        i += n;
        const bool gewohnt = (z >= '0' && z <= '9') || (z >= 'A' && z <= 'Z') || (z >= 'a' && z <= 'z') || z == ' ' ||
                             z == '.' || z == '-' || z == '_' || z == ':' || z == '/';
        if (gewohnt) {
            aus += static_cast<char>(z);
            continue;
        }
        // six hex digits: the escape ends there, whatever follows
        char h[8];
        std::snprintf(h, sizeof h, "\\%06X", static_cast<unsigned>(z));
        aus += h;
    }
    aus += '"';
}

void zahl(std::string& aus, std::int64_t v) {
    char b[24];
    auto r = std::to_chars(b, b + sizeof b, v);
    aus.append(b, r.ptr);
}

void zahl(std::string& aus, std::int64_t v, int breite) {
    char b[pk::maxZahlLaenge + 32];
    char* e = pk::schreibeZahl(b, v, breite, '0');
    aus.append(b, e);
}

void zehntel(std::string& aus, double v) {
    // Rounding comes before the sign test, so -0.04 becomes 0 and is written without a minus.
    // 12.34 gives 123 and "12.3"; 5.0 gives 50 and just "5".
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

void text(std::string& aus, std::string_view t) {
    // Control bytes pass unchanged here, unlike in cp437; nl() relies on that for its line break.
    for (char c : t)
        if (!markup(aus, c)) aus += c;
}

void Element::inhalt() {
    if (!startOffen_) return;
    s_ += '>';
    startOffen_ = false;
}

Element& Element::auf(std::string_view tag) {
    inhalt();
    s_ += '<';
    s_ += tag;
    offen_.push_back(tag);
    startOffen_ = true;
    return *this;
}

Element& Element::attr(std::string_view name, std::string_view wert) {
    // Once inhalt has written the ">", an attribute would land in the content as plain text.
    assert(startOffen_);
    s_ += ' ';
    s_ += name;
    s_ += "=\"";
    pkl::text(s_, wert);
    s_ += '"';
    return *this;
}

Element& Element::attr(std::string_view name, double wert) {
    assert(startOffen_);
    s_ += ' ';
    s_ += name;
    s_ += '=';
    pkl::zehntel(s_, wert);
    return *this;
}

Element& Element::text(std::string_view t) {
    inhalt();
    pkl::text(s_, t);
    return *this;
}

Element& Element::cp437(std::string_view t) {
    inhalt();
    pkl::cp437(s_, t);
    return *this;
}

Element& Element::name(std::string_view t) {
    inhalt();
    pkl::name(s_, t);
    return *this;
}

Element& Element::zahl(std::int64_t v) {
    inhalt();
    pkl::zahl(s_, v);
    return *this;
}

Element& Element::zahl(std::int64_t v, int breite) {
    inhalt();
    pkl::zahl(s_, v, breite);
    return *this;
}

Element& Element::zehntel(double v) {
    inhalt();
    pkl::zehntel(s_, v);
    return *this;
}

Element& Element::zeichen(std::string_view name) {
    inhalt();
    s_ += '&';
    for (char c : name) {
        assert((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        s_ += c;
    }
    s_ += ';';
    return *this;
}

Element& Element::zu() {
    assert(!offen_.empty());
    inhalt();
    s_ += "</";
    s_ += offen_.back();
    s_ += '>';
    offen_.pop_back();
    return *this;
}

Element& Element::leer() {
    assert(startOffen_);
    // The blank matters after an unquoted number: without it the slash would be read as part of
    // the value.
    s_ += " />";
    offen_.pop_back();
    startOffen_ = false;
    return *this;
}

Element& Element::folgt(const Element& teil) {
    // With no element left open, teil has no pending start tag either, so its text can be taken
    // over whole.
    assert(teil.offen_.empty());
    inhalt();
    s_ += teil.s_;
    return *this;
}

Element& Element::eingebettet(std::string_view tag, std::string_view roh) {
    // Raw text can't be escaped, since entities aren't decoded in a style or script element. The
    // file name in the page's print style comes through cssText, which writes "<" as \00003C and
    // so keeps this condition.
    assert(roh.find("</") == std::string_view::npos);
    auf(tag);
    inhalt();
    s_ += roh;
    return zu();
}

}  // namespace pkl
