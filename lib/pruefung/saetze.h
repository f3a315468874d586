// The check of an EDBS file, record by record, against the records as
// pkwandl writes them (pkpruef's, and a plan of the points shows the same
// faults): the AKND record first, FEIN records numbered 000001,
// 000002, ... without a gap or a repeat, the AEND record last, and after it
// only lines that give no point; at most as many FEIN records as pkwandl
// writes. Each record's fields are read by their columns; the record
// pkwandl's own writers make of those values must then be the record as it
// stands, so every fixed text and blank is checked against the one
// definition of the layout. The common FEIN record is checked in place
// instead: numbered on, its fixed columns those of the last FEIN record
// without a fault (the same office, district and year), its own fields
// digits that agree with each other. Any other record goes the first way,
// so the faults found are the same either way.
#pragma once

#include "system/dostext.h"
#include "system/meldezeile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace pk::edbs {

// What is wrong, in words for the console (code page 437), and the bytes it
// quotes of the record as they stand there (shown as such: on a terminal
// their control bytes in caret notation): `vorn`, `zitat`, `hinten`.
struct Befund {
    std::string_view vorn, zitat, hinten;
    std::string ganz() const;  // the three in one
    // "Zeile n: " and the finding, what it quotes of the record as its bytes.
    Meldezeile bericht(std::int64_t zeile) const {
        return Meldezeile("Zeile ").zahl(zeile).text(": ").text(vorn).zitat(zitat).text(hinten);
    }
};

class Pruefung {
public:
    // Each fault goes to `melde` as soon as it is found, with the line it
    // stands in; none is kept, so a file of any length takes the same memory.
    using Melder = std::function<void(std::int64_t zeile, const Befund& befund)>;
    // `schnell`: the common FEIN record checked in place; `woertlich`: every
    // record rebuilt and compared, the literal twin that the quick way is
    // held to (tests/gegenprobe_test.cpp).
    enum class Weg : std::uint8_t { schnell, woertlich };
    explicit Pruefung(Melder melde, Weg weg = Weg::schnell) : melde_(std::move(melde)), weg_(weg) {}

    // The next line as the reader delivered it (lines numbered from 1).
    void zeile(const pk::Zeile& z, std::int64_t nr);
    // At the end of the file: the AEND record must have come.
    void ende(std::int64_t zeilen);

    std::int64_t feinSaetze() const { return fein_; }
    // Of those, the common records, checked in place.
    std::int64_t gewohnteSaetze() const { return gewohnt_; }
    std::int64_t fehlerhafteZeilen() const { return fehlerhaft_; }

private:
    void melde(std::int64_t nr, std::string_view text, std::string_view zitat = {}, std::string_view hinten = {});
    void abweichung(std::int64_t nr, std::string_view satz, const pk::Zeile& z, const char* soll, std::size_t laenge);
    void aknd(const pk::Zeile& z, std::int64_t nr);
    void fein(const pk::Zeile& z, std::int64_t nr);
    void aend(const pk::Zeile& z, std::int64_t nr);
    // The common FEIN record, checked in place and counted: false for any
    // other line, which then takes the full check.
    bool gewohnt(const pk::Zeile& z);

    enum class Stand { anfang, saetze, danach } stand_ = Stand::anfang;
    bool akndGelesen_ = false;
    std::int32_t amt_ = 0;  // the office number of the AKND record
    std::int32_t naechste_ = 1;  // the record number the next FEIN record must carry
    std::int64_t fein_ = 0, gewohnt_ = 0;
    std::int64_t fehlerhaft_ = 0;
    std::int64_t letzteFehlerhafte_ = -1;  // no line yet (the end of an empty file is line 0)
    std::int64_t befunde_ = 0;  // the findings so far
    Melder melde_;
    Weg weg_;
    // The common record by sixteen columns (its 212 in 14 blocks, the last
    // ending with it): each byte less its `basis_` at most its span
    // (saetze.cpp), so the byte of the last FEIN record without a fault in a
    // fixed column, a digit in the record's own. None before the first such
    // record.
    bool vorbildDa_ = false;
    alignas(16) unsigned char basis_[14][16] = {};
};

}  // namespace pk::edbs
