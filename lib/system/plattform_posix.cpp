#include "system/plattform.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/mman.h>
#if defined(__linux__)
#include <sys/random.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

namespace pk::os {

char** argumente(int&, char** argv) { return argv; }

int oeffneLesen(const char* name) {
    int fd;
    do fd = ::open(name, O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// An existing file is opened as it is; only a name that is absent is
// created, by this open alone (O_EXCL), so that the run knows the file is
// its own. A name that comes and goes meanwhile is tried again; a dangling
// link, which O_EXCL never follows, is opened as before and counts as
// existing.
int oeffneSchreiben(const char* name, bool& erstellt) {
    erstellt = false;
    for (int versuch = 0; versuch < 8; ++versuch) {
        int fd;
        do fd = ::open(name, O_WRONLY | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != ENOENT) return fd;
        do fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            erstellt = true;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    int fd;
    do fd = ::open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

namespace {
// Only async-signal-safe calls: a signal handler removes by this too.
bool nenntDatei(int fd, const char* name) {
    struct stat a, b;
    return ::fstat(fd, &a) == 0 && ::stat(name, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
}  // namespace

bool entferne(int fd, const char* name) { return nenntDatei(fd, name) && ::unlink(name) == 0; }

long lies(int fd, void* buf, std::size_t n) {
    ssize_t r;
    do r = ::read(fd, buf, n);
    while (r < 0 && errno == EINTR);
    return static_cast<long>(r);
}

long liesAb(int fd, void* buf, std::size_t n, std::uint64_t ab) {
    ssize_t r;
    do r = ::pread(fd, buf, n, static_cast<off_t>(ab));
    while (r < 0 && errno == EINTR);
    return static_cast<long>(r);
}

long schreibe(int fd, const void* buf, std::size_t n) {
    ssize_t r;
    do r = ::write(fd, buf, n);
    while (r < 0 && errno == EINTR);
    return static_cast<long>(r);
}

bool istRegulaer(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

bool kuerze(int fd) {
    if (!istRegulaer(fd)) return false;
    int r;
    do r = ::ftruncate(fd, 0);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

int dupliziere(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 3); }

// A close that is interrupted has closed the descriptor all the same on
// Linux: it is never repeated.
bool schliesse(int fd) { return ::close(fd) == 0; }

Sperre sperre(int fd, bool exklusiv) {
    if (!istRegulaer(fd)) return Sperre::ohne;
    int r;
    do r = ::flock(fd, (exklusiv ? LOCK_EX : LOCK_SH) | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r == 0) return Sperre::gesetzt;
    return errno == EWOULDBLOCK ? Sperre::gehalten : Sperre::ohne;
}

void standardKanaele() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int n = ::open("/dev/null", O_RDWR);  // the lowest free descriptor: fd itself
        if (n >= 0 && n != fd) {
            ::dup2(n, fd);
            ::close(n);
        }
    }
}

namespace {

// What the signal handler reads: only lock-free atomics.
std::atomic<int> geschuetzt{-1};
std::atomic<const char*> entfernen{nullptr};  // the name of a file the run made
std::atomic<bool> fortschritt{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<const char*>::is_always_lock_free);

// Every signal whose default action ends the process and that can be caught,
// but SIGPIPE and SIGXFSZ (ignored: a failed write is reported as such). The
// real-time signals are added at run time.
constexpr int abbrechende[] = {
    SIGINT,    SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGIO
    SIGIO,
#elif defined(SIGPOLL)
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
    SIGSEGV,   SIGBUS,  SIGFPE, SIGILL,  SIGABRT, SIGTRAP, SIGSYS,
};

void alleAbbrechenden(sigset_t& s) {
    sigemptyset(&s);
    for (int sig : abbrechende) sigaddset(&s, sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&s, sig);
}

// Only async-signal-safe calls: ftruncate, fstat, stat, unlink, poll,
// write, sigaction, sigprocmask, raise. The program never returns from here.
// A file the run made is emptied first, so that it is empty should its name
// have gone elsewhere meanwhile. The console's line break is written only
// when standard output takes it at once: a run whose console nobody reads
// must still end and free its locks.
extern "C" void beiSignal(int sig) {
    int fd = geschuetzt.load();
    if (fd >= 0) {
        (void)!::ftruncate(fd, 0);
        if (const char* name = entfernen.load(); name != nullptr && nenntDatei(fd, name)) ::unlink(name);
        if (fortschritt.load()) {
            pollfd p{1, POLLOUT, 0};
            if (::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) != 0)
                (void)!::write(1, zeilenumbruch, std::strlen(zeilenumbruch));
        }
    }
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, sig);
    ::sigprocmask(SIG_UNBLOCK, &s, nullptr);
    ::raise(sig);  // the default action: ended by this signal
    ::_exit(128 + sig);  // not reached
}

// The handler's own stack: a stack overflow still empties the file.
alignas(16) char signalStapel[1 << 16];

}  // namespace

void signaleEinrichten() {
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
    stack_t st{};
    st.ss_sp = signalStapel;
    st.ss_size = sizeof signalStapel;
    bool stapel = ::sigaltstack(&st, nullptr) == 0;
    struct sigaction sa {};
    sa.sa_handler = beiSignal;
    sa.sa_flags = stapel ? SA_ONSTACK : 0;
    alleAbbrechenden(sa.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sigismember(&sa.sa_mask, sig) != 1) continue;
        struct sigaction alt {};
        if (::sigaction(sig, nullptr, &alt) != 0 || alt.sa_handler == SIG_IGN) continue;  // nohup stays
        ::sigaction(sig, &sa, nullptr);
    }
}

void schuetze(int fd, const char* name) {
    // never a name without its descriptor: the handler reads them one by one
    if (fd < 0) geschuetzt.store(-1);
    entfernen.store(name);
    if (fd >= 0) geschuetzt.store(fd);
}

void fortschrittSteht(bool ja) { fortschritt.store(ja, std::memory_order_relaxed); }

static DateiId ausStat(const struct stat& st) {
    DateiId id;
    id.geraet = static_cast<std::uint64_t>(st.st_dev);
    id.knoten = static_cast<std::uint64_t>(st.st_ino);
    id.groesse = static_cast<std::uint64_t>(st.st_size);
    id.zeit = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.art = S_ISREG(st.st_mode)                            ? DateiId::Art::regulaer
             : S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ? DateiId::Art::strom
                                                            : DateiId::Art::sonst;
    id.gueltig = true;
    return id;
}

DateiId idVon(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return {};
    DateiId id = ausStat(st);
    if (S_ISCHR(st.st_mode) && ::isatty(fd)) id.art = DateiId::Art::terminal;
    return id;
}

DateiId idVon(const char* name) {
    struct stat st;
    if (::stat(name, &st) != 0) return {};
    return ausStat(st);
}

std::string zwischenordner() {
    const char* t = std::getenv("TMPDIR");
    return t != nullptr && *t != '\0' ? t : P_tmpdir;
}

std::FILE* zwischendatei(const std::string& ordner) {
    std::string name = ordner;
    if (name.empty() || name.back() != '/') name += '/';
    name += "pkwandl-XXXXXX";
    int fd;
    do fd = ::mkostemp(name.data(), O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return nullptr;
    std::FILE* f = ::unlink(name.c_str()) == 0 ? ::fdopen(fd, "w+b") : nullptr;
    if (f == nullptr) ::close(fd);
    return f;
}

int jahr() {
    std::time_t t = std::time(nullptr);
    struct tm lokal;
    if (::localtime_r(&t, &lokal) == nullptr) return 1970;
    return lokal.tm_year + 1900;
}

Ortszeit ortszeit(std::int64_t sekunden) {
    const std::time_t t = static_cast<std::time_t>(sekunden);
    struct tm lokal;
    Ortszeit o;
    if (::localtime_r(&t, &lokal) == nullptr) return o;
    o.jahr = lokal.tm_year + 1900;
    o.monat = lokal.tm_mon + 1;
    o.tag = lokal.tm_mday;
    o.stunde = lokal.tm_hour;
    o.minute = lokal.tm_min;
    return o;
}

std::int64_t jetzt() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::uint64_t zufall() {
    std::uint64_t z = 0;
#if defined(__linux__)
    if (::getrandom(&z, sizeof z, 0) == static_cast<ssize_t>(sizeof z)) return z;
#endif
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        const bool ganz = ::read(fd, &z, sizeof z) == static_cast<ssize_t>(sizeof z);
        ::close(fd);
        if (ganz) return z;
    }
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return z ^ (static_cast<std::uint64_t>(t.tv_sec) * 1000000007u + static_cast<std::uint64_t>(t.tv_nsec)) ^
           (static_cast<std::uint64_t>(::getpid()) << 32);
}

const char* umgebung(const char* name) { return std::getenv(name); }

bool istTerminal(int fd) { return ::isatty(fd) != 0; }

bool utf8Terminal(int fd) { return ::isatty(fd) && argumenteUtf8(); }

// The code set of the user's locale, read the way setlocale would find it
// (LC_ALL, then LC_CTYPE, then LANG) without changing the C locale, so that
// the programs' own character classes stay as they are.
bool argumenteUtf8() {
    const char* namen[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    const char* wert = nullptr;
    for (const char* n : namen) {
        const char* w = std::getenv(n);
        if (w != nullptr && *w != '\0') {
            wert = w;
            break;
        }
    }
    if (wert == nullptr) return false;
    const char* punkt = std::strchr(wert, '.');
    if (punkt == nullptr) return false;
    const char* cs = punkt + 1;
    // "UTF-8", "utf8", "UTF8@euro" and the like
    char norm[8];
    std::size_t k = 0;
    for (const char* c = cs; *c != '\0' && *c != '@' && k < sizeof norm - 1; ++c) {
        if (*c == '-' || *c == '_') continue;
        char z = *c;
        if (z >= 'a' && z <= 'z') z = static_cast<char>(z - 'a' + 'A');
        norm[k++] = z;
    }
    norm[k] = '\0';
    return std::strcmp(norm, "UTF8") == 0;
}

bool geraet(const char*) { return false; }

std::string nameFuerBibliothek(const std::string& name) { return name; }

void konsoleRoh() {}

void grosseSeiten(void* p, std::size_t n) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t seite = std::uintptr_t{1} << 21;
    const std::uintptr_t a = (reinterpret_cast<std::uintptr_t>(p) + seite - 1) & ~(seite - 1);
    const std::uintptr_t e = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(seite - 1);
    if (e > a) ::madvise(reinterpret_cast<void*>(a), e - a, MADV_HUGEPAGE);
#else
    (void)p, (void)n;
#endif
}

std::string absolut(const std::string& name) {
    if (name.starts_with('/')) return name;
    std::string ordner(256, '\0');
    while (::getcwd(ordner.data(), ordner.size()) == nullptr) {
        if (errno != ERANGE) return {};
        ordner.resize(ordner.size() * 2);
    }
    ordner.resize(std::strlen(ordner.c_str()));
    std::string_view rest = name;
    while (rest.starts_with("./")) rest.remove_prefix(2);
    if (!ordner.ends_with('/')) ordner += '/';
    return ordner.append(rest);
}

std::string programmOrdner() {
    std::string p(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", p.data(), p.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= p.size()) return {};
    p.resize(static_cast<std::size_t>(n));
    return p.substr(0, p.find_last_of('/'));
}

}  // namespace pk::os
