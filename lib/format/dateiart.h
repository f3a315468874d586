// The kind of a file that may be a KDL list or an EDBS file, told from its
// first 1024 bytes: an EDBS file when its first line that is not blank lies
// within them and begins with "EDBS", eight digits and the record type
// "AKND", "FEIN" or "AEND" (columns 12-15); else a KDL list. So the kind is
// known before the file is read on, from as few bytes as GDAL looks at. Only
// a file whose first 1024 bytes are all blank is read further: its first
// line that is not blank tells, wherever it stands, and a file of blank
// lines only has no kind at all.
#pragma once

#include "system/dostext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pk {

enum class Dateiart { kdl, edbs, leer };  // leer: no line that is not blank

// The bytes at the start of a file that tell its kind.
inline constexpr std::size_t kopfBytes = 1024;

// The kind told byte by byte, as the line reader reads the bytes (a CR
// dropped wherever it stands, nothing after 0x1A).
class Artfinder {
public:
    // The next n bytes of the file. False once the kind is known: no more
    // bytes are needed.
    bool nimm(const char* p, std::size_t n);
    void ende() { ende_ = true; }  // the file ends here
    bool entschieden() const { return art_ != Art::offen || ende_; }
    // The kind by the bytes so far; bytes that hold no line that is not
    // blank and are not the whole file are a KDL list, since what follows
    // them has not been read.
    Dateiart art() const;
    // The first character that is not blank, 0 when none has been seen.
    char erstes() const { return erstes_; }

    static constexpr std::size_t satzanfang = 16;  // "EDBS", eight digits, the record type

private:
    enum class Art : std::uint8_t { offen, kdl, edbs };
    void entscheide();
    std::uint64_t pos_ = 0;  // bytes taken
    char anfang_[satzanfang] = {};  // the current line's first characters, CRs dropped
    std::size_t n_ = 0;  // of them; more than satzanfang: a longer run of blanks
    bool inZeile_ = false;  // a character that is not blank stands in the current line
    bool jenseits_ = false;  // it stands beyond kopfBytes
    bool ende_ = false;
    char erstes_ = 0;
    Art art_ = Art::offen;
};

// The kind by the first bytes of a file, read as the line reader reads them;
// only the first kopfBytes of `kopf` count. `ganz`: the file ends after
// `kopf`; without it, bytes that hold no line that is not blank are a KDL
// list, since what follows them lies beyond the limit (or has not been
// read). (The GDAL plugin decides by this alone.)
Dateiart dateiart(std::string_view kopf, bool ganz);

// What an existing output holds, looked at before it is emptied: read
// through a second descriptor of the file fd has open for writing (named
// `name`), and only when it is a regular file (a device or a FIFO is never
// read). A UTF-8 byte-order mark at its start is passed over. `gelesen`
// false when it is no regular file or cannot be read: nothing is known.
struct Bestand {
    bool gelesen = false;
    Dateiart art = Dateiart::leer;
    bool seite = false;  // it begins with "<!DOCTYPE html>"
    char erstes = 0;  // its first character that is not blank, 0: none
};
Bestand bestand(int fd, const std::string& name);

// The first kopfBytes bytes a line reader takes from its descriptor, kept as
// they pass, so that a program that reads a file once (a pipe too) knows its
// kind when the reader hands out the first line that is not blank: by then
// it has taken every byte the rule looks at.
class Kopf {
public:
    // l has its file open; from here on it reads it through this object,
    // which lives as long as the reading. The descriptor stays l's.
    explicit Kopf(Leser& l);
    Kopf(const Kopf&) = delete;
    Kopf& operator=(const Kopf&) = delete;

    // The kind by the bytes taken so far.
    Dateiart art() const { return finder_.art(); }

private:
    static long lies(void* selbst, void* buf, std::size_t n);

    int fd_;
    Artfinder finder_;
};

}  // namespace pk
