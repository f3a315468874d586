// The points of a KDL list or an EDBS file, read through GDAL's file layer
// (so that /vsimem/, /vsizip/ and the like work) by the programs' own line
// readers: a KDL list as pkwandl reads it, an EDBS file as pkrueck reads it.
// One line at a time, constant memory.
#pragma once

#include "dostext.h"
#include "kdl.h"

#include <cpl_vsi.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pkg {

enum class Art : std::uint8_t { kdl, edbs };

// Whether a file is of this kind by the bytes GDAL has read of its start
// (`kopf`, n of them, at most the 1024 the rule looks at), nothing else read:
// an EDBS file by its first line that is not blank; a KDL list when its name
// ends in ".kdl" (any case) and it is no EDBS file.
bool istArt(const char* name, const unsigned char* kopf, int n, Art art);

struct Punkt {
    pk::kdl::Felder f;
    std::int16_t lga = 0;  // EDBS: the accuracy class of the FEIN record
    std::int64_t zeile = 0;
};

// The AKND record's fields.
struct Kopf {
    std::int32_t amt = 0, antrag = 0;
    std::string projekt;  // code page 437
};

class Punktleser {
public:
    // Reads fp from its start; fp stays the caller's. `vorspann`: the
    // first bytes of a file that cannot seek back, already taken from it
    // (fp stands after them); they are read first.
    Punktleser(VSILFILE* fp, Art art, std::string vorspann = {});

    enum class Schritt {
        punkt,
        ungueltig,  // a line that gives no point (its number and reason); reading goes on
        ende,
        fehler,  // a read failed
    };
    // The next point, or the next line that gives none: its number in
    // p.zeile, the reason in `grund` (code page 437). An EDBS file without
    // its AEND record after the last point ends with one such step, its
    // number the lines read.
    Schritt naechster(Punkt& p, std::string& grund);

    // The first AKND record of an EDBS file, once it has been read.
    const std::optional<Kopf>& kopf() const { return kopf_; }

private:
    std::optional<Schritt> edbs(Punkt& p, std::string& grund, const pk::Zeile& z);

    static long lies(void* selbst, void* buf, std::size_t n);

    VSILFILE* fp_;
    Art art_;
    std::string vorspann_;
    std::size_t imVorspann_ = 0;  // bytes of it handed out
    pk::Leser leser_;
    std::int64_t zeile_ = 0;
    bool aendSteht_ = false;  // an AEND record after the last point
    bool fertig_ = false;
    std::optional<Kopf> kopf_;
};

// Rechtswert or Hochwert in metres, exact to the millimetre.
inline double meter(std::int32_t vk, std::int16_t nk) {
    const std::int64_t mm = static_cast<std::int64_t>(vk) * 1000 + (vk < 0 ? -nk : nk);
    return static_cast<double>(mm) / 1000.0;
}

}  // namespace pkg
