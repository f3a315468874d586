// pkwandl's record counter: the record number of FEIN columns 16-21 and the
// progress text "%5i Punkte bearbeitet", counted in their own texts.
#pragma once

#include "format/edbs.h"
#include "auftrag/auftrag.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pkw {

// The record counter, counting in its own texts: the six digits of FEIN
// columns 16-21 and the progress text "%5i Punkte bearbeitet" with its
// carriage return. Each text changes by one store of eight bytes, so that
// the record and the console, which read them right after, get them from
// the store at once.
class Zaehler {
public:
    // The next record; there is none after the last number (zuVielePunkte).
    void weiter() {
        if (wert_ == pk::edbs::fein::maxSaetze) fehler(Fehler::zuVielePunkte);
        ++wert_;
        std::uint64_t z = wort(satz_);
        // one more: the digits as values, each byte biased by 246 so that a
        // 9 carries into the next; carried bytes are 0, the others lose the bias
        std::uint64_t n = __builtin_bswap64(z) >> 16;  // last digit lowest
        n = n - 0x303030303030ULL + 0xF6F6F6F6F6F6ULL + 1;
        std::uint64_t blieb = ((n >> 7) & 0x010101010101ULL) * 0xFF;
        n = n - (0xF6F6F6F6F6F6ULL & blieb) + 0x303030303030ULL;
        z = (__builtin_bswap64(n << 16)) | (z & rest);
        setze(satz_, z);
        // the progress text: leading zeros blank, the last digit always shown
        std::uint64_t nullen = z ^ 0x303030303030ULL;
        int fuehrend = std::countr_zero(nullen | (std::uint64_t{0xFF} << 40)) / 8;
        std::uint64_t maske = fuehrend == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * fuehrend);
        setze(text_, (z & ~maske) | (0x2020202020202020ULL & maske));
    }
    std::int32_t wert() const { return wert_; }
    const char* satz() const { return satz_; }
    std::string_view fortschritt() const {
        std::size_t von = wert_ < 100000 ? 1 : 0;  // at least five columns
        return {text_ + von, laenge - von};
    }

private:
    // The eight-byte words hold the first text byte lowest.
    static_assert(std::endian::native == std::endian::little, "the counter's words are little-endian");
    static std::uint64_t wort(const char* c) {
        std::uint64_t w;
        std::memcpy(&w, c, 8);
        return w;
    }
    static void setze(char* c, std::uint64_t w) { std::memcpy(c, &w, 8); }
    static constexpr std::uint64_t rest = 0xFFFFULL << 48;  // the two bytes after the digits
    static constexpr std::size_t laenge = 25;  // with the carriage return
    std::int32_t wert_ = 0;
    alignas(8) char satz_[8] = {'0', '0', '0', '0', '0', '0', ' ', 'P'};  // as the text goes on
    alignas(8) char text_[26 + 32] = "       Punkte bearbeitet\r";  // six columns for the number;
                                                                    // room to read 32 bytes from any start
};

}  // namespace pkw
