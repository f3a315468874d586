/*
 * Turns a KDL point line into ten checked numbers and turns ten numbers back into such a line.
 * Reading first blanks the dots and leading zeros on a copy, so that the numbers can be taken one
 * after the other as words parted by whitespace. Writing fills a fixed template when every field
 * fits its columns and otherwise builds the line piece by piece.
 */
#include "format/kdl.h"

#include "system/zahl.h"

#include <algorithm>
#include <cstring>

namespace pk::kdl {

// Blanks the run of zeros and dots from column a through e, stopping at the first other character
// or at n. With e one column before a field's end, ".00012" becomes "    12" and ".00000" becomes
// "     0".
void nulltoBlank(char* buf, std::size_t n, int a, int e) {
    for (int i = a; i <= e && static_cast<std::size_t>(i) < n; ++i) {
        if (buf[i] != '0' && buf[i] != '.') break;
        buf[i] = ' ';
    }
}

// f is written only for a point, grund only for an invalid line, ende only for a point; grund and
// ende may be null.
Ergebnis liesPunktzeile(const Zeile& z, Felder& f, Grund* grund, std::size_t* ende) {
    Grund g;
    auto ungueltig = [&](Grund::Art art, int spalte, int feld, int bis = 0) {
        g.art = art;
        g.spalte = spalte;
        g.feld = feld;
        g.bis = bis;
        if (grund != nullptr) *grund = g;
        return Ergebnis::ungueltig;
    };
    if (leer(z)) return Ergebnis::leer;
    if (z.zuLang) return ungueltig(Grund::Art::zuLang, 0, 0);
    for (int k : punkte)
        if (z.laenge <= static_cast<std::size_t>(k) || z.text[k] != '.') return ungueltig(Grund::Art::punkt, k, 0);

    // blank the dots and the leading zeros behind them on a copy: the line
    // itself stays as read, for the message that may quote it
    char b[grenze + 1];
    // Characters beyond grenze are cut off, which leaves room for the terminator.
    std::size_t n = z.laenge < sizeof b ? z.laenge : sizeof b - 1;
    std::memcpy(b, z.text, n);
    b[n] = '\0';
    // each dot with the zeros behind it, and the leading zeros of va; the last
    // digit of a field is never blanked
    nulltoBlank(b, n, punkte[0], spalte::nr.bis - 1);
    nulltoBlank(b, n, spalte::va.von, spalte::va.bis - 1);
    nulltoBlank(b, n, punkte[1], spalte::yNk.bis - 1);
    nulltoBlank(b, n, punkte[2], spalte::xNk.bis - 1);

    // the ten numbers one after the other, each in its range, no wrap-around
    const char* p = b;
    // From here order counts, not columns: a blanked dot parts two numbers, so "1234567.089" is
    // read from "1234567  89".
    const char* e = b + n;
    std::int64_t v[10];
    for (int i = 0; i < 10; ++i) {
        while (p < e && istLeer(static_cast<unsigned char>(*p))) ++p;
        if (p == e) return ungueltig(Grund::Art::feldFehlt, static_cast<int>(n), i);
        const char* anfang = p;
        Zahl zahl;
        p = liesZahl(p, e, zahl, false);
        if (!zahl.gelesen) {
            const char* q = anfang;
            while (q < e && !istLeer(static_cast<unsigned char>(*q))) ++q;
            // The reported span runs from the word's first column to one past its last.
            return ungueltig(Grund::Art::keineZahl, static_cast<int>(anfang - b), i, static_cast<int>(q - b));
        }
        if (!zahl.zwischen(felder[i].lesbar.min, felder[i].lesbar.max)) return ungueltig(Grund::Art::bereich, 0, i);
        v[i] = zahl.wert;
    }
    f.nb = static_cast<std::int16_t>(v[0]);
    f.nr = static_cast<std::int32_t>(v[1]);
    f.pa = static_cast<std::int16_t>(v[2]);
    f.va = static_cast<std::int16_t>(v[3]);
    f.ls = static_cast<std::int16_t>(v[4]);
    f.ps = static_cast<std::int16_t>(v[5]);
    f.yVk = static_cast<std::int32_t>(v[6]);
    f.yNk = static_cast<std::int16_t>(v[7]);
    f.xVk = static_cast<std::int32_t>(v[8]);
    f.xNk = static_cast<std::int16_t>(v[9]);
    // Blanking moves no character, so this offset into the copy holds for z.text as well, where
    // nachText goes on from it.
    if (ende != nullptr) *ende = static_cast<std::size_t>(p - b);
    return Ergebnis::punkt;
}

// Gives at most 20 characters of what follows the point, or nothing if only whitespace does. The
// view points into z's own text and lives no longer than that.
std::string_view nachText(const Zeile& z, std::size_t ende) {
    std::size_t i = ende;
    while (i < z.laenge && istLeer(static_cast<unsigned char>(z.text[i]))) ++i;
    if (i >= z.laenge) return {};
    return std::string_view(z.text + i, std::min<std::size_t>(z.laenge - i, 20));
}

namespace {

// Right-aligned in exactly `breite` columns, blanks on the left; the value fits.
void setzeRechts(char* o, std::int32_t v, int breite) {
    // Negated as unsigned, since the smallest int32 has no positive counterpart.
    std::uint32_t m = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    int i = breite - 1;
    // The loop runs at least once, so 0 still gives a digit; -12 in four columns gives " -12".
    do {
        o[i--] = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (v < 0) o[i--] = '-';
    while (i >= 0) o[i--] = ' ';
}

void setze(char* o, Spalten s, std::int32_t v) { setzeFest(o + s.von, v, s.breite()); }

bool passt(const Felder& f) {
    using namespace bereich;
    return bereich::nb.hat(f.nb) && bereich::nr.hat(f.nr) && bereich::pa.hat(f.pa) && drei.hat(f.va) &&
           drei.hat(f.ls) && bereich::ps.hat(f.ps) && vk.hat(f.yVk) && drei.hat(f.yNk) && vk.hat(f.xVk) &&
           drei.hat(f.xNk);
}

}  // namespace

// Returns the end after CR LF and adds no terminator. One field out of its range sends the whole
// line down the second path, where widths are minimums: a wider number pushes the later columns
// right, so the line can outgrow laenge + 2 bytes.
char* schreibePunktzeile(char* o, const Felder& f) {
    if (passt(f)) {  // every field in its columns: fill in a template
        std::memcpy(o, vorlage, laenge + 2);
        // nb alone is padded with blanks; the other fields are filled with zeros.
        setzeRechts(o + spalte::nb.von, f.nb, spalte::nb.breite());
        setze(o, spalte::nr, f.nr);
        setze(o, spalte::pa, f.pa);
        setze(o, spalte::va, f.va);
        setze(o, spalte::ls, f.ls);
        setze(o, spalte::ps, f.ps);
        setze(o, spalte::yVk, f.yVk);
        setze(o, spalte::yNk, f.yNk);
        setze(o, spalte::xVk, f.xVk);
        setze(o, spalte::xNk, f.xNk);
        return o + laenge + 2;
    }
    o = schreibeZahl(o, f.nb, 4, ' ');
    *o++ = '.';
    o = schreibeZahl(o, f.nr, 5, '0');
    *o++ = ' ';
    *o++ = ' ';
    o = schreibeZahl(o, f.pa, 1, '0');
    *o++ = ' ';
    o = schreibeZahl(o, f.va, 3, '0');
    std::memcpy(o, "          ", 10);
    o += 10;
    o = schreibeZahl(o, f.ls, 3, '0');
    *o++ = ' ';
    *o++ = ' ';
    o = schreibeZahl(o, f.ps, 1, '0');
    *o++ = ' ';
    *o++ = ' ';
    o = schreibeZahl(o, f.yVk, 7, '0');
    *o++ = '.';
    o = schreibeZahl(o, f.yNk, 3, '0');
    *o++ = ' ';
    o = schreibeZahl(o, f.xVk, 7, '0');
    *o++ = '.';
    o = schreibeZahl(o, f.xNk, 3, '0');
    *o++ = '\r';
    *o++ = '\n';
    return o;
}

}  // namespace pk::kdl
