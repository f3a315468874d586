// Bytes kept in order and read back once, in order: in memory up to a few
// MiB, the rest in a spill file, so that what a run keeps of a list of any
// length does not grow its memory. The spill file is made in the folder for
// temporary files (TMPDIR, else the system's: os::zwischenordner) with no
// name left to it, so that it is gone when the run ends, however it ends.
#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>

namespace pk {

// A spill file that cannot be made or written, in this folder: the run's
// own failure ("Kann die Zwischendatei in ... nicht schreiben!"), never a
// want of memory.
struct Zwischendatei {
    std::string ordner;
};

class Ablage {
public:
    // Zwischendatei when the bytes cannot go into the spill file.
    void schreibe(const char* p, std::size_t n);
    std::size_t groesse() const { return groesse_; }
    void leere();
    // Reading from the start (Zwischendatei when what was written cannot
    // reach the spill file): false when fewer than n bytes are left.
    void zurueck();
    bool lies(char* p, std::size_t n);

private:
    static constexpr std::size_t imSpeicher = 4 << 20;
    struct Schliesser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::deque<char> speicher_;
    std::unique_ptr<std::FILE, Schliesser> datei_;
    std::string ordner_;  // the spill file's, once there is one
    std::size_t groesse_ = 0, gelesen_ = 0;
};

}  // namespace pk
