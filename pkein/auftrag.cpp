// The command line. The two names come first; then the options in any
// order, each at most once, its letter in any case. Anything that does not
// fit is the usage text with what is wrong.
#include "pkein.h"

#include <string_view>

namespace pke {

namespace {

char gross(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

[[noreturn]] void falsch(Aufruffehler was, std::string_view arg = {}) {
    fehler(Fehler::aufruf, {std::string(arg), was});
}

}  // namespace

Auftrag auftrag(int argc, char** argv) {
    if (argc == 2 && pk::hilfe(argv[1])) falsch(nurHilfe);
    // a name that looks like an option (an option typed first would else
    // become the file written)
    if (argc < 3 || argv[1][0] == '-' || argv[2][0] == '-') falsch(nurHilfe);
    Auftrag a;
    a.quelle = argv[1];
    a.ziel = argv[2];
    bool mitT = false, mitL = false;
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with('-')) falsch(nurHilfe);
        const char buchstabe = arg.size() >= 3 && arg[2] == '=' ? gross(arg[1]) : '\0';
        const std::string_view wert = arg.size() >= 3 ? arg.substr(3) : std::string_view();
        if (buchstabe == 'T') {
            if (mitT) falsch(doppelteOption, arg);
            mitT = true;
            if (wert == ";" || wert == ",")
                a.trenner = wert[0];
            else if (wert.size() == 3 && gross(wert[0]) == 'T' && gross(wert[1]) == 'A' && gross(wert[2]) == 'B')
                a.trenner = '\t';
            else
                falsch(trenner, arg);
        } else if (buchstabe == 'L') {
            if (mitL) falsch(doppelteOption, arg);
            mitL = true;
            int v = 0;
            for (char c : wert) {
                if (c < '0' || c > '9' || v > 999) falsch(lagestatus, arg);
                v = v * 10 + (c - '0');
            }
            if (wert.empty() || v > 999) falsch(lagestatus, arg);
            a.ls = v;
        } else {
            falsch(unbekannteOption, arg);
        }
    }
    return a;
}

}  // namespace pke
