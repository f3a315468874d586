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
        ::CreateFileA(name, GENERIC_READ, teilen, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr), _O_RDONLY);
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
        HANDLE h = ::CreateFileA(name, GENERIC_WRITE, teilen, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return alsDeskriptor(h, _O_WRONLY);
        if (::GetLastError() != ERROR_FILE_NOT_FOUND) return -1;
        h = ::CreateFileA(name, GENERIC_WRITE | DELETE, teilen, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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

}  // namespace pk::os
