// The one reading of an input file, for every program that reads a KDL list
// or an EDBS file whole: its kind told by its first bytes (nachart.h), room
// made for its points by its size, every line through the model of what it
// holds (inhalt.h), the common KDL point line where it stands in the read
// buffer, and its end. The program takes what it needs as it comes, through
// its own Empfaenger:
//
//   pk::Eingabedatei in;
//   dateien.lies(in, name);                      // the opening step
//   const auto stand = pk::lies(in, empfaenger, &sammlung);
//   if (!stand) ...;                             // a read failed
#pragma once

#include "format/nachart.h"
#include "hinweise/hinweise.h"
#include "pruefung/inhalt.h"

#include <optional>

namespace pk {

// Reads `datei`, opened and not read yet (or only its kind told), to its
// end: its kind by its first bytes unless set before (Eingabedatei::als);
// e.beginn, every line, the faults at the end, e.ende. `sammlung`: where the
// points go for the hints, with room made for them, or null. What the file
// holds, or nothing when a read fails (the reading ends there, e.ende is
// not called).
std::optional<Inhalt::Stand> lies(Eingabedatei& datei, Inhalt::Empfaenger& e, hinweise::Sammlung* sammlung = nullptr,
                                  Inhalt::EdbsLesart lesart = Inhalt::EdbsLesart::wiePkpruef);

}  // namespace pk
