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
#include <utility>

namespace pk {

class NachArt {
public:
    // fd: the open file, read from its current place, which stays its
    // owner's. False from gelesen() when its first read failed.
    explicit NachArt(int fd)
        : fd_(fd),
          gelesen_(liesKopf(fd_, kopf_, art_)),
          vorspann_(std::move(kopf_), {ausDatei, &fd_}),
          leser_(Inhalt::grenze(art_)) {
        leser_.uebernimm(vorspann_.quelle());
    }
    NachArt(const NachArt&) = delete;
    NachArt& operator=(const NachArt&) = delete;

    bool gelesen() const { return gelesen_; }
    Dateiart art() const { return art_; }
    Leser& leser() { return leser_; }

private:
    int fd_;
    std::string kopf_;
    Dateiart art_ = Dateiart::leer;
    bool gelesen_;
    Vorspann vorspann_;
    Leser leser_;
};

}  // namespace pk
