// The transformation: one PROJ pipeline per source strip or zone, written
// out step by step and created once, never PROJ's own choice among the
// operations its database knows (which changes with the database and with
// the grids a machine has). Rechtswert is PROJ's first coordinate. Only
// between Gauß-Krüger and UTM the datum changes, through the NTv2 grid
// (gitter.h), given to PROJ by its absolute path; its header's ellipsoids
// are those of the steps on either side. PROJ's network access stays off,
// and on Windows PROJ looks for its data only beside the programs.
#pragma once

#include "pktrafo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pkt {

class Gitter;

// The pipeline's text from `von` (a strip or a zone, never GK alone) to
// `nach`: `pfad` the grid's absolute path, `ellF` and `ellT` the
// ellipsoids of its two datums as PROJ parameters (gitter.h).
std::string pipeline(const System& von, const System& nach, const std::string& pfad, const std::string& ellF,
                     const std::string& ellT);

class Umrechnung {
public:
    // Creates the pipelines of the run, with `gitter` (read and checked)
    // for a change of datum, else null; a pipeline PROJ cannot build is
    // thrown as the run's failure.
    Umrechnung(const Auftrag& a, const Gitter* gitter);
    ~Umrechnung();
    Umrechnung(const Umrechnung&) = delete;
    Umrechnung& operator=(const Umrechnung&) = delete;

    bool datumswechsel() const { return datum_; }

    // The pipeline of a point by its Rechtswert, or -1 when it lies outside
    // the source system; `ausserhalb` says so (code page 437).
    int quelle(std::int32_t yVk) const;
    std::string ausserhalb() const;

    // A result in whole millimetres inside the target system; `ziel` says
    // so when it is not.
    bool imZiel(std::int64_t y, std::int64_t x) const;
    std::string ziel() const;

    // n points of pipeline i, transformed in place; a point PROJ gives no
    // result for is HUGE_VAL afterwards. `zurueck`: the pipeline's inverse.
    void rechne(int i, double* x, double* y, std::size_t n) const;
    void zurueck(int i, double* x, double* y, std::size_t n) const;

private:
    struct Projekt;  // PROJ's context and pipelines
    std::unique_ptr<Projekt> p_;
    System von_, nach_;
    bool datum_ = false;
};

}  // namespace pkt
