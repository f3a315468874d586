// The few operating-system calls the standard library lacks: raw file
// descriptors (binary mode, our own DOS text rules on top), directory refusal,
// truncation, file identity, the year, the environment and the terminal.
// Everything platform-specific lives behind this header and nowhere else.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pk::os {

// Opens an existing file for reading in binary mode. Refuses a directory,
// which could be opened but never read as a text file. -1 on failure.
int oeffneLesen(const char* name);

// Creates or empties a file for writing, binary mode. -1 on failure.
int oeffneSchreiben(const char* name);

// One read or write call (interrupted calls are repeated). -1 on error.
long lies(int fd, void* buf, std::size_t n);
long schreibe(int fd, const void* buf, std::size_t n);

// Cuts an open file to length 0; false when that is impossible (a device).
bool leere(int fd);

void schliesse(int fd);

// Identity of a file (device and inode, or their equivalent). Two names or
// descriptors with equal, valid ids are the same file, links included.
struct DateiId {
    std::uint64_t geraet = 0;
    std::uint64_t knoten = 0;
    bool gueltig = false;
    bool operator==(const DateiId& o) const {
        return gueltig && o.gueltig && geraet == o.geraet && knoten == o.knoten;
    }
};
DateiId idVon(int fd);
DateiId idVon(const char* name);

// The local calendar year, four digits.
int jahr();

// The value of an environment variable, or nullptr when it is not set.
const char* umgebung(const char* name);

bool istTerminal(int fd);

// True when fd is a terminal that shows UTF-8 (a UTF-8 locale on POSIX, code
// page 65001 on a Windows console). Does not touch the C locale.
bool utf8Terminal(int fd);

// Prepares standard output for raw bytes (binary mode where that matters).
void konsoleRoh();

// The console line break: LF on POSIX, CR LF on Windows.
#ifdef _WIN32
inline constexpr const char* zeilenumbruch = "\r\n";
#else
inline constexpr const char* zeilenumbruch = "\n";
#endif

}  // namespace pk::os
