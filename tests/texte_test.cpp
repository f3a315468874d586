// The exit statuses that the tables of doc/ and the man pages list are the
// statuses the programs' message tables give, no more and no fewer: a
// status added to a program and not to its texts, or the other way round,
// fails here.
#include "lauf/meldung.h"
#include "pkaus.h"
#include "pkein.h"
#include "pkplan.h"
#include "pkpruef.h"
#include "pkrueck.h"
#include "pktrafo.h"
#include "pkvergl.h"
#include "auftrag/auftrag.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string datei(const std::string& pfad) {
    std::ifstream f(std::string(PK_QUELLE) + "/" + pfad, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

template <typename Fehler>
std::set<int> statusse(const pk::Tabelle<Fehler>& t, std::set<int> dazu) {
    for (std::size_t i = 0; i < t.n; ++i) dazu.insert(t.zeilen[i].status);
    return dazu;
}

// The number, digits only, that follows `vorn` at the start of z, or -1.
int zahlNach(const std::string& z, std::string_view vorn) {
    if (z.rfind(vorn, 0) != 0) return -1;
    std::size_t i = vorn.size(), k = i;
    while (k < z.size() && k - i < 4 && z[k] >= '0' && z[k] <= '9') ++k;
    return k == i ? -1 : std::stoi(z.substr(i, k - i));
}

// The rows "| n | ..." of the first status table of the page `seite` after
// the text `nach`.
std::set<int> tabelle(const std::string& seite, const std::string& nach) {
    const std::string text = datei(seite);
    std::size_t i = text.find(nach);
    EXPECT_NE(i, std::string::npos) << seite << ": " << nach;
    std::set<int> s;
    if (i == std::string::npos) return s;
    // from the line break before `nach`, which may itself be the table's head
    i = text.find("\n| Status", i == 0 ? 0 : i - 1);
    EXPECT_NE(i, std::string::npos) << seite << ": no status table after " << nach;
    if (i == std::string::npos) return s;
    std::istringstream zeilen(text.substr(i + 1));
    std::string kopf;
    std::getline(zeilen, kopf);
    for (std::string z; std::getline(zeilen, z) && z.rfind("|", 0) == 0;)
        if (const int n = zahlNach(z, "| "); n >= 0 && z.find(" |", 2) == 2 + std::to_string(n).size()) s.insert(n);
    return s;
}

// The ".B n" lines of the man page's section EXIT-STATUS.
std::set<int> man(const std::string& prog) {
    const std::string text = datei("man/" + prog + ".1.in");
    const std::size_t von = text.find(".SH EXIT-STATUS");
    EXPECT_NE(von, std::string::npos) << prog;
    const std::size_t bis = text.find("\n.SH", von + 1);
    std::istringstream zeilen(text.substr(von, bis - von));
    std::set<int> s;
    for (std::string z; std::getline(zeilen, z);)
        if (const int n = zahlNach(z, ".B "); n >= 0 && z.size() == 3 + std::to_string(n).size()) s.insert(n);
    return s;
}

TEST(Texte, StatustabellenWieDieProgramme) {
    struct Fall {
        std::string prog, abschnitt;
        std::set<int> soll;
    };
    const Fall faelle[] = {
        {.prog = "pkwandl", .abschnitt = "\n## Exit statuses of pkwandl\n", .soll = statusse(pkw::meldungen, {0})},
        {.prog = "pkrueck", .abschnitt = "# pkrueck\n", .soll = statusse(pkr::meldungen, {0})},
        // one argument: its own table, and 31 for hints with -w
        {.prog = "pkpruef", .abschnitt = "| Status (one argument)", .soll = statusse(pkp::meldungen, {0, 31})},
        {.prog = "pkplan", .abschnitt = "# pkplan\n", .soll = statusse(pkl::meldungen, {0})},
        {.prog = "pktrafo", .abschnitt = "# pktrafo\n", .soll = statusse(pkt::meldungen, {0})},
        // 8, 9 and 10 are the comparison's outcome, not failures of the run
        {.prog = "pkvergl", .abschnitt = "# pkvergl\n", .soll = statusse(pkv::meldungen, {0, 8, 9, 10})},
        {.prog = "pkaus", .abschnitt = "# pkaus\n", .soll = statusse(pka::meldungen, {0})},
        {.prog = "pkein", .abschnitt = "# pkein\n", .soll = statusse(pke::meldungen, {0})},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.prog);
        const std::string seite = "doc/" + f.prog + ".md";
        EXPECT_EQ(tabelle(seite, f.abschnitt), f.soll) << seite;
        EXPECT_EQ(man(f.prog), f.soll) << "man/" << f.prog << ".1.in";
    }
}

}  // namespace
