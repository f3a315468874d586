// Bytes kept in order and read back once, in order: in memory up to a few
// MiB, the rest in a temporary file, so that what a run keeps of a list of
// any length does not grow its memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <memory>

namespace pk {

// Where no temporary file can be made, the rest stays in memory.
class Ablage {
public:
    void schreibe(const char* p, std::size_t n);
    std::size_t groesse() const { return groesse_; }
    void leere();
    // Reading from the start: false when fewer than n bytes are left.
    void zurueck();
    bool lies(char* p, std::size_t n);

private:
    static constexpr std::size_t imSpeicher = 4 << 20;
    struct Schliesser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::deque<char> speicher_;
    std::unique_ptr<std::FILE, Schliesser> datei_;
    std::size_t groesse_ = 0, gelesen_ = 0;
};

}  // namespace pk
