// The points of a KDL list or an EDBS file, read through GDAL's file layer
// (so that /vsimem/, /vsizip/ and the like work) by the programs' own line
// readers: a KDL list as pkwandl reads it, an EDBS file as pkrueck reads it.
// One line at a time, constant memory.
#pragma once

#include "system/dostext.h"
#include "hinweise/hinweise.h"
#include "format/nachart.h"
#include "pruefung/inhalt.h"
#include "format/punkt.h"

#include <cpl_vsi.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pkgdal {

enum class Art : std::uint8_t { kdl, edbs };

// Whether a file is of this kind by the bytes GDAL has read of its start
// (`kopf`, n of them, at most the 1024 the rule looks at), nothing else read:
// an EDBS file by its first line that is not blank; a KDL list when its name
// ends in ".kdl" (any case) and it is no EDBS file.
bool istArt(const char* name, const unsigned char* kopf, int n, Art art);

using pk::Punkt;

// The AKND record's fields.
struct Kopf {
    std::int32_t amt = 0, antrag = 0;
    std::string projekt;  // code page 437
};

// Through lib's reading of what a file holds (inhalt.h): a KDL list as
// pkwandl reads it, an EDBS file as pkrueck reads it.
class Punktleser final : private pk::Inhalt::Empfaenger {
public:
    // Reads fp from its start; fp stays the caller's. `vorspann`: the
    // first bytes of a file that cannot seek back, already taken from it
    // (fp stands after them); they are read first. `sammlung`: where the
    // points go for the hints, or null.
    Punktleser(VSILFILE* fp, Art art, std::string vorspann = {}, pk::hinweise::Sammlung* sammlung = nullptr);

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
    void punkt(const Punkt& p, bool behalten, const pk::Zeile& z) override;
    void ungueltig(const pk::Zeile& z, std::int64_t nr, const pk::kdl::Grund& g) override;
    void befund(std::int64_t nr, const pk::edbs::Befund& b) override;

    static long lies(void* fp, void* buf, std::size_t n);

    VSILFILE* fp_;
    Art art_;
    pk::Vorspann vorspann_;
    pk::Leser leser_;
    pk::Inhalt inhalt_;
    bool fertig_ = false;
    std::optional<Kopf> kopf_;
    // what the line handed to inhalt_ gave, into naechster's arguments
    std::optional<Schritt> schritt_;
    Punkt* p_ = nullptr;
    std::string* grund_ = nullptr;
};

}  // namespace pkgdal
