// The few operating-system calls the standard library lacks: raw file
// descriptors (binary mode, our own DOS text rules on top), directory refusal,
// truncation, file identity, the year, the environment and the terminal.
// Everything platform-specific lives behind this header and nowhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace pk::os {

// The command line as the run takes it. On Windows it is read anew as the
// system holds it, in UTF-16, and each argument is taken in its code page
// 437 form (a character without one becomes "?"); its UTF-16 form stays
// behind, so that every file opened under that name, or under one made from
// it (an extension appended or replaced, an option's prefix cut off), is the
// file typed. Elsewhere argv as it is: file names are bytes. Called once, by
// the frame, before anything reads an argument.
char** argumente(int& argc, char** argv);

// Opens an existing file for reading in binary mode. Refuses a directory,
// which could be opened but never read as a text file. -1 on failure.
int oeffneLesen(const char* name);

// Opens a file for writing, binary mode, creating it when it is absent but
// leaving its bytes as they are: the caller compares it with its inputs and
// locks it before it empties it. `erstellt`: the name did not exist, this
// open made the file (on Windows it is opened so that it can be deleted
// while open). -1 on failure.
int oeffneSchreiben(const char* name, bool& erstellt);

// Removes the file that fd has open and `name` names, when the name still
// names that file (on Windows: through the handle, the name unused). False
// when it stays.
bool entferne(int fd, const char* name);

// One read or write call (interrupted calls are repeated). -1 on error.
long lies(int fd, void* buf, std::size_t n);
// One read at a place of a regular file, the descriptor's own position left
// as it is (-1 also for a pipe, which has none).
long liesAb(int fd, void* buf, std::size_t n, std::uint64_t ab);
long schreibe(int fd, const void* buf, std::size_t n);

bool istRegulaer(int fd);

// Cuts an open regular file to length 0; false when it is no regular file or
// the cut fails.
bool kuerze(int fd);

// A second descriptor of the same open file (-1 on failure).
int dupliziere(int fd);

// False when the close reports an error (some file systems report failed
// writes only there); the descriptor is gone either way.
bool schliesse(int fd);

// A lock on a whole regular file, never waited for: shared for an input,
// exclusive for the output. `gehalten` only when another open file holds a
// lock that conflicts; a file that is no regular file, or a file system that
// cannot lock, gives `ohne` and the run goes on unlocked.
enum class Sperre { gesetzt, gehalten, ohne };
Sperre sperre(int fd, bool exklusiv);

// Standard input, output and error that are closed at start are opened on
// the null device, so that no file the program opens takes their place.
void standardKanaele();

// SIGPIPE and SIGXFSZ ignored (a failed write is reported as such); every
// other signal that ends the process and can be caught (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGALRM, the user, timer, CPU-limit and real-time signals,
// and the faults SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS),
// unless ignored at start, empties the file given to `schuetze` (and removes
// it, when the run made it) before the program ends through the signal; on
// Windows Ctrl-C, Ctrl-Break, closing the console, a crash and `abort` do the
// same. Called once, at start.
void signaleEinrichten();

// The output file that a signal must empty (-1: none, the default action
// holds), and remove when `name` is given: the file the run made, by that
// name, which must stay valid meanwhile. An existing file is protected once
// it has been emptied, a made one from its open; either until it is closed.
void schuetze(int fd, const char* name = nullptr);

// A progress text stands on the console without its closing line break: a
// signal that ends the run writes that line break first.
void fortschrittSteht(bool ja);

// Identity of a file (device and inode, or their equivalent). Two names or
// descriptors with equal, valid ids are the same file, links included. One
// file reached through two mounts (a bind view, a share mounted twice, a
// local folder also reached over the network) has its inode on two devices:
// two regular files are one also when inode, size and modification time (to
// the nanosecond) agree though the devices differ.
struct DateiId {
    enum class Art : std::uint8_t { sonst, regulaer, strom, terminal };  // strom: a pipe, FIFO or socket
    std::uint64_t geraet = 0;
    std::uint64_t knoten = 0;
    std::uint64_t knotenHoch = 0;  // Windows file ids have 128 bits
    std::uint64_t groesse = 0;
    std::int64_t zeit = 0;  // modification time in nanoseconds
    Art art = Art::sonst;
    bool gueltig = false;
    // Windows: a handle that reports volume 0 (wine's handles of an inherited
    // standard output do) is compared by its file id alone
    bool geraetUnbekannt = false;
    bool operator==(const DateiId& o) const {
        if (!gueltig || !o.gueltig || knoten != o.knoten || knotenHoch != o.knotenHoch) return false;
        if (geraet == o.geraet || geraetUnbekannt || o.geraetUnbekannt) return true;
        return art == Art::regulaer && o.art == Art::regulaer && groesse == o.groesse && zeit == o.zeit;
    }
};
DateiId idVon(int fd);
DateiId idVon(const char* name);

// The folder for spill files: TMPDIR when it is set and not empty, else the
// system's folder for temporary files (P_tmpdir; on Windows GetTempPath's,
// without its closing backslash).
std::string zwischenordner();

// A new file in that folder for reading and writing, binary, that leaves
// nothing behind: its name removed as soon as it is made (on Windows it is
// deleted when closed, which the end of the process does too). Null when it
// cannot be made.
std::FILE* zwischendatei(const std::string& ordner);

// The local calendar year, four digits.
int jahr();

// A moment as a clock on the wall shows it where the program runs.
struct Ortszeit {
    int jahr = 1970, monat = 1, tag = 1, stunde = 0, minute = 0;
};
// The local time of `sekunden` since 1970 (UTC); the epoch itself when the
// system cannot tell.
Ortszeit ortszeit(std::int64_t sekunden);
// Seconds since 1970 (UTC), now.
std::int64_t jetzt();

// 64 bits from the system's random source (getrandom or /dev/urandom,
// rand_s on Windows), different each run; the clock mixed in where the
// source fails, so that the caller always gets a value.
std::uint64_t zufall();

// The value of an environment variable, or nullptr when it is not set. On
// Windows read in UTF-16 and taken in its code page 437 form, as an argument
// is (a file name in it opens the file it names).
const char* umgebung(const char* name);

bool istTerminal(int fd);

// True when fd is a terminal that shows UTF-8 (a UTF-8 locale on POSIX, code
// page 65001 on a Windows console). Does not touch the C locale.
bool utf8Terminal(int fd);

// True when the arguments come in UTF-8: on POSIX systems a locale whose
// code set is UTF-8, found as utf8Terminal finds it (the C locale and so
// the programs' character classes untouched). On Windows the command line
// is taken in code page 437 already.
#ifdef _WIN32
inline bool argumenteUtf8() { return false; }
#else
bool argumenteUtf8();
#endif

// Prepares standard output and error for raw bytes (binary mode where that
// matters).
void konsoleRoh();

// Asks for large pages behind [p, p + n), not yet touched: a large array
// then costs a few page faults instead of one every 4 KiB. Only a hint.
void grosseSeiten(void* p, std::size_t n);

// A file's name as an absolute path, for a program that hands it on (to a
// library that searches names of its own): on POSIX the current folder
// before a relative name, on Windows as the system completes it (a drive,
// "\\server\share", either slash). Empty when it cannot be had.
std::string absolut(const std::string& name);

// The folder of the running program's file, without a closing separator;
// empty where the system does not tell it.
std::string programmOrdner();

// The console line break: LF on POSIX, CR LF on Windows. Windows opens a
// device for some file names, whatever their extension (NUL, CON, ...).
#ifdef _WIN32
inline constexpr bool geraetenamen = true;
inline constexpr const char* zeilenumbruch = "\r\n";
#else
inline constexpr bool geraetenamen = false;
inline constexpr const char* zeilenumbruch = "\n";
#endif

namespace detail {
// The part of a name that tells a device: the last path component up to its
// first "." or ":", trailing blanks removed.
inline std::string_view geraeteteil(std::string_view name) {
    for (std::size_t i = name.size(); i-- > 0;) {
        char c = name[i];
        if ((c == '\\' || c == '/' || c == ':') && i + 1 < name.size()) {
            name.remove_prefix(i + 1);
            break;
        }
    }
    name = name.substr(0, name.find_first_of(".:"));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}
inline char gross(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace detail

// A file name that Windows takes for a device: its last path component (what
// follows the last "\", "/" or ":" that is not its last character), up to
// its first "." or ":" and with trailing blanks removed, is CON, PRN, AUX,
// NUL, COM0-COM9, LPT0-LPT9, or COM or LPT with a superscript 1, 2 or 3
// (0xB9, 0xB2, 0xB3 in code page 1252), in any case: "NUL:", "C:NUL" and
// "..\NUL" all name the null device. (A rule of Windows; tested on every
// platform.)
inline bool istGeraetename(std::string_view name) {
    name = detail::geraeteteil(name);
    auto gross = detail::gross;
    char n[4] = {};
    if (name.size() != 3 && name.size() != 4) return false;
    for (std::size_t i = 0; i < 3; ++i) n[i] = gross(name[i]);
    std::string_view k(n, 3);
    if (name.size() == 3) return k == "CON" || k == "PRN" || k == "AUX" || k == "NUL";
    const unsigned char z = static_cast<unsigned char>(name[3]);
    return (k == "COM" || k == "LPT") && ((z >= '0' && z <= '9') || z == 0xB9 || z == 0xB2 || z == 0xB3);
}

// A name that Windows takes for a device, judged on the name as Windows
// sees it: there its UTF-16 form, in which "COM¹" is one though its code
// page 437 form is "COM?" (cp437 has no superscript 1 or 3); false elsewhere.
bool geraet(const char* name);

// A file name for a library that opens its files itself and takes UTF-8
// names on Windows (PROJ): there the UTF-8 of its UTF-16 form; elsewhere the
// bytes as they are.
std::string nameFuerBibliothek(const std::string& name);
// The null device by the same rule ("NUL", "nul.html", "C:\x\NUL.KDL"): an
// output that throws its bytes away, which a run may write.
inline bool istNulGeraet(std::string_view name) {
    name = detail::geraeteteil(name);
    return name.size() == 3 && detail::gross(name[0]) == 'N' && detail::gross(name[1]) == 'U' &&
           detail::gross(name[2]) == 'L';
}

}  // namespace pk::os
