// Where points lie: in the Gauß-Krüger meridian strips 2 to 5 of Germany
// (each strip's extent in the country, widened by 10 km), there with
// Rechtswert and Hochwert swapped, in the ETRS89/UTM zones 32 and 33 of
// Germany (widened; the zone is not in the coordinates), there swapped, or
// elsewhere (a local system). A list lies in the strips when more than half
// of its points do (its strip is the strip of the most of them), else
// swapped when more than half lie so, else in UTM, else swapped in UTM by
// the same rule. Whole metres.
#pragma once

#include <cstdint>

namespace pk::lage {

// The strip (2 to 5) of Rechtswert y and Hochwert x, or 0 outside them.
constexpr int streifen(std::int64_t y, std::int64_t x) {
    if (x < 5220000 || x > 6120000) return 0;
    constexpr std::int64_t rechts[4][2] = {
        {2480000, 2700000}, {3300000, 3700000}, {4300000, 4700000}, {5300000, 5510000}};
    for (const auto& r : rechts)
        if (y >= r[0] && y <= r[1]) return static_cast<int>(y / 1000000);
    return 0;
}

// Rechtswert y and Hochwert x in ETRS89/UTM in Germany.
constexpr bool utm(std::int64_t y, std::int64_t x) {
    return y >= 250000 && y <= 900000 && x >= 5200000 && x <= 6120000;
}

enum class Art : std::uint8_t {
    imStreifen,  // in a strip
    vertauscht,  // in a strip once Rechtswert and Hochwert are swapped
    ausserhalb,  // neither
};
constexpr Art art(std::int64_t y, std::int64_t x) {
    return streifen(y, x) != 0 ? Art::imStreifen : streifen(x, y) != 0 ? Art::vertauscht : Art::ausserhalb;
}

// The list's position, from its points one by one.
class Zaehlung {
public:
    void punkt(std::int64_t y, std::int64_t x) {
        ++n_;
        if (int s = lage::streifen(y, x); s != 0)
            ++g_[s - 2];
        else if (lage::streifen(x, y) != 0)
            ++v_;
        else if (lage::utm(y, x))
            ++u_;
        else if (lage::utm(x, y))
            ++w_;
    }
    // utmVertauscht: Rechtswert and Hochwert swapped in a UTM list.
    enum class Lage { gaussKrueger, vertauscht, keine, utm, utmVertauscht };
    Lage lage() const {
        std::int64_t g = g_[0] + g_[1] + g_[2] + g_[3];
        return 2 * g > n_    ? Lage::gaussKrueger
               : 2 * v_ > n_ ? Lage::vertauscht
               : 2 * u_ > n_ ? Lage::utm
               : 2 * w_ > n_ ? Lage::utmVertauscht
                             : Lage::keine;
    }
    // The list's strip when it lies in the strips (on a tie the lower), else 0.
    int streifen() const {
        if (lage() != Lage::gaussKrueger) return 0;
        int s = 0;
        for (int i = 1; i < 4; ++i)
            if (g_[i] > g_[s]) s = i;
        return s + 2;
    }

private:
    std::int64_t n_ = 0, v_ = 0, u_ = 0, w_ = 0;
    std::int64_t g_[4] = {};  // strips 2 to 5
};

}  // namespace pk::lage
