#include "pruefung/lesen.h"

#include "format/edbs.h"
#include "format/kdl.h"
#include "system/plattform.h"
#include "system/zeilen.h"

namespace pk {

namespace {

// About how many lines of this kind a file of `groesse` bytes holds, each
// of its full length with CR LF.
std::size_t etwaZeilen(std::uint64_t groesse, Dateiart art) {
    const int laenge = art == Dateiart::edbs ? edbs::fein::laenge : kdl::laenge;
    return static_cast<std::size_t>(groesse / static_cast<std::uint64_t>(laenge + 2) + 1);
}

}  // namespace

std::optional<Inhalt::Stand> lies(Eingabedatei& datei, Inhalt::Empfaenger& e, hinweise::Sammlung* sammlung,
                                  Inhalt::EdbsLesart lesart) {
    if (!datei.erkenne()) return std::nullopt;
    const Dateiart art = datei.art();
    // room for the points made once (a pipe's points make their room as
    // they come)
    std::size_t zeilen = 0;
    if (const os::DateiId id = os::idVon(datei.fd()); id.gueltig && id.art == os::DateiId::Art::regulaer)
        zeilen = etwaZeilen(id.groesse, art);
    if (sammlung != nullptr) sammlung->erwarte(zeilen);
    e.beginn(art, zeilen);

    Inhalt inhalt(art, lesart, e, sammlung);
    Leser& l = datei.leser();
    if (art == Dateiart::edbs) {
        Zeile z;
        for (;;) {
            const Leser::Status st = l.lies(z);
            if (st == Leser::Status::ende) break;
            if (st == Leser::Status::fehler) return std::nullopt;
            inhalt.zeile(z);
        }
    } else {
        // the common point line is read by its columns where it stands
        const Zeilen gelesen = jedeZeile<kdl::laenge + 2>(
            l, kdl::schlichteZeile, [&](const char* c, std::int64_t) { inhalt.schlichteZeile(c); },
            [&](const Zeile& z, std::int64_t) { inhalt.zeile(z); });
        if (!gelesen.ganz) return std::nullopt;
    }
    inhalt.ende();
    const Inhalt::Stand stand = inhalt.stand();
    e.ende(stand);
    return stand;
}

}  // namespace pk
