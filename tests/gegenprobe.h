// The readings of the KDL point line and the FEIN record done the slow,
// literal way, to check the fast ones against: used by the cross-check test
// and by the fuzz targets.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace gegen {

// A line as it stands in the read buffer, for the checks that look at it
// there: its text, its line break (CR LF or LF, by `cr`; without one the end
// of the input, 0x1A, perhaps after a lone CR), then a CR LF line and zeros,
// so that a check may look at the 220 bytes after the line's start.
inline std::string imPuffer(const std::string& zeile, bool umbruch, bool cr) {
    std::string r = zeile + (umbruch ? (cr ? "\r\n" : "\n") : cr ? "\r\x1a" : "\x1a") + "0\r\n";
    r.resize(r.size() + 220, '0');
    return r;
}

inline bool leer(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// One number: whitespace, an optional sign, the digits. false: no number.
inline bool zahl(const std::string& s, std::size_t& i, long long& v, bool& riesig) {
    while (i < s.size() && leer(s[i])) ++i;
    bool minus = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    v = 0;
    riesig = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (v > 1000000000000LL)
            riesig = true;
        else
            v = v * 10 + (s[i] - '0');
    }
    if (minus) v = -v;
    return true;
}

struct Punkt {
    long long nb = 0, nr = 0, pa = 0, va = 0, ls = 0, ps = 0, yVk = 0, yNk = 0, xVk = 0, xNk = 0;
};

enum class Art { leer, ungueltig, punkt };

// A KDL line (without its line break; `umbruch`: it had one).
inline Art kdl(const std::string& zeile, bool umbruch, Punkt& p) {
    bool alles = true;
    for (char c : zeile) alles = alles && leer(c);
    if (alles) return Art::leer;
    if (zeile.size() > 253) return Art::ungueltig;
    for (std::size_t k : {4u, 42u, 54u})
        if (zeile.size() <= k || zeile[k] != '.') return Art::ungueltig;
    std::string b = zeile + (umbruch ? "\n" : "");
    auto blank = [&](std::size_t a, std::size_t e) {
        for (std::size_t i = a; i <= e && i < b.size() && (b[i] == '0' || b[i] == '.'); ++i) b[i] = ' ';
    };
    blank(4, 8);
    blank(14, 15);
    blank(42, 44);
    blank(54, 56);
    long long* ziel[10] = {&p.nb, &p.nr, &p.pa, &p.va, &p.ls, &p.ps, &p.yVk, &p.yNk, &p.xVk, &p.xNk};
    const long long lo[10] = {-999, -9999, 0, -99, -99, -32768, -999999, -99, -999999, -99};
    const long long hi[10] = {9999, 99999, 9, 999, 999, 32767, 9999999, 999, 9999999, 999};
    std::size_t i = 0;
    for (int k = 0; k < 10; ++k) {
        long long v;
        bool riesig;
        if (!zahl(b, i, v, riesig) || riesig || v < lo[k] || v > hi[k]) return Art::ungueltig;
        *ziel[k] = v;
    }
    return Art::punkt;
}

// One FEIN field as pkrueck cuts it: the columns (the line break included),
// leading zeros blanked but the last character, then read (none: 0).
inline long long feld(const std::string& mitUmbruch, std::size_t a, std::size_t e, bool& gelesen) {
    std::string w;
    for (std::size_t i = a; i <= e && i < mitUmbruch.size(); ++i) w += mitUmbruch[i];
    for (std::size_t i = 0; i + 1 < w.size() && w[i] == '0'; ++i) w[i] = ' ';
    std::size_t i = 0;
    long long v = 0;
    bool riesig;
    gelesen = zahl(w, i, v, riesig);
    return gelesen ? v : 0;
}

enum class Satz { uebergehen, kurz, punkt };

inline Satz fein(const std::string& zeile, bool umbruch, Punkt& p) {
    std::string m = zeile + (umbruch ? "\n" : "");
    bool g;
    if (feld(m, 16, 21, g) == 0) return Satz::uebergehen;
    if (zeile.size() < 140) return Satz::kurz;
    p.nb = feld(m, 48, 51, g);
    p.pa = feld(m, 52, 52, g);
    p.nr = feld(m, 53, 57, g);
    p.ps = feld(m, 59, 59, g);
    p.va = feld(m, 71, 73, g);
    p.ls = feld(m, 117, 119, g);
    p.yVk = feld(m, 120, 126, g);
    p.yNk = feld(m, 127, 129, g);
    p.xVk = feld(m, 130, 136, g);
    p.xNk = feld(m, 137, 139, g);
    return Satz::punkt;
}

inline std::string kdlZeile(const Punkt& p) {
    char b[256];
    int n =
        std::snprintf(b, sizeof b, "%4i.%05li  %1i %03i          %03i  %1i  %07li.%03i %07li.%03i\r\n",
                      static_cast<int>(p.nb), static_cast<long>(p.nr), static_cast<int>(p.pa), static_cast<int>(p.va),
                      static_cast<int>(p.ls), static_cast<int>(p.ps), static_cast<long>(p.yVk), static_cast<int>(p.yNk),
                      static_cast<long>(p.xVk), static_cast<int>(p.xNk));
    return std::string(b, static_cast<std::size_t>(n));
}

}  // namespace gegen
