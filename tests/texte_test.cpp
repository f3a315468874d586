// The exit statuses that the README's tables and the man pages list are the
// statuses the programs' message tables give, no more and no fewer: a
// status added to a program and not to its texts, or the other way round,
// fails here.
#include "meldung.h"
#include "pkplan.h"
#include "pkpruef.h"
#include "pkrueck.h"
#include "pkwandl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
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

// The rows "| n | ..." of the first table after the line that holds `nach`.
std::set<int> readme(const std::string& nach) {
    const std::string text = datei("README.md");
    std::size_t i = text.find(nach);
    EXPECT_NE(i, std::string::npos) << nach;
    std::set<int> s;
    if (i == std::string::npos) return s;
    std::istringstream zeilen(text.substr(text.find("\n| Status", i - 1) + 1));
    std::string kopf;
    std::getline(zeilen, kopf);
    for (std::string z; std::getline(zeilen, z) && z.rfind("|", 0) == 0;) {
        std::smatch m;
        if (std::regex_search(z, m, std::regex("^\\| ([0-9]+) \\|"))) s.insert(std::stoi(m[1]));
    }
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
    for (std::string z; std::getline(zeilen, z);) {
        std::smatch m;
        if (std::regex_match(z, m, std::regex("\\.B ([0-9]+)"))) s.insert(std::stoi(m[1]));
    }
    return s;
}

TEST(Texte, StatustabellenWieDieProgramme) {
    struct Fall {
        std::string prog, readmeAbschnitt;
        std::set<int> soll;
    };
    const Fall faelle[] = {
        {.prog = "pkwandl", .readmeAbschnitt = "### Exit statuses of pkwandl", .soll = statusse(pkw::meldungen, {0})},
        {.prog = "pkrueck", .readmeAbschnitt = "\n## pkrueck\n", .soll = statusse(pkr::meldungen, {0})},
        // one argument: its own table, and 31 for hints with -w
        {.prog = "pkpruef", .readmeAbschnitt = "| Status (one argument)", .soll = statusse(pkp::meldungen, {0, 31})},
        {.prog = "pkplan", .readmeAbschnitt = "\n## pkplan\n", .soll = statusse(pkl::meldungen, {0})},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.prog);
        EXPECT_EQ(readme(f.readmeAbschnitt), f.soll) << "README.md";
        EXPECT_EQ(man(f.prog), f.soll) << "man/" << f.prog << ".1.in";
    }
}

}  // namespace
