// pkrueck <quelle> <ziel>
//
// Turns the FEIN records of an EDBS file back into a KDL point list. A name
// without any "." gets ".EDB" (source) or ".KDL" (target). Each line whose
// record number (columns 16-21) is a number other than 0 gives one KDL point
// line; AKND and AEND hold zeros there and give none. The file must end with
// its AEND record. The KDL list is emptied only with its first line: a run
// that fails before leaves an existing list as it was and removes one it
// made; one that fails later leaves it empty, never partial. A file that is
// no EDBS file is not read, and only a KDL list (or an empty file) is
// overwritten.
//
// The run, in this order: banner; arguments and file names; opening both
// files; the two names on the console; the kind of the EDBS file, whether
// the KDL list is the EDBS file seen through another view, its kind; one
// KDL line per record; the closing line break.
#include "system/dostext.h"
#include "format/dateiart.h"
#include "format/edbs.h"
#include "format/kdl.h"
#include "format/nachart.h"
#include "kennung/pkrueck.h"
#include "lauf/konsole.h"
#include "lauf/meldung.h"
#include "lauf/oeffnen.h"
#include "pkrueck.h"
#include "system/plattform.h"
#include "system/zeilen.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pkr {

namespace {

using pk::Konsole;

// The argument, with the extension appended when it holds no "." anywhere.
std::string mitEndung(std::string_view arg, std::string_view endung) {
    std::string n(arg);
    if (n.find('.') == std::string::npos) n += endung;
    return n;
}

// What pkrueck may overwrite: anything but an EDBS file, a page or an INF
// file (its first character that is not blank ";" or "[").
void nurKdl(int fd, const std::string& name) {
    const pk::Bestand b = pk::bestand(fd, name);
    if (b.gelesen && (b.art == pk::Dateiart::edbs || b.seite || b.erstes == ';' || b.erstes == '['))
        fehler(Fehler::keineKdl, {name});
}

int umsetzen(Konsole& kon, int argc, char** argv) {
    if (argc < 3) fehler(Fehler::aufruf);
    const std::string inName = mitEndung(argv[1], ".EDB");
    const std::string outName = mitEndung(argv[2], ".KDL");

    // both files; the KDL list may not be the EDBS file itself: it is
    // compared with it once it is open, looked at, locked, and emptied only
    // with its first line
    pk::Oeffner<Fehler> dateien(kon, {Fehler::nichtLesbar, Fehler::nichtSchreibbar, Fehler::belegt, Fehler::konsole,
                                      Fehler::istEingabe, Fehler::nichtSchreibbar, Fehler::geraet});
    dateien.vorab(inName);
    dateien.vorab(outName);
    pk::Eingabedatei inFile;
    dateien.lies(inFile, inName);
    pk::Schreiber outFile;
    dateien.schreibe(outFile, outName, {}, nurKdl, true);
    dateien.fertig();

    kon.text("Eingabedatei: ").roh(inName).nl();
    kon.text("Ausgabedatei: ").roh(outName).nl();

    // a KDL list typed first (the arguments swapped) is not read, and the
    // list typed second, its EDBS file, stays as it is
    if (!inFile.erkenne(pk::Dateiart::edbs)) fehler(Fehler::nichtLesbar, {inName});
    if (inFile.art() == pk::Dateiart::kdl) fehler(Fehler::keineEdbs, {inName});
    dateien.gehalten();

    // one KDL point line per line with a record number. The common record,
    // plain and whole in the read buffer, goes from there straight into its
    // KDL line; any other is read field by field.
    pk::edbs::AendRegel aend;
    pk::kdl::Felder p;
    static_assert(pk::kdl::maxZeile <= pk::Schreiber::reserve, "the longest KDL line fits the writer's room");
    auto geschrieben = [&] {
        if (outFile.fehlerhaft()) fehler(Fehler::schreibfehler, {outName});
    };
    const pk::Zeilen gelesen = pk::jedeZeile<pk::edbs::fein::laenge + 2>(
        inFile.leser(), pk::edbs::gewohnterSatz,
        [&](const char* c, std::int64_t) {
            outFile.fertig(pk::edbs::schreibeKdl(outFile.platz(), c));
            aend.punkt();
            geschrieben();
        },
        [&](const pk::Zeile& z, std::int64_t nr) {
            const pk::edbs::Satz s = pk::edbs::liesFein(z, p);
            aend.satz(z, s);
            switch (s) {
                case pk::edbs::Satz::uebergehen: return;
                case pk::edbs::Satz::kurz: fehler(Fehler::kurz, {z.mitUmbruch(), nr});
                case pk::edbs::Satz::punkt: break;
            }
            outFile.fertig(pk::kdl::schreibePunktzeile(outFile.platz(), p));
            geschrieben();
        });
    if (!gelesen.ganz) fehler(Fehler::nichtLesbar, {inName});
    if (!aend.erfuellt()) fehler(Fehler::ohneAend, {{}, gelesen.anzahl});
    if (!outFile.schliesse()) fehler(Fehler::schreibfehler, {outName});

    kon.nl();
    return 0;
}

}  // namespace

}  // namespace pkr

int main(int argc, char** argv) {
    return pk::rahmen(argc, argv, pkr::kennung::kopf, pk::Eigene(pkr::meldungen, pkr::Fehler::speicher), pkr::umsetzen);
}
