// pkwandl <Projekt> <AntrNr> [-optionen]
//
// Converts the KDL list <Projekt>.KDL into the EDBS file <Projekt>.EDB: an
// AKND header, one FEIN record per point, an AEND trailer. Office, district
// and accuracy class come from the INF file (-i, else the variable PKWANDL)
// and the options; the year of computation from the date or -j.
//
// The run, in this order: banner; what the run is asked to do (arguments,
// option pass, file names, application number, date, INF file name: see
// auftrag.cpp); opening the files; the INF file into the tables; office,
// district, year and class; year warning and summary; the kind of the KDL
// list; AKND record, which empties the EDBS file; one FEIN record per point
// line; AEND record; closing line break.
// Every failure is a Meldung that ends the run with its own status. The
// EDBS file is opened, compared and locked with the other files, but
// emptied only when its AKND record is written: a run that fails before
// (an INF error, a mistyped option, a list that is an EDBS file) leaves it
// as it was, one that made it removes it, and one that fails later leaves
// it empty, never partial.
#include "auftrag/auftrag.h"
#include "kennung/pkwandl.h"

#include "format/dateiart.h"
#include "format/edbs.h"
#include "format/nachart.h"
#include "lauf/konsole.h"
#include "system/plattform.h"
#include "zaehler.h"
#include "system/zahl.h"
#include "system/zeilen.h"

#include <cstring>
#include <memory>
#include <new>

namespace pkw {

namespace {

// The accuracy class of a point by its pa, for the run's district: pa 0 and
// 1 give 1, pa 7 gives 3, any other the district's class plus 1. A table of
// the ten values pa can have, so that mixed lists cost no branches.
class Klassen {
public:
    explicit Klassen(const Sl& gem) {
        for (int pa = 0; pa < 10; ++pa) {
            vonPa_[pa] = static_cast<std::int16_t>(pa == 0 || pa == 1 ? 1 : pa == 7 ? 3 : gem.lga + 1);
            zifferVonPa_[pa] = static_cast<char>('0' + vonPa_[pa] % 10);  // its one FEIN column
        }
    }
    std::int16_t fuer(std::int16_t pa) const { return vonPa_[pa]; }
    char ziffer(char pa) const { return zifferVonPa_[pa - '0']; }  // pa '0' to '9'

private:
    std::int16_t vonPa_[10];
    char zifferVonPa_[10];
};

// Per point, before its FEIN record: the two leading digits of the
// coordinates, ps always 0, the accuracy class from pa (0 to 9 in every
// point line the reader accepts).
void ableiten(Punkt& p, const Klassen& k) {
    p.ny = static_cast<std::int16_t>(p.yVk / 100000);
    p.nx = static_cast<std::int16_t>(p.xVk / 100000);
    p.ps = 0;
    p.lga = k.fuer(p.pa);
}

// What pkwandl may overwrite: an EDBS file, or a file that holds no line
// that is not blank; a list, an INF file or a page typed as the project
// stays as it is.
void nurEdbs(int fd, const std::string& name) {
    const pk::Bestand b = pk::bestand(fd, name);
    if (b.gelesen && b.art == pk::Dateiart::kdl) fehler(Fehler::keineEdbs, {name});
}

int umsetzen(pk::Konsole& kon, int argc, char** argv) {
    Oeffner dateien = oeffner(kon);
    Auftrag a = auftrag(argc, argv, dateien, true);
    Punkt& p = a.p;

    // the KDL list, the EDBS file and the INF file. The EDBS file may be
    // neither of the other two (emptying it would destroy them): it is
    // compared with them once it is open, locked, and emptied only with its
    // first record, so that no other process can swap in a link between the
    // check and the cut.
    const std::string& outName = a.outName;
    pk::Eingabedatei inFile;
    dateien.lies(inFile, a.inName);
    pk::Schreiber outFile;
    dateien.schreibe(outFile, outName, {&a.infName}, nurEdbs);
    pk::Leser infFile(infGrenze);
    dateien.lies(infFile, a.infName);
    dateien.fertig();

    einlesen(a, infFile);
    zusammenfassung(kon, a, true);
    const Sl& amt = a.amt();
    const Sl& gem = a.gem();

    kon.fortschrittBeginnt();  // a message from here on first ends the line
    // an EDBS file given as the list, told before its first record is
    // written: the EDBS file stays as it was
    if (!inFile.erkenne(pk::Dateiart::kdl)) fehler(Fehler::nichtLesbar, {a.inName});
    if (inFile.art() == pk::Dateiart::edbs) fehler(Fehler::edbsListe, {a.inName});
    // the AKND record is longest with a project name of 8 characters
    static_assert(
        pk::edbs::akndLaenge + 2 + 2 <= pk::Schreiber::reserve && pk::edbs::fein::laenge + 2 <= pk::Schreiber::reserve,
        "the records fit the writer's room");
    outFile.fertig(pk::edbs::schreibeAknd(outFile.platz(), amt.nr, p.aNr, a.projekt));

    // one FEIN record per point line; blank lines give none, an invalid line
    // ends the run. The common line, plain and whole in the read buffer, goes
    // from there straight into its record; any other is read field by field.
    const pk::edbs::FeinSatz fein(amt.nr, gem.name, gem.nr, p.jDb);
    const Klassen klassen(gem);
    Zaehler s;
    auto geschrieben = [&] {
        if (outFile.fehlerhaft()) fehler(Fehler::schreibfehler, {outName});
        s.zeige(kon);
    };
    kdlKennung(a, inFile.leser());
    const pk::Zeilen gelesen = pk::jedeZeile<pk::kdl::laenge + 2>(
        inFile.leser(), pk::kdl::gewohnteZeile,
        [&](const char* c, std::int64_t) {
            s.weiter();
            const char lga = klassen.ziffer(c[pk::kdl::spalte::pa.von]);
            outFile.fertig(fein.schreibeGewohnt(outFile.platz(), s.satz(), c, lga));
            geschrieben();
        },
        [&](const pk::Zeile& z, std::int64_t nr) {
            const pk::kdl::Ergebnis e = pk::kdl::liesPunktzeile(z, p);
            if (e == pk::kdl::Ergebnis::leer) return;
            if (e == pk::kdl::Ergebnis::ungueltig) fehler(Fehler::punktzeile, {z.mitUmbruch(), nr, pruefaufruf(a)});
            s.weiter();
            ableiten(p, klassen);
            outFile.fertig(fein.schreibe(outFile.platz(), s.satz(), p.ny, p.nx, p, p.lga));
            geschrieben();
        });
    if (!gelesen.ganz) fehler(Fehler::nichtLesbar, {a.inName});

    // the AEND record; every byte must have reached the file, and the file
    // system must report no failure at the close
    outFile.schreibe(pk::edbs::aend);
    if (!outFile.schliesse()) fehler(Fehler::schreibfehler, {outName});

    kon.nl();
    return 0;
}

}  // namespace

}  // namespace pkw

int main(int argc, char** argv) {
    return pk::rahmen(argc, argv, pkw::kennung::kopf, pk::Eigene(pkw::meldungen, pkw::Fehler::speicher), pkw::umsetzen);
}
