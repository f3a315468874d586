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
    // the common line, a point line or a FEIN record, is taken where it
    // stands in the read buffer
    const Zeilen gelesen =
        art == Dateiart::edbs
            ? jedeZeile<edbs::fein::laenge + 2>(
                  l, edbs::gewohnterSatz, [&](const char* c, std::int64_t) { inhalt.gewohnterSatz(c); },
                  [&](const Zeile& z, std::int64_t) { inhalt.zeile(z); })
            : jedeZeile<kdl::laenge + 2>(
                  l, kdl::gewohnteZeile, [&](const char* c, std::int64_t) { inhalt.gewohnteZeile(c); },
                  [&](const Zeile& z, std::int64_t) { inhalt.zeile(z); });
    if (!gelesen.ganz) return std::nullopt;
    inhalt.ende();
    const Inhalt::Stand stand = inhalt.stand();
    e.ende(stand);
    return stand;
}

}  // namespace pk
