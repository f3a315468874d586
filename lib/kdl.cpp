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

// The columns a value may take in the FEIN record decide its range:
// a value fits when its text takes exactly the field's width.
struct Feld {
    std::int32_t min, max;
};
constexpr Feld nbF{-999, 9999}, nrF{-9999, 99999}, paF{0, 9}, drei{-99, 999},
    psF{-32768, 32767}, vk{-999999, 9999999};

bool lies(const char*& p, const char* e, Feld f, std::int64_t& v) {
    Zahl z;
    p = liesZahl(p, e, z);
    if (!z.zwischen(f.min, f.max)) return false;
    v = z.wert;
    return true;
}

}  // namespace

Ergebnis liesPunktzeile(const Zeile& z, Felder& f) {
    bool leer = z.restLeer;
    for (std::size_t i = 0; leer && i < z.laenge; ++i)
        leer = istLeer(static_cast<unsigned char>(z.text[i]));
    if (leer) return Ergebnis::leer;
    if (z.zuLang) return Ergebnis::ungueltig;
    for (int k : punkte)
        if (z.inhalt() <= static_cast<std::size_t>(k) || z.text[k] != '.')
            return Ergebnis::ungueltig;

    // blank the dots and the leading zeros behind them on a copy: the line
    // itself stays as read, for the message that may quote it
    char b[512];
    std::size_t n = z.laenge < sizeof b ? z.laenge : sizeof b - 1;
    std::memcpy(b, z.text, n);
    b[n] = '\0';
    nulltoBlank(b, n, 4, 8);
    nulltoBlank(b, n, 14, 15);
    nulltoBlank(b, n, 42, 44);
    nulltoBlank(b, n, 54, 56);

    const char* p = b;
    const char* e = b + n;
    std::int64_t nb, nr, pa, va, ls, ps, yVk, yNk, xVk, xNk;
    if (!(lies(p, e, nbF, nb) && lies(p, e, nrF, nr) && lies(p, e, paF, pa) &&
          lies(p, e, drei, va) && lies(p, e, drei, ls) && lies(p, e, psF, ps) &&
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

char* schreibePunktzeile(char* o, const Felder& f) {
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
