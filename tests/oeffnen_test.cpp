// The opening step of every run (lib/lauf/oeffnen.h) on real files, one
// table of runs: which failure each gives and which file it changes. Every
// file is compared (with the others, with the console's files) before any
// is emptied; a file that another process holds is left as it is; an output
// of another kind is looked at before it is locked and kept.
#include "lauf.h"
#include "lauf/konsole.h"
#include "lauf/meldung.h"
#include "lauf/oeffnen.h"
#include "system/dostext.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The failures as a program names them, and one of a page writer's own.
enum class Fehler { nichtLesbar, nichtSchreibbar, belegt, konsole, istEingabe, fremd };
const char* const fehlerNamen[] = {"nichtLesbar", "nichtSchreibbar", "belegt", "konsole", "istEingabe", "fremd"};

// What a page writer may replace: an empty file or one of its pages, as it
// stands before it is emptied (read by its name: the output's descriptor
// only writes).
void nurSeite(int, const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    char b[6];
    f.read(b, sizeof b);
    const std::string_view kopf(b, static_cast<std::size_t>(f.gcount()));
    if (!kopf.empty() && kopf != "<html>") throw pk::Meldung<Fehler>{Fehler::fremd, {name}};
}

// A step of a run: compare a name with the console's files, open an input,
// open an output (with the inputs still to come, or as a page), cut an
// input short behind the run's back, or make KOPIE.KDL, a file of a name's
// size and time of change (its bytes, or the first of `spaeter`).
enum class Tut { vorab, lies, schreibe, seite, kuerze, kopie };
struct Schritt {
    Tut tut;
    std::string name;
    std::vector<std::string> spaeter = {};
};

// A lock that another process holds on a file while it lasts.
class Halter {
public:
    Halter(const std::string& pfad, bool exklusiv) {
        int bereit[2];
        if (::pipe(bereit) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(pfad.c_str(), O_RDONLY);
            const char c = fd >= 0 && ::flock(fd, (exklusiv ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0 ? 'j' : 'n';
            if (::write(bereit[1], &c, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(bereit[1]);
        char c = 'n';
        if (::read(bereit[0], &c, 1) != 1) c = 'n';
        ::close(bereit[0]);
        EXPECT_EQ(c, 'j') << "the other process holds no lock on " << pfad;
    }
    ~Halter() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Halter(const Halter&) = delete;
    Halter& operator=(const Halter&) = delete;

private:
    pid_t pid_;
};

// One of this process's descriptors into a file of the run's directory, as
// a shell's ">> name" (appended to: its bytes stay), or into a pipe that
// nobody reads ("|"); back as it was at the end of the scope.
class Umleitung {
public:
    Umleitung(int ziel, const std::string& name) : ziel_(ziel), alt_(::dup(ziel)) {
        std::fflush(nullptr);
        int fd = -1;
        if (name == "|") {
            int p[2];
            if (::pipe(p) != 0) throw std::runtime_error("pipe");
            leser_ = p[0];
            fd = p[1];
        } else {
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
        }
        if (fd < 0 || alt_ < 0) throw std::runtime_error("cannot redirect to " + name);
        ::dup2(fd, ziel_);
        ::close(fd);
    }
    ~Umleitung() {
        ::dup2(alt_, ziel_);
        ::close(alt_);
        if (leser_ >= 0) ::close(leser_);
    }
    Umleitung(const Umleitung&) = delete;
    Umleitung& operator=(const Umleitung&) = delete;

private:
    int ziel_, alt_, leser_ = -1;
};

struct Verweis {
    std::string name, ziel;
    bool hart;  // a hard link, else a symbolic one
};

struct Fall {
    std::string name;
    std::vector<Schritt> schritte;
    std::string meldung;  // the failure thrown, "<kind> <name>"; empty: none
    std::map<std::string, std::string> danach = {};  // files that hold other bytes afterwards
    std::string aus = "KONSOLE", err = "FEHLER";  // where standard output and error go
    std::vector<Verweis> verweise = {};
    std::string gehalten = {};  // the file another process holds locked
    bool exklusiv = false;  // for writing, else for reading
};

// The files of every run: a KDL list, an INF file, and an EDBS file and a
// page from earlier runs.
const std::map<std::string, std::string> dateien = {
    {"ORT.KDL", "KDL\r\n"}, {"ORT.INF", "INF\r\n"}, {"ORT.EDB", "ALT\r\n"}, {"ORT.html", "<html>ALT\r\n"}};

// The steps of the run in the run's directory, with standard output and
// error where the case sends them; every output closed at the end. The
// failure thrown, or "".
std::string lauf(const Fall& f) {
    Umleitung aus(1, f.aus), err(2, f.err);
    pk::Konsole kon(1);
    pk::Oeffner<Fehler> o(kon);
    std::list<pk::Leser> leser;
    std::list<pk::Schreiber> schreiber;
    try {
        for (const Schritt& s : f.schritte) {
            switch (s.tut) {
                case Tut::vorab: o.vorab(s.name); break;
                case Tut::lies: o.lies(leser.emplace_back(80), s.name); break;
                case Tut::schreibe:
                    if (s.spaeter.empty())
                        o.schreibe(schreiber.emplace_back(), s.name);
                    else
                        o.schreibe(schreiber.emplace_back(), s.name, {&s.spaeter[0]});
                    break;
                case Tut::seite: o.schreibe(schreiber.emplace_back(), s.name, {}, nurSeite); break;
                case Tut::kuerze: std::filesystem::resize_file(s.name, 2); break;
                case Tut::kopie: {
                    std::filesystem::copy_file(s.name, "KOPIE.KDL");
                    if (!s.spaeter.empty()) {
                        std::ofstream f("KOPIE.KDL", std::ios::binary | std::ios::trunc);
                        f << s.spaeter[0];
                    }
                    struct stat st {};
                    ::stat(s.name.c_str(), &st);
                    const timespec zeiten[2] = {st.st_atim, st.st_mtim};
                    ::utimensat(AT_FDCWD, "KOPIE.KDL", zeiten, 0);
                    break;
                }
            }
        }
        o.fertig();
        for (pk::Schreiber& s : schreiber)
            if (!s.schliesse()) return "not closed";
        return "";
    } catch (const pk::Meldung<Fehler>& m) {
        return fehlerNamen[static_cast<int>(m.fehler)] + (" " + m.a.text);
    }
}

// pkrueck's order and pkwandl's: every name compared with the console's
// files first, then the input, the output, and pkwandl's INF file after it.
const std::vector<Schritt> rueck = {
    {Tut::vorab, "ORT.KDL"}, {Tut::vorab, "ORT.EDB"}, {Tut::lies, "ORT.KDL"}, {Tut::schreibe, "ORT.EDB"}};
const std::vector<Schritt> wandl = {{Tut::vorab, "ORT.KDL"},
                                    {Tut::vorab, "ORT.EDB"},
                                    {Tut::vorab, "ORT.INF"},
                                    {Tut::lies, "ORT.KDL"},
                                    {Tut::schreibe, "ORT.EDB", {"ORT.INF"}},
                                    {Tut::lies, "ORT.INF"}};

// Each run in a new directory holding the files above: the failure it
// gives, and every file as the case says it is afterwards.
void pruefe(const std::vector<Fall>& faelle) {
    const std::filesystem::path hier = std::filesystem::current_path();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        pktest::Verzeichnis d;
        for (const auto& [n, inhalt] : dateien) d.schreibe(n, inhalt);
        for (const Verweis& v : f.verweise) {
            if (v.hart)
                std::filesystem::create_hard_link(d / v.ziel, d / v.name);
            else
                std::filesystem::create_symlink(v.ziel, d / v.name);
        }
        std::string meldung;
        {
            std::optional<Halter> h;
            if (!f.gehalten.empty()) h.emplace(d / f.gehalten, f.exklusiv);
            std::filesystem::current_path(d.pfad());
            meldung = lauf(f);
            std::filesystem::current_path(hier);
        }
        EXPECT_EQ(meldung, f.meldung);
        std::map<std::string, std::string> soll = dateien;
        for (const auto& [n, inhalt] : f.danach) soll[n] = inhalt;
        for (const auto& [n, inhalt] : soll) EXPECT_EQ(d.lies(n).value_or("<absent>"), inhalt) << n;
    }
}

}  // namespace

// Every output compared with every input, those still to be opened too,
// by name and by identity, before it is emptied.
TEST(Oeffnen, Reihenfolge) {
    pruefe({
        {.name = "pkrueck's run", .schritte = rueck, .meldung = "", .danach = {{"ORT.EDB", ""}}},
        {.name = "pkwandl's run", .schritte = wandl, .meldung = "", .danach = {{"ORT.EDB", ""}}},
        {.name = "the output named as the input",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::schreibe, "ORT.KDL"}},
         .meldung = "istEingabe ORT.KDL"},
        {.name = "the output a hard link to the input",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::schreibe, "HART.EDB"}},
         .meldung = "istEingabe HART.EDB",
         .verweise = {{"HART.EDB", "ORT.KDL", true}}},
        {.name = "the output a symbolic link to the input",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::schreibe, "LINK.EDB"}},
         .meldung = "istEingabe LINK.EDB",
         .verweise = {{"LINK.EDB", "ORT.KDL", false}}},
        {.name = "the output a link to the INF file, which is opened after it",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::schreibe, "LINK.EDB", {"ORT.INF"}}, {Tut::lies, "ORT.INF"}},
         .meldung = "istEingabe LINK.EDB",
         .verweise = {{"LINK.EDB", "ORT.INF", false}}},
        {.name = "an input named after the output, which the run has just made",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::schreibe, "NEU.EDB"}, {Tut::lies, "NEU.EDB"}},
         .meldung = "nichtSchreibbar NEU.EDB",
         .danach = {{"NEU.EDB", "<absent>"}}},
        {.name = "an input missing after the output: the output as it was",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::schreibe, "ORT.EDB"}, {Tut::lies, "FEHLT.INF"}},
         .meldung = "nichtLesbar FEHLT.INF"},
        {.name = "an input missing after an output the run made: the output gone",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::schreibe, "NEU.EDB"}, {Tut::lies, "FEHLT.INF"}},
         .meldung = "nichtLesbar FEHLT.INF",
         .danach = {{"NEU.EDB", "<absent>"}}},
        {.name = "an output that is not empty, an input's size, time and bytes: that input through another view",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::kopie, "ORT.KDL"}, {Tut::schreibe, "KOPIE.KDL"}},
         .meldung = "istEingabe KOPIE.KDL",
         .danach = {{"KOPIE.KDL", "KDL\r\n"}}},
        {.name = "the same of an input still to be opened",
         .schritte = {{Tut::kopie, "ORT.INF"}, {Tut::schreibe, "KOPIE.KDL", {"ORT.INF"}}},
         .meldung = "istEingabe KOPIE.KDL",
         .danach = {{"KOPIE.KDL", "INF\r\n"}}},
        {.name = "an input's size and time, other bytes: another file",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::kopie, "ORT.KDL", {"XYZ\r\n"}}, {Tut::schreibe, "KOPIE.KDL"}},
         .meldung = "",
         .danach = {{"KOPIE.KDL", ""}}},
        {.name = "an input that is shorter once the output is emptied",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::kuerze, "ORT.KDL"}, {Tut::schreibe, "ORT.EDB"}},
         .meldung = "istEingabe ORT.EDB",
         .danach = {{"ORT.KDL", "KD"}, {"ORT.EDB", ""}}},
        {.name = "an input that is missing",
         .schritte = {{Tut::vorab, "FEHLT.KDL"}, {Tut::lies, "FEHLT.KDL"}, {Tut::schreibe, "ORT.EDB"}},
         .meldung = "nichtLesbar FEHLT.KDL"},
    });
}

// Standard output or error in a file of the run: found before any file is
// opened, or when the output is opened, and nothing emptied.
TEST(Oeffnen, Konsole) {
    pruefe({
        {.name = "standard output into the input", .schritte = rueck, .meldung = "konsole ORT.KDL", .aus = "ORT.KDL"},
        {.name = "standard output into the output", .schritte = rueck, .meldung = "konsole ORT.EDB", .aus = "ORT.EDB"},
        {.name = "standard output into the input, found when it is opened",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::schreibe, "ORT.EDB"}},
         .meldung = "konsole ORT.KDL",
         .aus = "ORT.KDL"},
        {.name = "standard output into the output, found when it is opened",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::schreibe, "ORT.EDB"}},
         .meldung = "konsole ORT.EDB",
         .aus = "ORT.EDB"},
        {.name = "standard error into the INF file, which is opened after the output",
         .schritte = wandl,
         .meldung = "konsole ORT.INF",
         .err = "ORT.INF"},
        {.name = "the output the very pipe standard output is",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::schreibe, "/dev/fd/1"}},
         .meldung = "konsole /dev/fd/1",
         .aus = "|"},
    });
}

// A file that another process holds: the run's failure, nothing emptied; a
// reader beside another reader is no conflict.
TEST(Oeffnen, Sperre) {
    pruefe({
        {.name = "the input written by another",
         .schritte = rueck,
         .meldung = "belegt ORT.KDL",
         .gehalten = "ORT.KDL",
         .exklusiv = true},
        {.name = "the input read by another",
         .schritte = rueck,
         .meldung = "",
         .danach = {{"ORT.EDB", ""}},
         .gehalten = "ORT.KDL"},
        {.name = "the output read by another", .schritte = rueck, .meldung = "belegt ORT.EDB", .gehalten = "ORT.EDB"},
        {.name = "the output written by another",
         .schritte = rueck,
         .meldung = "belegt ORT.EDB",
         .gehalten = "ORT.EDB",
         .exklusiv = true},
    });
}

// An output of another kind, looked at before it is locked and emptied,
// after it is compared with the inputs: kept as it is.
TEST(Oeffnen, FremdeArt) {
    pruefe({
        {.name = "a page over a page",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::seite, "ORT.html"}},
         .meldung = "",
         .danach = {{"ORT.html", ""}}},
        {.name = "a new page",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::seite, "NEU.html"}},
         .meldung = "",
         .danach = {{"NEU.html", ""}}},
        {.name = "a page over an EDBS file",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::seite, "ORT.EDB"}},
         .meldung = "fremd ORT.EDB"},
        {.name = "a page over the input: the input found first",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::seite, "ORT.KDL"}},
         .meldung = "istEingabe ORT.KDL"},
        {.name = "a page over an EDBS file another reads: the look comes before the lock",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::seite, "ORT.EDB"}},
         .meldung = "fremd ORT.EDB",
         .gehalten = "ORT.EDB"},
        {.name = "a page over a page another reads",
         .schritte = {{Tut::lies, "ORT.KDL"}, {Tut::seite, "ORT.html"}},
         .meldung = "belegt ORT.html",
         .gehalten = "ORT.html"},
    });
}
