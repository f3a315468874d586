/*
 * Upper-cases bytes in place and writes padded fields at a caller's pointer, which must have the
 * room; no terminating zero is added.
 */
#include "system/zahl.h"

#include <cstring>

namespace pk {

void upstr(char* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<char>(s[i] - 'a' + 'A');
}

char* schreibeZahl(char* p, std::int64_t v, int breite, char fuell) {
    char ziffern[24];
    int n = 0;
    // magnitude as unsigned, so that the most negative value works too
    std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    // Digits come lowest first; the do-while gives 0 its one digit.
    do {
        ziffern[n++] = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    int laenge = n + (v < 0 ? 1 : 0);
    int fehlt = breite > laenge ? breite - laenge : 0;
    // For -7 at width 4, fehlt is 2: '0' gives -007, a blank gives two blanks, then -7.
    if (fuell == '0') {
        if (v < 0) *p++ = '-';
        for (int i = 0; i < fehlt; ++i) *p++ = '0';
    } else {
        for (int i = 0; i < fehlt; ++i) *p++ = fuell;
        if (v < 0) *p++ = '-';
    }
    while (n > 0) *p++ = ziffern[--n];
    return p;
}

char* schreibeLinks(char* p, std::string_view s, int breite) {
    // memcpy must not get the null pointer an empty view may hold.
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    p += s.size();
    for (int i = static_cast<int>(s.size()); i < breite; ++i) *p++ = ' ';
    return p;
}

}  // namespace pk
