// The hints' spill file (lib/system/ablage.h) and the statuses of each
// program's identity. What a KDL list has after its lines' tenth field is
// kept for the hints, beyond 4 MiB in a file in TMPDIR that has no name
// while the run holds it. One that cannot be made (a folder that does not
// exist, or one the run may not write) or written (a file size limit) ends
// the run with its own message and the program's status for it: pkpruef's
// 22 (as memory that runs out), pkplan's, pkvergl's and pkaus's 4 (as an
// output that cannot be written).
#include "lauf.h"
#include "referenz.h"

#include "auftrag/auftrag.h"
#include "kennung/pkplan.h"
#include "kennung/pkpruef.h"
#include "kennung/pkrueck.h"
#include "kennung/pktrafo.h"
#include "kennung/pkvergl.h"
#include "kennung/pkwandl.h"
#include "pkplan.h"
#include "pkpruef.h"
#include "pkrueck.h"
#include "pktrafo.h"
#include "pkvergl.h"
#include "system/ablage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

using namespace pktest;
namespace fs = std::filesystem;

namespace {

// 200000 points, each with a note of the 20 characters the hints keep (25
// bytes with its index and length): more than 4 MiB of notes. The points
// lie apart, so that the note is each one's only hint.
constexpr long punkte = 200000;

void schreibeListe(const std::string& pfad) {
    schreibeStueckweise(pfad, punkte, [](long i) {
        std::string z = ref::kdl({static_cast<int>(1 + i / 99999), 1 + i % 99999, 0, 10, 0, 0, 4512000 + i % 1000, 0,
                                  5623000 + i / 1000, 0});
        z.insert(z.size() - 2, " gemessen 1987 Notiz");
        return z;
    });
}

// pkpruef's summary of a KDL list, ORT with ORT.INF and 4711.
std::string zusammenfassung() {
    std::string k = ref::kopf({"ORT", "ORT.INF", 4711, "VAMUS", 3401, "ALTDORF", 1234, jahr(), 1});
    return k.erase(k.find("Ausgabedatei: "), std::string("Ausgabedatei: ORT.EDB\n").size());
}

// Each program that keeps hints, on the list ORT.KDL (pkvergl against a
// list of one point, with a page): its status when the spill file fails,
// what it prints before, and its status when the spill file works.
struct Fall {
    std::string name;
    Programm prog;
    std::vector<std::string> args;
    int status;
    std::string vorher;
    int fertig;
};

std::vector<Fall> faelle() {
    return {
        {"pkpruef", pkpruef(), {"ORT", "4711"}, 22, zusammenfassung(), 0},
        {"pkplan", pkplan(), {"ORT.KDL"}, 4, "", 0},
        {"pkvergl", pkvergl(), {"ALT.KDL", "ORT.KDL", "-p=V.html"}, 4, "", pkv::kennung::abweichung},
        {"pkaus",
         pkaus(),
         {"ORT.KDL", "ORT.csv"},
         4,
         "Eingabedatei: ORT.KDL (KDL-Liste)\nAusgabedatei: ORT.csv (CSV)\n\n",
         0},
    };
}

class Zwischendatei : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        d_ = new Verzeichnis;
        schreibeListe(*d_ / "ORT.KDL");
        d_->schreibe("ORT.INF", ref::INF);
        d_->schreibe("ALT.KDL", ref::kdl({1, 1, 0, 10, 0, 0, 4512000, 0, 5623000, 0}));
    }
    static void TearDownTestSuite() {
        delete d_;
        d_ = nullptr;
    }
    // A run of the case in the list's folder with TMPDIR set to `ordner`
    // (nullopt: without TMPDIR); no page is left of it.
    static Ergebnis lauf(const Fall& f, const std::optional<std::string>& ordner, Optionen o = {}) {
        o.env["TMPDIR"] = ordner;
        o.env["PKWANDL"] = "ORT.INF";
        Ergebnis e = starte(f.prog, f.args, d_->pfad(), o);
        fs::remove(*d_ / "ORT.html");
        fs::remove(*d_ / "V.html");
        fs::remove(*d_ / "ORT.csv");
        return e;
    }
    static std::string meldung(const std::string& ordner) {
        return "Kann die Zwischendatei in " + ordner + " nicht schreiben!\n";
    }
    static Verzeichnis* d_;
};

Verzeichnis* Zwischendatei::d_ = nullptr;

// A folder that does not exist, and one the run may not write: the spill
// file cannot be made.
TEST_F(Zwischendatei, NichtAnzulegen) {
    if (unterWine()) GTEST_SKIP() << "wine keeps its server's folder in TMPDIR";
    Verzeichnis t;
    const std::string fehlt = t / "fehlt";
    const std::string zu = t / "zu";
    fs::create_directory(zu);
    fs::permissions(zu, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
    const bool ohneRechte = !unterWine() && (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) == 0);
    for (const Fall& f : faelle()) {
        SCOPED_TRACE(f.name);
        {
            SCOPED_TRACE("a folder that does not exist");
            Ergebnis e = lauf(f, fehlt);
            EXPECT_EQ(e.status, f.status);
            EXPECT_EQ(e.aus, konsole(f.prog.banner + f.vorher + meldung(fehlt)));
            EXPECT_EQ(e.err, "");
        }
        if (ohneRechte) {
            SCOPED_TRACE("a folder without write permission");
            Optionen o;
            o.alsNobody = ::geteuid() == 0;  // root ignores permissions
            Ergebnis e = lauf(f, zu, o);
            EXPECT_EQ(e.status, f.status);
            EXPECT_EQ(e.aus, konsole(f.prog.banner + f.vorher + meldung(zu)));
            EXPECT_TRUE(fs::is_empty(zu));
        }
    }
}

// A spill file that stops growing at the file size limit: its message,
// never one of memory, and nothing left in the folder.
TEST_F(Zwischendatei, NichtZuSchreiben) {
    if (unterWine()) GTEST_SKIP() << "file size limits are POSIX";
    Verzeichnis t;
    for (const Fall& f : faelle()) {
        SCOPED_TRACE(f.name);
        Optionen o;
        o.dateiGrenze = 1 << 18;  // less than the 0.8 MB beyond the 4 MiB in memory
        Ergebnis e = lauf(f, t.pfad(), o);
        EXPECT_EQ(e.status, f.status);
        EXPECT_EQ(e.aus, konsole(f.prog.banner + f.vorher + meldung(t.pfad())));
        EXPECT_TRUE(fs::is_empty(t.pfad()));
    }
}

// With a folder it may write the run ends as without a spill file; its
// file was made there and is gone when the run has ended.
TEST_F(Zwischendatei, ImOrdnerVonTmpdir) {
    if (unterWine()) GTEST_SKIP() << "wine keeps its server's folder in TMPDIR";
    Verzeichnis t;
    for (const Fall& f : faelle()) {
        SCOPED_TRACE(f.name);
        const int in = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(in, 0);
        ASSERT_GE(::inotify_add_watch(in, t.pfad().c_str(), IN_CREATE | IN_DELETE), 0);
        Ergebnis e = lauf(f, t.pfad());
        EXPECT_EQ(e.status, f.fertig);
        EXPECT_EQ(e.err, "");
        std::set<std::string> angelegt, entfernt;
        alignas(inotify_event) char b[4096];
        for (ssize_t n; (n = ::read(in, b, sizeof b)) > 0;) {
            for (ssize_t i = 0; i < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(b + i);
                (ev->mask & IN_CREATE ? angelegt : entfernt).insert(ev->len > 0 ? ev->name : "");
                i += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            }
        }
        ::close(in);
        EXPECT_EQ(angelegt.size(), 1u) << "one spill file";
        EXPECT_EQ(angelegt, entfernt);
        EXPECT_TRUE(fs::is_empty(t.pfad()));
    }
}

// Without TMPDIR the spill file goes to the system's folder for temporary
// files (on Windows GetTempPath's), and the run ends as it would without.
TEST_F(Zwischendatei, OhneTmpdir) {
    for (const Fall& f : faelle()) {
        SCOPED_TRACE(f.name);
        Ergebnis e = lauf(f, std::nullopt);
        EXPECT_EQ(e.status, f.fertig);
        EXPECT_EQ(e.err, "");
    }
}

// What goes into the store comes back in order, across the 4 MiB kept in
// memory and the spill file; one that cannot be made is the failure that
// names its folder.
TEST(Ablage, ZurueckInDerReihenfolge) {
    Verzeichnis t;
    const char* vorher = std::getenv("TMPDIR");
    const std::optional<std::string> alt = vorher != nullptr ? std::optional<std::string>(vorher) : std::nullopt;
    ::setenv("TMPDIR", t.pfad().c_str(), 1);
    {
        pk::Ablage a;
        std::string stueck;
        for (int i = 0; i < 1000000; ++i) {
            stueck = std::to_string(i) + ":";
            a.schreibe(stueck.data(), stueck.size());
        }
        // the spill file open, and no name of it in the folder
        EXPECT_TRUE(fs::is_empty(t.pfad()));
        a.zurueck();
        for (int i = 0; i < 1000000; ++i) {
            stueck = std::to_string(i) + ":";
            std::string gelesen(stueck.size(), '\0');
            ASSERT_TRUE(a.lies(gelesen.data(), gelesen.size())) << i;
            ASSERT_EQ(gelesen, stueck);
        }
        char c;
        EXPECT_FALSE(a.lies(&c, 1));
    }
    const std::string fehlt = t / "fehlt";
    ::setenv("TMPDIR", fehlt.c_str(), 1);
    {
        pk::Ablage a;
        const std::string mib(1 << 20, 'x');
        try {
            for (int i = 0; i < 5; ++i) a.schreibe(mib.data(), mib.size());
            ADD_FAILURE() << "5 MiB kept without a spill file";
        } catch (const pk::Zwischendatei& z) {
            EXPECT_EQ(z.ordner, fehlt);
        }
    }
    if (alt)
        ::setenv("TMPDIR", alt->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// The statuses a run ends with that are no failure are none of its
// failures' statuses (pkpruef's also none of pkwandl's, whose failures its
// check of a KDL list ends with), so that a script tells a comparison that
// differs from a run that failed.
TEST(Kennung, ErgebnisseSindKeineFehler) {
    auto statusse = [](std::set<int>& s, const auto& t) {
        for (std::size_t i = 0; i < t.n; ++i) s.insert(t.zeilen[i].status);
    };
    struct Eintrag {
        const char* name;
        std::span<const int> ergebnisse;
        std::set<int> fehler;
    };
    std::vector<Eintrag> pp = {{"pkwandl", pkw::kennung::ergebnisse, {}}, {"pkrueck", pkr::kennung::ergebnisse, {}},
                               {"pkpruef", pkp::kennung::ergebnisse, {}}, {"pkplan", pkl::kennung::ergebnisse, {}},
                               {"pktrafo", pkt::kennung::ergebnisse, {}}, {"pkvergl", pkv::kennung::ergebnisse, {}}};
    statusse(pp[0].fehler, pkw::meldungen);
    statusse(pp[1].fehler, pkr::meldungen);
    statusse(pp[2].fehler, pkp::meldungen);
    statusse(pp[2].fehler, pkw::meldungen);
    statusse(pp[3].fehler, pkl::meldungen);
    statusse(pp[4].fehler, pkt::meldungen);
    statusse(pp[5].fehler, pkv::meldungen);
    for (const Eintrag& p : pp) {
        SCOPED_TRACE(p.name);
        for (int s : p.ergebnisse) EXPECT_FALSE(p.fehler.contains(s)) << s << " is a failure's status too";
        EXPECT_EQ(std::set<int>(p.ergebnisse.begin(), p.ergebnisse.end()).size(), p.ergebnisse.size());
    }
}

}  // namespace
