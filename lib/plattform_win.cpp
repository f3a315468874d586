// The platform layer on Windows (mingw-w64): CRT descriptors in binary mode,
// file identity from the volume serial number and the file index.
#include "plattform.h"

#include <cstdlib>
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
    // The descriptor is asked once it is open; on a directory or a failed query it is closed here,
    // as the caller gets just -1.
    if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFDIR) != 0) {
        ::_close(fd);
        return -1;
    }
    return fd;
}

int oeffneSchreiben(const char* name) {
    return ::_open(name, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

long lies(int fd, void* buf, std::size_t n) {
    // _read takes an unsigned count and returns an int, so a request is cut to 1 GiB, which fits
    // both. The caller sees a short count and has to ask again for the rest.
    if (n > (1u << 30)) n = 1u << 30;
    return ::_read(fd, buf, static_cast<unsigned>(n));
}

long schreibe(int fd, const void* buf, std::size_t n) {
    if (n > (1u << 30)) n = 1u << 30;
    return ::_write(fd, buf, static_cast<unsigned>(n));
}

bool leere(int fd) {
    HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    // A console or a pipe is no disk file and gives false before anything is cut.
    if (h == INVALID_HANDLE_VALUE || ::GetFileType(h) != FILE_TYPE_DISK) return false;
    return ::_chsize_s(fd, 0) == 0;
}

void schliesse(int fd) { ::_close(fd); }

static DateiId ausHandle(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    if (h == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(h, &info)) return {};
    DateiId id;
    id.geraet = info.dwVolumeSerialNumber;
    // The index comes in two 32-bit halves. The high one is widened first, since shifting a 32-bit
    // value by 32 is undefined: high 1 and low 5 give 4294967301.
    id.knoten = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    id.gueltig = true;
    return id;
}

DateiId idVon(int fd) { return ausHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))); }

DateiId idVon(const char* name) {
    // Access 0 asks for attributes alone and all sharing is allowed, so a file another program has
    // open can mostly still be identified. Without FILE_FLAG_BACKUP_SEMANTICS a directory could
    // not be opened.
    HANDLE h = ::CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    DateiId id = ausHandle(h);
    ::CloseHandle(h);
    return id;
}

int jahr() {
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    return t.wYear;
}

const char* umgebung(const char* name) { return std::getenv(name); }

bool istTerminal(int fd) {
    DWORD modus;
    // The call succeeds on console handles alone, so a file, a pipe or NUL gives false; the mode
    // it fills in is not used.
    return ::GetConsoleMode(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), &modus) != 0;
}

bool utf8Terminal(int fd) { return istTerminal(fd) && ::GetConsoleOutputCP() == CP_UTF8; }

// The programs write CR LF themselves; the CRT must not add a CR of its own.
void konsoleRoh() { ::_setmode(1, _O_BINARY); }

}  // namespace pk::os
