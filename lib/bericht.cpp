// The report lines of a line that gives no point and of an EDBS finding, as
// pkpruef prints them and the other programs repeat them. Apart from the
// reasons themselves, so that a reader without a console (the GDAL plugin)
// takes in none of the console's texts.
#include "gruende.h"
#include "meldung.h"
#include "saetze.h"

namespace pk::kdl {

void melde(Konsole& k, const Zeile& z, std::int64_t nr, const Grund& g) {
    k.text("Ung\x81ltige Punktzeile in Zeile ").zahl(nr).text(": ");
    texte::zeile(k, z.mitUmbruch());
    if (!z.umbruch) k.nl();
    const Grundtext t = grund(g, z.sicht(), nr == 1);
    k.text("    ").text(t.vorn).roh(t.zitat).text(t.hinten).nl();
    if (!t.tab.empty()) k.text("    ").text(t.tab).nl();
}

}  // namespace pk::kdl

namespace pk::edbs {

void Befund::melde(Konsole& k, std::int64_t zeile) const {
    k.text("Zeile ").zahl(zeile).text(": ").text(vorn).roh(zitat).text(hinten).nl();
}

}  // namespace pk::edbs
