/*
 * Starts the programs under test as child processes and hands back their exit status and console
 * output for comparison with expected cases. Environment variables choose executable, runner and
 * line break. pruefe gives a case its own Verzeichnis, fills it, runs the program through starte
 * and compares the outcome. starte wraps a Prozess, whose constructor forks the child and starts a
 * thread that collects its output; until warte has joined that thread, the result e_ belongs to
 * the thread. spitze forks on its own path, because it measures peak memory instead of collecting
 * output.
 */
#include "lauf.h"

#include "referenz.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pktest {

namespace {

// Splits at whitespace only, without any quoting: "wine --x" gives two words, and a path with a
// blank in it would be torn apart. Null or blank text gives an empty list.
std::vector<std::string> woerter(const char* s) {
    std::vector<std::string> w;
    if (s == nullptr) return w;
    std::istringstream in(s);
    for (std::string t; in >> t;) w.push_back(t);
    return w;
}

Programm aus(const char* var, const char* standard, const std::string& banner) {
    const char* exe = std::getenv(var);
    // A variable that is set but empty still wins over the standard path, since only null counts
    // as unset.
    return Programm{woerter(std::getenv("PK_PREFIX")), exe != nullptr ? exe : standard, banner};
}

}  // namespace

// Without the variables: the programs of this build.
Programm pkwandl() { return aus("PK_PKWANDL", PK_PKWANDL, ref::bannerW); }
Programm pkrueck() { return aus("PK_PKRUECK", PK_PKRUECK, ref::bannerR); }
Programm pkpruef() { return aus("PK_PKPRUEF", PK_PKPRUEF, ref::bannerP); }
Programm pkplan() { return aus("PK_PKPLAN", PK_PKPLAN, ref::bannerL); }
// (built only with PROJ: without it, no path)
#ifndef PK_PKTRAFO
#define PK_PKTRAFO ""
#endif
Programm pkvergl() {
    return aus("PK_PKVERGL", PK_PKVERGL, "PKVERGL Vergleich zweier KDL-Listen oder EDBS-Dateien\n\n");
}
Programm pkaus() { return aus("PK_PKAUS", PK_PKAUS, "PKAUS Punkte nach CSV, GeoJSON oder DXF\n\n"); }
Programm pkein() { return aus("PK_PKEIN", PK_PKEIN, "PKEIN CSV nach KDL\n\n"); }
Programm pktrafo() {
    return aus("PK_PKTRAFO", PK_PKTRAFO, cp437(u8"PKTRAFO Umrechnung zwischen Gauß-Krüger und ETRS89/UTM\n\n"));
}

// PK_NL is read once, at the first call; changing it later has no effect. Only the exact value
// crlf selects "\r\n", anything else gives "\n".
const std::string& nl() {
    static const std::string z = [] {
        const char* v = std::getenv("PK_NL");
        return std::string(v != nullptr && std::strcmp(v, "crlf") == 0 ? "\r\n" : "\n");
    }();
    return z;
}

bool unterWine() { return !woerter(std::getenv("PK_PREFIX")).empty(); }

bool nurBytes(const std::vector<std::string>& args) {
    for (const auto& a : args)
        for (char c : a)
            if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Expects bare "\n" in the text: under crlf "a\n" becomes "a\r\n", but a "\r\n" already there
// would become "\r\r\n".
std::string konsole(const std::string& text) {
    if (nl() == "\n") return text;
    std::string r;
    for (char c : text) {
        if (c == '\n')
            r += nl();
        else
            r += c;
    }
    return r;
}

Verzeichnis::Verzeichnis() {
    std::string vorlage = (std::filesystem::temp_directory_path() / "pktest.XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string itself, so the path is taken over only
    // afterwards.
    if (::mkdtemp(vorlage.data()) == nullptr) throw std::runtime_error("mkdtemp");
    pfad_ = vorlage;
    ::chmod(pfad_.c_str(), 0777);  // reachable for runs with dropped privileges
}

Verzeichnis::~Verzeichnis() {
    // The overloads with an error code keep the destructor from throwing. The permissions come
    // back first, because a test may have taken them from the directory and removal needs them.
    std::error_code ec;
    std::filesystem::permissions(pfad_, std::filesystem::perms::all, ec);
    std::filesystem::remove_all(pfad_, ec);
}

void Verzeichnis::schreibe(const std::string& name, const std::string& inhalt) const {
    std::ofstream f(*this / name, std::ios::binary | std::ios::trunc);
    f.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
    if (!f) throw std::runtime_error("cannot write " + name);
}

// Also nullopt when the file exists but cannot be opened. An empty file gives an empty string.
std::optional<std::string> Verzeichnis::lies(const std::string& name) const {
    std::ifstream f(*this / name, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool Verzeichnis::gibt(const std::string& name) const {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present.
    return std::filesystem::exists(std::filesystem::symlink_status(*this / name, ec));
}

Prozess::Prozess(const Programm& prog, const std::vector<std::string>& args, const std::string& dir,
                 const Optionen& opt) {
    std::vector<std::string> alle = prog.vorne;
    if (opt.alsNobody) {
        // setpriv goes in front of the runner as well, so the order is setpriv, runner, program,
        // arguments, and the whole chain runs without privileges.
        alle.insert(alle.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    alle.push_back(prog.exe);
    alle.insert(alle.end(), args.begin(), args.end());
    std::vector<char*> av;
    // These pointers reach into the strings of alle, which must not change from here until exec.
    for (auto& a : alle) av.push_back(a.data());
    av.push_back(nullptr);

    int aus[2], err[2];
    // Close-on-exec keeps the pipe ends out of other children started meanwhile; a stray copy of a
    // writing end would hold back the end of file. The copies made by dup2 lose the flag and
    // survive exec.
    if (::pipe2(aus, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        ::dup2(aus[1], 1);
        ::dup2(err[1], 2);
        for (int fd : opt.zu) ::close(fd);
        // A failed setup shows up as an ordinary exit status: 126 for the directory, 125 for a
        // redirection, 127 for exec.
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        // Opened after chdir, so a relative name lands in the run's directory.
        if (!opt.ausIn.empty()) {
            int fd = ::open(opt.ausIn.c_str(), O_WRONLY | O_CREAT | (opt.anhaengen ? O_APPEND : O_TRUNC), 0666);
            if (fd < 0) ::_exit(125);
            ::dup2(fd, 1);
            // Both descriptors share one file offset, so the two streams do not overwrite each
            // other.
            if (opt.fehlerDorthin) ::dup2(fd, 2);
            ::close(fd);
        }
        if (!opt.fehlerIn.empty()) {
            int fd = ::open(opt.fehlerIn.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
            if (fd < 0) ::_exit(125);
            ::dup2(fd, 2);
            ::close(fd);
        }
        if (opt.eigeneFehlerbehandlung) {
            ::setenv("ASAN_OPTIONS", "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0", 1);
            ::setenv("UBSAN_OPTIONS", "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0",
                     1);
        }
        // Comes after the sanitizer defaults, so a case can override them; the fault injector's
        // settings below in turn override these.
        for (const auto& [k, v] : opt.env) {
            if (v)
                ::setenv(k.c_str(), v->c_str(), 1);
            else
                ::unsetenv(k.c_str());
        }
        if (!opt.stoerung.empty()) {
            ::setenv("LD_PRELOAD", stoerer(), 1);
            ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=1", 1);
            for (const auto& [k, v] : opt.stoerung) ::setenv(k.c_str(), v.c_str(), 1);
        }
        struct rlimit kern {
            0, 0
        };  // SIGQUIT without a core file
        ::setrlimit(RLIMIT_CORE, &kern);
        // Ignored signals and the signal mask survive exec. Resetting both makes the run
        // independent of how the test process itself was started.
        for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
        for (int sig : opt.ignoriert) ::signal(sig, SIG_IGN);
        sigset_t leer;
        sigemptyset(&leer);
        ::sigprocmask(SIG_SETMASK, &leer, nullptr);
        if (opt.dateiGrenze >= 0) {
            // With the signal ignored, a write beyond the limit fails with EFBIG; with its default
            // action it would end the program.
            if (opt.xfszIgnoriert) ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit r {
                static_cast<rlim_t>(opt.dateiGrenze), static_cast<rlim_t>(opt.dateiGrenze)
            };
            ::setrlimit(RLIMIT_FSIZE, &r);
        }
        if (opt.stapelGrenze >= 0) {
            struct rlimit r {
                static_cast<rlim_t>(opt.stapelGrenze), static_cast<rlim_t>(opt.stapelGrenze)
            };
            ::setrlimit(RLIMIT_STACK, &r);
        }
        if (opt.offeneGrenze >= 0) {
            struct rlimit r {
                static_cast<rlim_t>(opt.offeneGrenze), static_cast<rlim_t>(opt.offeneGrenze)
            };
            ::setrlimit(RLIMIT_NOFILE, &r);
        }
        ::execvp(av[0], av.data());
        ::_exit(127);
    }
    ::close(aus[1]);
    ::close(err[1]);
    if (opt.ausVerworfen) {
        ::close(aus[0]);
        aus[0] = -1;
    } else if (opt.ausUngelesen) {
        // Kept open until the program has ended: its writes then fill the pipe and block, where a
        // closed reading end would make them fail.
        ungelesen_ = aus[0];
        aus[0] = -1;
    }
    const double grenze = opt.zeitGrenze;
    leser_ = std::thread([this, a = aus[0], f = err[0], grenze] {
        // poll skips a negative descriptor, so with standard output discarded or unread only
        // standard error is counted in offen.
        pollfd fds[2] = {{a, POLLIN, 0}, {f, POLLIN, 0}};
        int offen = a >= 0 ? 2 : 1;
        auto bis = std::chrono::steady_clock::now() + std::chrono::duration<double>(grenze);
        while (offen > 0) {
            auto rest =
                std::chrono::duration_cast<std::chrono::milliseconds>(bis - std::chrono::steady_clock::now()).count();
            if (rest <= 0) {
                // Set before the kill so that warte can tell a hung run from one ended by a
                // signal. The pid is still this child's, because warte reaps it only after joining
                // this thread.
                e_.status = -2;
                ::kill(pid_, SIGKILL);
                break;
            }
            int r = ::poll(fds, 2, static_cast<int>(rest));
            // The remaining time is worked out anew on each round, so interruptions do not extend
            // the limit.
            if (r < 0 && errno == EINTR) continue;
            for (auto& p : fds) {
                // A hang-up can arrive with data still in the pipe; reading goes on until read
                // returns 0.
                if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char b[65536];
                ssize_t n = ::read(p.fd, b, sizeof b);
                if (n <= 0) {
                    ::close(p.fd);
                    p.fd = -1;
                    --offen;
                } else {
                    (p.fd == a ? e_.aus : e_.err).append(b, static_cast<std::size_t>(n));
                }
            }
        }
        for (auto& p : fds)
            if (p.fd >= 0) ::close(p.fd);
    });
}

// An uncollected run is killed first, which lets the reader finish; destroying a thread that was
// not joined would terminate the test process.
Prozess::~Prozess() {
    if (!fertig_) {
        ::kill(pid_, SIGKILL);
        warte();
    }
}

void Prozess::signal(int sig) const { ::kill(pid_, sig); }

Ergebnis Prozess::warte() {
    // A repeated call returns the stored result, as the child can be reaped only once.
    if (fertig_) return e_;
    leser_.join();
    int st = 0;
    ::waitpid(pid_, &st, 0);
    if (ungelesen_ >= 0) ::close(ungelesen_);
    ungelesen_ = -1;
    fertig_ = true;
    // Without this the kill after the time limit would be reported as 128 + 9 = 137.
    if (e_.status == -2) return e_;
    if (WIFEXITED(st))
        e_.status = WEXITSTATUS(st);
    else if (WIFSIGNALED(st))
        e_.status = 128 + WTERMSIG(st);
    return e_;
}

Ergebnis starte(const Programm& prog, const std::vector<std::string>& args, const std::string& dir,
                const Optionen& opt) {
    Ergebnis e = Prozess(prog, args, dir, opt).warte();
    // Every run prints its banner first: a failed run without any output is
    // wine that did not start the program (seen at the first starts of a new
    // prefix). It is repeated once, and said so; a second failure stands.
    if (unterWine() && e.status != 0 && e.aus.empty()) {
        std::fprintf(stderr, "[wine-wiederholung] Start ohne Ausgabe (Status %d), Lauf wiederholt\n", e.status);
        // The second run uses the same directory, including whatever the first one left there.
        e = Prozess(prog, args, dir, opt).warte();
    }
    return e;
}

// flock belongs to the open file description, so this lock conflicts with one the program takes on
// its own open of the file. LOCK_NB makes a lock already held fail the test instead of hanging it.
Fremdsperre::Fremdsperre(const std::string& pfad, int art) : fd_(::open(pfad.c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_EQ(::flock(fd_, art | LOCK_NB), 0) << pfad;
}

Fremdsperre::~Fremdsperre() { ::close(fd_); }

// Ignores the runner prefix and uses execv, so exe must be a path, not a name to look up in PATH;
// a relative one is resolved in dir.
std::pair<int, long> spitze(const Programm& prog, const std::vector<std::string>& args, const std::string& dir,
                            const std::map<std::string, std::string>& env) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        std::vector<char*> av{const_cast<char*>(prog.exe.c_str())};
        for (const std::string& a : args) av.push_back(const_cast<char*>(a.c_str()));
        av.push_back(nullptr);
        for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        ::execv(av[0], av.data());
        ::_exit(127);
    }
    int st = 0;
    struct rusage ru {};
    // wait4 reports the usage of exactly this child. A failed fork is caught first, as waiting for
    // pid -1 would take any child.
    if (pid < 0 || ::wait4(pid, &st, 0, &ru) != pid || !WIFEXITED(st)) return {-1, 0};
    return {WEXITSTATUS(st), ru.ru_maxrss};
}

// Each zeile(i) must bring its own line break. The function has to stay void, because ASSERT
// leaves it with a plain return.
void schreibeStueckweise(const std::string& pfad, long zeilen, const std::function<std::string(long)>& zeile) {
    FILE* f = std::fopen(pfad.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::string stueck;
    for (long i = 0; i < zeilen; ++i) {
        stueck += zeile(i);
        // Writes once a piece reaches 1 MiB: lines of 100 bytes go out after 10486 of them. The
        // second condition flushes the remainder.
        if (stueck.size() >= (1u << 20) || i + 1 == zeilen) {
            ASSERT_EQ(std::fwrite(stueck.data(), 1, stueck.size(), f), stueck.size());
            stueck.clear();
        }
    }
    ASSERT_EQ(std::fclose(f), 0);
}

const char* stoerer() {
#ifdef PK_STOERER
    return PK_STOERER;
#else
    return "";
#endif
}

void pruefe(const Programm& prog, const std::vector<Fall>& faelle) {
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (unterWine() && (f.nurPosix || nurBytes(f.args))) continue;
        Verzeichnis d;
        std::filesystem::create_directory(d / "dir.d");
        for (const auto& [n, inhalt] : f.dateien) d.schreibe(n, inhalt);
        Optionen o;
        // Always entered, so a PKWANDL from the surrounding environment cannot leak in; nullopt
        // removes it.
        o.env["PKWANDL"] = f.pkwandl;
        Ergebnis e = starte(prog, f.args, d.pfad(), o);
        // EXPECT rather than ASSERT, so one mismatch does not hide the other checks or the cases
        // that follow.
        EXPECT_EQ(e.status, f.status);
        EXPECT_EQ(e.aus, konsole(prog.banner + f.aus));
        EXPECT_EQ(e.err, konsole(f.err));
        for (const auto& [n, inhalt] : f.danach) {
            if (inhalt)
                EXPECT_EQ(d.lies(n).value_or("<absent>"), *inhalt) << n;
            else
                EXPECT_FALSE(d.gibt(n)) << n << " must not exist";
        }
    }
}

std::string jetztLeer(const std::string& name, long long bytes) {
    return "Die Datei " + name + " ist jetzt leer; vorher hielt sie " + std::to_string(bytes) + " Bytes.\n";
}

int jahr() {
    std::time_t t = std::time(nullptr);
    std::tm l{};
    ::localtime_r(&t, &l);
    return l.tm_year + 1900;
}

}  // namespace pktest
