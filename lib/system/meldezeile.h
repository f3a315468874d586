// A line of a report as data, for whoever prints it: the program's own text
// (code page 437) and, between, bytes quoted from outside (a file's line, an
// argument), which a console shows as they are (on a terminal, control bytes
// in caret notation). The printer adds the line break.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pk {

class Meldezeile {
public:
    struct Teil {
        std::string bytes;
        bool zitat;  // quoted from outside
    };
    Meldezeile() = default;
    explicit Meldezeile(std::string cp437) { text(cp437); }

    Meldezeile& text(std::string_view cp437) { return teil(cp437, false); }
    Meldezeile& zitat(std::string_view bytes) { return teil(bytes, true); }
    Meldezeile& zahl(std::int64_t v) { return text(std::to_string(v)); }

    const std::vector<Teil>& teile() const { return teile_; }
    // The line as one text, the quoted bytes as they are.
    std::string ganz() const {
        std::string r;
        for (const Teil& t : teile_) r += t.bytes;
        return r;
    }

private:
    Meldezeile& teil(std::string_view b, bool zitat) {
        if (!b.empty()) teile_.push_back({std::string(b), zitat});
        return *this;
    }
    std::vector<Teil> teile_;
};

}  // namespace pk
