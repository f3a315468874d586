#include "hinweise_anbindung.h"

#include "hinweise.h"

namespace pkl {

namespace {

// Hints on a point's position: the plan's view leaves the point out.
bool lage(pk::hinweise::Art a) {
    using pk::hinweise::Art;
    return a == Art::vertauscht || a == Art::ausserhalb || a == Art::streifen || a == Art::abseits;
}

}  // namespace

void hinweise(Bestand& b) {
    pk::hinweise::Sammlung s;
    s.erwarte(b.punkte.size());
    for (std::size_t i = 0; i < b.punkte.size(); ++i) {
        // a KDL list too long to convert gets no point hint (pkwandl's error 16)
        if (!b.edbs && i == pk::hinweise::maxPunkte) {
            s.verwirf();
            break;
        }
        s.punkt(pk::hinweise::aus(b.punkte[i].f, b.punkte[i].zeile));
    }
    const pk::hinweise::Abschluss a = s.ende([&](const pk::hinweise::Hinweis& h) {
        if (h.punkt != nullptr) b.hinweise.push_back({h.punkt->zeile, h.index, pk::hinweise::text(h), lage(h.art)});
    });
    if (a.mitLage) {
        b.lage.push_back(pk::hinweise::lagestatusZeile(a));
        b.lage.push_back(pk::hinweise::lageZeile(a));
    }
    b.lage.push_back(pk::hinweise::hinweiseZeile(a));
}

}  // namespace pkl
