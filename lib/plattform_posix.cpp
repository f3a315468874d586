/*
 * Carries out the platform layer on POSIX with thin wrappers over system calls, which report
 * failure by value: -1, false or an id that is not valid. Opening, reading and writing start again
 * when a signal interrupts them, so no caller has to deal with EINTR. A descriptor belongs to the
 * caller once it is returned and goes back through schliesse.
 */
#include "plattform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pk::os {

int oeffneLesen(const char* name) {
    int fd;
    do fd = ::open(name, O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    // open succeeds on a directory with O_RDONLY, so the kind is asked afterwards, of the
    // descriptor and not of the name, which could by then mean another file.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int oeffneSchreiben(const char* name) {
    int fd;
    do fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

long lies(int fd, void* buf, std::size_t n) {
    ssize_t r;
    do r = ::read(fd, buf, n);
    while (r < 0 && errno == EINTR);
    return static_cast<long>(r);
}

long schreibe(int fd, const void* buf, std::size_t n) {
    ssize_t r;
    // A short write is not continued: the result can be less than n, and the rest is the caller's
    // to write.
    do r = ::write(fd, buf, n);
    while (r < 0 && errno == EINTR);
    return static_cast<long>(r);
}

bool leere(int fd) {
    struct stat st;
    // The file offset stays where it was: a write further on would leave zero bytes before it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return ::ftruncate(fd, 0) == 0;
}

void schliesse(int fd) { ::close(fd); }

static DateiId ausStat(const struct stat& st) {
    DateiId id;
    id.geraet = static_cast<std::uint64_t>(st.st_dev);
    id.knoten = static_cast<std::uint64_t>(st.st_ino);
    id.gueltig = true;
    return id;
}

DateiId idVon(int fd) {
    struct stat st;
    // An id that is not valid equals nothing, not even another failed one.
    if (::fstat(fd, &st) != 0) return {};
    return ausStat(st);
}

DateiId idVon(const char* name) {
    struct stat st;
    if (::stat(name, &st) != 0) return {};
    return ausStat(st);
}

int jahr() {
    std::time_t t = std::time(nullptr);
    struct tm lokal;
    if (::localtime_r(&t, &lokal) == nullptr) return 1970;
    return lokal.tm_year + 1900;
}

const char* umgebung(const char* name) { return std::getenv(name); }

bool istTerminal(int fd) { return ::isatty(fd) != 0; }

// The code set of the user's locale, read the way setlocale would find it
// (LC_ALL, then LC_CTYPE, then LANG) without changing the C locale, so that
// the programs' own character classes stay as they are.
bool utf8Terminal(int fd) {
    if (!::isatty(fd)) return false;
    const char* namen[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    const char* wert = nullptr;
    for (const char* n : namen) {
        const char* w = std::getenv(n);
        // An empty variable counts as unset. The first one with a value decides alone: LC_ALL=C
        // beside LANG=de_DE.UTF-8 gives false.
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
    // At most seven characters are kept, which is enough to tell: "utf-8@euro" becomes "UTF8",
    // "ISO-8859-1" is cut to "ISO8859" and does not match.
    for (const char* c = cs; *c != '\0' && *c != '@' && k < sizeof norm - 1; ++c) {
        if (*c == '-' || *c == '_') continue;
        char z = *c;
        if (z >= 'a' && z <= 'z') z = static_cast<char>(z - 'a' + 'A');
        norm[k++] = z;
    }
    norm[k] = '\0';
    return std::strcmp(norm, "UTF8") == 0;
}

void konsoleRoh() {}

}  // namespace pk::os
