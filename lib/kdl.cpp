#include "kdl.h"

#include "zahl.h"

#include <cstring>

namespace pk::kdl {

void nulltoBlank(char* buf, std::size_t laenge, int a, int e) {
    for (int i = a; i <= e && static_cast<std::size_t>(i) < laenge; ++i) {
        if (buf[i] != '0' && buf[i] != '.') break;
        buf[i] = ' ';
    }
}

namespace {

bool lies(const char*& p, const char* e, Bereich f, std::int64_t& v) {
    Zahl z;
    p = liesZahl(p, e, z);
    if (!z.zwischen(f.min, f.max)) return false;
    v = z.wert;
    return true;
}

// ps is written as 0 into the FEIN record: its type's range is enough.
constexpr Bereich psLesen{-32768, 32767};

// A field that fills its columns with digits, or with a minus sign and
// digits that are not all zeros: the text "%0*i" gives for its value.
// (0 or 1, so that the tests of a line combine without branches)
template <int W>
[[gnu::always_inline]] inline unsigned fest(const char* c, std::int32_t& v) {
    return static_cast<unsigned>(liesFest<W>(c, v)) & static_cast<unsigned>(!(c[0] == '-' && v == 0));
}
template <Spalten S>
[[gnu::always_inline]] inline unsigned fest(const char* c, std::int32_t& v) {
    return fest<S.breite()>(c + S.von, v);
}

bool gleich(const char* c, int von, const char* text) {
    return std::memcmp(c + von, text, std::strlen(text)) == 0;
}

// The line exactly in the layout: the dots and blanks of the layout, nb
// right-aligned after blanks, every other field as "%0*i" writes it. Read
// field by field, such a line gives just the values that its columns hold,
// each in its range; the long way below is then not needed.
bool kanonisch(const Zeile& z, Felder& f) {
    const char* c = z.text;
    if (z.laenge != static_cast<std::size_t>(laenge) || c[4] != '.' || c[42] != '.' || c[54] != '.' ||
        !gleich(c, 10, "  ") || c[13] != ' ' || !gleich(c, 17, "          ") || !gleich(c, 30, "  ") ||
        !gleich(c, 33, "  ") || c[46] != ' ')
        return false;
    // nb: blanks, then digits (a minus sign takes the long way); counted
    // without branches, as its width varies from line to line
    unsigned gut = 1;
    std::int32_t nb = 0;
    for (int i = 0; i < 4; ++i) {
        unsigned d = static_cast<unsigned char>(c[i]) - static_cast<unsigned>('0');
        bool leer = c[i] == ' ';
        gut &= static_cast<unsigned>(d <= 9 || (leer && i < 3 && (i == 0 || c[i - 1] == ' ')));
        nb = nb * 10 + static_cast<std::int32_t>(leer ? 0 : d);
    }
    std::int32_t nr, pa, va, ls, ps, yVk, yNk, xVk, xNk;
    namespace k = spalte;
    gut &= fest<k::nr>(c, nr) & fest<k::pa>(c, pa) & fest<k::va>(c, va) & fest<k::ls>(c, ls) &
           fest<k::ps>(c, ps) & fest<k::yVk>(c, yVk) & fest<k::yNk>(c, yNk) & fest<k::xVk>(c, xVk) &
           fest<k::xNk>(c, xNk);
    if (!gut) return false;
    f.nb = static_cast<std::int16_t>(nb);
    f.nr = nr;
    f.pa = static_cast<std::int16_t>(pa);
    f.va = static_cast<std::int16_t>(va);
    f.ls = static_cast<std::int16_t>(ls);
    f.ps = static_cast<std::int16_t>(ps);
    f.yVk = yVk;
    f.yNk = static_cast<std::int16_t>(yNk);
    f.xVk = xVk;
    f.xNk = static_cast<std::int16_t>(xNk);
    return true;
}

}  // namespace

Ergebnis liesPunktzeile(const Zeile& z, Felder& f) {
    if (kanonisch(z, f)) return Ergebnis::kanonisch;
    bool leer = z.restLeer;
    for (std::size_t i = 0; leer && i < z.laenge; ++i)
        leer = istLeer(static_cast<unsigned char>(z.text[i]));
    if (leer) return Ergebnis::leer;
    if (z.zuLang) return Ergebnis::ungueltig;
    for (int k : punkte)
        if (z.laenge <= static_cast<std::size_t>(k) || z.text[k] != '.')
            return Ergebnis::ungueltig;

    // blank the dots and the leading zeros behind them on a copy: the line
    // itself stays as read, for the message that may quote it
    char b[512];
    std::size_t n = z.laenge < sizeof b ? z.laenge : sizeof b - 1;
    std::memcpy(b, z.text, n);
    b[n] = '\0';
    // each dot with the zeros behind it, and the leading zeros of va; the last
    // digit of a field is never blanked
    nulltoBlank(b, n, punkte[0], spalte::nr.bis - 1);
    nulltoBlank(b, n, spalte::va.von, spalte::va.bis - 1);
    nulltoBlank(b, n, punkte[1], spalte::yNk.bis - 1);
    nulltoBlank(b, n, punkte[2], spalte::xNk.bis - 1);

    const char* p = b;
    const char* e = b + n;
    std::int64_t nb, nr, pa, va, ls, ps, yVk, yNk, xVk, xNk;
    using namespace bereich;
    if (!(lies(p, e, bereich::nb, nb) && lies(p, e, bereich::nr, nr) && lies(p, e, bereich::pa, pa) &&
          lies(p, e, drei, va) && lies(p, e, drei, ls) && lies(p, e, psLesen, ps) &&
          lies(p, e, vk, yVk) && lies(p, e, drei, yNk) && lies(p, e, vk, xVk) &&
          lies(p, e, drei, xNk)))
        return Ergebnis::ungueltig;
    f.nb = static_cast<std::int16_t>(nb);
    f.nr = static_cast<std::int32_t>(nr);
    f.pa = static_cast<std::int16_t>(pa);
    f.va = static_cast<std::int16_t>(va);
    f.ls = static_cast<std::int16_t>(ls);
    f.ps = static_cast<std::int16_t>(ps);
    f.yVk = static_cast<std::int32_t>(yVk);
    f.yNk = static_cast<std::int16_t>(yNk);
    f.xVk = static_cast<std::int32_t>(xVk);
    f.xNk = static_cast<std::int16_t>(xNk);
    return Ergebnis::punkt;
}

namespace {

// Right-aligned in exactly `breite` columns, blanks on the left; the value fits.
void setzeRechts(char* o, std::int32_t v, int breite) {
    // Negating as unsigned keeps even the smallest 32-bit value defined. In four columns -42
    // becomes " -42", and 0 still gets one digit.
    std::uint32_t m = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    int i = breite - 1;
    do {
        o[i--] = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (v < 0) o[i--] = '-';
    while (i >= 0) o[i--] = ' ';
}

void setze(char* o, Spalten s, std::int32_t v) { setzeFest(o + s.von, v, s.breite()); }

// Stricter than the reader for ps: 12 can be read, but it does not fit its single column, so such
// a point takes the longer way in schreibePunktzeile.
bool passt(const Felder& f) {
    using namespace bereich;
    return bereich::nb.hat(f.nb) && bereich::nr.hat(f.nr) && bereich::pa.hat(f.pa) && drei.hat(f.va) &&
           drei.hat(f.ls) && bereich::ps.hat(f.ps) && vk.hat(f.yVk) && drei.hat(f.yNk) && vk.hat(f.xVk) &&
           drei.hat(f.xNk);
}

}  // namespace

char* schreibePunktzeile(char* o, const Felder& f) {
    if (passt(f)) {  // every field in its columns: fill in a template
        // Copies the line and its CR LF but not the template's closing NUL; the caller has to go
        // by the returned end.
        std::memcpy(o, vorlage, laenge + 2);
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
    // The widths here are minimums, giving the template's layout until a value is too wide: ps 12
    // moves yVk and all after it one column right.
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
