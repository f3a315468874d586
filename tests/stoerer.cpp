// A preloaded library (LD_PRELOAD) that makes the calls the kernel rarely
// fails fail on one file, so that the programs' handling of them can be run:
//
//   PK_STOER_DATEI   the file, by the end of the name the program opens it by
//   PK_STOER_RUF     close | ftruncate | write | flock: that call fails on the
//                    file (EIO; flock ENOLCK, a file system that cannot lock);
//                    close closes the descriptor all the same, as Linux does
//   PK_STOER_LINK    at the open of the file, the name is first swapped for a
//                    symbolic link to this path: another process that swaps
//                    the file between a program's check and its open
//   PK_STOER_NEU     n: the n-th operator new of the process throws
//                    std::bad_alloc, as when the memory is used up
//   PK_STOER_ANSICHT descriptors opened by a name with this end, and stat of
//                    such a name, report another device and a modification
//                    time a second later: one file seen through a second
//                    mount that keeps times of its own (with PK_STOER_RUF
//                    flock, the locks through the two views do not meet)
//
// The file is told by device and inode, so its duplicated descriptors count.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

dev_t geraet;
ino_t knoten;
bool bekannt = false;

const char* wert(const char* name) {
    const char* w = std::getenv(name);
    return w != nullptr && *w != '\0' ? w : nullptr;
}

bool endetMit(const char* pfad, const char* variable) {
    const char* d = wert(variable);
    if (d == nullptr || pfad == nullptr) return false;
    std::size_t n = std::strlen(pfad), k = std::strlen(d);
    return n >= k && std::strcmp(pfad + n - k, d) == 0 && (n == k || pfad[n - k - 1] == '/');
}

bool gemeint(const char* pfad) { return endetMit(pfad, "PK_STOER_DATEI"); }

template <typename F>
F echt(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The kernel's answer, whatever the second view makes of it.
int echtesFstat(int fd, struct stat* st) { return echt<int (*)(int, struct stat*)>("fstat")(fd, st); }

bool stoert(const char* ruf, int fd) {
    const char* r = wert("PK_STOER_RUF");
    if (!bekannt || r == nullptr || std::strcmp(r, ruf) != 0) return false;
    struct stat st;
    return echtesFstat(fd, &st) == 0 && st.st_dev == geraet && st.st_ino == knoten;
}

// The descriptors opened through the second view.
constexpr int maxFd = 1024;
bool ansicht[maxFd];

void alsAnsicht(struct stat* st) {
    st->st_dev ^= 0x5A5A;
    st->st_mtim.tv_sec += 1;
}

void vorDemOeffnen(const char* pfad) {
    const char* ziel = wert("PK_STOER_LINK");
    if (ziel == nullptr || !gemeint(pfad)) return;
    std::string tmp = std::string(pfad) + ".stoer";
    ::unlink(tmp.c_str());
    if (::symlink(ziel, tmp.c_str()) == 0) ::rename(tmp.c_str(), pfad);
}

void nachDemOeffnen(const char* pfad, int fd) {
    struct stat st;
    if (fd >= 0 && fd < maxFd) ansicht[fd] = endetMit(pfad, "PK_STOER_ANSICHT");
    if (fd >= 0 && gemeint(pfad) && echtesFstat(fd, &st) == 0) {
        geraet = st.st_dev;
        knoten = st.st_ino;
        bekannt = true;
    }
}

using OpenF = int (*)(const char*, int, ...);

int oeffne(const char* name, const char* pfad, int flags, mode_t mode) {
    vorDemOeffnen(pfad);
    int fd = echt<OpenF>(name)(pfad, flags, mode);
    nachDemOeffnen(pfad, fd);
    return fd;
}

// The n-th allocation fails; every other goes to the next operator new
// (the C++ runtime's, or a sanitizer's).
long neue = 0;

template <typename F, typename... A>
void* neu(const char* name, A... a) {
    static const long ziel = [] {
        const char* w = wert("PK_STOER_NEU");
        return w != nullptr ? std::atol(w) : 0L;
    }();
    if (ziel > 0 && ++neue == ziel) throw std::bad_alloc();
    return echt<F>(name)(a...);
}

}  // namespace

void* operator new(std::size_t n) { return neu<void* (*)(std::size_t)>("_Znwm", n); }
void* operator new[](std::size_t n) { return neu<void* (*)(std::size_t)>("_Znam", n); }
void* operator new(std::size_t n, std::align_val_t a) {
    return neu<void* (*)(std::size_t, std::align_val_t)>("_ZnwmSt11align_val_t", n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return neu<void* (*)(std::size_t, std::align_val_t)>("_ZnamSt11align_val_t", n, a);
}

extern "C" {

int open(const char* pfad, int flags, ...) {
    va_list a;
    va_start(a, flags);
    mode_t mode = (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(a, int)) : 0;
    va_end(a);
    return oeffne("open", pfad, flags, mode);
}

int open64(const char* pfad, int flags, ...) {
    va_list a;
    va_start(a, flags);
    mode_t mode = (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(a, int)) : 0;
    va_end(a);
    return oeffne("open64", pfad, flags, mode);
}

int __open_2(const char* pfad, int flags) { return oeffne("open", pfad, flags, 0); }
int __open64_2(const char* pfad, int flags) { return oeffne("open64", pfad, flags, 0); }

int fstat(int fd, struct stat* st) {
    int r = echtesFstat(fd, st);
    if (r == 0 && fd >= 0 && fd < maxFd && ansicht[fd]) alsAnsicht(st);
    return r;
}

int fstat64(int fd, struct stat64* st) {
    int r = echt<int (*)(int, struct stat64*)>("fstat64")(fd, st);
    if (r == 0 && fd >= 0 && fd < maxFd && ansicht[fd]) alsAnsicht(reinterpret_cast<struct stat*>(st));
    return r;
}

int stat(const char* pfad, struct stat* st) {
    int r = echt<int (*)(const char*, struct stat*)>("stat")(pfad, st);
    if (r == 0 && endetMit(pfad, "PK_STOER_ANSICHT")) alsAnsicht(st);
    return r;
}

int stat64(const char* pfad, struct stat64* st) {
    int r = echt<int (*)(const char*, struct stat64*)>("stat64")(pfad, st);
    if (r == 0 && endetMit(pfad, "PK_STOER_ANSICHT")) alsAnsicht(reinterpret_cast<struct stat*>(st));
    return r;
}

int close(int fd) {
    if (fd >= 0 && fd < maxFd) ansicht[fd] = false;
    if (stoert("close", fd)) {
        echt<int (*)(int)>("close")(fd);
        errno = EIO;
        return -1;
    }
    return echt<int (*)(int)>("close")(fd);
}

int ftruncate(int fd, off_t n) {
    if (stoert("ftruncate", fd)) {
        errno = EIO;
        return -1;
    }
    return echt<int (*)(int, off_t)>("ftruncate")(fd, n);
}

int ftruncate64(int fd, off_t n) {
    if (stoert("ftruncate", fd)) {
        errno = EIO;
        return -1;
    }
    return echt<int (*)(int, off_t)>("ftruncate64")(fd, n);
}

ssize_t write(int fd, const void* b, size_t n) {
    if (stoert("write", fd)) {
        errno = EIO;
        return -1;
    }
    return echt<ssize_t (*)(int, const void*, size_t)>("write")(fd, b, n);
}

int flock(int fd, int art) {
    if (stoert("flock", fd)) {
        errno = ENOLCK;
        return -1;
    }
    return echt<int (*)(int, int)>("flock")(fd, art);
}

}  // extern "C"
