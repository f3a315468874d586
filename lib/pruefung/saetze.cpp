#include "pruefung/saetze.h"
#include "system/cp437.h"

#include "format/edbs.h"
#include "pruefung/gruende.h"
#include "system/zahl.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace pk::edbs {

namespace {

using pk::edbs::Spalten;
namespace fein = pk::edbs::fein;

// A field's columns in a message, counted from 1 as an editor shows them.
std::string spalten(Spalten s) {
    char b[32];
    if (s.von == s.bis)
        std::snprintf(b, sizeof b, "Spalte %d", s.von + 1);
    else
        std::snprintf(b, sizeof b, "Spalten %d-%d", s.von + 1, s.bis + 1);
    return b;
}

// A number field of fixed width as pkwandl writes one: digits, or, where
// the value can be negative, a minus sign and digits that are not all zeros.
bool zahlFeld(const pk::Zeile& z, Spalten s, bool mitMinus, std::int32_t& v) {
    if (static_cast<std::size_t>(s.bis) >= z.laenge) return false;
    const char* c = z.text + s.von;
    int i = 0;
    bool minus = mitMinus && s.breite() > 1 && c[0] == '-';
    if (minus) i = 1;
    std::int64_t w = 0;
    for (; i < s.breite(); ++i) {
        if (!pk::istZiffer(static_cast<unsigned char>(c[i]))) return false;
        w = w * 10 + (c[i] - '0');
    }
    if (minus && w == 0) return false;
    v = static_cast<std::int32_t>(minus ? -w : w);
    return true;
}

// The text of a line's columns, for a message.
std::string_view text(const pk::Zeile& z, Spalten s) {
    if (static_cast<std::size_t>(s.von) >= z.laenge) return {};
    std::size_t bis = static_cast<std::size_t>(s.bis) < z.laenge ? static_cast<std::size_t>(s.bis) + 1 : z.laenge;
    return std::string_view(z.text + s.von, bis - static_cast<std::size_t>(s.von));
}

std::string zahl6(std::int32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%06d", static_cast<int>(v));
    return b;
}

std::string zahl(std::int64_t v) { return std::to_string(v); }

struct Zahlfeld {
    const char* name;
    Spalten s;
    bool minus;
};

// Whether the position accuracy is the one pkwandl gives the point type: 1
// for types 0 and 1, 3 for type 7, any for the others.
constexpr bool lagePasst(std::int32_t pa, std::int32_t lga) {
    return !(((pa == 0 || pa == 1) && lga != 1) || (pa == 7 && lga != 3));
}

// The same for the digits of both: bit lga of zu[pa].
struct Lagen {
    std::uint16_t zu[10];
};
constexpr Lagen lagen = [] {
    Lagen r{};
    for (int pa = 0; pa < 10; ++pa)
        for (int lga = 0; lga < 10; ++lga)
            if (lagePasst(pa, lga)) r.zu[pa] = static_cast<std::uint16_t>(r.zu[pa] | 1u << lga);
    return r;
}();

// A FEIN record's own columns, which the common record fills with digits:
// the record number, ny, nx, the position accuracy and the point fields (but
// ps, which is always 0). The rest are fixed, the same in every record of a
// run.
constexpr bool eigen(int i) {
    for (Spalten f : {fein::satz, fein::ny, fein::nx, fein::lga})
        if (i >= f.von && i <= f.bis) return true;
    for (Spalten f : fein::punktfelder)
        if (f.von != fein::ps.von && i >= f.von && i <= f.bis) return true;
    return false;
}

// The record by sixteen columns; the column of byte i of block k (the last
// block ends with the record).
constexpr int bloecke = (fein::laenge + 15) / 16;
constexpr int spalte(int k, int i) { return (k + 1 < bloecke ? 16 * k : fein::laenge - 16) + i; }

// How far above its base a byte of the common record may lie: 9 in its own
// columns (base '0'), 0 in a fixed one (base the byte itself).
struct Spanne {
    alignas(16) unsigned char s[bloecke][16];
};
constexpr Spanne spanne = [] {
    Spanne r{};
    for (int k = 0; k < bloecke; ++k)
        for (int i = 0; i < 16; ++i) r.s[k][i] = eigen(spalte(k, i)) ? 9 : 0;
    return r;
}();

}  // namespace

std::string Befund::ganz() const {
    std::string r(vorn);
    r += zitat;
    r += hinten;
    return r;
}

void Pruefung::melde(std::int64_t nr, std::string_view t, std::string_view zitat, std::string_view hinten) {
    ++befunde_;
    if (nr != letzteFehlerhafte_) ++fehlerhaft_;
    letzteFehlerhafte_ = nr;
    melde_(nr, Befund{t, zitat, hinten});
}

// The first column in which the record differs from what the writer makes
// of its values: a fixed text or blank of the layout.
void Pruefung::abweichung(std::int64_t nr, std::string_view satz, const pk::Zeile& z, const char* soll,
                          std::size_t laenge) {
    for (std::size_t i = 0; i < laenge && i < z.laenge; ++i)
        if (z.text[i] != soll[i]) {
            melde(nr, std::string(satz) + ", Spalte " + zahl(static_cast<std::int64_t>(i) + 1) + ": \"",
                  std::string_view(z.text + i, 1), "\" statt \"" + std::string(1, soll[i]) + "\" des Formats");
            return;
        }
}

// The common FEIN record: of fein::laenge characters, its fixed columns
// those of the last record without a fault, its own digits, its number the
// next, ny and nx the first two digits of yVk and xVk (as pkwandl derives
// them), the position accuracy the one of the point type. Such a record
// gives no fault on the full check either: every field there reads as its
// digits, every value agrees with the others and with the AKND record as
// that last record's did, and the record rebuilt from them is the record.
bool Pruefung::gewohnt(const pk::Zeile& z) {
    if (!vorbildDa_ || stand_ != Stand::saetze || z.zuLang || z.laenge != static_cast<std::size_t>(fein::laenge) ||
        fein_ >= fein::maxSaetze)
        return false;
    const char* c = z.text;
    static_assert(sizeof basis_ == sizeof spanne.s);
#ifdef PK_SSE2
    // each byte less its base, saturated down by its span: 0 where it fits
    __m128i drueber = _mm_setzero_si128();
    for (int k = 0; k < bloecke; ++k) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + spalte(k, 0)));
        __m128i d = _mm_sub_epi8(x, _mm_load_si128(reinterpret_cast<const __m128i*>(basis_[k])));
        drueber =
            _mm_or_si128(drueber, _mm_subs_epu8(d, _mm_load_si128(reinterpret_cast<const __m128i*>(spanne.s[k]))));
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(drueber, _mm_setzero_si128())) != 0xFFFF) return false;
#else
    for (int k = 0; k < bloecke; ++k)
        for (int i = 0; i < 16; ++i)
            if (static_cast<unsigned char>(static_cast<unsigned char>(c[spalte(k, i)]) - basis_[k][i]) > spanne.s[k][i])
                return false;
#endif
    static_assert(fein::ny.breite() == 2 && fein::nx.breite() == 2 && fein::yVk.breite() == 7 &&
                  fein::xVk.breite() == 7);  // ny = yVk / 100000
    if (std::memcmp(c + fein::ny.von, c + fein::yVk.von, 2) != 0 ||
        std::memcmp(c + fein::nx.von, c + fein::xVk.von, 2) != 0)
        return false;
    static_assert(fein::pa.breite() == 1 && fein::lga.breite() == 1);
    // the position accuracy looked up by the point type, which varies from
    // point to point (a branch on it would often go the wrong way)
    if (((lagen.zu[c[fein::pa.von] - '0'] >> (c[fein::lga.von] - '0')) & 1) == 0) return false;
    std::int32_t satz;
    pk::liesFest<fein::satz.breite()>(c + fein::satz.von, satz);
    if (satz != naechste_) return false;
    ++fein_;
    ++gewohnt_;
    naechste_ = satz + 1;
    return true;
}

void Pruefung::zeile(const pk::Zeile& z, std::int64_t nr) {
    if (weg_ == Weg::schnell && gewohnt(z)) return;
    if (z.zuLang) {
        melde(nr, "Zeile länger als "_437 + zahl(pk::edbs::grenze) + " Zeichen");
        if (stand_ == Stand::anfang) stand_ = Stand::saetze;
        return;
    }
    std::string_view satzart = z.laenge > static_cast<std::size_t>(pk::edbs::art.bis)
                                   ? std::string_view(z.text + pk::edbs::art.von, pk::edbs::art.breite())
                                   : std::string_view();
    if (stand_ == Stand::danach) {
        // after the AEND record only what gives no point (pkrueck passes over it)
        pk::kdl::Felder f;
        if (pk::edbs::liesFein(z, f) != pk::edbs::Satz::uebergehen) melde(nr, "Punkt nach dem AEND-Satz");
        return;
    }
    if (stand_ == Stand::anfang) {
        stand_ = Stand::saetze;
        if (satzart == "AKND") {
            aknd(z, nr);
            return;
        }
        melde(nr, "Der erste Satz ist kein AKND-Satz");
    }
    if (satzart == "FEIN") {
        const std::int64_t vorher = befunde_;
        fein(z, nr);
        // a record without a fault (of fein::laenge characters, then) is
        // the one the common record of its run is held to
        if (weg_ == Weg::schnell && befunde_ == vorher) {
            for (int k = 0; k < bloecke; ++k)
                for (int i = 0; i < 16; ++i)
                    basis_[k][i] = spanne.s[k][i] != 0 ? '0' : static_cast<unsigned char>(z.text[spalte(k, i)]);
            vorbildDa_ = true;
        }
    } else if (satzart == "AEND") {
        aend(z, nr);
        stand_ = Stand::danach;
    } else if (satzart == "AKND") {
        melde(nr, "Ein zweiter AKND-Satz");
    } else {
        melde(nr, "Kein AKND-, FEIN- oder AEND-Satz");
    }
}

void Pruefung::aknd(const pk::Zeile& z, std::int64_t nr) {
    akndGelesen_ = true;
    const std::size_t l = static_cast<std::size_t>(pk::edbs::akndLaenge);
    if (z.laenge < l || z.laenge > l + 2) {
        melde(nr, "AKND-Satz mit " + zahl(static_cast<std::int64_t>(z.laenge)) + " statt " +
                      zahl(pk::edbs::akndLaenge) +
                      " Zeichen (325 oder 326 bei einem Projektnamen von 7 oder 8 Zeichen)");
        return;
    }
    std::int32_t amt = 0, aNr = 0;
    bool gut = true;
    namespace aknd = pk::edbs::aknd;
    if (!zahlFeld(z, aknd::amt, true, amt)) {
        melde(nr, "Amtsnummer (" + spalten(aknd::amt) + ") keine Zahl im Format: \"", text(z, aknd::amt), "\"");
        gut = false;
    }
    if (!zahlFeld(z, aknd::antrag, false, aNr)) {
        melde(nr, "Antragsnummer (" + spalten(aknd::antrag) + ") keine Zahl im Format: \"", text(z, aknd::antrag),
              "\"");
        gut = false;
    }
    // the project name: six columns, one or two more for seven or eight
    const std::size_t mehr = z.laenge - l;
    std::string_view projekt(z.text + aknd::projekt.von, static_cast<std::size_t>(aknd::projekt.breite()) + mehr);
    if (mehr == 0)
        while (!projekt.empty() && projekt.back() == ' ') projekt.remove_suffix(1);
    for (char c : projekt)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            melde(nr, "Steuerzeichen im Projektnamen (" + spalten(aknd::projekt) + ")");
            gut = false;
            break;
        }
    if (!gut) return;
    amt_ = amt;
    char soll[400];
    char* e = pk::edbs::schreibeAknd(soll, amt, aNr, projekt);
    abweichung(nr, "AKND-Satz", z, soll, static_cast<std::size_t>(e - soll) - 2);
}

void Pruefung::fein(const pk::Zeile& z, std::int64_t nr) {
    // more records than the counter's columns number: told once, at the
    // first of them; their numbers then follow no order
    const bool zuViele = ++fein_ > fein::maxSaetze;
    if (fein_ == fein::maxSaetze + 1)
        melde(nr, "Mehr als " + zahl(fein::maxSaetze) + " FEIN-Sätze: mehr als PKWANDL schreibt"_437);
    // the record number first: a gap or a repeat is told once, the count
    // goes on from the number found
    std::int32_t satz = 0;
    if (!zahlFeld(z, fein::satz, false, satz)) {
        melde(nr, "Satznummer (" + spalten(fein::satz) + ") keine Zahl im Format: \"", text(z, fein::satz), "\"");
        ++naechste_;
    } else {
        if (satz != naechste_ && !zuViele) melde(nr, "Satznummer " + zahl6(satz) + " statt " + zahl6(naechste_));
        naechste_ = satz + 1;
    }
    if (z.laenge != static_cast<std::size_t>(fein::laenge)) {
        if (z.laenge < static_cast<std::size_t>(fein::mindestLaenge))
            melde(nr, pk::edbs::kurzerSatz(z.laenge));
        else
            melde(nr, "FEIN-Satz mit " + zahl(static_cast<std::int64_t>(z.laenge)) + " statt " + zahl(fein::laenge) +
                          " Zeichen");
        return;
    }

    // every number field by its columns, in the order of the record
    const Zahlfeld felder[] = {
        {"ny", fein::ny, true},          {"nx", fein::nx, true},   {"nb", fein::nb, true},
        {"pa", fein::pa, false},         {"nr", fein::nr, true},   {"ps", fein::ps, false},
        {"Amtsnummer", fein::amt, true}, {"va", fein::va, true},   {"Gemarkungsnummer", fein::gemNr, true},
        {"ls", fein::ls, true},          {"yVk", fein::yVk, true}, {"yNk", fein::yNk, true},
        {"xVk", fein::xVk, true},        {"xNk", fein::xNk, true}, {"Lagegenauigkeit", fein::lga, false},
        {"Jahr", fein::jDb, false},
    };
    std::int32_t v[std::size(felder)];
    bool gut = satz != 0;
    for (std::size_t i = 0; i < std::size(felder); ++i) {
        if (zahlFeld(z, felder[i].s, felder[i].minus, v[i])) continue;
        melde(nr, std::string("Feld ") + felder[i].name + " (" + spalten(felder[i].s) + ") keine Zahl im Format: \"",
              text(z, felder[i].s), "\"");
        gut = false;
    }
    if (!gut) return;
    const std::int32_t ny = v[0], nx = v[1], pa = v[3], ps = v[5], amt = v[6], gemNr = v[8], yVk = v[10], xVk = v[12],
                       lga = v[14], jDb = v[15];
    // what pkwandl derives from the point
    if (ny != yVk / 100000) melde(nr, "ny (" + spalten(fein::ny) + ") passt nicht zu yVk");
    if (nx != xVk / 100000) melde(nr, "nx (" + spalten(fein::nx) + ") passt nicht zu xVk");
    if (ps != 0) melde(nr, "ps (" + spalten(fein::ps) + ") ist nicht 0");
    if (!lagePasst(pa, lga)) melde(nr, "Lagegenauigkeit (" + spalten(fein::lga) + ") passt nicht zu pa " + zahl(pa));
    if (akndGelesen_ && amt != amt_) melde(nr, "Amtsnummer " + zahl(amt) + " statt " + zahl(amt_) + " des AKND-Satzes");

    // the record pkwandl writes for these values, fixed texts and blanks
    std::string_view gemName(z.text + fein::gemName.von, static_cast<std::size_t>(fein::gemName.breite()));
    while (!gemName.empty() && gemName.back() == ' ') gemName.remove_suffix(1);
    pk::kdl::Felder p;
    p.nb = static_cast<std::int16_t>(v[2]);
    p.pa = static_cast<std::int16_t>(pa);
    p.nr = v[4];
    p.ps = static_cast<std::int16_t>(ps);
    p.va = static_cast<std::int16_t>(v[7]);
    p.ls = static_cast<std::int16_t>(v[9]);
    p.yVk = yVk;
    p.yNk = static_cast<std::int16_t>(v[11]);
    p.xVk = xVk;
    p.xNk = static_cast<std::int16_t>(v[13]);
    const pk::edbs::FeinSatz vorlage(amt, gemName, gemNr, static_cast<std::int16_t>(jDb));
    char soll[fein::laenge + 2];
    vorlage.schreibe(soll, z.text + fein::satz.von, static_cast<std::int16_t>(ny), static_cast<std::int16_t>(nx), p,
                     static_cast<std::int16_t>(lga));
    abweichung(nr, "FEIN-Satz", z, soll, static_cast<std::size_t>(fein::laenge));
}

void Pruefung::aend(const pk::Zeile& z, std::int64_t nr) {
    const std::string_view soll = pk::edbs::aend.substr(0, pk::edbs::aend.size() - 2);
    if (z.laenge != soll.size()) {
        melde(nr, "AEND-Satz mit " + zahl(static_cast<std::int64_t>(z.laenge)) + " statt " +
                      zahl(static_cast<std::int64_t>(soll.size())) + " Zeichen");
        return;
    }
    abweichung(nr, "AEND-Satz", z, soll.data(), soll.size());
}

void Pruefung::ende(std::int64_t zeilen) {
    if (stand_ != Stand::danach) melde(zeilen, pk::edbs::ohneAend(zeilen));
}

}  // namespace pk::edbs
