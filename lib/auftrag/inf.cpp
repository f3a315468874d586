// The INF file: sections "[AMT]" and "[GEMARKUNG]", one entry a line.
//
//   [AMT]                 NAME = NUMMER
//   [GEMARKUNG]           NAME = NUMMER KLASSE
//
// Every line is upper-cased first. A line starting with "[" is a section
// header (its first 5 or 11 characters count, a comment may follow), a line
// starting with a letter is an entry of the section in force, every other
// line is ignored. Names are at most 8 bytes; numbers are decimal.
#include "auftrag/auftrag.h"

#include "system/zahl.h"

#include <cstring>

namespace pkw {

namespace {

// The columns that the EDBS records give the numbers decide their range.
constexpr std::int64_t amtMin = -999999, amtMax = 9999999;  // seven columns
constexpr std::int64_t gemMin = -99999, gemMax = 999999;  // six columns

// Reads "%8s = %li" (and " %i" for a district) step by step. Gives the number
// and the class as read; a field the reading did not reach stays unread.
struct Eintrag {
    pk::Zahl nr, lga;
};

Eintrag liesEintrag(const pk::Zeile& z, Sl& e, bool mitKlasse) {
    Eintrag r;
    const char* p = z.text;
    const char* end = z.text + z.laenge;
    int n = 0;
    while (p < end && n < 8 && !pk::istLeer(static_cast<unsigned char>(*p))) e.name[n++] = *p++;
    e.name[n] = '\0';
    while (p < end && pk::istLeer(static_cast<unsigned char>(*p))) ++p;
    if (p == end || *p != '=') return r;
    ++p;
    p = pk::liesZahl(p, end, r.nr);
    if (!r.nr.gelesen || !mitKlasse) return r;
    pk::liesZahl(p, end, r.lga);
    return r;
}

bool beginnt(const pk::Zeile& z, std::string_view kopf) {
    return z.laenge >= kopf.size() && std::memcmp(z.text, kopf.data(), kopf.size()) == 0;
}

}  // namespace

void liesInf(pk::Leser& inf, std::string_view infName, Tabellen& t) {
    std::int64_t s = 0;  // lines read before the current one
    int infSec = 0;
    pk::Zeile z;
    for (;; ++s) {
        pk::Leser::Status st = inf.lies(z);
        if (st == pk::Leser::Status::ende) break;
        if (st == pk::Leser::Status::fehler) fehler(Fehler::nichtLesbar, {std::string(infName)});
        if (z.laenge == 0) continue;
        pk::upstr(z.text, z.laenge);
        unsigned char c = static_cast<unsigned char>(z.text[0]);
        if (c == '[') {
            if (beginnt(z, "[AMT]"))
                infSec = 1;
            else if (beginnt(z, "[GEMARKUNG]"))
                infSec = 2;
            else
                fehler(Fehler::infZeile, {z.mitUmbruch(), s + 1});
        } else if (pk::istBuchstabe(c)) {
            if (infSec == 0) fehler(Fehler::infZeile, {z.mitUmbruch(), s + 1});
            // an office or a district entry: the table must have room, the
            // number must fit its columns (infNummer), a district's class be 1 or 3
            const bool gem = infSec == 2;
            std::int16_t& anzahl = gem ? t.gemA : t.amtA;
            if (anzahl == (gem ? maxGem : maxAmt)) fehler(Fehler::infVoll, {z.mitUmbruch(), s + 1});
            Sl& e = gem ? t.gem[anzahl] : t.amt[anzahl];
            Eintrag r = liesEintrag(z, e, gem);
            if (r.nr.gelesen) {
                if (!(gem ? r.nr.zwischen(gemMin, gemMax) : r.nr.zwischen(amtMin, amtMax)))
                    fehler(Fehler::infNummer, {z.mitUmbruch(), s + 1});
                e.nr = static_cast<std::int32_t>(r.nr.wert);
            }
            if (gem) {
                if (!r.lga.gelesen || r.lga.riesig || !testLga(r.lga.wert))
                    fehler(Fehler::infKlasse, {z.mitUmbruch(), s + 1});
                e.lga = static_cast<std::int16_t>(r.lga.wert);
            }
            ++anzahl;
        }
    }
}

int ssuchSl(const Sl* s, int se, std::string_view st) {
    for (int i = 0; i < se; ++i) {
        std::size_t l = 0;
        while (l < sizeof s[i].name && s[i].name[l] != '\0') ++l;
        if (l >= st.size() && (st.empty() || std::memcmp(s[i].name, st.data(), st.size()) == 0)) return i;
    }
    return -1;
}

int lsuchSl(const Sl* s, int se, std::int64_t nr) {
    for (int i = 0; i < se; ++i)
        if (s[i].nr == nr) return i;
    return -1;
}

int testLga(std::int64_t lga) { return lga == 1 || lga == 3 ? 1 : 0; }

}  // namespace pkw
