/*
 * Works out the hints from the points gathered while reading, packs each into a small Hinweis, and
 * later unpacks one into its text. hinweise moves b.sammlung out, so it runs once, after the
 * reading has set b.stand. hinweisText looks things up in b.punkte, b.streifen and b.nachTexte,
 * which must therefore stay as they were when the hints were made.
 */
#include "seite/hinweise_anbindung.h"

#include "hinweise/hinweise.h"

#include <utility>

namespace pkl {

namespace {

// Hints on a point's position: the plan's view leaves the point out.
bool lage(pk::hinweise::Art a) {
    using pk::hinweise::Art;
    return a == Art::vertauscht || a == Art::ausserhalb || a == Art::streifen || a == Art::abseits ||
           a == Art::gkInUtm || a == Art::ausserhalbUtm;
}

pk::hinweise::Merkpunkt punkt(const Bestand& b, std::size_t i) { return pk::hinweise::aus(b.punkte[i]); }

}  // namespace

void hinweise(Bestand& b) {
    // the points went into the Sammlung as they were read (none of a file
    // with more than are kept); it goes once the hints are out
    pk::hinweise::Sammlung s = std::move(b.sammlung);
    b.nachTexte.reserve(s.nachTextBytes());
    const pk::hinweise::Abschluss a = s.ende([&](const pk::hinweise::Hinweis& h) {
        using pk::hinweise::Art;
        // A hint without a point has no index to store; a swapped list gets its line through
        // ganzeListe below.
        if (h.punkt == nullptr) return;
        // One number serves every kind, so hinweisText must read wert by the same art.
        std::int64_t wert = h.art == Art::streifen  ? h.streifen
                            : h.art == Art::abseits ? h.abstand
                            : h.frueher != nullptr  ? static_cast<std::int64_t>(h.frueherIndex)
                                                    : 0;
        if (h.art == Art::nachText) {
            // The offset is taken before appending: a first text of 3 bytes starts at 0 and fills
            // 4 with its length, so the next starts at 4.
            wert = static_cast<std::int64_t>(b.nachTexte.size());
            b.nachTexte += static_cast<char>(h.nach.size());
            b.nachTexte += h.nach;
        }
        Hinweis& k = b.hinweise.emplace_back();
        k.zeile = h.punkt->zeile;
        k.wert = static_cast<std::int32_t>(wert);
        k.punkt = static_cast<std::uint32_t>(h.index);
        k.art = h.art;
        k.lage = lage(h.art);
    });
    b.streifen = a.streifen;
    if (a.mitLage) {
        b.lage.push_back(pk::hinweise::lagestatusZeile(a));
        b.lage.push_back(pk::hinweise::lageZeile(a));
    }
    b.lage.push_back(pk::hinweise::hinweiseZeile(a));
    b.listenLage = a.lage;
    b.hinweiseAnzahl = a.hinweise;
    // The verdict needs the number of hints, known only once s.ende has returned.
    b.urteil = b.stand.urteil(a.hinweise);
    if (a.mitLage && a.lage == pk::hinweise::Lage::vertauscht) b.ganzeListe = pk::hinweise::lageZeile(a);
}

std::string hinweisText(const Bestand& b, const Hinweis& h) {
    using pk::hinweise::Art;
    pk::hinweise::Hinweis t;
    t.art = h.art;
    // Only for these two kinds is wert read as a point index; otherwise it may be a strip, a
    // distance or an offset, so the point itself stands in.
    const pk::hinweise::Merkpunkt p = punkt(b, h.punkt),
                                  frueher = punkt(b, h.art == Art::nummer || h.art == Art::koordinaten
                                                         ? static_cast<std::size_t>(h.wert)
                                                         : h.punkt);
    t.punkt = &p;
    t.index = h.punkt;
    t.streifen = h.wert;
    t.listenStreifen = b.streifen;
    t.abstand = h.wert;
    t.frueher = &frueher;
    if (h.art == Art::nachText) {
        const std::size_t o = static_cast<std::size_t>(h.wert);
        // Read as unsigned, so that a length above 127 does not turn negative.
        t.nach = std::string_view(b.nachTexte).substr(o + 1, static_cast<unsigned char>(b.nachTexte[o]));
    }
    return pk::hinweise::text(t);
}

}  // namespace pkl
