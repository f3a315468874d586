// The INF file: sections "[AMT]" and "[GEMARKUNG]", one entry a line.
//
//   [AMT]                 NAME = NUMMER
//   [GEMARKUNG]           NAME = NUMMER KLASSE
//
// Every line is upper-cased first. A line starting with "[" is a section
// header (its first 5 or 11 characters count, a comment may follow), a line
// starting with a letter is an entry of the section in force, every other
// line is ignored. Names are at most 8 bytes; numbers are decimal.
//
// The file is in code page 437, as the EDBS records take its names; one
// that an editor saved in UTF-8 (each umlaut two bytes, which code page
// 437's umlauts never are) is read as UTF-8, each character as its code page
// 437 byte. Which of the two it is, only its last line tells: the file is
// read once, both ways at a time, and the way that counts gives its tables
// or its first fault.
#include "auftrag/auftrag.h"

#include "system/cp437.h"
#include "system/zahl.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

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

// One way of reading the file into its tables, line by line, until its
// first fault, which it keeps.
class Lesart {
public:
    explicit Lesart(Tabellen& t, bool utf8) : t_(t), utf8_(utf8) {}
    const std::optional<Meldung>& fehler() const { return fehler_; }
    // A fault of line nr, its bytes `gezeigt` as a message shows them.
    void fehlt(Fehler f, std::string_view gezeigt, bool umbruch, std::int64_t nr) {
        if (!fehler_) fehler_ = Meldung{f, {std::string(gezeigt) + (umbruch ? "\n" : ""), nr, utf8_ ? infUtf8 : ""}};
    }

    // The line z in code page 437, shown in a message as `gezeigt`.
    void zeile(const pk::Zeile& z, std::string_view gezeigt, std::int64_t nr) {
        if (fehler_) return;
        if (const std::optional<Fehler> f = eintrag(z)) fehlt(*f, gezeigt, z.umbruch, nr);
    }

private:
    // The line's fault, if any.
    std::optional<Fehler> eintrag(const pk::Zeile& z) {
        unsigned char c = static_cast<unsigned char>(z.text[0]);
        if (c == '[') {
            if (beginnt(z, "[AMT]"))
                infSec_ = 1;
            else if (beginnt(z, "[GEMARKUNG]"))
                infSec_ = 2;
            else
                return Fehler::infZeile;
        } else if (pk::istBuchstabe(c)) {
            if (infSec_ == 0) return Fehler::infZeile;
            // an office or a district entry: the table must have room, the
            // number must fit its columns (infNummer), a district's class be 1 or 3
            const bool gem = infSec_ == 2;
            std::int16_t& anzahl = gem ? t_.gemA : t_.amtA;
            if (anzahl == (gem ? maxGem : maxAmt)) return Fehler::infVoll;
            Sl& e = gem ? t_.gem[anzahl] : t_.amt[anzahl];
            Eintrag r = liesEintrag(z, e, gem);
            if (r.nr.gelesen) {
                if (!(gem ? r.nr.zwischen(gemMin, gemMax) : r.nr.zwischen(amtMin, amtMax))) return Fehler::infNummer;
                e.nr = static_cast<std::int32_t>(r.nr.wert);
            }
            if (gem) {
                if (!r.lga.gelesen || r.lga.riesig || !testLga(r.lga.wert)) return Fehler::infKlasse;
                e.lga = static_cast<std::int16_t>(r.lga.wert);
            }
            ++anzahl;
        }
        return std::nullopt;
    }

    Tabellen& t_;
    bool utf8_;
    int infSec_ = 0;
    std::optional<Meldung> fehler_;
};

// Umlauts and ß: Windows-1252's bytes, and code page 437's.
bool windowsUmlaut(unsigned char c) {
    return c == 0xC4 || c == 0xD6 || c == 0xDC || c == 0xE4 || c == 0xF6 || c == 0xFC || c == 0xDF;
}
bool dosUmlaut(unsigned char c) {
    return c == 0x84 || c == 0x94 || c == 0x81 || c == 0x8E || c == 0x99 || c == 0x9A || c == 0xE1;
}

// A line read as UTF-8: its first 253 characters (the rest is passed over,
// as a longer line's in code page 437), as bytes and in code page 437.
struct Utf8Zeile {
    bool gueltig = true;  // UTF-8 as far as it is kept
    bool hoch = false;  // a byte from 0x80 up
    bool ohneByte = false;  // a character code page 437 lacks
    std::size_t bytes = 0;  // kept of the line
    std::string dos;  // the kept characters in code page 437
};

void alsUtf8(std::string_view t, Utf8Zeile& u) {
    u.gueltig = true;
    u.hoch = u.ohneByte = false;
    u.dos.clear();
    std::size_t i = 0;
    while (i < t.size() && u.dos.size() < pk::kdl::grenze) {
        u.hoch = u.hoch || static_cast<unsigned char>(t[i]) >= 0x80;
        const std::int32_t c = pk::cp437::zeichen(t, i);
        if (c < 0) {
            u.gueltig = false;
            return;
        }
        const int b = pk::cp437::byteVon(static_cast<char32_t>(c));
        u.ohneByte = u.ohneByte || b < 0;
        u.dos += static_cast<char>(b < 0 ? '?' : b);
    }
    u.bytes = i;
}

}  // namespace

void liesInf(pk::Leser& inf, std::string_view infName, Tabellen& t, Infart& art) {
    art.kennung = inf.kennungUebergehen();
    Lesart dos(t, false);
    auto tu = std::make_unique<Tabellen>();
    Lesart utf(*tu, true);
    bool utf8 = true, hoch = false;  // UTF-8 so far; a byte from 0x80 up seen
    std::int64_t windows = 0;  // the first line with a Windows-1252 umlaut
    bool dosUmlaute = false;
    bool lesefehler = false;
    Utf8Zeile u;
    std::int64_t s = 0;  // lines read before the current one
    pk::Zeile z;
    for (;; ++s) {
        pk::Leser::Status st = inf.lies(z);
        if (st == pk::Leser::Status::ende) break;
        if (st == pk::Leser::Status::fehler) {
            lesefehler = true;  // a fault of an earlier line comes first
            break;
        }
        if (z.laenge == 0) continue;
        pk::upstr(z.text, z.laenge);
        // in code page 437: its first 253 bytes
        pk::Zeile d = z;
        d.laenge = std::min(z.laenge, pk::kdl::grenze);
        for (std::size_t i = 0; i < d.laenge; ++i) {
            const unsigned char c = static_cast<unsigned char>(d.text[i]);
            if (windows == 0 && windowsUmlaut(c)) windows = s + 1;
            dosUmlaute = dosUmlaute || dosUmlaut(c);
        }
        dos.zeile(d, d.sicht(), s + 1);
        if (utf8) {
            alsUtf8(z.sicht(), u);
            utf8 = u.gueltig;
            hoch = hoch || u.hoch;
            if (utf8) {
                // the line as read, its kept characters' bytes
                const std::string_view gezeigt(z.text, u.bytes);
                if (u.ohneByte) utf.fehlt(Fehler::infZeichen, gezeigt, z.umbruch, s + 1);
                pk::Zeile c = z;
                c.text = u.dos.data();
                c.laenge = u.dos.size();
                utf.zeile(c, gezeigt, s + 1);
            }
        }
        // once it is no UTF-8, code page 437's first fault ends the reading
        if (!utf8 && dos.fehler()) break;
    }
    art.utf8 = utf8 && hoch;
    art.windows1252 = !art.utf8 && !dosUmlaute ? windows : 0;
    const Lesart& r = art.utf8 ? utf : dos;
    if (r.fehler()) throw *r.fehler();
    if (lesefehler) fehler(Fehler::nichtLesbar, {std::string(infName)});
    if (art.utf8) t = *tu;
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
