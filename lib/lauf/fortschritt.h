// The progress text "%5i Punkte bearbeitet" and its carriage return, which
// pkwandl and pktrafo show on the console for each point, counted in its own
// texts: the count in ten digits zero-filled (pkwandl's record number is
// their last six), and the text with its leading zeros blank, at least five
// columns shown.
#pragma once

#include "lauf/konsole.h"
#include "system/plattform.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pk {

class Fortschritt {
public:
    // One point more. The last eight digits and their text each change by
    // one store of eight bytes, so that the record and the console, which
    // read them right after, get them from the store at once.
    void weiter() {
        std::uint64_t z = wort(ziffern_ + 8);
        if (z == neunen) {
            vorn();
            z = nullen;
        } else {
            // one more: the digits as values, each byte biased by 246 so that
            // a 9 carries into the next; carried bytes are 0, the others lose
            // the bias
            std::uint64_t n = __builtin_bswap64(z) - nullen + 0xF6F6F6F6F6F6F6F6ULL + 1;  // last digit lowest
            const std::uint64_t blieb = ((n >> 7) & 0x0101010101010101ULL) * 0xFF;
            n = n - (0xF6F6F6F6F6F6F6F6ULL & blieb) + nullen;
            z = __builtin_bswap64(n);
        }
        setze(ziffern_ + 8, z);
        if (vorn_) {
            setze(text_ + 8, z);
            return;
        }
        // leading zeros blank, the last digit always shown
        const std::size_t fuehrend =
            static_cast<std::size_t>(std::countr_zero((z ^ nullen) | (std::uint64_t{0xFF} << 56))) / 8;
        const std::uint64_t maske = fuehrend == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * fuehrend);
        setze(text_ + 8, (z & ~maske) | (0x2020202020202020ULL & maske));
        von_ = 8 + fuehrend < ab ? 8 + fuehrend : ab;
    }

    std::string_view text() const { return {text_ + von_, laenge - von_}; }
    // The ten digits of the count, zero-filled, and the text after them.
    const char* ziffern() const { return ziffern_ + 6; }

    // The text on the console, which stands without its line break.
    void zeige(Konsole& kon) const {
        kon.fortschritt(text());
        os::fortschrittSteht(true);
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

    // The first two digits, once the last eight carry over (from 10^8 on).
    void vorn() {
        char* d = ziffern_ + 6;
        if (d[1] != '9') {
            ++d[1];
        } else {
            d[1] = '0';
            d[0] = d[0] == '9' ? '0' : static_cast<char>(d[0] + 1);
        }
        vorn_ = true;
        text_[6] = d[0] == '0' ? ' ' : d[0];
        text_[7] = d[1];
        von_ = d[0] == '0' ? 7 : 6;
    }

    static constexpr std::uint64_t nullen = 0x3030303030303030ULL, neunen = 0x3939393939393939ULL;
    // the number in columns 6 to 15 of both texts (its last eight digits one
    // aligned word), the text after it
    static constexpr std::size_t laenge = 16 + 19;  // with the carriage return
    static constexpr std::size_t ab = 16 - 5;  // at least five columns shown
    bool vorn_ = false;
    std::size_t von_ = ab;
    alignas(8) char ziffern_[laenge + 1] = "      0000000000 Punkte bearbeitet\r";
    // room to read 32 bytes from any start
    alignas(8) char text_[laenge + 32] = "                 Punkte bearbeitet\r";
};

}  // namespace pk
