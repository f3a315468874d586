// The platform layer on Windows (mingw-w64): CRT descriptors in binary mode,
// file identity from the volume serial number and the file index.
// rand_s, the system's random source, is declared only when asked for
#define _CRT_RAND_S
#include "system/plattform.h"

#include "system/cp437.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <vector>
#include <windows.h>

// The C runtime's own split of the command line, in UTF-16: the same rules
// as that of argv, applied to what the system holds.
struct _startupinfo;
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int globbing, _startupinfo* info);

namespace pk::os {

namespace {

// Code page 437 in UTF-16: ASCII and the control bytes as they are, from
// 0x80 up the characters of the files' code page.
struct Breit {
    wchar_t z[256];
};
const Breit breit = [] {
    Breit b{};
    for (unsigned c = 0; c < 256; ++c) {
        if (c < 0x80) {
            b.z[c] = static_cast<wchar_t>(c);
            continue;
        }
        const std::string_view u = cp437::utf8(static_cast<unsigned char>(c));
        const auto f = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(u[i]) & 0x3F); };
        const unsigned erstes = static_cast<unsigned char>(u[0]);
        b.z[c] = static_cast<wchar_t>(u.size() == 2 ? (erstes & 0x1F) << 6 | f(1)
                                                    : (erstes & 0x0F) << 12 | f(1) << 6 | f(2));
    }
    return b;
}();

void anhaengen(std::wstring& w, std::string_view s) {
    for (char c : s) w += breit.z[static_cast<unsigned char>(c)];
}

// An argument (or an environment variable's value) as the system gave it
// and in its code page 437 form, one byte for each character: bei[k] is
// where byte k's character begins in the UTF-16 form (a surrogate pair is
// one character), bei[size] its end.
struct Gegeben {
    std::string cp;
    std::wstring w;
    std::vector<std::size_t> bei;
};
// a deque: what it holds never moves, the programs keep pointers to cp
std::deque<Gegeben> gegeben;

const Gegeben& merke(std::wstring w) {
    Gegeben g;
    for (std::size_t i = 0; i < w.size(); ++i) {
        g.bei.push_back(i);
        const wchar_t z = w[i];
        if (z >= 0xD800 && z <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
            ++i;
            g.cp += '?';
            continue;
        }
        char b = '?';
        if (z < 0x80) {
            b = static_cast<char>(z);
        } else {
            for (unsigned c = 0x80; c < 256; ++c)
                if (breit.z[c] == z) b = static_cast<char>(c);
        }
        g.cp += b;
    }
    g.bei.push_back(w.size());
    g.w = std::move(w);
    return gegeben.emplace_back(std::move(g));
}

// The UTF-16 form of a name of the programs (code page 437). A name without
// "?" converts as it stands, losslessly. A "?" may stand for a character
// without a code page 437 form: the name is then taken from the argument it
// was made from, an argument as a whole, else the longest piece of one that
// begins the name and begins or ends the argument and holds every "?" of
// the name (a project name with ".KDL" appended, a page's ".html" for the
// input's extension, the file name of "-i="). When two arguments fit alike
// with different characters, which one the name came from is unknown: it
// keeps its "?", which names no file on Windows, so that the open fails
// rather than open the other one's file.
std::wstring weit(std::string_view n) {
    std::wstring r;
    const std::size_t f = n.find('?');
    if (f == std::string_view::npos) {
        anhaengen(r, n);
        return r;
    }
    const std::wstring* ganz = nullptr;
    bool zweideutig = false;
    for (const Gegeben& g : gegeben) {
        if (g.cp != n) continue;
        if (ganz != nullptr && *ganz != g.w) zweideutig = true;
        ganz = &g.w;
    }
    if (ganz != nullptr && !zweideutig) return *ganz;
    if (ganz == nullptr) {
        const std::size_t l = n.rfind('?') + 1;  // the "?" from f to l
        std::size_t laenge = 0;
        for (const Gegeben& g : gegeben) {
            for (std::size_t s = 0; s + (l - f) <= g.cp.size(); ++s) {
                if (g.cp.compare(s, l - f, n.substr(f, l - f)) != 0) continue;
                std::size_t p = f, q = s, e = l, t = s + (l - f);
                while (p > 0 && q > 0 && n[p - 1] == g.cp[q - 1]) --p, --q;
                while (e < n.size() && t < g.cp.size() && n[e] == g.cp[t]) ++e, ++t;
                if (p != 0 || (q != 0 && t != g.cp.size())) continue;
                std::wstring k;
                anhaengen(k, n.substr(0, p));
                k.append(g.w, g.bei[q], g.bei[t] - g.bei[q]);
                anhaengen(k, n.substr(e));
                if (e - p > laenge) {
                    laenge = e - p;
                    r = std::move(k);
                    zweideutig = false;
                } else if (e - p == laenge && k != r) {
                    zweideutig = true;
                }
            }
        }
        if (laenge > 0 && !zweideutig) return r;
    }
    r.clear();
    anhaengen(r, n);
    return r;
}

}  // namespace

char** argumente(int& argc, char** argv) {
    int n = 0;
    wchar_t** w = nullptr;
    wchar_t** env = nullptr;
    int modus = 0;
    if (::__wgetmainargs(&n, &w, &env, 0, reinterpret_cast<_startupinfo*>(&modus)) < 0 || w == nullptr) return argv;
    static std::vector<char*> neu;
    for (int i = 0; i < n; ++i) neu.push_back(const_cast<char*>(merke(w[i]).cp.c_str()));
    neu.push_back(nullptr);
    argc = n;
    return neu.data();
}

namespace {

// A handle as a CRT descriptor, binary, not inherited; the handle closed
// when that fails.
int alsDeskriptor(HANDLE h, int art) {
    if (h == INVALID_HANDLE_VALUE) return -1;
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), art | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) ::CloseHandle(h);
    return fd;
}
// Every file is shared for deletion too: an output the run made is opened
// with the right to delete it, which another open must allow.
constexpr DWORD teilen = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
}  // namespace

int oeffneLesen(const char* name) {
    int fd = alsDeskriptor(
        ::CreateFileW(weit(name).c_str(), GENERIC_READ, teilen, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
        _O_RDONLY);
    if (fd < 0) return -1;
    struct _stat64 st;
    if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFDIR) != 0) {
        ::_close(fd);
        return -1;
    }
    return fd;
}

// An existing file is opened as it is; an absent name is created by this
// open alone (CREATE_NEW), with the right to delete it while it is open.
int oeffneSchreiben(const char* name, bool& erstellt) {
    erstellt = false;
    for (int versuch = 0; versuch < 8; ++versuch) {
        HANDLE h = ::CreateFileW(weit(name).c_str(), GENERIC_WRITE, teilen, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return alsDeskriptor(h, _O_WRONLY);
        if (::GetLastError() != ERROR_FILE_NOT_FOUND) return -1;
        h = ::CreateFileW(weit(name).c_str(), GENERIC_WRITE | DELETE, teilen, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            erstellt = true;
            return alsDeskriptor(h, _O_WRONLY);
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) return -1;
    }
    return -1;
}

namespace {
// Deleted once its last handle is closed, as the end of the process does.
bool loesche(HANDLE h) {
    FILE_DISPOSITION_INFO weg{};
    weg.DeleteFile = TRUE;
    return h != INVALID_HANDLE_VALUE && ::SetFileInformationByHandle(h, FileDispositionInfo, &weg, sizeof weg);
}
}  // namespace

bool entferne(int fd, const char*) { return loesche(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))); }

long lies(int fd, void* buf, std::size_t n) {
    if (n > (1u << 30)) n = 1u << 30;
    return ::_read(fd, buf, static_cast<unsigned>(n));
}

// The descriptor's position kept: ReadFile at an offset would move it.
long liesAb(int fd, void* buf, std::size_t n, std::uint64_t ab) {
    const long long da = ::_lseeki64(fd, 0, SEEK_CUR);
    if (da < 0 || ::_lseeki64(fd, static_cast<long long>(ab), SEEK_SET) < 0) return -1;
    const long r = lies(fd, buf, n);
    ::_lseeki64(fd, da, SEEK_SET);
    return r;
}

long schreibe(int fd, const void* buf, std::size_t n) {
    if (n > (1u << 30)) n = 1u << 30;
    return ::_write(fd, buf, static_cast<unsigned>(n));
}

static HANDLE handle(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

bool istRegulaer(int fd) {
    HANDLE h = handle(fd);
    return h != INVALID_HANDLE_VALUE && ::GetFileType(h) == FILE_TYPE_DISK;
}

bool kuerze(int fd) { return istRegulaer(fd) && ::_chsize_s(fd, 0) == 0; }

int dupliziere(int fd) { return ::_dup(fd); }

bool schliesse(int fd) { return ::_close(fd) == 0; }

Sperre sperre(int fd, bool exklusiv) {
    if (!istRegulaer(fd)) return Sperre::ohne;
    OVERLAPPED ov{};
    DWORD art = (exklusiv ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
    if (::LockFileEx(handle(fd), art, 0, MAXDWORD, MAXDWORD, &ov)) return Sperre::gesetzt;
    return ::GetLastError() == ERROR_LOCK_VIOLATION ? Sperre::gehalten : Sperre::ohne;
}

void standardKanaele() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::_get_osfhandle(fd) != -1) continue;
        int n = ::_open("NUL", _O_RDWR | _O_BINARY);
        if (n >= 0 && n != fd) {
            ::_dup2(n, fd);
            ::_close(n);
        }
    }
}

namespace {

// The console control handler runs on a thread of its own: it stops the
// main thread, so that no write of it reaches the file after the cut.
std::atomic<void*> geschuetzt{nullptr};
std::atomic<bool> entfernen{false};  // the run made the file
std::atomic<bool> fortschritt{false};
std::atomic<void*> hauptThread{nullptr};

// The file cut to length 0, and the console's line break when a progress
// text stands.
void leere() {
    if (HANDLE h = geschuetzt.load(); h != nullptr) {  // not closed meanwhile
        LARGE_INTEGER null{};
        ::SetFilePointerEx(h, null, nullptr, FILE_BEGIN);
        ::SetEndOfFile(h);
        if (entfernen.load()) loesche(h);
        // a pipe may be full and nobody reading it: the handler never waits
        HANDLE aus = ::GetStdHandle(STD_OUTPUT_HANDLE);
        if (fortschritt.load() && ::GetFileType(aus) != FILE_TYPE_PIPE) {
            DWORD n;
            ::WriteFile(aus, zeilenumbruch, 2, &n, nullptr);
        }
    }
}

BOOL WINAPI beiStrgC(DWORD) {
    if (geschuetzt.load() == nullptr) return FALSE;  // the default: ExitProcess(0xC000013A)
    ::SuspendThread(static_cast<HANDLE>(hauptThread.load()));
    leere();
    ::ExitProcess(0xC000013A);
    return TRUE;
}

// A crash runs this on the thread that crashed: the process ends with the
// exception's code, as it would have without it.
LONG WINAPI beiAbsturz(EXCEPTION_POINTERS* e) {
    leere();
    ::TerminateProcess(::GetCurrentProcess(), e->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// abort: the C runtime's status 3.
extern "C" void beiAbbruch(int) {
    leere();
    ::_exit(3);
}

}  // namespace

void signaleEinrichten() {
    HANDLE h = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &h, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    hauptThread.store(h);
    ::SetConsoleCtrlHandler(beiStrgC, TRUE);
    ::SetUnhandledExceptionFilter(beiAbsturz);
    ::signal(SIGABRT, beiAbbruch);
}

void schuetze(int fd, const char* name) {
    if (fd < 0) geschuetzt.store(nullptr);
    entfernen.store(name != nullptr);
    if (fd >= 0) geschuetzt.store(reinterpret_cast<void*>(handle(fd)));
}

void fortschrittSteht(bool ja) { fortschritt.store(ja, std::memory_order_relaxed); }

// The 128-bit file id of the volume; where a system has none, the file
// index. (The handles of standard output that wine gives for a file answer
// only the first, and with volume 0.)
static DateiId ausHandle(HANDLE h) {
    if (h == INVALID_HANDLE_VALUE) return {};
    DateiId id;
    FILE_ID_INFO fi;
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileInformationByHandleEx(h, FileIdInfo, &fi, sizeof fi)) {
        id.geraet = fi.VolumeSerialNumber;
        id.geraetUnbekannt = id.geraet == 0;
        std::memcpy(&id.knoten, fi.FileId.Identifier, 8);
        std::memcpy(&id.knotenHoch, fi.FileId.Identifier + 8, 8);
    } else if (::GetFileInformationByHandle(h, &info)) {
        id.geraet = info.dwVolumeSerialNumber;
        id.knoten = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    } else {
        return {};
    }
    // size and time of writing, for one file seen through two volumes
    if (::GetFileInformationByHandle(h, &info)) {
        id.groesse = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        id.zeit = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                            info.ftLastWriteTime.dwLowDateTime) *
                  100;
    }
    const DWORD typ = ::GetFileType(h);
    DWORD modus;
    if (typ == FILE_TYPE_DISK)
        id.art = DateiId::Art::regulaer;
    else if (typ == FILE_TYPE_PIPE)
        id.art = DateiId::Art::strom;
    else if (::GetConsoleMode(h, &modus))
        id.art = DateiId::Art::terminal;
    id.gueltig = true;
    return id;
}

DateiId idVon(int fd) { return ausHandle(handle(fd)); }

DateiId idVon(const char* name) {
    HANDLE h = ::CreateFileW(weit(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    DateiId id = ausHandle(h);
    ::CloseHandle(h);
    return id;
}

std::string zwischenordner() {
    const char* t = std::getenv("TMPDIR");
    if (t != nullptr && *t != '\0') return t;
    char p[MAX_PATH + 1];
    const DWORD n = ::GetTempPathA(sizeof p, p);
    if (n == 0 || n > MAX_PATH) return ".";
    std::string ordner(p, n);
    // without the closing backslash, as a message names a folder; a drive's
    // root keeps it
    if (ordner.size() > 3 && (ordner.back() == '\\' || ordner.back() == '/')) ordner.pop_back();
    return ordner;
}

std::FILE* zwischendatei(const std::string& ordner) {
    // a name of its own, made anew when another process has just taken it
    static unsigned laufend = 0;
    std::string vorn = ordner;
    if (vorn.empty() || (vorn.back() != '\\' && vorn.back() != '/')) vorn += '\\';
    vorn += "pkwandl-" + std::to_string(::GetCurrentProcessId()) + "-";
    for (int versuch = 0; versuch < 100; ++versuch) {
        const std::string name = vorn + std::to_string(++laufend) + ".tmp";
        HANDLE h = ::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS) continue;
            return nullptr;
        }
        const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY | _O_NOINHERIT);
        if (fd < 0) {
            ::CloseHandle(h);
            return nullptr;
        }
        std::FILE* f = ::_fdopen(fd, "w+b");
        if (f == nullptr) ::_close(fd);
        return f;
    }
    return nullptr;
}

int jahr() {
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    return t.wYear;
}

const char* umgebung(const char* name) {
    std::wstring n;
    anhaengen(n, name);
    std::wstring w(64, L'\0');
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);  // an empty value gives 0 as well
        const DWORD k = ::GetEnvironmentVariableW(n.c_str(), w.data(), static_cast<DWORD>(w.size()));
        if (k == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return nullptr;
            w.clear();
            break;
        }
        if (k < w.size()) {
            w.resize(k);
            break;
        }
        w.resize(k);  // too small: k holds its size with the closing zero
    }
    return merke(std::move(w)).cp.c_str();
}

// The device rule on the name's UTF-16 form, each character that is no
// ASCII and none of the three superscripts as one that names no device.
bool geraet(const char* name) {
    std::string s;
    for (wchar_t z : weit(name))
        s += z < 0x80 ? static_cast<char>(z) : z == 0xB9 || z == 0xB2 || z == 0xB3 ? static_cast<char>(z) : '\x7F';
    return istGeraetename(s);
}

std::string nameFuerBibliothek(const std::string& name) {
    const std::wstring w = weit(name);
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string u(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), u.data(), n, nullptr, nullptr);
    return u;
}

Ortszeit ortszeit(std::int64_t sekunden) {
    const std::time_t t = static_cast<std::time_t>(sekunden);
    struct tm lokal;
    Ortszeit o;
    if (::localtime_s(&lokal, &t) != 0) return o;
    o.jahr = lokal.tm_year + 1900;
    o.monat = lokal.tm_mon + 1;
    o.tag = lokal.tm_mday;
    o.stunde = lokal.tm_hour;
    o.minute = lokal.tm_min;
    return o;
}

std::int64_t jetzt() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::uint64_t zufall() {
    unsigned int a = 0, b = 0;
    if (::rand_s(&a) == 0 && ::rand_s(&b) == 0) return static_cast<std::uint64_t>(a) << 32 | b;
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return static_cast<std::uint64_t>(t.QuadPart) * 0x9E3779B97F4A7C15ull ^ ::GetCurrentProcessId();
}

bool istTerminal(int fd) {
    DWORD modus;
    return ::GetConsoleMode(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), &modus) != 0;
}

bool utf8Terminal(int fd) { return istTerminal(fd) && ::GetConsoleOutputCP() == CP_UTF8; }

// The programs write CR LF themselves; the CRT must not add a CR of its own.
void konsoleRoh() {
    ::_setmode(1, _O_BINARY);
    ::_setmode(2, _O_BINARY);
}

void grosseSeiten(void*, std::size_t) {}

std::string absolut(const std::string& name) {
    const std::wstring w = weit(name);
    const DWORD n = ::GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
    if (n == 0) return {};
    std::wstring p(n, L'\0');
    const DWORD m = ::GetFullPathNameW(w.c_str(), n, p.data(), nullptr);
    if (m == 0 || m >= n) return {};
    p.resize(m);
    return merke(std::move(p)).cp;
}

std::string programmOrdner() {
    std::wstring p(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, p.data(), static_cast<DWORD>(p.size()));
        if (n == 0) return {};
        if (n < p.size()) {
            p.resize(n);
            break;
        }
        p.resize(p.size() * 2);
    }
    const std::size_t s = p.find_last_of(L"\\/");
    return s == std::wstring::npos ? std::string() : merke(p.substr(0, s)).cp;
}

}  // namespace pk::os
