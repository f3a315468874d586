#include "edbs.h"

#include "zahl.h"

#include <cassert>
#include <cstring>

namespace pk::edbs {

namespace {

char* lit(char* o, std::string_view s) {
    std::memcpy(o, s.data(), s.size());
    return o + s.size();
}

char* blanks(char* o, int n) {
    std::memset(o, ' ', static_cast<std::size_t>(n));
    return o + n;
}

char* nullen(char* o, int n) {
    std::memset(o, '0', static_cast<std::size_t>(n));
    return o + n;
}

// A zero-filled field of fixed width; the value fits (minus sign first).
inline void setze(char* rec, Spalten f, std::int32_t v) {
    char* o = rec + f.von;
    int w = f.breite();
    std::uint32_t m;
    if (v < 0) {
        *o++ = '-';
        --w;
        m = 0u - static_cast<std::uint32_t>(v);
    } else {
        m = static_cast<std::uint32_t>(v);
    }
    for (int i = w - 1; i >= 0; --i) {
        o[i] = static_cast<char>('0' + m % 10);
        m /= 10;
    }
    assert(m == 0);
}

}  // namespace

char* schreibeAknd(char* o, std::int32_t amtNr, std::int32_t aNr, std::string_view projekt) {
    o = lit(o, "EDBS03120287AKND000000  0000ULQA00000001");
    o = schreibeZahl(o, amtNr, 7, '0');
    o = blanks(o, 7);
    o = schreibeZahl(o, aNr, 6, '0');
    o = lit(o, "    016NUTZ ");
    o = schreibeLinks(o, projekt, 6);
    o = lit(o, "F");
    o = blanks(o, 40);
    o = lit(o, "8801");
    o = blanks(o, 95);
    char nr[maxZahlLaenge];
    char* e = schreibeZahl(nr, amtNr, 0, ' ');
    o = schreibeLinks(o, std::string_view(nr, static_cast<std::size_t>(e - nr)), 14);
    o = blanks(o, 13);
    o = lit(o, "GIAPKDL LK9802  DZENTRALLK9802    3STD172");
    o = blanks(o, 12);
    o = lit(o, "ASDLBE0005EQLVERMA XRT    \r\n");
    return o;
}

FeinSatz::FeinSatz(std::int32_t amtNr, std::string_view gemName, std::int32_t gemNr,
                   std::int16_t jDb) {
    char* o = vorlage_;
    o = lit(o, "EDBS01850000FEIN000000  0000ULPUNN  00010001");
    o = nullen(o, fein::nr.bis + 1 - fein::ny.von);  // ny nx nb pa nr
    o = lit(o, " 0");                                // blank, ps
    o = schreibeZahl(o, amtNr, 7, '0');
    o = lit(o, "    000    ");  // va between
    o = schreibeLinks(o, gemName.substr(0, 8), 8);
    o = lit(o, " ");
    o = schreibeZahl(o, gemNr, 6, '0');
    o = blanks(o, 16);
    o = lit(o, "00000001");
    o = nullen(o, fein::lga.bis + 1 - fein::ls.von);  // ls yVk yNk xVk xNk lga
    o = blanks(o, 9);
    o = schreibeZahl(o, jDb, 3, '0');
    o = blanks(o, 9);
    o = lit(o, "0001000   0000      0");
    o = blanks(o, 17);
    o = lit(o, "000000000000\r\n");
    assert(o - vorlage_ == fein::laenge + 2);
    (void)o;
}

char* FeinSatz::schreibe(char* out, std::int32_t satz, std::int16_t ny, std::int16_t nx,
                         const kdl::Felder& p, std::int16_t lga) const {
    std::memcpy(out, vorlage_, sizeof vorlage_);
    setze(out, fein::satz, satz);
    setze(out, fein::ny, ny);
    setze(out, fein::nx, nx);
    setze(out, fein::nb, p.nb);
    setze(out, fein::pa, p.pa);
    setze(out, fein::nr, p.nr);
    setze(out, fein::ps, p.ps);
    setze(out, fein::va, p.va);
    setze(out, fein::ls, p.ls);
    setze(out, fein::yVk, p.yVk);
    setze(out, fein::yNk, p.yNk);
    setze(out, fein::xVk, p.xVk);
    setze(out, fein::xNk, p.xNk);
    setze(out, fein::lga, lga);
    return out + sizeof vorlage_;
}

char* strnncpy(char* dest, const char* src, std::size_t laenge, int a, int e) {
    std::size_t n = 0;
    for (std::size_t i = static_cast<std::size_t>(a); i <= static_cast<std::size_t>(e) && i < laenge; ++i)
        dest[n++] = src[i];
    dest[n] = '\0';
    for (std::size_t i = 0; i + 1 < n && dest[i] == '0'; ++i) dest[i] = ' ';
    return dest;
}

namespace {

// One field: cut, blank its leading zeros, read the number (none gives 0).
std::int32_t feld(const Zeile& z, Spalten s) {
    char w[20];
    strnncpy(w, z.text, z.laenge, s.von, s.bis);
    Zahl n;
    liesZahl(w, w + std::strlen(w), n);
    return n.gelesen ? static_cast<std::int32_t>(n.wert) : 0;
}

// An int field takes the low 16 bits of the number.
std::int16_t kurz16(std::int32_t v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v)));
}

}  // namespace

Satz liesFein(const Zeile& z, kdl::Felder& p) {
    if (feld(z, fein::satz) == 0) return Satz::uebergehen;
    if (z.inhalt() < static_cast<std::size_t>(fein::mindestLaenge)) return Satz::kurz;
    p = kdl::Felder{};
    p.nb = kurz16(feld(z, fein::nb));
    p.pa = kurz16(feld(z, fein::pa));
    p.nr = feld(z, fein::nr);
    p.ps = kurz16(feld(z, fein::ps));
    p.va = kurz16(feld(z, fein::va));
    p.ls = kurz16(feld(z, fein::ls));
    p.yVk = feld(z, fein::yVk);
    p.yNk = kurz16(feld(z, fein::yNk));
    p.xVk = feld(z, fein::xVk);
    p.xNk = kurz16(feld(z, fein::xNk));
    return Satz::punkt;
}

}  // namespace pk::edbs
