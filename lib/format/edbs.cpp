#include "format/edbs.h"
#include "system/cp437.h"

#include "system/zahl.h"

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

// A zero-filled field of fixed width; the value fits (minus sign first).
inline void setze(char* rec, Spalten f, std::int32_t v) { setzeFest(rec + f.von, v, f.breite()); }

}  // namespace

// The AKND record from its start: its fixed texts and blanks between the
// fields, each field where the column table places it (checked below).
namespace aknd {
constexpr std::string_view vorAmt = "EDBS03120287AKND000000  0000ULQA00000001";
constexpr std::string_view vorProjekt = "    016NUTZ ";
constexpr int nachProjekt = 1 + 40 + 4 + 95;  // "F", blanks, "8801", blanks
constexpr std::string_view vorEnde = "GIAPKDL LK9802  DZENTRALLK9802    3STD172";
constexpr std::string_view ende = "ASDLBE0005EQLVERMA XRT    \r\n";
static_assert(vorAmt.size() == amt.von && art.von == 12 && vorAmt.substr(art.von, 4) == "AKND");
static_assert(amt.bis + 1 + 7 == antrag.von && antrag.bis + 1 + static_cast<int>(vorProjekt.size()) == projekt.von);
static_assert(projekt.bis + 1 + nachProjekt == amtText.von);
static_assert(amtText.bis + 1 + 13 + static_cast<int>(vorEnde.size()) + 12 + static_cast<int>(ende.size()) - 2 ==
              akndLaenge);
}  // namespace aknd

char* schreibeAknd(char* o, std::int32_t amtNr, std::int32_t aNr, std::string_view projekt) {
    o = lit(o, aknd::vorAmt);
    o = schreibeZahl(o, amtNr, aknd::amt.breite(), '0');
    o = blanks(o, aknd::antrag.von - aknd::amt.bis - 1);
    o = schreibeZahl(o, aNr, aknd::antrag.breite(), '0');
    o = lit(o, aknd::vorProjekt);
    o = schreibeLinks(o, projekt, aknd::projekt.breite());
    o = lit(o, "F");
    o = blanks(o, 40);
    o = lit(o, "8801");
    o = blanks(o, 95);
    char nr[maxZahlLaenge];
    char* e = schreibeZahl(nr, amtNr, 0, ' ');
    o = schreibeLinks(o, std::string_view(nr, static_cast<std::size_t>(e - nr)), aknd::amtText.breite());
    o = blanks(o, 13);
    o = lit(o, aknd::vorEnde);
    o = blanks(o, 12);
    o = lit(o, aknd::ende);
    return o;
}

FeinSatz::FeinSatz(std::int32_t amtNr, std::string_view gemName, std::int32_t gemNr, std::int16_t jDb) {
    std::memcpy(vorlage_, fein::vorlage.data(), sizeof vorlage_);
    setze(vorlage_, fein::amt, amtNr);
    gemName = gemName.substr(0, fein::gemName.breite());
    std::memcpy(vorlage_ + fein::gemName.von, gemName.data(), gemName.size());
    setze(vorlage_, fein::gemNr, gemNr);
    setze(vorlage_, fein::jDb, jDb);
}

// A field's text, copied between a KDL line and a FEIN record.
template <Spalten q, Spalten z>
inline void kopiere(char* ziel, const char* quelle) {
    static_assert(q.breite() == z.breite());
    std::memcpy(ziel + z.von, quelle + q.von, q.breite());
}

// The fields whose KDL text is the FEIN text as it stands (all but nb and
// ps, which differ between the two).
template <bool nachFein>
inline void kopiereFelder(char* ziel, const char* quelle) {
    namespace k = kdl::spalte;
    auto eins = [&]<Spalten kf, Spalten ff>() {
        if constexpr (nachFein)
            kopiere<kf, ff>(ziel, quelle);
        else
            kopiere<ff, kf>(ziel, quelle);
    };
    eins.template operator()<k::pa, fein::pa>();
    eins.template operator()<k::nr, fein::nr>();
    eins.template operator()<k::va, fein::va>();
    eins.template operator()<k::ls, fein::ls>();
    eins.template operator()<k::yVk, fein::yVk>();
    eins.template operator()<k::yNk, fein::yNk>();
    eins.template operator()<k::xVk, fein::xVk>();
    eins.template operator()<k::xNk, fein::xNk>();
}

char* FeinSatz::schreibe(char* out, const char* satz, std::int16_t ny, std::int16_t nx, const kdl::Felder& p,
                         std::int16_t lga) const {
    std::memcpy(out, vorlage_, sizeof vorlage_);
    std::memcpy(out + fein::satz.von, satz, fein::satz.breite());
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

char* FeinSatz::schreibeGewohnt(char* out, const char* satz, const char* kdl, char lga) const {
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
    kopiereFelder<true>(out, kdl);
    out[fein::lga.von] = lga;
    return out + sizeof vorlage_;
}

void setzeLage(char* satz, const kdl::Felder& p) {
    setze(satz, fein::ny, p.yVk / 100000);
    setze(satz, fein::nx, p.xVk / 100000);
    setze(satz, fein::ls, p.ls);
    setze(satz, fein::yVk, p.yVk);
    setze(satz, fein::yNk, p.yNk);
    setze(satz, fein::xVk, p.xVk);
    setze(satz, fein::xNk, p.xNk);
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

std::int32_t liesFeld(const Zeile& z, Spalten s) {
    // a field of digits only, within the line, reads as its digits
    if (static_cast<std::size_t>(s.bis) < z.laenge && s.breite() <= 9) {
        std::int32_t v = 0;
        int i = s.von;
        for (; i <= s.bis && istZiffer(static_cast<unsigned char>(z.text[i])); ++i) v = v * 10 + (z.text[i] - '0');
        if (i > s.bis) return v;
    }
    char w[24];  // number fields are at most seven columns wide
    std::size_t l = strnncpy(w, z, s.von, s.bis < s.von + 21 ? s.bis : s.von + 21);
    Zahl n;
    liesZahl(w, w + l, n);
    return n.gelesen ? static_cast<std::int32_t>(n.wert) : 0;
}

namespace {

// W digits, four to eight, that end just before `ende`, read as one word
// (the eight bytes before `ende`, the field's the high ones, the byte order
// little-endian as dostext.h has it): false when any of them is no digit.
template <int W>
inline bool ziffernWort(const char* ende, std::int32_t& v) {
    static_assert(W >= 4 && W <= 8);
    constexpr std::uint64_t feld = W == 8 ? ~0ull : ~0ull << (8 * (8 - W));
    constexpr std::uint64_t nullen = 0x3030303030303030ull & feld, hoch = 0xF0F0F0F0F0F0F0F0ull & feld,
                            sechs = 0x0606060606060606ull & feld;
    std::uint64_t x;
    std::memcpy(&x, ende - 8, 8);
    x &= feld;
    // a digit's high half is 3, and stays 3 with 6 added to it
    if ((x & hoch) != nullen || ((x + sechs) & hoch) != nullen) return false;
    x -= nullen;
    // pairs of digits, then fours, then all: the first digit the highest
    x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFull;
    x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFull;
    x = (x * 10000 + (x >> 32)) & 0xFFFFFFFFull;
    v = static_cast<std::int32_t>(x);
    return true;
}

// One field: cut, blank its leading zeros, read the number (none gives 0).
// A field of digits, or of a minus sign and digits, reads as just that; a
// wide one of digits only as one word.
template <Spalten s>
std::int32_t feld(const Zeile& z) {
    std::int32_t v;
    if (static_cast<std::size_t>(s.bis) < z.laenge) {
        if constexpr (s.breite() >= 4 && s.bis >= 7)
            if (ziffernWort<s.breite()>(z.text + s.bis + 1, v)) return v;
        if (liesFest<s.breite()>(z.text + s.von, v)) return v;
    }
    return liesFeld(z, s);
}

// An int field takes the low 16 bits of the number.
std::int16_t kurz16(std::int32_t v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v)));
}

}  // namespace

char* schreibeKdl(char* out, const char* c) {
    namespace k = kdl::spalte;
    std::memcpy(out, kdl::vorlage, kdl::laenge + 2);
    // nb: its leading zeros become blanks, all but the last digit
    for (int i = 0; i < 4; ++i) out[k::nb.von + i] = c[fein::nb.von + i];
    for (int i = 0; i < 3 && out[k::nb.von + i] == '0'; ++i) out[k::nb.von + i] = ' ';
    kopiere<fein::ps, k::ps>(out, c);
    kopiereFelder<false>(out, c);
    return out + kdl::laenge + 2;
}

Satz liesFein(const Zeile& z, kdl::Felder& p) {
    if (feld<fein::satz>(z) == 0) return Satz::uebergehen;
    if (z.laenge < static_cast<std::size_t>(fein::mindestLaenge)) return Satz::kurz;
    p = kdl::Felder{};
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

std::string zuVielePunkte() {
    return "Zu viele Punkte: höchstens "_437 + std::to_string(fein::maxSaetze) + " in einer EDBS-Datei!";
}

}  // namespace pk::edbs
