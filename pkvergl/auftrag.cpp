// The command line. The two names come first; then the options in any
// order, each at most once, its letter in any case. Anything that does not
// fit is the usage text with what is wrong.
#include "pkvergl.h"

#include <string_view>

namespace pkv {

namespace {

[[noreturn]] void falsch(Aufruffehler was, std::string_view arg = {}) {
    fehler(Fehler::aufruf, {std::string(arg), was});
}

bool ziffer(char c) { return c >= '0' && c <= '9'; }

// Metres as digits, at most three after a "." or ",", 0 to 999.999: whole
// millimetres, exactly; -1 for anything else.
std::int64_t millimeter(std::string_view t) {
    std::size_t i = 0;
    std::int64_t m = 0;
    for (; i < t.size() && ziffer(t[i]); ++i) {
        m = m * 10 + (t[i] - '0');
        if (m > 999) return -1;
    }
    if (i == 0) return -1;
    std::int64_t mm = m * 1000;
    if (i < t.size()) {
        if (t[i] != '.' && t[i] != ',') return -1;
        const std::string_view nach = t.substr(i + 1);
        if (nach.empty() || nach.size() > 3) return -1;
        std::int64_t stelle = 100;
        for (char c : nach) {
            if (!ziffer(c)) return -1;
            mm += (c - '0') * stelle;
            stelle /= 10;
        }
    }
    return mm;
}

}  // namespace

Auftrag auftrag(int argc, char** argv) {
    if (argc >= 2 && pk::hilfe(argv[1]) && argc == 2) falsch(nurHilfe);
    if (argc < 3) falsch(zuWenig);
    Auftrag a;
    a.alt = argv[1];
    a.neu = argv[2];
    bool mitT = false, mitP = false;
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const char buchstabe = arg.size() >= 3 && arg[0] == '-' && arg[2] == '=' ? arg[1] : 0;
        if (buchstabe == 't' || buchstabe == 'T') {
            if (mitT) falsch(doppelteOption, arg);
            mitT = true;
            a.toleranz = millimeter(arg.substr(3));
            if (a.toleranz < 0) falsch(toleranz, arg);
        } else if (buchstabe == 'p' || buchstabe == 'P') {
            if (mitP) falsch(doppelteOption, arg);
            mitP = true;
            a.seite = arg.substr(3);
            if (a.seite.empty()) falsch(ohneSeite, arg);
        } else {
            falsch(unbekannteOption, arg);
        }
    }
    return a;
}

}  // namespace pkv
