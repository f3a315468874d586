// pkrueck <quelle> <ziel>
//
// Turns the FEIN records of an EDBS file back into a KDL point list. A name
// without any "." gets ".EDB" (source) or ".KDL" (target). Each line whose
// record number (columns 16-21) is a number other than 0 gives one KDL point
// line; AKND and AEND hold zeros there and give none. The file must end with
// its AEND record. A run that fails after the KDL list is opened leaves it
// empty, never partial.
//
// The run, in this order: banner; arguments and file names; opening both
// files; the two names on the console; one KDL line per record; the closing
// line break.
#include "system/dostext.h"
#include "format/edbs.h"
#include "format/kdl.h"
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

int umsetzen(Konsole& kon, int argc, char** argv) {
    if (argc < 3) fehler(Fehler::aufruf);
    const std::string inName = mitEndung(argv[1], ".EDB");
    const std::string outName = mitEndung(argv[2], ".KDL");

    // both files; the KDL list may not be the EDBS file itself: it is
    // compared with it once it is open, locked, and only then emptied
    pk::Oeffner<Fehler> dateien(kon);
    dateien.vorab(inName);
    dateien.vorab(outName);
    pk::Leser inFile(pk::edbs::grenze);
    dateien.lies(inFile, inName);
    pk::Schreiber outFile;
    dateien.schreibe(outFile, outName);
    dateien.fertig();

    kon.text("Eingabedatei: ").roh(inName).nl();
    kon.text("Ausgabedatei: ").roh(outName).nl();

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
        inFile, pk::edbs::schlichterSatz,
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
