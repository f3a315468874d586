// A line of a report as data, for whoever prints it: the program's own text
// (code page 437) and, between, what it quotes: a file's text (a KDL line, an
// EDBS record, in code page 437 as the formats are), which a UTF-8 terminal
// shows as its characters, or an argument or a file name, whose bytes a
// console shows as they are (on a terminal either with its control bytes in
// caret notation). The printer adds the line break.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pk {

class Meldezeile {
public:
    enum class Art : std::uint8_t {
        text,  // the program's own
        zitat,  // quoted from a file, code page 437
        roh,  // an argument or a file name, bytes as they are
    };
    struct Teil {
        std::string bytes;
        Art art;
    };
    Meldezeile() = default;
    explicit Meldezeile(std::string cp437) { text(cp437); }

    Meldezeile& text(std::string_view cp437) { return teil(cp437, Art::text); }
    Meldezeile& zitat(std::string_view cp437) { return teil(cp437, Art::zitat); }
    Meldezeile& roh(std::string_view bytes) { return teil(bytes, Art::roh); }
    Meldezeile& zahl(std::int64_t v) { return text(std::to_string(v)); }

    const std::vector<Teil>& teile() const { return teile_; }
    // The line as one text, the quoted bytes as they are.
    std::string ganz() const {
        std::string r;
        for (const Teil& t : teile_) r += t.bytes;
        return r;
    }

private:
    Meldezeile& teil(std::string_view b, Art art) {
        if (!b.empty()) teile_.push_back({std::string(b), art});
        return *this;
    }
    std::vector<Teil> teile_;
};

}  // namespace pk
