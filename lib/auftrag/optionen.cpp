// The options behind the two positional arguments:
//
//   -i=<inf-datei>   the INF file          -j=<jahr>  year of computation
//   -a=<amt>         office, by abbreviation or number
//   -g=<gemarkung>   district, by abbreviation or number
//   -l=<lga>         accuracy class of the control points, 1 or 3
//
// Each option argument is upper-cased and its first three characters (minus,
// letter, "=") are blanked; the value begins at the fourth character. Errors
// 6 and 7 show the option argument in that form. The values of -a and -g are
// compared with the INF names in code page 437, whatever the terminal sent.
#include "auftrag/auftrag.h"

#include "system/cp437.h"
#include "system/plattform.h"
#include "system/zahl.h"

#include <cstring>

namespace pkw {

void initOptionen(Option o[optAnzahl]) {
    static const char* const namen[optAnzahl] = {"-I", "-A", "-G", "-J", "-L"};
    for (int k = 0; k < optAnzahl; ++k) {
        std::memcpy(o[k].name, namen[k], 3);
        o[k].i = 0;
    }
}

void optionen(std::vector<std::string>& arg, Option o[optAnzahl]) {
    for (std::size_t i = 3; i < arg.size(); ++i) {
        std::string& a = arg[i];
        pk::upstr(a.data(), a.size());
        for (int k = 0; k < optAnzahl; ++k)
            if (a.size() >= 2 && a[0] == o[k].name[0] && a[1] == o[k].name[1]) o[k].i = static_cast<int>(i);
        for (std::size_t c = 0; c < 3 && c < a.size(); ++c) a[c] = ' ';
    }
}

std::vector<int> unbekannteOptionen(const std::vector<std::string>& getippt) {
    std::vector<int> r;
    for (std::size_t i = 3; i < getippt.size(); ++i) {
        std::vector<std::string> allein{{}, {}, {}, getippt[i]};
        Option o[optAnzahl];
        initOptionen(o);
        optionen(allein, o);
        bool bekannt = false;
        for (const Option& x : o) bekannt = bekannt || x.i != 0;
        if (!bekannt) r.push_back(static_cast<int>(i));
    }
    return r;
}

std::optional<std::string> alsCp437(std::string_view wert) {
    if (!pk::os::argumenteUtf8() || !pk::cp437::istUtf8(wert)) return std::string(wert);
    return pk::cp437::ausUtf8(wert);
}

namespace {

std::string_view wert(const std::string& a) {
    return a.size() > 3 ? std::string_view(a).substr(3) : std::string_view();
}

// The run of non-whitespace characters at the start of v.
std::string_view erstesWort(std::string_view v) {
    std::size_t n = 0;
    while (n < v.size() && !pk::istLeer(static_cast<unsigned char>(v[n]))) ++n;
    return v.substr(0, n);
}

// -a or -g: a number (digit first) or an abbreviation (letter first).
int waehle(const Option& o, const std::string& a, const Sl* tab, int n, Fehler unbekannt) {
    std::string_view v = wert(a);
    unsigned char c = v.empty() ? '\0' : static_cast<unsigned char>(v[0]);
    int index;
    if (pk::istZiffer(c)) {
        pk::Zahl z;
        pk::liesZahl(v.data(), v.data() + v.size(), z, false);
        if (!z.zwischen(INT32_MIN, INT32_MAX)) fehler(Fehler::wert, {a, 0, o.name});
        index = lsuchSl(tab, n, z.wert);
    } else if (c >= 'A' && c <= 'Z') {
        const std::optional<std::string> dos = alsCp437(v);
        index = dos ? ssuchSl(tab, n, erstesWort(*dos)) : -1;
    } else {
        fehler(Fehler::wert, {a, 0, o.name});
    }
    if (index < 0) fehler(unbekannt, {a});
    return index;
}

}  // namespace

std::string infWert(const Option o[optAnzahl], const std::vector<std::string>& arg,
                    const std::vector<std::string>& getippt) {
    const Option& oi = o[optI];
    std::string_view name = erstesWort([&] {
        std::string_view v = wert(getippt[static_cast<std::size_t>(oi.i)]);
        while (!v.empty() && pk::istLeer(static_cast<unsigned char>(v[0]))) v.remove_prefix(1);
        return v;
    }());
    if (name.empty()) fehler(Fehler::wert, {arg[static_cast<std::size_t>(oi.i)], 0, oi.name});
    return std::string(name);
}

bool infMehr(const Option o[optAnzahl], const std::vector<std::string>& getippt, std::string_view infName) {
    if (o[optI].i == 0) return false;
    std::string_view v = wert(getippt[static_cast<std::size_t>(o[optI].i)]);
    while (!v.empty() && pk::istLeer(static_cast<unsigned char>(v[0]))) v.remove_prefix(1);
    v.remove_prefix(std::min(v.size(), infName.size()));
    for (char c : v)
        if (!pk::istLeer(static_cast<unsigned char>(c))) return true;
    return false;
}

void aufloesen(const Option o[optAnzahl], const std::vector<std::string>& arg, Tabellen& t, Punkt& p) {
    auto argument = [&](int k) -> const std::string& { return arg[static_cast<std::size_t>(o[k].i)]; };
    if (o[optA].i != 0)
        p.zSt = static_cast<std::int16_t>(waehle(o[optA], argument(optA), t.amt, t.amtA, Fehler::unbekanntesAmt));
    if (o[optG].i != 0)
        p.gSl = static_cast<std::int16_t>(waehle(o[optG], argument(optG), t.gem, t.gemA, Fehler::unbekannteGemarkung));
    if (o[optJ].i != 0) {
        const std::string& a = argument(optJ);
        std::string_view v = wert(a);
        if (v.empty() || !pk::istZiffer(static_cast<unsigned char>(v[0]))) fehler(Fehler::wert, {a, 0, o[optJ].name});
        pk::Zahl z;
        pk::liesZahl(v.data(), v.data() + v.size(), z, false);
        if (!z.zwischen(INT16_MIN, INT16_MAX)) fehler(Fehler::wert, {a, 0, o[optJ].name});
        p.jDb = static_cast<std::int16_t>(z.wert % 1000);
    }
    if (o[optL].i != 0) {
        const std::string& a = argument(optL);
        std::string_view v = wert(a);
        Sl& g = t.gem[p.gSl];
        pk::Zahl z;
        pk::liesZahl(v.data(), v.data() + v.size(), z);
        if (z.gelesen) {
            if (!z.zwischen(INT16_MIN, INT16_MAX)) fehler(Fehler::wert, {a, 0, o[optL].name});
            g.lga = static_cast<std::int16_t>(z.wert);
        }
        if (!testLga(g.lga)) fehler(Fehler::wert, {a, 0, o[optL].name});
    }
}

}  // namespace pkw
