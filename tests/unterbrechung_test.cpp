// Runs that are interrupted, meet another run, or whose surroundings fail:
// signals at chosen moments (a FIFO as an input holds a run where the test
// wants it), locks, closed standard descriptors, a full pipe, a file size
// limit, and calls that fail or files that are swapped (the preloaded fault
// injector). Whatever happens, an input is never changed and the output is
// untouched, empty or complete, never partial.
#include "lauf.h"
#include "referenz.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace pktest;

namespace {

const ref::Vorgaben LAUF{3401, "ALTDORF", 1234, 1, 0};
// An earlier output of each kind: pkwandl overwrites only an EDBS file,
// pkrueck only a KDL list.
const std::string ALT = "an earlier file\r\n";
const std::string ALT_EDB = ref::aend;

ref::Punkt punkt(int i) { return ref::Punkt{i % 10000, i % 100000, i % 10, 1, 2, 0, 4500000 + i, 5, 5600000 + i, 7}; }

std::string kdl(int n) {
    std::string r;
    for (int i = 1; i <= n; ++i) r += ref::kdl(punkt(i));
    return r;
}

std::string edb(int n) {
    std::vector<ref::Punkt> pp;
    for (int i = 1; i <= n; ++i) pp.push_back(punkt(i));
    ref::Vorgaben l = LAUF;
    l.jDb = jahr() % 1000;
    return ref::edb(3401, 4711, "ORT", pp, l);
}

// The project ORT with INF file, KDL list and an earlier EDBS file.
void projekt(const Verzeichnis& d, int punkte) {
    d.schreibe("ORT.INF", ref::INF);
    d.schreibe("ORT.KDL", kdl(punkte));
    d.schreibe("ORT.EDB", ALT_EDB);
}

Optionen mitInf() {
    Optionen o;
    o.env["PKWANDL"] = "ORT.INF";
    return o;
}

std::string belegt(const std::string& name) {
    return "Datei " + name + " wird gerade von einem anderen Programm benutzt!\n";
}

std::uintmax_t groesse(const std::string& pfad) {
    std::error_code ec;
    auto n = std::filesystem::file_size(pfad, ec);
    return ec ? 0 : n;
}

// Waits until the file has at least (or, with hoechstens, at most) n bytes.
bool warteAuf(const std::string& pfad, std::uintmax_t n, bool hoechstens = false) {
    auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < bis) {
        std::uintmax_t g = groesse(pfad);
        if (hoechstens ? g <= n : g >= n) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The writing end of a FIFO, opened once the program has opened its end.
class Fifo {
public:
    explicit Fifo(const std::string& pfad) {
        auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (fd_ < 0 && std::chrono::steady_clock::now() < bis) {
            fd_ = ::open(pfad.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (fd_ >= 0) ::fcntl(fd_, F_SETFL, 0);  // blocking writes from here
    }
    ~Fifo() { zu(); }
    bool offen() const { return fd_ >= 0; }
    void schreibe(const std::string& s) const {
        for (std::size_t von = 0; von < s.size();) {
            ssize_t n = ::write(fd_, s.data() + von, s.size() - von);
            if (n <= 0) return;
            von += static_cast<std::size_t>(n);
        }
    }
    void zu() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

#define NUR_POSIX() \
    if (unterWine()) GTEST_SKIP() << "signals, FIFOs, locks between processes and preloading are tested natively"

// pkrueck with its EDBS file half read from a FIFO, past its first written
// block, ended by sig: the KDL list is empty (gone, when the run made it),
// the status shows the signal.
void pkrueckMitten(int sig, const Optionen& o, bool vorher = true) {
    std::string saetze = ref::aknd(3401, 4711, "ORT");
    for (int i = 1; i <= 6000; ++i) saetze += ref::fein(i, punkt(i), LAUF);
    Verzeichnis d;
    if (vorher) d.schreibe("L.KDL", ALT);
    ASSERT_EQ(::mkfifo((d / "D.EDB").c_str(), 0600), 0);
    Prozess p(pkrueck(), {"D", "L"}, d.pfad(), o);
    Fifo f(d / "D.EDB");
    ASSERT_TRUE(f.offen());
    f.schreibe(saetze);
    ASSERT_TRUE(warteAuf(d / "L.KDL", 1 << 18));
    p.signal(sig);
    EXPECT_EQ(p.warte().status, 128 + sig);
    EXPECT_EQ(d.lies("L.KDL"), vorher ? std::optional<std::string>("") : std::nullopt);
}

const int SIGNALE[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

}  // namespace

// Before the EDBS file is touched (the run waits for its KDL list), a
// signal's default action leaves it as it was.
TEST(Signale, VorDemLeerenBleibtDieDateiUnberuehrt) {
    NUR_POSIX();
    for (int sig : SIGNALE) {
        SCOPED_TRACE(sig);
        Verzeichnis d;
        projekt(d, 0);
        std::filesystem::remove(d / "ORT.KDL");
        ASSERT_EQ(::mkfifo((d / "ORT.KDL").c_str(), 0600), 0);
        Prozess p(pkwandl(), {"ORT", "4711"}, d.pfad(), mitInf());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        p.signal(sig);
        EXPECT_EQ(p.warte().status, 128 + sig);
        EXPECT_EQ(d.lies("ORT.EDB"), ALT_EDB);
    }
}

// From the open of the output to its close, a signal ends the run through
// that signal. An earlier EDBS file stays as it was while the run waits for
// its INF file, which is opened after the EDBS file and read before its
// first record; once the records go in (mid-stream past the first written
// block, or with every record but the AEND record written) it is emptied
// again. An EDBS file the run made is removed, whenever the signal comes.
TEST(Signale, ImLaufWirdDieAusgabeGeleert) {
    NUR_POSIX();
    enum Moment { vorDemLeeren, mittendrin, vorDemLetzten };
    for (Moment m : {vorDemLeeren, mittendrin, vorDemLetzten}) {
        for (const bool vorher : {true, false}) {
            for (int sig : SIGNALE) {
                SCOPED_TRACE(std::to_string(m) + (vorher ? " over an earlier file" : " a new file") + " signal " +
                             std::to_string(sig));
                Verzeichnis d;
                projekt(d, 0);
                if (!vorher) std::filesystem::remove(d / "ORT.EDB");
                const std::string fifo = m == vorDemLeeren ? "ORT.INF" : "ORT.KDL";
                std::filesystem::remove(d / fifo);
                ASSERT_EQ(::mkfifo((d / fifo).c_str(), 0600), 0);
                if (m == vorDemLeeren) d.schreibe("ORT.KDL", kdl(10));
                Prozess p(pkwandl(), {"ORT", "4711"}, d.pfad(), mitInf());
                Fifo f(d / fifo);
                ASSERT_TRUE(f.offen());
                if (m != vorDemLeeren) f.schreibe(kdl(m == mittendrin ? 3000 : 20));
                if (m == mittendrin) {
                    ASSERT_TRUE(warteAuf(d / "ORT.EDB", 1 << 18));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                p.signal(sig);
                EXPECT_EQ(p.warte().status, 128 + sig);
                const std::optional<std::string> danach =
                    !vorher ? std::nullopt : std::optional<std::string>(m == vorDemLeeren ? ALT_EDB : "");
                EXPECT_EQ(d.lies("ORT.EDB"), danach);
            }
        }
    }
}

TEST(Signale, PkrueckLeertDieKdlListe) {
    NUR_POSIX();
    for (int sig : SIGNALE) {
        SCOPED_TRACE(sig);
        pkrueckMitten(sig, {});
        pkrueckMitten(sig, {}, false);
    }
}

// pkrueck waiting for the first bytes of its EDBS file, which tell its kind,
// before its first KDL line: an earlier list stays as it was, a list the
// run made is removed.
TEST(Signale, PkrueckVorDerErstenZeile) {
    NUR_POSIX();
    for (const bool vorher : {true, false}) {
        for (int sig : SIGNALE) {
            SCOPED_TRACE(std::to_string(sig) + (vorher ? " over an earlier list" : " a new list"));
            Verzeichnis d;
            if (vorher) d.schreibe("L.KDL", ALT);
            ASSERT_EQ(::mkfifo((d / "D.EDB").c_str(), 0600), 0);
            Prozess p(pkrueck(), {"D", "L"}, d.pfad());
            Fifo f(d / "D.EDB");
            ASSERT_TRUE(f.offen());
            f.schreibe(ref::aknd(3401, 4711, "ORT"));
            ASSERT_TRUE(warteAuf(d / "L.KDL", 0));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            p.signal(sig);
            EXPECT_EQ(p.warte().status, 128 + sig);
            EXPECT_EQ(d.lies("L.KDL"), vorher ? std::optional<std::string>(ALT) : std::nullopt);
        }
    }
}

// A signal that the parent ignored (nohup) stays ignored: the run goes on to
// its complete file.
TEST(Signale, IgnorierteBleibenIgnoriert) {
    NUR_POSIX();
    Verzeichnis d;
    projekt(d, 0);
    std::filesystem::remove(d / "ORT.KDL");
    ASSERT_EQ(::mkfifo((d / "ORT.KDL").c_str(), 0600), 0);
    Optionen o = mitInf();
    o.ignoriert = {SIGINT, SIGHUP, SIGQUIT, SIGTERM};
    Prozess p(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
    {
        Fifo f(d / "ORT.KDL");
        ASSERT_TRUE(f.offen());
        f.schreibe(kdl(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (int sig : SIGNALE) p.signal(sig);
        f.schreibe(kdl(100).substr(50 * 60));
    }
    EXPECT_EQ(p.warte().status, 0);
    EXPECT_EQ(d.lies("ORT.EDB"), edb(100));
}

// Standard output to a pipe whose reader has gone (| head -c 1, | true): the
// console writes fail and are ignored, the run ends with its own status.
TEST(Umgebung, LeserDerKonsoleWeg) {
    NUR_POSIX();
    Verzeichnis d;
    projekt(d, 20000);
    Optionen o = mitInf();
    o.ausVerworfen = true;
    Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(d.lies("ORT.EDB"), edb(20000));
    Ergebnis r = starte(pkrueck(), {"ORT", "Z"}, d.pfad(), o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(d.lies("Z.KDL"), kdl(20000));
}

// A file size limit with SIGXFSZ at its default: the write fails, error
// 17 (pkrueck 5), the file empty, or gone when the run made it.
TEST(Umgebung, DateigroessenGrenze) {
    NUR_POSIX();
    Verzeichnis d;
    projekt(d, 5000);
    Optionen o = mitInf();
    o.dateiGrenze = 100000;
    o.xfszIgnoriert = false;
    Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
    EXPECT_EQ(e.status, 17);
    EXPECT_NE(e.aus.find("Fehler beim Schreiben der Datei ORT.EDB!\n"), std::string::npos);
    EXPECT_EQ(d.lies("ORT.EDB"), "");
    d.schreibe("D.EDB", edb(5000));
    for (const bool vorher : {true, false}) {
        SCOPED_TRACE(vorher ? "over an earlier list" : "a new list");
        if (vorher) d.schreibe("L.KDL", ALT);
        Ergebnis r = starte(pkrueck(), {"D", "L"}, d.pfad(), o);
        EXPECT_EQ(r.status, 5);
        EXPECT_EQ(r.aus,
                  ref::bannerR + "Eingabedatei: D.EDB\nAusgabedatei: L.KDL\nFehler beim Schreiben der Datei L.KDL!\n");
        EXPECT_EQ(d.lies("L.KDL"), vorher ? std::optional<std::string>("") : std::nullopt);
        std::filesystem::remove(d / "L.KDL");
    }
}

// Started with standard descriptors closed: no file takes their place, the
// console texts go nowhere.
TEST(Umgebung, GeschlosseneStandardkanaele) {
    NUR_POSIX();
    for (const std::vector<int>& zu : std::vector<std::vector<int>>{{0, 1}, {0, 1, 2}, {1}}) {
        SCOPED_TRACE(zu.size());
        Verzeichnis d;
        projekt(d, 3000);
        Optionen o = mitInf();
        o.zu = zu;
        Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.aus, "");
        EXPECT_EQ(d.lies("ORT.EDB"), edb(3000));
        Ergebnis r = starte(pkrueck(), {"ORT", "Z"}, d.pfad(), o);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(d.lies("Z.KDL"), kdl(3000));
    }
}

// A lock that another run holds ends the run before a byte of the output
// changes, a lock on pkwandl's INF file too, which is opened after the EDBS
// file.
TEST(Sperren, GehalteneSperre) {
    NUR_POSIX();
    struct Fall {
        std::string datei;
        int art;
        int status;
        std::string aus;
        std::string edbDanach;
    };
    const std::string kdl3 = kdl(3);
    for (const Fall& f : std::vector<Fall>{
             {.datei = "ORT.EDB", .art = LOCK_EX, .status = 18, .aus = belegt("ORT.EDB"), .edbDanach = ALT_EDB},
             {.datei = "ORT.EDB", .art = LOCK_SH, .status = 18, .aus = belegt("ORT.EDB"), .edbDanach = ALT_EDB},
             {.datei = "ORT.KDL", .art = LOCK_EX, .status = 18, .aus = belegt("ORT.KDL"), .edbDanach = ALT_EDB},
             {.datei = "ORT.INF", .art = LOCK_EX, .status = 18, .aus = belegt("ORT.INF"), .edbDanach = ALT_EDB},
             {.datei = "ORT.KDL", .art = LOCK_SH, .status = 0, .aus = "", .edbDanach = edb(3)},  // readers share
         }) {
        SCOPED_TRACE(f.datei + " " + std::to_string(f.art));
        Verzeichnis d;
        projekt(d, 3);
        Fremdsperre s(d / f.datei, f.art);
        Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), mitInf());
        EXPECT_EQ(e.status, f.status);
        if (f.status != 0) {
            EXPECT_EQ(e.aus, ref::bannerW + f.aus);
        }
        EXPECT_EQ(d.lies("ORT.EDB"), f.edbDanach);
        EXPECT_EQ(d.lies("ORT.KDL"), kdl3);
        EXPECT_EQ(d.lies("ORT.INF"), ref::INF);
    }
    for (const auto& [datei, art] :
         std::vector<std::pair<std::string, int>>{{"D.EDB", LOCK_EX}, {"L.KDL", LOCK_SH}, {"L.KDL", LOCK_EX}}) {
        SCOPED_TRACE(datei);
        Verzeichnis d;
        d.schreibe("D.EDB", edb(3));
        d.schreibe("L.KDL", ALT);
        Fremdsperre s(d / datei, art);
        Ergebnis e = starte(pkrueck(), {"D", "L"}, d.pfad());
        EXPECT_EQ(e.status, 6);
        EXPECT_EQ(e.aus, ref::bannerR + belegt(datei));
        EXPECT_EQ(d.lies("D.EDB"), edb(3));
        EXPECT_EQ(d.lies("L.KDL"), ALT);
    }
}

// pkrueck started while pkwandl writes the EDBS file; two pkwandl runs on
// one project at once: one of them writes, the other ends with 18.
TEST(Sperren, PkrueckWaehrendPkwandl) {
    NUR_POSIX();
    {
        Verzeichnis d;
        projekt(d, 0);
        std::filesystem::remove(d / "ORT.KDL");
        ASSERT_EQ(::mkfifo((d / "ORT.KDL").c_str(), 0600), 0);
        Prozess w(pkwandl(), {"ORT", "4711"}, d.pfad(), mitInf());
        Fifo f(d / "ORT.KDL");
        ASSERT_TRUE(f.offen());
        f.schreibe(kdl(5000));
        ASSERT_TRUE(warteAuf(d / "ORT.EDB", 1 << 18));
        Ergebnis r = starte(pkrueck(), {"ORT", "Z"}, d.pfad());
        EXPECT_EQ(r.status, 6);
        EXPECT_EQ(r.aus, ref::bannerR + belegt("ORT.EDB"));
        EXPECT_FALSE(d.gibt("Z.KDL"));
        f.zu();
        EXPECT_EQ(w.warte().status, 0);
        EXPECT_EQ(d.lies("ORT.EDB"), edb(5000));
    }
}

TEST(Sperren, ZweiLaeufeAufEinProjekt) {
    Verzeichnis d;
    projekt(d, 30000);
    const std::string soll = edb(30000);
    for (int runde = 0; runde < 5; ++runde) {
        SCOPED_TRACE(runde);
        Prozess a(pkwandl(), {"ORT", "4711"}, d.pfad(), mitInf());
        Prozess b(pkwandl(), {"ORT", "4711"}, d.pfad(), mitInf());
        int sa = a.warte().status, sb = b.warte().status;
        EXPECT_TRUE((sa == 0 || sa == 18) && (sb == 0 || sb == 18) && (sa == 0 || sb == 0)) << sa << " " << sb;
        EXPECT_EQ(d.lies("ORT.EDB"), soll);
    }
}

// The output swapped for a link to an input between the same-file check and
// the open: the run opens the link, finds the input and stops.
TEST(Stoerung, LinkStattAusgabe) {
    NUR_POSIX();
    {
        Verzeichnis d;
        projekt(d, 3);
        Optionen o = mitInf();
        o.stoerung = {{"PK_STOER_DATEI", "ORT.EDB"}, {"PK_STOER_LINK", "ORT.KDL"}};
        Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
        EXPECT_EQ(e.status, 3);
        EXPECT_EQ(e.aus, ref::bannerW + cp437(u8"Kann Datei ORT.EDB nicht zum Schreiben öffnen!\n"));
        EXPECT_EQ(d.lies("ORT.KDL"), kdl(3));
    }
    {
        Verzeichnis d;
        d.schreibe("D.EDB", edb(3));
        Optionen o;
        o.stoerung = {{"PK_STOER_DATEI", "L.KDL"}, {"PK_STOER_LINK", "D.EDB"}};
        Ergebnis e = starte(pkrueck(), {"D", "L"}, d.pfad(), o);
        EXPECT_EQ(e.status, 3);
        EXPECT_EQ(e.aus, ref::bannerR + cp437(u8"Kann Datei L.KDL nicht zum Schreiben öffnen!\n"));
        EXPECT_EQ(d.lies("D.EDB"), edb(3));
    }
}

// A second process keeps swapping the EDBS file for a link to the KDL list
// and back while runs go on: the list is never changed.
TEST(Stoerung, LinkTauschImWettlauf) {
    NUR_POSIX();
    Verzeichnis d;
    projekt(d, 3);
    const std::string liste = kdl(3);
    std::atomic<bool> ende{false};
    std::thread tauscher([&] {
        const std::string link = d / "link", datei = d / "datei", ziel = d / "ORT.EDB";
        for (bool alsLink = true; !ende; alsLink = !alsLink) {
            if (alsLink) {
                ::unlink(link.c_str());
                if (::symlink("ORT.KDL", link.c_str()) == 0) ::rename(link.c_str(), ziel.c_str());
            } else {
                int fd = ::open(datei.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (fd >= 0) ::close(fd);
                ::rename(datei.c_str(), ziel.c_str());
            }
        }
    });
    struct Halt {
        std::atomic<bool>& ende;
        std::thread& t;
        ~Halt() {
            ende = true;
            t.join();
        }
    } halt{ende, tauscher};
    int gelaufen = 0;
    for (int i = 0; i < 2000; ++i) {
        Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), mitInf());
        ASSERT_TRUE(e.status == 0 || e.status == 3) << e.status << e.aus;
        gelaufen += e.status == 0;
        ASSERT_EQ(d.lies("ORT.KDL"), liste) << "run " << i;
    }
    RecordProperty("complete runs", gelaufen);
}

// Calls on the output that the kernel rarely fails, made to fail.
TEST(Stoerung, FehlschlagendeAufrufe) {
    NUR_POSIX();
    const std::string schreibfehler = "Fehler beim Schreiben der Datei ";
    const ref::Kopf k{"ORT", "ORT.INF", 4711, "VAMUS", 3401, "ALTDORF", 1234, jahr(), 1};
    const std::string lauf3 = ref::kopf(k) + ref::fortschritt(1, 3) + "\n";
    const std::string namen = "Eingabedatei: D.EDB\nAusgabedatei: L.KDL\n";
    struct Fall {
        std::string ruf;
        int wStatus;
        std::string wAus;
        std::string edbDanach;
        int rStatus;
        std::string rAus;
        std::string kdlDanach;
    };
    for (const Fall& f : std::vector<Fall>{
             {.ruf = "close",
              .wStatus = 17,
              .wAus = lauf3 + schreibfehler + "ORT.EDB!\n",
              .edbDanach = "",
              .rStatus = 5,
              .rAus = namen + schreibfehler + "L.KDL!\n",
              .kdlDanach = ""},
             {.ruf = "write",
             .wStatus = 17,
             .wAus = ref::kopf(k) + ref::fortschritt(1, 3) + "\n" + schreibfehler + "ORT.EDB!\n",
             .edbDanach = "",
             .rStatus = 5,
             .rAus = namen + schreibfehler + "L.KDL!\n",
             .kdlDanach = ""},
             // the cut comes with the first record
             {.ruf = "ftruncate",
             .wStatus = 3,
             .wAus = ref::kopf(k) + "\n" + cp437(u8"Kann Datei ORT.EDB nicht zum Schreiben öffnen!\n"),
             .edbDanach = ALT_EDB,
             .rStatus = 3,
             .rAus = namen + cp437(u8"Kann Datei L.KDL nicht zum Schreiben öffnen!\n"),
             .kdlDanach = ALT},
             {.ruf = "flock",
             .wStatus = 0,
             .wAus = lauf3,
             .edbDanach = edb(3),
             .rStatus = 0,
             .rAus = namen + "\n",
             .kdlDanach = kdl(3)},
         }) {
        SCOPED_TRACE(f.ruf);
        Verzeichnis d;
        projekt(d, 3);
        Optionen o = mitInf();
        o.stoerung = {{"PK_STOER_DATEI", "ORT.EDB"}, {"PK_STOER_RUF", f.ruf}};
        Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
        EXPECT_EQ(e.status, f.wStatus);
        EXPECT_EQ(e.aus, ref::bannerW + f.wAus);
        EXPECT_EQ(d.lies("ORT.EDB"), f.edbDanach);
        d.schreibe("D.EDB", edb(3));
        d.schreibe("L.KDL", ALT);
        o.stoerung["PK_STOER_DATEI"] = "L.KDL";
        Ergebnis r = starte(pkrueck(), {"D", "L"}, d.pfad(), o);
        EXPECT_EQ(r.status, f.rStatus);
        EXPECT_EQ(r.aus, ref::bannerR + f.rAus);
        EXPECT_EQ(d.lies("L.KDL"), f.kdlDanach);
        EXPECT_EQ(d.lies("D.EDB"), edb(3));
    }
}

// Windows opens a device for these names, whatever the extension.
TEST(Umgebung, GeraetenamenUnterWindows) {
    if (!unterWine()) GTEST_SKIP() << "device names are a Windows rule";
    for (const std::string n :
         {"NUL", "con", "Com1.x", "LPT9 ", "aux.KDL", "NUL:", "COM0", "lpt0", "C:NUL", "..\\NUL"}) {
        SCOPED_TRACE(n);
        Verzeichnis d;
        Optionen o;
        o.env["PKWANDL"] = "ORT.INF";
        Ergebnis e = starte(pkwandl(), {n, "4711"}, d.pfad(), o);
        EXPECT_EQ(e.status, 19);
        EXPECT_EQ(e.aus, konsole(ref::bannerW + cp437(u8"Projektname ist ein Gerätename: ") + n + "\n"));
    }
}

// Under wine, a SIGINT reaches the program as Ctrl-C: the console control
// handler empties the EDBS file and ends with 0xC000013A (status 58 here).
TEST(Signale, StrgCUnterWindows) {
    if (!unterWine()) GTEST_SKIP() << "the console control handler runs under wine";
    Verzeichnis d;
    projekt(d, 999999);
    Prozess p(pkwandl(), {"ORT", "4711"}, d.pfad(), mitInf());
    ASSERT_TRUE(warteAuf(d / "ORT.EDB", 1 << 18));
    p.signal(SIGINT);
    EXPECT_EQ(p.warte().status, 0xC000013A & 0xFF);
    EXPECT_EQ(d.lies("ORT.EDB"), "");
}

// A shell's redirection of standard output into a file of the run: the run
// ends before it opens or changes a file, its texts are dropped, and the
// message goes to standard error (nowhere when that is the file too). Into
// any other file the texts come as they would to a pipe.
TEST(Konsole, InEineDateiDesLaufs) {
    struct Fall {
        std::string name;
        Programm prog;
        std::vector<std::string> args;
        std::string ausIn;
        bool anhaengen = false, fehlerDorthin = false, link = false;
        int status = 0;
        std::string err;
        std::map<std::string, std::string> danach;
    };
    const std::string edb3 = edb(3), kdl3 = kdl(3);
    auto geht = [](const std::string& n) { return "Die Konsolenausgabe geht in die Datei " + n + "!\n"; };
    const std::vector<Fall> faelle = {
        {.name = "pkwandl > ORT.EDB",
         .prog = pkwandl(),
         .args = {"ORT", "4711"},
         .ausIn = "ORT.EDB",
         .status = 21,
         .err = geht("ORT.EDB"),
         .danach = {{"ORT.EDB", ""}, {"ORT.KDL", kdl3}}},
        {.name = "pkwandl >> ORT.KDL",
         .prog = pkwandl(),
         .args = {"ORT", "4711"},
         .ausIn = "ORT.KDL",
         .anhaengen = true,
         .status = 21,
         .err = geht("ORT.KDL"),
         .danach = {{"ORT.EDB", ALT_EDB}, {"ORT.KDL", kdl3}}},
        {.name = "pkwandl >> ORT.INF",
         .prog = pkwandl(),
         .args = {"ORT", "4711"},
         .ausIn = "ORT.INF",
         .anhaengen = true,
         .status = 21,
         .err = geht("ORT.INF"),
         .danach = {{"ORT.EDB", ALT_EDB}, {"ORT.INF", ref::INF}}},
        {.name = "pkwandl > ORT.EDB 2>&1: the message goes nowhere",
         .prog = pkwandl(),
         .args = {"ORT", "4711"},
         .ausIn = "ORT.EDB",
         .fehlerDorthin = true,
         .status = 21,
         .err = "",
         .danach = {{"ORT.EDB", ""}}},
        {.name = "ORT.EDB a link to /dev/stdout",
         .prog = pkwandl(),
         .args = {"ORT", "4711"},
         .ausIn = "X",
         .link = true,
         .status = 21,
         .err = geht("ORT.EDB"),
         .danach = {{"X", ""}, {"ORT.KDL", kdl3}}},
        {.name = "an argument error before any name: the texts reach the file",
         .prog = pkwandl(),
         .args = {"ORT", "4711", "x"},
         .ausIn = "ORT.EDB",
         .status = 10,
         .err = "",
         .danach = {{"ORT.EDB", konsole(ref::bannerW + "Argument 3 ist keine Option: x\n")}}},
        {.name = "pkrueck > L.KDL",
         .prog = pkrueck(),
         .args = {"D", "L"},
         .ausIn = "L.KDL",
         .status = 8,
         .err = geht("L.KDL"),
         .danach = {{"L.KDL", ""}, {"D.EDB", edb3}}},
        {.name = "pkrueck >> D.EDB",
         .prog = pkrueck(),
         .args = {"D", "L"},
         .ausIn = "D.EDB",
         .anhaengen = true,
         .status = 8,
         .err = geht("D.EDB"),
         .danach = {{"L.KDL", ALT}, {"D.EDB", edb3}}},
        {.name = "pkpruef >> ORT.KDL",
         .prog = pkpruef(),
         .args = {"ORT", "4711"},
         .ausIn = "ORT.KDL",
         .anhaengen = true,
         .status = 21,
         .err = geht("ORT.KDL"),
         .danach = {{"ORT.KDL", kdl3}}},
        {.name = "pkpruef >> D.EDB",
         .prog = pkpruef(),
         .args = {"D"},
         .ausIn = "D.EDB",
         .anhaengen = true,
         .status = 21,
         .err = geht("D.EDB"),
         .danach = {{"D.EDB", edb3}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (unterWine() && f.link) continue;
        Verzeichnis d;
        projekt(d, 3);
        d.schreibe("D.EDB", edb3);
        d.schreibe("L.KDL", ALT);
        if (f.link) {
            std::filesystem::remove(d / "ORT.EDB");
            std::filesystem::create_symlink("/dev/stdout", d / "ORT.EDB");
        }
        Optionen o = mitInf();
        o.ausIn = f.ausIn;
        o.anhaengen = f.anhaengen;
        o.fehlerDorthin = f.fehlerDorthin;
        Ergebnis e = starte(f.prog, f.args, d.pfad(), o);
        EXPECT_EQ(e.status, f.status);
        EXPECT_EQ(e.err, konsole(f.err));
        for (const auto& [n, inhalt] : f.danach) EXPECT_EQ(d.lies(n).value_or("<absent>"), inhalt) << n;
    }
    // into a file of no run: the same bytes as to a pipe, pkpruef's own
    // console into the EDBS file it does not open
    for (const auto& [prog, args] : std::vector<std::pair<Programm, std::vector<std::string>>>{
             {pkwandl(), {"ORT", "4711"}}, {pkrueck(), {"D", "L"}}, {pkpruef(), {"ORT", "4711"}}}) {
        Verzeichnis d;
        projekt(d, 3);
        d.schreibe("D.EDB", edb3);
        Ergebnis soll = starte(prog, args, d.pfad(), mitInf());
        Optionen o = mitInf();
        o.ausIn = prog.exe == pkpruef().exe ? "ORT.EDB" : "log.txt";
        Ergebnis e = starte(prog, args, d.pfad(), o);
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(soll.status, 0);
        EXPECT_EQ(d.lies(o.ausIn), soll.aus);
        EXPECT_EQ(d.lies("ORT.KDL"), kdl3);
    }
}

// Standard error into a file of the run ("2>> ORT.INF") ends the run as
// standard output does, and no text reaches the file: not the message that
// the console goes into a file of the run, through either stream.
TEST(Konsole, FehlerkanalInEineDateiDesLaufs) {
    NUR_POSIX();
    struct Fall {
        std::string name;
        Programm prog;
        std::vector<std::string> args;
        std::string ausIn = {}, fehlerIn = {};
        int status = 0;
        std::map<std::string, std::string> danach = {};
    };
    const std::string edb3 = edb(3), kdl3 = kdl(3), seite = "<!DOCTYPE html>\r\n";
    const std::vector<Fall> faelle = {
        {.name = "pkwandl >> ORT.EDB 2>> ORT.INF",
         .prog = pkwandl(),
         .args = {"ORT", "4711"},
         .ausIn = "ORT.EDB",
         .fehlerIn = "ORT.INF",
         .status = 21,
         .danach = {{"ORT.EDB", ALT_EDB}, {"ORT.INF", ref::INF}}},
        {.name = "pkwandl > ORT.KDL 2>> ORT.INF: the INF file named before its turn",
         .prog = pkwandl(),
         .args = {"ORT", "4711"},
         .ausIn = "ORT.KDL",
         .fehlerIn = "ORT.INF",
         .status = 21,
         .danach = {{"ORT.INF", ref::INF}, {"ORT.EDB", ALT_EDB}}},
        {.name = "pkwandl 2>> ORT.INF",
         .prog = pkwandl(),
         .args = {"ORT", "4711"},
         .fehlerIn = "ORT.INF",
         .status = 21,
         .danach = {{"ORT.INF", ref::INF}, {"ORT.EDB", ALT_EDB}}},
        {.name = "pkwandl 2>> ORT.KDL",
         .prog = pkwandl(),
         .args = {"ORT", "4711"},
         .fehlerIn = "ORT.KDL",
         .status = 21,
         .danach = {{"ORT.KDL", kdl3}, {"ORT.EDB", ALT_EDB}}},
        {.name = "pkwandl 2>> ORT.EDB",
         .prog = pkwandl(),
         .args = {"ORT", "4711"},
         .fehlerIn = "ORT.EDB",
         .status = 21,
         .danach = {{"ORT.EDB", ALT_EDB}}},
        {.name = "pkrueck 2>> D.EDB",
         .prog = pkrueck(),
         .args = {"D", "L"},
         .fehlerIn = "D.EDB",
         .status = 8,
         .danach = {{"D.EDB", edb3}, {"L.KDL", ALT}}},
        {.name = "pkrueck 2>> L.KDL",
         .prog = pkrueck(),
         .args = {"D", "L"},
         .fehlerIn = "L.KDL",
         .status = 8,
         .danach = {{"D.EDB", edb3}, {"L.KDL", ALT}}},
        {.name = "pkpruef 2>> ORT.INF",
         .prog = pkpruef(),
         .args = {"ORT", "4711"},
         .fehlerIn = "ORT.INF",
         .status = 21,
         .danach = {{"ORT.INF", ref::INF}}},
        {.name = "pkplan 2>> ORT.KDL",
         .prog = pkplan(),
         .args = {"ORT.KDL", "P.html"},
         .fehlerIn = "ORT.KDL",
         .status = 6,
         .danach = {{"ORT.KDL", kdl3}, {"P.html", seite}}},
        {.name = "pkplan 2>> P.html",
         .prog = pkplan(),
         .args = {"ORT.KDL", "P.html"},
         .fehlerIn = "P.html",
         .status = 6,
         .danach = {{"ORT.KDL", kdl3}, {"P.html", seite}}},
        {.name = "into a file of no run",
         .prog = pkwandl(),
         .args = {"ORT", "4711"},
         .fehlerIn = "log.txt",
         .status = 0,
         .danach = {{"log.txt", ""}, {"ORT.EDB", edb3}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Verzeichnis d;
        projekt(d, 3);
        d.schreibe("D.EDB", edb3);
        d.schreibe("L.KDL", ALT);
        d.schreibe("P.html", seite);
        Optionen o = mitInf();
        o.ausIn = f.ausIn;
        o.anhaengen = true;
        o.fehlerIn = f.fehlerIn;
        Ergebnis e = starte(f.prog, f.args, d.pfad(), o);
        EXPECT_EQ(e.status, f.status);
        for (const auto& [n, inhalt] : f.danach) EXPECT_EQ(d.lies(n).value_or("<absent>"), inhalt) << n;
    }
}

// The output that is standard output's own pipe ("/dev/stdout | ...") or
// standard error's: nothing is written into it, the console's texts least.
TEST(Konsole, AusgabeIstDieKonsole) {
    NUR_POSIX();
    auto geht = [](const std::string& n) { return "Die Konsolenausgabe geht in die Datei " + n + "!\n"; };
    struct Fall {
        std::string name;
        Programm prog;
        std::vector<std::string> args;
        std::string link;  // a name of the run made a link to /dev/stdout
        int status;
        std::string err;
    };
    const std::vector<Fall> faelle = {
        {.name = "pkplan ORT.KDL /dev/stdout",
         .prog = pkplan(),
         .args = {"ORT.KDL", "/dev/stdout"},
         .link = "",
         .status = 6,
         .err = geht("/dev/stdout")},
        {.name = "pkplan ORT.KDL /dev/stderr: the message goes nowhere",
         .prog = pkplan(),
         .args = {"ORT.KDL", "/dev/stderr"},
         .link = "",
         .status = 6,
         .err = ""},
        {.name = "pkrueck into L.KDL, a link to /dev/stdout",
         .prog = pkrueck(),
         .args = {"D", "L"},
         .link = "L.KDL",
         .status = 8,
         .err = geht("L.KDL")},
        {.name = "pkwandl into ORT.EDB, a link to /dev/stdout",
         .prog = pkwandl(),
         .args = {"ORT", "4711"},
         .link = "ORT.EDB",
         .status = 21,
         .err = geht("ORT.EDB")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Verzeichnis d;
        projekt(d, 3);
        d.schreibe("D.EDB", edb(3));
        if (!f.link.empty()) {
            std::filesystem::remove(d / f.link);
            std::filesystem::create_symlink("/dev/stdout", d / f.link);
        }
        Ergebnis e = starte(f.prog, f.args, d.pfad(), mitInf());
        EXPECT_EQ(e.status, f.status);
        EXPECT_EQ(e.aus, "");  // neither a page, a list nor a record, nor the banner
        EXPECT_EQ(e.err, konsole(f.err));
        EXPECT_EQ(d.lies("ORT.KDL"), kdl(3));
    }
}

// One file seen through a union mount, which gives it inode numbers of its
// own: an existing output with an input's size, time and first bytes is
// that input, refused before anything changes, also pktrafo's (whose kinds
// agree) and pkplan's page drawn from a page. Without unionfs-fuse or FUSE
// the cases are passed over with a note.
TEST(Umgebung, Vereinigung) {
    NUR_POSIX();
    const bool fuse = std::system("command -v unionfs >/dev/null && test -w /dev/fuse") == 0;
    if (!fuse) GTEST_SKIP() << "unionfs-fuse or FUSE missing: no runs through a union mount";
    const std::string kdl3 = kdl(3), edb3 = edb(3), seite = "<!DOCTYPE html>\r\n" + kdl3;
    auto eingabe = [](const std::string& n) { return "Datei " + n + " ist die Eingabedatei!\n"; };
    struct Fall {
        std::string name;
        Programm prog;
        std::vector<std::string> args;
        std::string link, ziel;  // a link of the run, made to the other view
        std::string aus;  // in the console
    };
    const std::vector<Fall> faelle = {
        {"pktrafo", pktrafo(), {"src/ORT.KDL", "mnt/ORT.KDL", "GK", "UTM32"}, "", "", eingabe("mnt/ORT.KDL")},
        {"pkplan, a page drawn from a page", pkplan(), {"src/P.html", "mnt/P.html"}, "", "", eingabe("mnt/P.html")},
        {"pkwandl, ORT.EDB a link to the list's other view",
         pkwandl(),
         {"src/ORT", "4711"},
         "src/ORT.EDB",
         "../mnt/ORT.KDL",
         eingabe("src/ORT.EDB")},
        {"pkwandl, the INF file the EDBS file's other view",
         pkwandl(),
         {"src/ORT", "4711", "-i=mnt/ORT.EDB"},
         "",
         "",
         eingabe("src/ORT.EDB")},
        {"pkrueck: before the kind of its output",
         pkrueck(),
         {"src/ORT.EDB", "mnt/ORT.EDB"},
         "",
         "",
         eingabe("mnt/ORT.EDB")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (f.prog.exe.empty()) continue;  // a build without pktrafo
        Verzeichnis d;
        std::filesystem::create_directory(d / "src");
        std::filesystem::create_directory(d / "mnt");
        d.schreibe("src/ORT.INF", ref::INF);
        d.schreibe("src/ORT.KDL", kdl3);
        d.schreibe("src/ORT.EDB", edb3);
        d.schreibe("src/P.html", seite);
        if (!f.link.empty()) {
            std::filesystem::remove(d / f.link);
            std::filesystem::create_symlink(f.ziel, d / f.link);
        }
        ASSERT_EQ(std::system(("unionfs " + d / "src" + "=RW " + d / "mnt").c_str()), 0);
        struct stat a {
        }, b{};
        ASSERT_EQ(::stat((d / "src/ORT.KDL").c_str(), &a), 0);
        ASSERT_EQ(::stat((d / "mnt/ORT.KDL").c_str(), &b), 0);
        const bool andereNummern = a.st_ino != b.st_ino;
        Optionen o;
        o.env["PKWANDL"] = "src/ORT.INF";
        Ergebnis e = starte(f.prog, f.args, d.pfad(), o);
        std::system(("fusermount -u " + d / "mnt").c_str());
        EXPECT_TRUE(andereNummern) << "the union mount gives the file its own inode number";
        EXPECT_EQ(e.status, 3);
        EXPECT_NE(e.aus.find(konsole(f.aus)), std::string::npos) << e.aus;
        EXPECT_EQ(e.err, "");
        EXPECT_EQ(d.lies("src/ORT.KDL"), kdl3);
        if (f.link.empty()) {
            EXPECT_EQ(d.lies("src/ORT.EDB"), edb3);
        }
        EXPECT_EQ(d.lies("src/P.html"), seite);
    }
}

// One file seen through two mounts: the same inode on two devices. A bind
// view (FUSE) shows size and time as they are: the file is found before
// anything changes. A view that keeps times of its own, whose locks do not
// meet the other's, is found by the input that shrank when the output was
// emptied: the run says so, and that the file is empty now.
TEST(Umgebung, ZweiEinhaengungen) {
    NUR_POSIX();
    const std::string kdl3 = kdl(3), edb3 = edb(3);
    struct Fall {
        std::string name;
        Programm prog;
        std::vector<std::string> args;
        std::string link, ziel;  // a link of the run, made to the other view
        std::string geaendert;  // the file that must stay as it was
        int status;
        std::string aus;  // in the console
    };
    auto schreib = [](const std::string& n) { return "Kann Datei " + n + cp437(u8" nicht zum Schreiben öffnen!\n"); };
    auto eingabe = [](const std::string& n) { return "Datei " + n + " ist die Eingabedatei!\n"; };
    const std::vector<Fall> bind = {
        {.name = "pkplan",
         .prog = pkplan(),
         .args = {"src/ORT.KDL", "mnt/ORT.KDL"},
         .link = "",
         .ziel = "",
         .geaendert = "src/ORT.KDL",
         .status = 3,
         .aus = eingabe("mnt/ORT.KDL")},
        {.name = "pkrueck",
         .prog = pkrueck(),
         .args = {"src/D.EDB", "mnt/D.EDB"},
         .link = "",
         .ziel = "",
         .geaendert = "src/D.EDB",
         .status = 3,
         .aus = schreib("mnt/D.EDB")},
        {.name = "pkwandl, ORT.EDB a link to the list's other view",
         .prog = pkwandl(),
         .args = {"src/ORT", "4711"},
         .link = "src/ORT.EDB",
         .ziel = "../mnt/ORT.KDL",
         .geaendert = "src/ORT.KDL",
         .status = 3,
         .aus = schreib("src/ORT.EDB")},
        {.name = "pkwandl, the INF file the EDBS file's other view",
         .prog = pkwandl(),
         .args = {"mnt/ORT", "4711", "-i=src/ORT.EDB"},
         .link = "",
         .ziel = "",
         .geaendert = "src/ORT.EDB",
         .status = 3,
         .aus = schreib("mnt/ORT.EDB")},
    };
    Verzeichnis werkzeug;
    const bool fuse = std::system("command -v bindfs >/dev/null && test -w /dev/fuse") == 0;
    if (!fuse) std::fprintf(stderr, "[bindfs] kein FUSE: die Faelle mit bindfs werden uebergangen\n");
    auto vorbereiten = [&](const Verzeichnis& d, const Fall& f) {
        std::filesystem::create_directory(d / "src");
        std::filesystem::create_directory(d / "mnt");
        d.schreibe("src/ORT.INF", ref::INF);
        d.schreibe("src/ORT.KDL", kdl3);
        d.schreibe("src/ORT.EDB", ALT_EDB);
        d.schreibe("src/D.EDB", edb3);
        d.schreibe("src/P.html", "<!DOCTYPE html>\r\n" + kdl3);
        if (!f.link.empty()) {
            std::filesystem::remove(d / f.link);
            std::filesystem::create_symlink(f.ziel, d / f.link);
        }
    };
    for (const Fall& f : fuse ? bind : std::vector<Fall>{}) {
        SCOPED_TRACE("bindfs: " + f.name);
        Verzeichnis d;
        vorbereiten(d, f);
        const std::string vorher = *d.lies(f.geaendert);
        ASSERT_EQ(std::system(("bindfs --no-allow-other " + d / "src" + " " + d / "mnt").c_str()), 0);
        Optionen o;
        o.env["PKWANDL"] = "src/ORT.INF";
        Ergebnis e = starte(f.prog, f.args, d.pfad(), o);
        std::system(("fusermount -u " + d / "mnt").c_str());
        EXPECT_EQ(e.status, f.status);
        EXPECT_NE(e.aus.find(konsole(f.aus)), std::string::npos) << e.aus;
        EXPECT_EQ(e.err, "");
        EXPECT_EQ(d.lies(f.geaendert), vorher);
    }
    // the second view with times of its own: mnt a link to src, the
    // descriptors opened through it on another device, a second later
    // (pkplan overwrites only its own pages: a page drawn from a page). The
    // converters overwrite only their own kind, which their input never is:
    // nothing is emptied
    auto fremd = [](const std::string& n, const char* art, const char* prog) {
        return "Datei " + n + " ist keine " + art + ": " + prog + cp437(u8" überschreibt sie nicht!\n");
    };
    const std::vector<Fall> eigen = {
        {.name = "pkplan",
         .prog = pkplan(),
         .args = {"src/P.html", "mnt/P.html"},
         .link = "",
         .ziel = "",
         .geaendert = "mnt/P.html",
         .status = 3,
         .aus = eingabe("mnt/P.html")},
        {.name = "pkrueck",
         .prog = pkrueck(),
         .args = {"src/D.EDB", "mnt/D.EDB"},
         .link = "",
         .ziel = "",
         .geaendert = "mnt/D.EDB",
         .status = 3,
         .aus = fremd("mnt/D.EDB", "KDL-Liste", "pkrueck")},
        {.name = "pkwandl",
         .prog = pkwandl(),
         .args = {"src/ORT", "4711"},
         .link = "src/ORT.EDB",
         .ziel = "../mnt/ORT.KDL",
         .geaendert = "src/ORT.EDB",
         .status = 3,
         .aus = fremd("src/ORT.EDB", "EDBS-Datei", "pkwandl")},
    };
    for (const Fall& f : eigen) {
        SCOPED_TRACE("own times: " + f.name);
        Verzeichnis d;
        vorbereiten(d, f);
        std::filesystem::remove(d / "mnt");
        std::filesystem::create_directory_symlink("src", d / "mnt");
        const std::string datei =
            f.args[0].substr(f.args[0].rfind('/') + 1) + (f.prog.exe == pkwandl().exe ? ".KDL" : "");
        const long long bytes = static_cast<long long>(d.lies("src/" + datei)->size());
        Optionen o;
        o.env["PKWANDL"] = "src/ORT.INF";
        o.stoerung = {{"PK_STOER_ANSICHT", f.geaendert}, {"PK_STOER_DATEI", "src/" + datei}, {"PK_STOER_RUF", "flock"}};
        Ergebnis e = starte(f.prog, f.args, d.pfad(), o);
        EXPECT_EQ(e.status, f.status);
        EXPECT_NE(e.aus.find(konsole(f.aus)), std::string::npos) << e.aus;
        const bool geleert = f.prog.exe == pkplan().exe;
        EXPECT_EQ(e.err, geleert ? konsole(jetztLeer(f.geaendert, bytes)) : "");
        if (!geleert) {
            EXPECT_EQ(d.lies("src/" + datei)->size(), static_cast<std::size_t>(bytes));
        }
    }
}

// Every signal that ends a process and can be caught empties the output
// half written (removes it, when the run made it), and the run ends through
// that signal; the faults too (the sanitizers leave them to the program
// here).
TEST(Signale, AlleLeerenDieAusgabe) {
    NUR_POSIX();
    if (std::getenv("PK_SIGNALMATRIX") == nullptr) GTEST_SKIP() << "the signal matrix runs in the release build";
    std::vector<int> signale = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGALRM,   SIGUSR1,      SIGUSR2, SIGVTALRM,
                                SIGPROF, SIGXCPU, SIGIO,   SIGPWR,  SIGSTKFLT, SIGSEGV,      SIGBUS,  SIGFPE,
                                SIGILL,  SIGABRT, SIGTRAP, SIGSYS,  SIGRTMIN,  SIGRTMIN + 1, SIGRTMAX};
    for (int sig : signale) {
        SCOPED_TRACE(sig);
        Optionen o = mitInf();
        o.eigeneFehlerbehandlung = true;
        for (const bool vorher : {true, false}) {
            Verzeichnis d;
            projekt(d, 0);
            if (!vorher) std::filesystem::remove(d / "ORT.EDB");
            std::filesystem::remove(d / "ORT.KDL");
            ASSERT_EQ(::mkfifo((d / "ORT.KDL").c_str(), 0600), 0);
            Prozess p(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
            Fifo f(d / "ORT.KDL");
            ASSERT_TRUE(f.offen());
            f.schreibe(kdl(3000));
            ASSERT_TRUE(warteAuf(d / "ORT.EDB", 1 << 18));
            p.signal(sig);
            EXPECT_EQ(p.warte().status, 128 + sig);
            EXPECT_EQ(d.lies("ORT.EDB"), vorher ? std::optional<std::string>("") : std::nullopt);
        }
        pkrueckMitten(sig, o);
        pkrueckMitten(sig, o, false);
    }
}

// SIGTERM while the console is a full pipe that nobody reads: the run is
// emptied and ends at once, and frees its lock for the next run.
TEST(Signale, UngeleseneKonsoleHaeltNichtAuf) {
    NUR_POSIX();
    Verzeichnis d;
    projekt(d, 0);
    std::filesystem::remove(d / "ORT.KDL");
    ASSERT_EQ(::mkfifo((d / "ORT.KDL").c_str(), 0600), 0);
    Optionen o = mitInf();
    o.ausUngelesen = true;
    o.zeitGrenze = 20;
    Prozess p(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
    Fifo f(d / "ORT.KDL");
    ASSERT_TRUE(f.offen());
    // the progress texts fill the pipe, the run stops reading its list
    ::signal(SIGPIPE, SIG_IGN);
    std::thread liste([&] { f.schreibe(kdl(12000)); });
    ASSERT_TRUE(warteAuf(d / "ORT.EDB", 1 << 18));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto vorher = std::chrono::steady_clock::now();
    p.signal(SIGTERM);
    EXPECT_EQ(p.warte().status, 128 + SIGTERM);
    EXPECT_LT(std::chrono::steady_clock::now() - vorher, std::chrono::seconds(1));
    liste.join();
    EXPECT_EQ(d.lies("ORT.EDB"), "");
    int fd = ::open((d / "ORT.EDB").c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the lock is free";
    ::close(fd);
}

// A stack so small that the run cannot even unwind from its error: the
// fault is caught on the handler's own stack, the EDBS file is emptied.
TEST(Umgebung, KleinerStapel) {
    NUR_POSIX();
    const std::string ungueltig = kdl(20000) + "kaputt\r\n";
    int abgestuerzt = 0;
    // around 16 KiB the unwinding from the error crashes in some runs
    // (where the stack starts varies from run to run)
    for (int lauf = 0; lauf < 75; ++lauf) {
        const long k = 14 + 2 * (lauf % 3);
        SCOPED_TRACE(k);
        Verzeichnis d;
        projekt(d, 0);
        d.schreibe("ORT.KDL", ungueltig);
        Optionen o = mitInf();
        o.stapelGrenze = k * 1024;
        o.eigeneFehlerbehandlung = true;
        Ergebnis e = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
        const std::string edb = d.lies("ORT.EDB").value_or("<absent>");
        if (e.status == 128 + SIGSEGV) {
            EXPECT_TRUE(edb == "" || edb == ALT_EDB) << edb.size() << " bytes left";
            abgestuerzt += edb == "";
        } else {
            EXPECT_EQ(e.status, 15);
            EXPECT_EQ(edb, "");
        }
    }
    RecordProperty("crashed runs emptied", abgestuerzt);
}

// Few descriptors allowed: every run ends complete, or with a status and
// its output unchanged or empty, also when the close fails.
TEST(Umgebung, WenigeDeskriptoren) {
    NUR_POSIX();
    for (bool schliessenScheitert : {false, true}) {
        for (long n = 3; n <= 8; ++n) {
            SCOPED_TRACE(std::to_string(n) + (schliessenScheitert ? " close fails" : ""));
            Verzeichnis d;
            projekt(d, 3000);
            d.schreibe("D.EDB", edb(3000));
            d.schreibe("L.KDL", ALT);
            Optionen o = mitInf();
            o.offeneGrenze = n;
            if (schliessenScheitert) o.stoerung = {{"PK_STOER_DATEI", "ORT.EDB"}, {"PK_STOER_RUF", "close"}};
            Ergebnis w = starte(pkwandl(), {"ORT", "4711"}, d.pfad(), o);
            const std::string e = d.lies("ORT.EDB").value_or("<absent>");
            if (w.status == 0)
                EXPECT_EQ(e, edb(3000));
            else
                EXPECT_TRUE(e == "" || e == ALT_EDB) << "status " << w.status << ", " << e.size() << " bytes";
            if (schliessenScheitert) o.stoerung["PK_STOER_DATEI"] = "L.KDL";
            Ergebnis r = starte(pkrueck(), {"D", "L"}, d.pfad(), o);
            const std::string l = d.lies("L.KDL").value_or("<absent>");
            if (r.status == 0)
                EXPECT_EQ(l, kdl(3000));
            else
                EXPECT_TRUE(l == "" || l == ALT) << "status " << r.status << ", " << l.size() << " bytes";
        }
    }
}

// The n-th allocation of a run fails, for every n until a run needs no
// more: error 22 (pkrueck 9) with its message, the output untouched or
// empty, the inputs unchanged.
TEST(Stoerung, KeinSpeicher) {
    NUR_POSIX();
    {
        // a program with the C++ runtime linked in allocates where no
        // preloaded library reaches it: the builds that link it shared
        // (the sanitizer build, the package) run this case
        Verzeichnis d;
        Optionen o;
        o.stoerung = {{"PK_STOER_NEU", "1"}};
        if (starte(pkrueck(), {"D", "L"}, d.pfad(), o).status == 2)  // no EDBS file: no allocation failed
            GTEST_SKIP() << "operator new is linked into the programs of this build";
    }
    struct Fall {
        Programm prog;
        std::vector<std::string> args;
        int status;
        std::string aus;
        std::string komplett;
    };
    for (const Fall& f : std::vector<Fall>{
             {.prog = pkwandl(), .args = {"ORT", "4711"}, .status = 22, .aus = "ORT.EDB", .komplett = edb(300)},
             {.prog = pkrueck(), .args = {"D", "L"}, .status = 9, .aus = "L.KDL", .komplett = kdl(300)},
             {.prog = pkpruef(), .args = {"ORT", "4711"}, .status = 22, .aus = "", .komplett = ""},
             {.prog = pkpruef(), .args = {"D"}, .status = 22, .aus = "", .komplett = ""}}) {
        bool fertig = false;
        for (int n = 1; n <= 500 && !fertig; ++n) {
            SCOPED_TRACE(f.prog.exe + " " + std::to_string(n));
            Verzeichnis d;
            projekt(d, 300);
            d.schreibe("D.EDB", edb(300));
            d.schreibe("L.KDL", ALT);
            Optionen o = mitInf();
            o.stoerung = {{"PK_STOER_NEU", std::to_string(n)}};
            Ergebnis e = starte(f.prog, f.args, d.pfad(), o);
            fertig = e.status == 0;
            if (!fertig) {
                ASSERT_EQ(e.status, f.status) << e.aus;
                EXPECT_TRUE(e.aus.ends_with("Nicht genug Arbeitsspeicher!\n")) << e.aus;
            }
            if (!f.aus.empty()) {
                const std::string a = d.lies(f.aus).value_or("");
                if (fertig)
                    EXPECT_EQ(a, f.komplett);
                else
                    EXPECT_TRUE(a == "" || a == ALT) << a.size() << " bytes";
            }
            EXPECT_EQ(d.lies("ORT.KDL"), kdl(300));
            EXPECT_EQ(d.lies("D.EDB"), edb(300));
        }
        EXPECT_TRUE(fertig) << f.prog.exe << " needs more than 500 allocations";
    }
}
