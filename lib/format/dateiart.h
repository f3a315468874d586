// The kind of a file that may be a KDL list or an EDBS file, told from its
// first 1024 bytes alone: an EDBS file when its first line that is not blank
// lies within them and begins with "EDBS", eight digits and the record type
// "AKND", "FEIN" or "AEND" (columns 12-15); else a KDL list. So the kind is
// known before the file is read on, from as few bytes as GDAL looks at.
#pragma once

#include "system/dostext.h"

#include <cstddef>
#include <string_view>

namespace pk {

enum class Dateiart { kdl, edbs, leer };  // leer: no line that is not blank

// The bytes at the start of a file that tell its kind.
inline constexpr std::size_t kopfBytes = 1024;

// The kind by the first bytes of a file, read as the line reader reads them
// (a CR dropped wherever it stands, nothing after 0x1A); only the first
// kopfBytes of `kopf` count. `ganz`: the file ends after `kopf`; without it,
// bytes that hold no line that is not blank are a KDL list, since what
// follows them lies beyond the limit (or has not been read).
Dateiart dateiart(std::string_view kopf, bool ganz);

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
    Dateiart art() const { return dateiart({bytes_, n_}, ende_ && !mehr_); }

private:
    static long lies(void* selbst, void* buf, std::size_t n);

    int fd_;
    char bytes_[kopfBytes];
    std::size_t n_ = 0;
    bool ende_ = false;
    bool mehr_ = false;  // the file holds more than bytes_
};

}  // namespace pk
