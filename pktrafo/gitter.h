// The NTv2 grid of a change of datum, found and read by pktrafo itself
// before PROJ sees it: -g's file relative to the current folder, else
// BETA2007.gsb in PROJ's data folders (on Windows only the programs' own
// folder), never PROJ's user folder; a regular file only, its header read
// in either byte order, every sub-grid's shifts there and finite and
// smaller than one degree. Its header names the ellipsoids of both datums,
// which the pipeline takes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pkt {

// The ellipsoid's axes as a PROJ parameter: "+ellps=bessel", "+ellps=GRS80",
// "+ellps=krass" for axes within 1 mm of theirs, else "+a=... +b=...".
std::string ellipsoid(double a, double b);
bool istGrs80(double a, double b);

// What the header of an NTv2 file says, or why it is none. The bytes are
// the whole file.
struct Ntv2 {
    enum class Befund : std::uint8_t { gut, keinNtv2, beschaedigt } befund = Befund::keinNtv2;
    std::string systemF, systemT;  // blanks at the end dropped
    double majorF = 0, minorF = 0, majorT = 0, minorT = 0;
};
Ntv2 liesNtv2(std::string_view bytes);

// The grid of the run.
class Gitter {
public:
    // Finds the grid: -g's name (`name` not empty), else BETA2007.gsb where
    // the data folders hold it; fails as the run's error 8 when it is not
    // there. Nothing is read yet.
    explicit Gitter(const std::string& name);

    // The name the run's messages give: -g's as typed, else the path found.
    const std::string& name() const { return name_; }
    // Its absolute path, as PROJ is given it and the console names it.
    const std::string& pfad() const { return pfad_; }

    // Opens and reads the file whole and checks it; fails as error 8. The
    // descriptor stays open for the opening step's comparisons.
    void lies();
    int fd() const { return fd_; }

    const Ntv2& kopf() const { return kopf_; }
    // BETA2007, the nationwide grid, by its file's name.
    bool beta() const;

    ~Gitter();
    Gitter(const Gitter&) = delete;
    Gitter& operator=(const Gitter&) = delete;

private:
    std::string name_, pfad_;
    int fd_ = -1;
    Ntv2 kopf_;
};

}  // namespace pkt
