// Runs the real executables on real files in a temporary directory.
//
// The programs under test come from the environment, so that the same cases
// run against a native build and against Windows builds under wine:
//   PK_PKWANDL, PK_PKRUECK, PK_PKPRUEF, PK_PKPLAN, PK_PKTRAFO, PK_PKVERGL, PK_PKAUS, PK_PKEIN   the executables
//   PK_PREFIX                a runner in front of them, e.g. "wine" (optional)
//   PK_NL                    the console line break, "\n" or "\r\n" (optional)
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace pktest {

// An expected text as the user reads it, in the programs' code page 437:
// ASCII as it stands, the umlauts and ß as the console writes them. Any
// other character has no place in the programs' texts and throws, so that a
// mistyped expectation fails instead of comparing unknown bytes.
inline std::string cp437(std::u8string_view u) {
    std::string r;
    r.reserve(u.size());
    for (std::size_t i = 0; i < u.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(u[i]);
        if (c < 0x80) {
            r += static_cast<char>(c);
            continue;
        }
        const unsigned char f = i + 1 < u.size() ? static_cast<unsigned char>(u[i + 1]) : 0;
        char z = 0;
        if (c == 0xC3) {
            switch (f) {
                case 0xA4: z = '\x84'; break;  // ä
                case 0xB6: z = '\x94'; break;  // ö
                case 0xBC: z = '\x81'; break;  // ü
                case 0x84: z = '\x8E'; break;  // Ä
                case 0x96: z = '\x99'; break;  // Ö
                case 0x9C: z = '\x9A'; break;  // Ü
                case 0x9F: z = '\xE1'; break;  // ß
                default: break;
            }
        }
        if (z == 0)
            throw std::invalid_argument("cp437: byte " + std::to_string(i) + " of \"" +
                                        std::string(u.begin(), u.end()) + "\" is no character of the programs' texts");
        r += z;
        ++i;
    }
    return r;
}

struct Programm {
    std::vector<std::string> vorne;  // runner prefix
    std::string exe;
    std::string banner;  // the first console lines of every run
};
Programm pkwandl();
Programm pkrueck();
Programm pkpruef();
Programm pkplan();
Programm pktrafo();
Programm pkvergl();
Programm pkaus();
Programm pkein();

// The console line break of the programs under test.
const std::string& nl();
// Turns the "\n" of an expected console text into the console's line break.
std::string konsole(const std::string& text);
bool unterWine();
// Arguments with bytes from 0x80 up are not bytes on Windows: the runner
// turns them into another code page. Such cases run natively only.
bool nurBytes(const std::vector<std::string>& args);

struct Ergebnis {
    std::string aus;  // standard output, exactly
    std::string err;  // standard error (sanitizer reports land here)
    int status = -1;  // exit status; 128 + n for a signal
};

struct Optionen {
    // Environment changes: a value sets the variable, nullopt removes it.
    std::map<std::string, std::optional<std::string>> env;
    long dateiGrenze = -1;  // RLIMIT_FSIZE in bytes, SIGXFSZ ignored
    bool alsNobody = false;  // run with the privileges of uid/gid 65534
    double zeitGrenze = 60;  // seconds before the run counts as hung
    std::vector<int> zu;  // descriptors closed when the program starts (0, 1, 2)
    bool ausVerworfen = false;  // standard output a pipe whose reader has gone
    std::vector<int> ignoriert;  // signals ignored when it starts, as under nohup
    bool xfszIgnoriert = true;  // SIGXFSZ ignored under dateiGrenze
    // The preloaded fault injector (stoerer.cpp) with its settings.
    std::map<std::string, std::string> stoerung;
    // Standard output into this file of the run's directory, as a shell's
    // "> name" (or ">> name" with anhaengen); standard error too with
    // fehlerDorthin ("> name 2>&1"). Ergebnis::aus is then empty.
    std::string ausIn;
    bool anhaengen = false;
    bool fehlerDorthin = false;
    std::string fehlerIn;  // standard error appended to this file, "2>> name"
    bool ausUngelesen = false;  // standard output a pipe that nobody reads
    long stapelGrenze = -1;  // RLIMIT_STACK in bytes
    long offeneGrenze = -1;  // RLIMIT_NOFILE
    // Sanitizer options for runs whose own signal handler must see a fault.
    bool eigeneFehlerbehandlung = false;
};

class Verzeichnis {
public:
    Verzeichnis();
    ~Verzeichnis();
    const std::string& pfad() const { return pfad_; }
    std::string operator/(const std::string& name) const { return pfad_ + "/" + name; }
    void schreibe(const std::string& name, const std::string& inhalt) const;
    std::optional<std::string> lies(const std::string& name) const;  // nullopt: absent
    bool gibt(const std::string& name) const;

private:
    std::string pfad_;
};

Ergebnis starte(const Programm& prog, const std::vector<std::string>& args, const std::string& dir,
                const Optionen& opt = {});

// A run that goes on while the test acts on it (signals, other runs). Its
// console output is collected meanwhile, so a full pipe never holds it.
class Prozess {
public:
    Prozess(const Programm& prog, const std::vector<std::string>& args, const std::string& dir,
            const Optionen& opt = {});
    ~Prozess();
    Prozess(const Prozess&) = delete;
    Prozess& operator=(const Prozess&) = delete;
    pid_t pid() const { return pid_; }
    void signal(int sig) const;
    Ergebnis warte();  // status -2: hung, killed after zeitGrenze

private:
    pid_t pid_ = -1;
    int ungelesen_ = -1;  // the reading end of an unread standard output
    bool fertig_ = false;
    Ergebnis e_;
    std::thread leser_;
};

// A lock that another program holds on a file (flock of kind art).
class Fremdsperre {
public:
    Fremdsperre(const std::string& pfad, int art);
    ~Fremdsperre();
    Fremdsperre(const Fremdsperre&) = delete;
    Fremdsperre& operator=(const Fremdsperre&) = delete;

private:
    int fd_;
};

// A run with standard output to /dev/null, forked from this small process
// (its pages count in the child's peak) with the variables env set: the
// status and the peak resident memory in KiB; status -1 when it did not end
// by itself.
std::pair<int, long> spitze(const Programm& prog, const std::vector<std::string>& args, const std::string& dir,
                            const std::map<std::string, std::string>& env = {});

// A file of `zeilen` lines zeile(0), zeile(1), ... written a piece at a time,
// so that this process stays small.
void schreibeStueckweise(const std::string& pfad, long zeilen, const std::function<std::string(long)>& zeile);

// The fault injector, when the tests were built with it ("" otherwise).
const char* stoerer();

// The current local year, as the programs take it.
int jahr();

// One black-box case of either program: the files before the run, its
// arguments, the console after the banner, the exit status and the files
// after it.
struct Fall {
    std::string name = {};
    std::vector<std::string> args = {};
    std::map<std::string, std::string> dateien = {};  // written before the run
    std::optional<std::string> pkwandl = "ORT.INF";  // the variable PKWANDL; nullopt: unset
    std::string aus = {};  // console after the banner, "\n" line breaks
    int status = 0;
    std::map<std::string, std::optional<std::string>> danach = {};  // nullopt: must not exist
    bool nurPosix = false;  // Windows strips trailing dots, has no empty variables, ...
    std::string err = {};  // standard error, "\n" line breaks
};

// What a failed run says on standard error when it emptied an output that
// held data.
std::string jetztLeer(const std::string& name, long long bytes);

// Runs each case in a new directory (with a folder dir.d in it) and checks
// exit status, console, an empty standard error and the files.
void pruefe(const Programm& prog, const std::vector<Fall>& faelle);

}  // namespace pktest
