// The platform layer on Windows (mingw-w64): CRT descriptors in binary mode,
// file identity from the volume serial number and the file index.
#include "system/plattform.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace pk::os {

int oeffneLesen(const char* name) {
    int fd = ::_open(name, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) return -1;
    struct _stat64 st;
    if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFDIR) != 0) {
        ::_close(fd);
        return -1;
    }
    return fd;
}

int oeffneSchreiben(const char* name) {
    return ::_open(name, _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

long lies(int fd, void* buf, std::size_t n) {
    if (n > (1u << 30)) n = 1u << 30;
    return ::_read(fd, buf, static_cast<unsigned>(n));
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
std::atomic<bool> fortschritt{false};
std::atomic<void*> hauptThread{nullptr};

// The file cut to length 0, and the console's line break when a progress
// text stands.
void leere() {
    if (HANDLE h = geschuetzt.load(); h != nullptr) {  // not closed meanwhile
        LARGE_INTEGER null{};
        ::SetFilePointerEx(h, null, nullptr, FILE_BEGIN);
        ::SetEndOfFile(h);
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

void schuetze(int fd) { geschuetzt.store(fd >= 0 ? reinterpret_cast<void*>(handle(fd)) : nullptr); }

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
    HANDLE h = ::CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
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

const char* umgebung(const char* name) { return std::getenv(name); }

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
    const DWORD n = ::GetFullPathNameA(name.c_str(), 0, nullptr, nullptr);
    if (n == 0) return {};
    std::string p(n, '\0');
    const DWORD m = ::GetFullPathNameA(name.c_str(), n, p.data(), nullptr);
    if (m == 0 || m >= n) return {};
    p.resize(m);
    return p;
}

std::string programmOrdner() {
    std::string p(MAX_PATH, '\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameA(nullptr, p.data(), static_cast<DWORD>(p.size()));
        if (n == 0) return {};
        if (n < p.size()) {
            p.resize(n);
            break;
        }
        p.resize(p.size() * 2);
    }
    const std::size_t s = p.find_last_of("\\/");
    return s == std::string::npos ? std::string() : p.substr(0, s);
}

std::string alsUtf8(const std::string& name) {
    const int w = ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    if (w <= 0) return name;
    std::wstring breit(static_cast<std::size_t>(w), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), breit.data(), w);
    const int u = ::WideCharToMultiByte(CP_UTF8, 0, breit.data(), w, nullptr, 0, nullptr, nullptr);
    if (u <= 0) return name;
    std::string r(static_cast<std::size_t>(u), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, breit.data(), w, r.data(), u, nullptr, nullptr);
    return r;
}

}  // namespace pk::os
