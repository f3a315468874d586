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
inline void setze(char* rec, Spalten f, std::int32_t v) { setzeFest(rec + f.von, v, f.breite()); }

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

// A field's text, copied between a KDL line and a FEIN record.
template <Spalten q, Spalten z>
inline void kopiere(char* ziel, const char* quelle) {
    static_assert(q.breite() == z.breite());
    std::memcpy(ziel + z.von, quelle + q.von, q.breite());
}

// The fields whose KDL text is the FEIN text as it stands (all but nb).
inline void kopiereFelder(char* out, const char* kdl) {
    namespace k = kdl::spalte;
    kopiere<k::pa, fein::pa>(out, kdl);
    kopiere<k::nr, fein::nr>(out, kdl);
    kopiere<k::va, fein::va>(out, kdl);
    kopiere<k::ls, fein::ls>(out, kdl);
    kopiere<k::yVk, fein::yVk>(out, kdl);
    kopiere<k::yNk, fein::yNk>(out, kdl);
    kopiere<k::xVk, fein::xVk>(out, kdl);
    kopiere<k::xNk, fein::xNk>(out, kdl);
}

char* FeinSatz::schreibe(char* out, const char* satz, std::int16_t ny, std::int16_t nx,
                         const kdl::Felder& p, std::int16_t lga, const char* kdl) const {
    namespace k = kdl::spalte;
    std::memcpy(out, vorlage_, sizeof vorlage_);
    std::memcpy(out + fein::satz.von, satz, fein::satz.breite());
    setze(out, fein::ny, ny);
    setze(out, fein::nx, nx);
    setze(out, fein::ps, p.ps);
    setze(out, fein::lga, lga);
    if (kdl != nullptr && p.nb >= 0) {  // nb: the KDL text's blanks become zeros
        for (int i = 0; i < fein::nb.breite(); ++i) {
            char c = kdl[k::nb.von + i];
            out[fein::nb.von + i] = c == ' ' ? '0' : c;
        }
    } else {
        setze(out, fein::nb, p.nb);
    }
    if (kdl != nullptr) {
        kopiereFelder(out, kdl);
    } else {
        setze(out, fein::pa, p.pa);
        setze(out, fein::nr, p.nr);
        setze(out, fein::va, p.va);
        setze(out, fein::ls, p.ls);
        setze(out, fein::yVk, p.yVk);
        setze(out, fein::yNk, p.yNk);
        setze(out, fein::xVk, p.xVk);
        setze(out, fein::xNk, p.xNk);
    }
    return out + sizeof vorlage_;
}

char* FeinSatz::schreibeSchlicht(char* out, const char* satz, const char* kdl, char lga) const {
    namespace k = kdl::spalte;
    std::memcpy(out, vorlage_, sizeof vorlage_);
    std::memcpy(out + fein::satz.von, satz, fein::satz.breite());
    std::memcpy(out + fein::ny.von, kdl + k::yVk.von, fein::ny.breite());
    std::memcpy(out + fein::nx.von, kdl + k::xVk.von, fein::nx.breite());
    // nb: its leading blanks become zeros; a blank's bit 4 makes it '0', a
    // digit has that bit already
    static_assert(fein::nb.breite() == 4 && k::nb.breite() == 4);
    std::uint32_t nb;
    std::memcpy(&nb, kdl + k::nb.von, 4);
    nb |= 0x10101010u;
    std::memcpy(out + fein::nb.von, &nb, 4);
    kopiereFelder(out, kdl);
    out[fein::lga.von] = lga;
    return out + sizeof vorlage_;
}

std::size_t strnncpy(char* dest, const Zeile& z, int a, int e) {
    std::size_t n = 0;
    std::size_t laenge = z.laenge + (z.umbruch ? 1 : 0);
    for (std::size_t i = static_cast<std::size_t>(a); i <= static_cast<std::size_t>(e) && i < laenge; ++i)
        dest[n++] = i < z.laenge ? z.text[i] : '\n';
    dest[n] = '\0';
    for (std::size_t i = 0; i + 1 < n && dest[i] == '0'; ++i) dest[i] = ' ';
    return n;
}

namespace {

// One field: cut, blank its leading zeros, read the number (none gives 0).
// A field of digits, or of a minus sign and digits, reads as just that.
template <Spalten s>
std::int32_t feld(const Zeile& z) {
    std::int32_t v;
    if (static_cast<std::size_t>(s.bis) < z.laenge && liesFest<s.breite()>(z.text + s.von, v)) return v;
    char w[20];
    std::size_t l = strnncpy(w, z, s.von, s.bis);
    Zahl n;
    liesZahl(w, w + l, n);
    return n.gelesen ? static_cast<std::int32_t>(n.wert) : 0;
}

// An int field takes the low 16 bits of the number.
std::int16_t kurz16(std::int32_t v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v)));
}

// A field of digits, or of a minus sign and digits not all zeros: the text
// that "%0*i" gives its value.
// (0 or 1, so that the tests of a record combine without branches)
template <Spalten s>
[[gnu::always_inline]] inline unsigned klar(const char* c, std::int32_t& v) {
    return static_cast<unsigned>(liesFest<s.breite()>(c + s.von, v)) &
           static_cast<unsigned>(!(c[s.von] == '-' && v == 0));
}

// The ten point fields of a complete record as plain digits (nb without a
// sign, the others perhaps with a minus sign before digits not all zeros):
// each is then the text the KDL line gives its value.
bool kanonisch(const Zeile& z, kdl::Felder& p) {
    const char* c = z.text;
    std::int32_t v[10];
    using namespace fein;
    unsigned gut = klar<nb>(c, v[0]) & static_cast<unsigned>(c[nb.von] != '-') & klar<pa>(c, v[1]) & klar<nr>(c, v[2]) &
               klar<ps>(c, v[3]) & klar<va>(c, v[4]) & klar<ls>(c, v[5]) & klar<yVk>(c, v[6]) &
               klar<yNk>(c, v[7]) & klar<xVk>(c, v[8]) & klar<xNk>(c, v[9]);
    if (!gut) return false;
    p.nb = kurz16(v[0]);
    p.pa = kurz16(v[1]);
    p.nr = v[2];
    p.ps = kurz16(v[3]);
    p.va = kurz16(v[4]);
    p.ls = kurz16(v[5]);
    p.yVk = v[6];
    p.yNk = kurz16(v[7]);
    p.xVk = v[8];
    p.xNk = kurz16(v[9]);
    return true;
}

}  // namespace

char* schreibeKdl(char* out, const char* c) {
    namespace k = kdl::spalte;
    std::memcpy(out, kdl::vorlage, kdl::laenge + 2);
    // nb: its leading zeros become blanks, all but the last digit
    for (int i = 0; i < 4; ++i) out[i] = c[fein::nb.von + i];
    for (int i = 0; i < 3 && out[i] == '0'; ++i) out[i] = ' ';
    kopiere<fein::nr, k::nr>(out, c);
    kopiere<fein::pa, k::pa>(out, c);
    kopiere<fein::va, k::va>(out, c);
    kopiere<fein::ls, k::ls>(out, c);
    kopiere<fein::ps, k::ps>(out, c);
    kopiere<fein::yVk, k::yVk>(out, c);
    kopiere<fein::yNk, k::yNk>(out, c);
    kopiere<fein::xVk, k::xVk>(out, c);
    kopiere<fein::xNk, k::xNk>(out, c);
    return out + kdl::laenge + 2;
}

Satz liesFein(const Zeile& z, kdl::Felder& p) {
    if (feld<fein::satz>(z) == 0) return Satz::uebergehen;
    if (z.laenge < static_cast<std::size_t>(fein::mindestLaenge)) return Satz::kurz;
    p = kdl::Felder{};
    if (kanonisch(z, p)) return Satz::kanonisch;
    p.nb = kurz16(feld<fein::nb>(z));
    p.pa = kurz16(feld<fein::pa>(z));
    p.nr = feld<fein::nr>(z);
    p.ps = kurz16(feld<fein::ps>(z));
    p.va = kurz16(feld<fein::va>(z));
    p.ls = kurz16(feld<fein::ls>(z));
    p.yVk = feld<fein::yVk>(z);
    p.yNk = kurz16(feld<fein::yNk>(z));
    p.xVk = feld<fein::xVk>(z);
    p.xNk = kurz16(feld<fein::xNk>(z));
    return Satz::punkt;
}

}  // namespace pk::edbs
