#include "seite/ziel.h"

#include "system/plattform.h"

#include <string_view>

namespace pkl {

// The descriptor opened for writing cannot read, so a second one reads the
// first bytes, of the same file only; a file that cannot be read is no page
// either.
bool ueberschreibbar(int fd, const std::string& name) {
    if (!pk::os::istRegulaer(fd)) return true;
    constexpr std::string_view kopf = "<!DOCTYPE html>";
    bool seite = false;
    if (const int r = pk::os::oeffneLesen(name.c_str()); r >= 0) {
        if (pk::os::idVon(r) == pk::os::idVon(fd)) {
            char b[kopf.size()];
            std::size_t n = 0;
            long k = 0;
            while (n < sizeof b && (k = pk::os::lies(r, b + n, sizeof b - n)) > 0) n += static_cast<std::size_t>(k);
            seite = k >= 0 && (n == 0 || std::string_view(b, n) == kopf);
        }
        pk::os::schliesse(r);
    }
    return seite;
}

}  // namespace pkl
