// pkwandl's record counter: the record number of FEIN columns 16-21 and the
// progress text "%5i Punkte bearbeitet", counted in their own texts.
#pragma once

#include "format/edbs.h"
#include "auftrag/auftrag.h"
#include "lauf/fortschritt.h"

#include <cstdint>
#include <string_view>

namespace pkw {

// The record counter: the six digits of FEIN columns 16-21 are the last six
// of the progress counter's, so that one count gives the record and the
// console their texts.
class Zaehler {
public:
    // The next record; there is none after the last number (zuVielePunkte).
    void weiter() {
        if (wert_ == pk::edbs::fein::maxSaetze) fehler(Fehler::zuVielePunkte);
        ++wert_;
        fortschritt_.weiter();
    }
    std::int32_t wert() const { return wert_; }
    const char* satz() const { return fortschritt_.ziffern() + 4; }
    std::string_view fortschritt() const { return fortschritt_.text(); }
    void zeige(pk::Konsole& kon) const { fortschritt_.zeige(kon); }

private:
    std::int32_t wert_ = 0;
    pk::Fortschritt fortschritt_;
};

}  // namespace pkw
