#include "seite/ziel.h"

#include "system/plattform.h"

#include <string_view>
#include <utility>

namespace pkl {

// The descriptor opened for writing cannot read, so a second one reads the
// first bytes, of the same file only.
std::optional<std::string> anfang(int fd, const std::string& name, std::size_t n) {
    std::optional<std::string> a;
    if (const int r = pk::os::oeffneLesen(name.c_str()); r >= 0) {
        if (pk::os::idVon(r) == pk::os::idVon(fd)) {
            std::string b(n, '\0');
            std::size_t k = 0;
            long g = 0;
            while (k < n && (g = pk::os::lies(r, b.data() + k, n - k)) > 0) k += static_cast<std::size_t>(g);
            if (g >= 0) {
                b.resize(k);
                a = std::move(b);
            }
        }
        pk::os::schliesse(r);
    }
    return a;
}

// A file that cannot be read is no page either.
bool ueberschreibbar(int fd, const std::string& name) {
    if (!pk::os::istRegulaer(fd)) return true;
    constexpr std::string_view kopf = "<!DOCTYPE html>";
    const std::optional<std::string> a = anfang(fd, name, kopf.size());
    return a && (a->empty() || *a == kopf);
}

}  // namespace pkl
