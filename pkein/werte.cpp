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

bool ziffer(char c) { return c >= '0' && c <= '9'; }

// Digits only, at least one: their value (leading zeros not counted; more
// than `stellen` others: false).
bool ziffern(std::string_view s, int stellen, std::int64_t& v) {
    if (s.empty()) return false;
    v = 0;
    int n = 0;
    for (char c : s) {
        if (!ziffer(c)) return false;
        if (v != 0 || c != '0') ++n;
        if (n > stellen) return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

bool alleZiffern(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return ziffer(c); });
}

// "37.00105" or up to nine digits, the last five nr.
bool liesNummer(std::string_view s, pk::kdl::Felder& p) {
    s = ohneRand(s);
    std::int64_t nb = 0, nr = 0;
    if (const std::size_t punkt = s.find('.'); punkt != s.npos) {
        const std::string_view hinten = s.substr(punkt + 1);
        if (hinten.size() != 5 || !alleZiffern(hinten) || !ziffern(s.substr(0, punkt), 4, nb) ||
            !ziffern(hinten, 5, nr))
            return false;
    } else {
        std::int64_t v;
        if (!ziffern(s, 9, v)) return false;
        nb = v / 100000;
        nr = v % 100000;
    }
    p.nb = static_cast<std::int16_t>(nb);
    p.nr = static_cast<std::int32_t>(nr);
    return true;
}

// A coordinate: digits with at most one decimal separator, rounded half
// away from zero to the millimetre. `zone`: for an easting, the zone
// number found in front of it (0: none).
Grund koordinate(std::string_view s, char trenner, bool ost, int& zone, std::int32_t& vk, std::int16_t& nk) {
    s = ohneRand(s);
    std::size_t trennung = s.npos;
    bool eineZiffer = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (ziffer(c)) {
            eineZiffer = true;
        } else if ((c == '.' || (c == ',' && trenner != ',')) && trennung == s.npos) {
            trennung = i;
        } else {
            return Grund::keineZahl;
        }
    }
    if (!eineZiffer) return Grund::keineZahl;
    std::string_view ganz = s.substr(0, trennung);
    const std::string_view rest = trennung == s.npos ? std::string_view() : s.substr(trennung + 1);
    while (!ganz.empty() && ganz.front() == '0') ganz.remove_prefix(1);
    zone = 0;
    if (ost && ganz.size() == 8 && ganz[0] == '3' && (ganz[1] == '2' || ganz[1] == '3')) {
        zone = 30 + (ganz[1] - '0');
        ganz.remove_prefix(2);
    }
    if (ganz.size() > 7) return Grund::zuLang;
    std::int64_t mm = 0;
    for (char c : ganz) mm = mm * 10 + (c - '0');
    for (std::size_t i = 0; i < 3; ++i) mm = mm * 10 + (i < rest.size() ? rest[i] - '0' : 0);
    if (rest.size() > 3 && rest[3] >= '5') ++mm;  // every digit after it only adds
    if (mm > 9999999999) return Grund::zuLang;  // 9999999.9995 and more
    pk::felder(mm, vk, nk);
    return Grund::keiner;
}

// pa, va, ls, ps: digits from 0 to max; empty gives 0.
Grund klein(std::string_view s, int max, std::int16_t& v) {
    s = ohneRand(s);
    if (s.empty()) {
        v = 0;
        return Grund::keiner;
    }
    std::int64_t w;
    if (!alleZiffern(s)) return Grund::keineZahl;
    if (!ziffern(s, 3, w) || w > max) return Grund::bereich;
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
