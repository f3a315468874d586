// The command line. The two names come first, then -s at most once, its
// letter in any case. The kind written is the extension of <ziel>, in any
// case. Anything that does not fit is the usage text with what is wrong; a
// system pkaus does not know is a failure of its own.
#include "pkaus.h"

#include "system/plattform.h"

#include <string_view>

namespace pka {

namespace {

char gross(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool gleich(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (gross(a[i]) != gross(b[i])) return false;
    return true;
}

[[noreturn]] void falsch(Aufruffehler was, std::string_view arg = {}) {
    fehler(Fehler::aufruf, {std::string(arg), was});
}

// The extension: from the last "." after the last path separator.
bool format(std::string_view ziel, Format& f) {
    const std::size_t trenner = ziel.find_last_of(pk::os::geraetenamen ? "/\\:" : "/");
    const std::size_t von = trenner == std::string_view::npos ? 0 : trenner + 1;
    const std::size_t punkt = ziel.rfind('.');
    if (punkt == std::string_view::npos || punkt < von) return false;
    const std::string_view endung = ziel.substr(punkt + 1);
    if (gleich(endung, "csv"))
        f = Format::csv;
    else if (gleich(endung, "geojson"))
        f = Format::geojson;
    else if (gleich(endung, "dxf"))
        f = Format::dxf;
    else
        return false;
    return true;
}

// "EPSG:25832" in any case: the two UTM zones of Germany and the four
// Gauß-Krüger strips.
int epsg(std::string_view wert) {
    if (wert.size() != 10 || !gleich(wert.substr(0, 5), "EPSG:")) return 0;
    int v = 0;
    for (char c : wert.substr(5)) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return v == 25832 || v == 25833 || (v >= 31466 && v <= 31469) ? v : 0;
}

}  // namespace

Auftrag auftrag(int argc, char** argv) {
    if (argc == 2 && pk::hilfe(argv[1])) falsch(nurHilfe);
    // fewer than the two names; a name that looks like an option (an option
    // typed first would else become the file written)
    if (argc < 3 || argv[1][0] == '-' || argv[2][0] == '-') falsch(nurHilfe);
    Auftrag a;
    a.quelle = argv[1];
    a.ziel = argv[2];
    if (!format(a.ziel, a.format)) falsch(unbekannteEndung, a.ziel);
    std::string_view s;
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.size() < 3 || arg[0] != '-' || gross(arg[1]) != 'S' || arg[2] != '=') falsch(unbekannteOption, arg);
        if (!s.empty()) falsch(doppelteOption, arg);
        s = arg;
    }
    if (!s.empty()) {
        a.epsg = epsg(s.substr(3));
        if (a.epsg == 0) fehler(Fehler::unbekanntesSystem, {std::string(s.substr(3))});
    }
    return a;
}

}  // namespace pka
