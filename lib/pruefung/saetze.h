// The check of an EDBS file, record by record, against the records as
// pkwandl writes them (pkpruef's, and a plan of the points shows the same
// faults): the AKND record first, FEIN records numbered 000001,
// 000002, ... without a gap or a repeat, the AEND record last, and after it
// only lines that give no point; at most as many FEIN records as pkwandl
// writes. Each record's fields are read by their
// columns; the record pkwandl's own writers make of those values must then be
// the record as it stands, so every fixed text and blank is checked against
// the one definition of the layout.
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
    explicit Pruefung(Melder melde) : melde_(std::move(melde)) {}

    // The next line as the reader delivered it (lines numbered from 1).
    void zeile(const pk::Zeile& z, std::int64_t nr);
    // At the end of the file: the AEND record must have come.
    void ende(std::int64_t zeilen);

    std::int64_t feinSaetze() const { return fein_; }
    std::int64_t fehlerhafteZeilen() const { return fehlerhaft_; }

private:
    void melde(std::int64_t nr, std::string_view text, std::string_view zitat = {}, std::string_view hinten = {});
    void abweichung(std::int64_t nr, std::string_view satz, const pk::Zeile& z, const char* soll, std::size_t laenge);
    void aknd(const pk::Zeile& z, std::int64_t nr);
    void fein(const pk::Zeile& z, std::int64_t nr);
    void aend(const pk::Zeile& z, std::int64_t nr);

    enum class Stand { anfang, saetze, danach } stand_ = Stand::anfang;
    bool akndGelesen_ = false;
    std::int32_t amt_ = 0;  // the office number of the AKND record
    std::int32_t naechste_ = 1;  // the record number the next FEIN record must carry
    std::int64_t fein_ = 0;
    std::int64_t fehlerhaft_ = 0;
    std::int64_t letzteFehlerhafte_ = -1;  // no line yet (the end of an empty file is line 0)
    Melder melde_;
};

}  // namespace pk::edbs
