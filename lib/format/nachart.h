// An input file of either kind, read by its kind: its first bytes tell
// whether it is a KDL list or an EDBS file (dateiart.h), and then a line
// reader with that kind's own line limit takes the file from its start,
// those bytes first. So a file is read once, also from a pipe, and no line
// is cut again to another limit.
#pragma once

#include "format/dateiart.h"
#include "system/dostext.h"
#include "format/edbs.h"
#include "format/kdl.h"
#include "system/plattform.h"

#include <optional>
#include <string>
#include <utility>

namespace pk {

// The characters a reader keeps of a line of this kind of file.
constexpr std::size_t grenze(Dateiart art) { return art == Dateiart::edbs ? edbs::grenze : kdl::grenze; }

// The kind of the file fd has open, by as many of its first bytes as tell
// it (the whole file when it is shorter, or when it holds blank lines
// only): false when a read fails. A regular file is read at its places, its
// descriptor still at its start; the bytes taken from any other (a pipe
// delivers them in pieces) are in `kopf`, to go to the reader first through
// a Vorspann.
bool liesKopf(int fd, std::string& kopf, Dateiart& art);

// One read of a descriptor as the line reader takes it (`fd` an int*), for
// a Vorspann.
long ausDatei(void* fd, void* buf, std::size_t n);

// The first bytes of a file, taken before its reader (to tell its kind, or
// as GDAL has read them): handed to the reader first, then the file's own.
class Vorspann {
public:
    Vorspann(std::string bytes, Leser::Quelle datei) : bytes_(std::move(bytes)), datei_(datei) {}
    Vorspann(const Vorspann&) = delete;
    Vorspann& operator=(const Vorspann&) = delete;
    // For Leser::uebernimm; lives as long as the reading.
    Leser::Quelle quelle() { return {lies, this}; }
    bool leer() const { return bytes_.empty(); }

private:
    static long lies(void* selbst, void* buf, std::size_t n);
    std::string bytes_;
    std::size_t genommen_ = 0;
    Leser::Quelle datei_;
};

// An input of a run: opened by the opening step (oeffnen.h) as a line
// reader is, then its kind told, then read by the one reader of that kind.
class Eingabedatei {
public:
    Eingabedatei() = default;
    ~Eingabedatei();
    Eingabedatei(const Eingabedatei&) = delete;
    Eingabedatei& operator=(const Eingabedatei&) = delete;

    // For the opening step: false also for a directory; the descriptor,
    // closed with the file; a shared lock while it is read.
    bool oeffne(const char* name);
    int fd() const { return fd_; }
    os::Sperre sperre() const { return os::sperre(fd_, false); }

    // Its kind by its first bytes, read at the first call: false when that
    // read fails. `lesart`: read as a file of that kind whatever its kind (a
    // list pkwandl reads is a KDL list, a file pkrueck reads an EDBS file).
    // Or `als`: read as a file of kind `art`, nothing read ahead; before
    // erkenne().
    bool erkenne();
    bool erkenne(Dateiart lesart);
    void als(Dateiart art);
    Dateiart art() const { return art_; }

    // Its lines, once the kind is known, from the start of the file.
    Leser& leser() { return *leser_; }

private:
    bool erkenneFuer(std::optional<Dateiart> lesart);
    int fd_ = -1;
    Dateiart art_ = Dateiart::leer;
    std::optional<Vorspann> vorspann_;
    std::optional<Leser> leser_;
};

}  // namespace pk
