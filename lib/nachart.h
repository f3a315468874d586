// A file read by its kind: its first bytes tell whether it is a KDL list or
// an EDBS file (dateiart.h), and then a line reader with that kind's own
// line limit takes the file from its start, those bytes first. So a file is
// read once, also from a pipe, and no line is cut again to another limit.
#pragma once

#include "dateiart.h"
#include "dostext.h"
#include "inhalt.h"
#include "plattform.h"

#include <string>

namespace pk {

class NachArt {
public:
    // fd: the open file, read from its current place, which stays its
    // owner's. False from gelesen() when its first read failed.
    explicit NachArt(int fd) : fd_(fd), vorspann_(kopf(fd_, art_, gelesen_), {ausDatei, &fd_}), leser_(Inhalt::grenze(art_)) {
        leser_.uebernimm(vorspann_.quelle());
    }
    NachArt(const NachArt&) = delete;
    NachArt& operator=(const NachArt&) = delete;

    bool gelesen() const { return gelesen_; }
    Dateiart art() const { return art_; }
    Leser& leser() { return leser_; }

private:
    static long ausDatei(void* fd, void* buf, std::size_t n) { return os::lies(*static_cast<int*>(fd), buf, n); }
    // The first bytes, as many as tell the kind, or the whole file when it
    // is shorter (a pipe delivers them in pieces).
    static std::string kopf(int fd, Dateiart& art, bool& gelesen) {
        std::string k(kopfBytes, '\0');
        std::size_t n = 0;
        long r = 1;
        while (n < k.size() && (r = os::lies(fd, k.data() + n, k.size() - n)) > 0) n += static_cast<std::size_t>(r);
        gelesen = r >= 0;
        k.resize(n);
        art = dateiart(k, r == 0);
        return k;
    }
    int fd_;
    Dateiart art_ = Dateiart::leer;
    bool gelesen_ = false;
    Vorspann vorspann_;
    Leser leser_;
};

}  // namespace pk
