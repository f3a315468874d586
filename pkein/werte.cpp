// The header's names and the values of a line, exactly: every number is
// read from its digits as an integer, never through a floating-point value.
#include "pkein.h"

#include "format/punkt.h"
#include "system/zahl.h"

#include <algorithm>
#include <initializer_list>

namespace pke {

namespace {

struct Namen {
    std::string_view anzeige;
    std::initializer_list<std::string_view> namen;  // as the header may write them
};
const Namen namen[rollen] = {
    {"Punktnummer", {"Punktnummer", "Punkt", "PNR", "Nummer", "PunktNr"}},
    {"Rechtswert", {"Rechtswert", "Rechts", "Ost", "Ostwert", "East", "E", "Y"}},
    {"Hochwert", {"Hochwert", "Hoch", "Nord", "Nordwert", "North", "N", "X"}},
    {"pa", {"pa"}},
    {"va", {"va"}},
    {"ls", {"ls"}},
    {"ps", {"ps"}},
};

// A name as it is compared: without blanks, lower case, the umlauts' dots
// dropped (code page 437: ä, ö, ü, Ä, Ö, Ü).
std::string schluessel(std::string_view cp) {
    std::string s;
    for (char c : cp) {
        switch (static_cast<unsigned char>(c)) {
            case ' ':
            case '\t': continue;
            case 0x84:
            case 0x8E: c = 'a'; break;
            case 0x94:
            case 0x99: c = 'o'; break;
            case 0x81:
            case 0x9A: c = 'u'; break;
            default:
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        s += c;
    }
    return s;
}

std::string_view ohneRand(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// "37.00105" or up to nine digits, the last five nr; in one pass.
bool liesNummer(std::string_view s, pk::kdl::Felder& p) {
    s = ohneRand(s);
    std::int64_t v = 0, vorn = 0;
    int stellen = 0, nachPunkt = -1;  // -1: no dot yet
    for (const char c : s) {
        const unsigned d = static_cast<unsigned char>(c) - '0';
        if (d <= 9) {
            if (nachPunkt >= 0) {
                ++nachPunkt;
            } else if (stellen == 0 && d == 0) {
                continue;  // leading zeros count for nothing
            } else {
                ++stellen;
            }
            if (stellen > 9) return false;
            v = v * 10 + d;
        } else if (c == '.' && nachPunkt < 0 && !s.starts_with('.')) {
            nachPunkt = 0;
            vorn = stellen;
        } else {
            return false;
        }
    }
    if (s.empty() || (nachPunkt >= 0 ? nachPunkt != 5 || vorn > 4 : stellen > 9)) return false;
    p.nb = static_cast<std::int16_t>(v / 100000);
    p.nr = static_cast<std::int32_t>(v % 100000);
    return true;
}

// A coordinate: digits with at most one decimal separator, rounded half
// away from zero to the millimetre, read in one pass. `zone`: for an
// easting, the zone number found in front of it (0: none).
Grund koordinate(std::string_view s, char trenner, bool ost, int& zone, std::int32_t& vk, std::int16_t& nk) {
    s = ohneRand(s);
    std::int64_t ganz = 0, mm = 0;
    int stellen = 0, nachkomma = -1;  // -1: no separator yet
    bool rauf = false, eineZiffer = false;
    for (const char c : s) {
        const unsigned d = static_cast<unsigned char>(c) - '0';
        if (d <= 9) {
            eineZiffer = true;
            if (nachkomma < 0) {
                if (stellen == 0 && d == 0) continue;  // leading zeros count for nothing
                if (++stellen <= 9) ganz = ganz * 10 + d;
            } else if (nachkomma < 3) {
                mm = mm * 10 + d;
                ++nachkomma;
            } else if (nachkomma++ == 3) {
                rauf = d >= 5;  // every digit after it only adds
            }
        } else if ((c == '.' || (c == ',' && trenner != ',')) && nachkomma < 0) {
            nachkomma = 0;
        } else {
            return Grund::keineZahl;
        }
    }
    if (!eineZiffer) return Grund::keineZahl;
    zone = 0;
    if (ost && stellen == 8 && (ganz / 1000000 == 32 || ganz / 1000000 == 33)) {
        zone = static_cast<int>(ganz / 1000000);
        ganz %= 1000000;
        stellen = 6;
    }
    if (stellen > 7) return Grund::zuLang;
    for (int i = nachkomma < 0 ? 0 : nachkomma; i < 3; ++i) mm *= 10;
    mm += ganz * 1000 + (rauf ? 1 : 0);
    if (mm > 9999999999) return Grund::zuLang;  // 9999999.9995 and more
    pk::felder(mm, vk, nk);
    return Grund::keiner;
}

// pa, va, ls, ps: digits from 0 to max; empty gives 0.
Grund klein(std::string_view s, int max, std::int16_t& v) {
    s = ohneRand(s);
    int w = 0;
    bool gross = false;
    for (const char c : s) {
        const unsigned d = static_cast<unsigned char>(c) - '0';
        if (d > 9) return Grund::keineZahl;
        w = w * 10 + static_cast<int>(d);
        if (w > max) gross = true, w = max + 1;
    }
    if (gross) return Grund::bereich;
    v = static_cast<std::int16_t>(w);
    return Grund::keiner;
}

}  // namespace

std::string_view rollenName(Rolle r) { return namen[r].anzeige; }

std::string gesucht(Rolle r) {
    std::string s;
    for (std::string_view n : namen[r].namen) {
        if (!s.empty()) s += ", ";
        s += n;
    }
    return s;
}

Rolle rolle(std::string_view name, Kodierung k) {
    const std::string s = schluessel(cp437(name, k));
    for (int r = 0; r < rollen; ++r)
        for (std::string_view n : namen[r].namen)
            if (s == schluessel(n)) return static_cast<Rolle>(r);
    return rollen;
}

Lesart lesart(const int (&spalte)[rollen], char trenner, int ls) {
    Lesart l{};
    l.trenner = trenner;
    l.ls = ls;
    for (int r = 0; r < rollen; ++r) {
        l.spalte[r] = spalte[r];
        if (spalte[r] >= 0) l.reihe[l.anzahl++] = static_cast<Rolle>(r);
    }
    std::sort(l.reihe, l.reihe + l.anzahl, [&](Rolle a, Rolle b) { return spalte[a] < spalte[b]; });
    for (Rolle r : {nummer, rechts, hoch}) l.noetig = std::max(l.noetig, static_cast<std::size_t>(spalte[r]) + 1);
    return l;
}

bool werte(const Felder& f, const Lesart& l, int& zone, pk::kdl::Felder& p, Befund& b) {
    if (f.feld.size() < l.noetig) {
        b = {Grund::zuWenige, 0, {}};
        return false;
    }
    p = {};
    for (int i = 0; i < l.anzahl; ++i) {
        const Rolle r = l.reihe[i];
        const int s = l.spalte[r];
        // a column beyond the line's end is an empty field
        const std::string_view text =
            static_cast<std::size_t>(s) < f.feld.size() ? f.feld[static_cast<std::size_t>(s)] : std::string_view();
        Grund g = Grund::keiner;
        switch (r) {
            case nummer:
                if (!liesNummer(text, p)) g = Grund::keineNummer;
                break;
            case rechts:
            case hoch: {
                int z = 0;
                g = r == rechts ? koordinate(text, l.trenner, true, z, p.yVk, p.yNk)
                                : koordinate(text, l.trenner, false, z, p.xVk, p.xNk);
                if (g == Grund::keiner && z != 0) {
                    if (zone != 0 && zone != z)
                        g = Grund::andereZone;
                    else
                        zone = z;
                }
                break;
            }
            case pa: g = klein(text, 9, p.pa); break;
            case va: g = klein(text, 999, p.va); break;
            case ls:
                if (l.ls < 0) g = klein(text, 999, p.ls);
                break;
            case ps: g = klein(text, 9, p.ps); break;
            case rollen: break;
        }
        if (g != Grund::keiner) {
            b = {g, s, text};
            return false;
        }
    }
    if (l.ls >= 0) p.ls = static_cast<std::int16_t>(l.ls);
    return true;
}

}  // namespace pke
