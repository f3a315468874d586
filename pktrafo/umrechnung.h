// The transformation: one PROJ pipeline per source strip or zone, written
// out step by step and created once, never PROJ's own choice among the
// operations its database knows (which changes with the database and with
// the grids a machine has). Rechtswert is PROJ's first coordinate. Only
// between Gauß-Krüger and UTM the datum changes, through the NTv2 grid of
// -g or BETA2007.gsb from PROJ's data folders; a grid that is missing is a
// failure, never another transformation. PROJ's network access stays off.
#pragma once

#include "pktrafo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pkt {

// The pipeline's text from `von` (a strip or a zone, never GK alone) to
// `nach`, with the grid's name as PROJ is to open it.
std::string pipeline(const System& von, const System& nach, const std::string& gitter);

class Umrechnung {
public:
    // Creates the pipelines of the run; a grid that cannot be found or read,
    // that is no NTv2 grid, or a pipeline PROJ cannot build is thrown as the
    // run's failure.
    explicit Umrechnung(const Auftrag& a);
    ~Umrechnung();
    Umrechnung(const Umrechnung&) = delete;
    Umrechnung& operator=(const Umrechnung&) = delete;

    bool datumswechsel() const { return datum_; }
    // The grid file as PROJ opened it; empty without a change of datum.
    const std::string& gitter() const { return gitter_; }
    // The grid's name as the run names it: -g's as typed, else its path.
    const std::string& gitterName() const { return name_; }
    // The grid is the nationwide BETA2007.
    bool beta() const { return beta_; }

    // The pipeline of a point by its Rechtswert, or -1 when it lies outside
    // the source system; `ausserhalb` says so (code page 437).
    int quelle(std::int32_t yVk) const;
    std::string ausserhalb() const;

    // n points of pipeline i, transformed in place; a point PROJ gives no
    // result for is HUGE_VAL afterwards.
    void rechne(int i, double* x, double* y, std::size_t n) const;

private:
    struct Projekt;  // PROJ's context and pipelines
    std::unique_ptr<Projekt> p_;
    System von_;
    bool datum_ = false;
    bool beta_ = false;
    std::string gitter_, name_;
};

}  // namespace pkt
