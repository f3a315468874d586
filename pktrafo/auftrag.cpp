// The command line. The two names come first; then the two systems and the
// options in any order, each option at most once, its letter in any case.
// Anything that does not fit is the usage text with what is wrong.
#include "system/cp437.h"
#include "pktrafo.h"

#include <string_view>
#include <vector>

namespace pkt {

namespace {

char gross(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string gross(std::string_view s) {
    std::string g(s);
    for (char& c : g) c = gross(c);
    return g;
}

// GK, GK2 to GK5, UTM32, UTM33 in any case; false for anything else.
bool liesSystem(std::string_view arg, System& s) {
    const std::string g = gross(arg);
    if (g == "GK") {
        s = {System::Art::gk, 0};
        return true;
    }
    if (g.size() == 3 && g.starts_with("GK") && g[2] >= '2' && g[2] <= '5') {
        s = {System::Art::gk, g[2] - '0'};
        return true;
    }
    if (g == "UTM32" || g == "UTM33") {
        s = {System::Art::utm, g[4] - '0' + 30};
        return true;
    }
    return false;
}

[[noreturn]] void falsch(Aufruffehler was, std::string_view arg = {}) {
    fehler(Fehler::aufruf, {std::string(arg), was});
}

}  // namespace

Auftrag auftrag(int argc, char** argv) {
    if (argc == 2 && pk::hilfe(argv[1])) falsch(nurHilfe);
    // fewer than the two names and the two systems; a name that looks like
    // an option (an option typed first would else become the file written)
    if (argc < 5 || argv[1][0] == '-' || argv[2][0] == '-') falsch(nurHilfe);
    Auftrag a;
    a.quelle = argv[1];
    a.ziel = argv[2];
    std::vector<std::string_view> systeme;
    bool mitG = false, mitL = false;
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with('-')) {
            systeme.push_back(arg);
            continue;
        }
        const char buchstabe = arg.size() >= 3 && arg[2] == '=' ? gross(arg[1]) : '\0';
        const std::string_view wert = arg.size() >= 3 ? arg.substr(3) : std::string_view();
        if (buchstabe == 'G') {
            if (mitG) falsch(doppelteOption, arg);
            mitG = true;
            if (wert.empty()) falsch(ohneGitter, arg);
            a.gitter = wert;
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
    if (systeme.size() != 2) falsch(nurHilfe);
    if (!liesSystem(systeme[0], a.von)) falsch(unbekanntSystem, systeme[0]);
    if (!liesSystem(systeme[1], a.nach)) falsch(unbekanntSystem, systeme[1]);
    if (a.nach == System{System::Art::gk, 0}) falsch(gkAlsZiel, systeme[1]);
    if (a.von == a.nach) falsch(gleichesSystem, systeme[1]);
    return a;
}

std::string name(const System& s) {
    if (s.art == System::Art::utm) return "ETRS89/UTM, Zone " + std::to_string(s.nr);
    std::string n = "Gauß-Krüger (DHDN)"_437;
    if (s.nr != 0) n += ", Meridianstreifen " + std::to_string(s.nr);
    return n;
}

}  // namespace pkt
