// The option pass and the resolution of -a -g -j -l, and the -i name, on
// arguments cut from the input at NUL bytes: errors 6 and 7 only, and
// results that lie inside the tables and ranges.
#include "auftrag/auftrag.h"

#include <cstdlib>
#include <cstring>

#define PRUEFE(x) \
    if (!(x)) std::abort()

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* d, std::size_t n) {
    std::vector<std::string> getippt = {"pkwandl", "ORT", "1"};
    std::string a;
    // A NUL closes one argument, and whatever follows the last NUL becomes one more, so the bytes
    // "a5", NUL, "j" give "-a5" and "-j".
    for (std::size_t i = 0; i < n; ++i) {
        if (d[i] == 0) {
            getippt.push_back("-" + a);
            a.clear();
        } else {
            a += static_cast<char>(d[i]);
        }
    }
    getippt.push_back("-" + a);
    pkw::Tabellen t;
    const char* aemter[] = {"VAMUS", "OBVI", "KAT"};
    const char* gem[] = {"ALTDORF", "BERGHEIM", "B"};
    for (int i = 0; i < 3; ++i) {
        std::strcpy(t.amt[i].name, aemter[i]);
        t.amt[i].nr = 3400 + i;
        std::strcpy(t.gem[i].name, gem[i]);
        t.gem[i].nr = 1234 + i;
        t.gem[i].lga = static_cast<std::int16_t>(i == 1 ? 3 : 1);
    }
    t.amtA = d[0] % 2 ? 3 : 0;  // also with empty tables
    t.gemA = d[0] % 4 < 2 ? 3 : 0;
    // The option pass rewrites arg in place; getippt keeps what was typed, for the comparisons
    // below and for infWert, which takes both.
    std::vector<std::string> arg = getippt;
    pkw::Option o[pkw::optAnzahl];
    pkw::initOptionen(o);
    pkw::optionen(arg, o);
    // The first three entries are the program name and two plain words, so the options begin at
    // index 3. Each must keep its length, with blanks in its first three places (fewer if it is
    // shorter) and no small letter left.
    for (std::size_t i = 3; i < arg.size(); ++i) {
        PRUEFE(arg[i].size() == getippt[i].size());
        for (std::size_t c = 0; c < 3 && c < arg[i].size(); ++c) PRUEFE(arg[i][c] == ' ');
        for (char c : arg[i]) PRUEFE(!(c >= 'a' && c <= 'z'));
    }
    pkw::Punkt p;
    p.jDb = 26;
    try {
        if (o[pkw::optI].i != 0) {
            std::string name = pkw::infWert(o, arg, getippt);
            // The name must stand in the argument as it was typed, so its small letters have to
            // survive the pass that removes them from arg.
            PRUEFE(!name.empty() && getippt[static_cast<std::size_t>(o[pkw::optI].i)].find(name) != std::string::npos);
        }
        pkw::aufloesen(o, arg, t, p);
    } catch (const pkw::Meldung& m) {
        int err = pkw::status(m.fehler);
        PRUEFE(err == 6 || err == 7);
        return 0;
    }
    // Index 0 passes even when the table is empty; a higher one must lie below the count.
    PRUEFE(p.zSt == 0 || (p.zSt > 0 && p.zSt < t.amtA));
    PRUEFE(p.gSl == 0 || (p.gSl > 0 && p.gSl < t.gemA));
    PRUEFE(p.jDb >= 0 && p.jDb <= 999);
    if (o[pkw::optL].i != 0) PRUEFE(t.gem[p.gSl].lga == 1 || t.gem[p.gSl].lga == 3);
    return 0;
}
