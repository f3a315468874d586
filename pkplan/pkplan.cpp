// pkplan <datei> [<ziel>]
//
// Draws the points of a KDL list or an EDBS file as one HTML page that any
// current browser opens from disk, offline: the file's name and kind, the
// number of points, their extent and pkpruef's closing lines, then the plan
// with every hinted point marked, then the invalid lines (or EDBS faults) and
// the hints. The file is an EDBS file when its first line that is not blank
// has "AKND", "FEIN" or "AEND" in columns 12-15, else a KDL list. The page is
// <ziel>, by default <datei> with the extension ".html". Faults and hints are
// in the page, not in the exit status.
//
// The page is written as pkwandl writes its EDBS file: opened unchanged,
// compared with the input, locked, and emptied only once the whole input is
// read and the page's first bytes go in; never partial; never the file that
// standard output goes to; a page the run made and did not finish is
// removed again. It replaces only an empty file or a
// page: a list typed as the second name stays as it is.
//
// The run, in this order: banner; arguments and names; opening both files;
// the whole input; the names on the console; the hints; the page; the
// closing lines.
#include "seite/bestand.h"
#include "system/dostext.h"
#include "format/nachart.h"
#include "format/edbs.h"
#include "kennung/pkplan.h"
#include "seite/hinweise_anbindung.h"
#include "lauf/konsole.h"
#include "lauf/meldung.h"
#include "lauf/oeffnen.h"
#include "pkplan.h"
#include "system/plattform.h"
#include "seite/seite.h"
#include "seite/ziel.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pkl {

namespace {

using pk::Konsole;

// The input's name with its extension (from the last "." after the last
// path separator) replaced by ".html", or ".html" added.
std::string seitenName(std::string_view datei) {
    std::size_t trenner = datei.find_last_of(pk::os::geraetenamen ? "/\\:" : "/");
    std::size_t von = trenner == std::string_view::npos ? 0 : trenner + 1;
    std::size_t punkt = datei.rfind('.');
    std::string n(datei.substr(0, punkt != std::string_view::npos && punkt >= von ? punkt : datei.size()));
    return n + ".html";
}

// What pkplan may empty: an empty file or one of its pages.
void nurSeite(int fd, const std::string& name) {
    if (!ueberschreibbar(fd, name)) fehler(Fehler::keineSeite, {name});
}

int planen(Konsole& kon, int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 2 && pk::hilfe(argv[1]))) fehler(Fehler::aufruf);
    const std::string inName = argv[1];
    const std::string outName = argc == 3 ? std::string(argv[2]) : seitenName(inName);

    // the input (read by its kind) and the page, which may be neither the
    // input nor standard output's file
    pk::Oeffner<Fehler> dateien(kon);
    dateien.vorab(inName);
    dateien.vorab(outName);
    pk::Eingabedatei inFile;
    dateien.lies(inFile, inName);
    pk::Schreiber outFile;
    dateien.schreibe(outFile, outName, {}, nurSeite);
    dateien.fertig();

    Bestand b;
    if (!lies(inFile, b)) fehler(Fehler::nichtLesbar, {inName});
    // a file of no kind: its page and its verdict say so
    const bool ohneArt = leer(b);
    kon.text("Eingabedatei: ").roh(inName).text(ohneArt ? " (leer)" : b.edbs ? " (EDBS-Datei)" : " (KDL-Liste)").nl();
    kon.text("Ausgabedatei: ").roh(outName).nl().nl();

    hinweise(b);
    if (ohneArt) b.urteil = leerText;
    seite(b, inName, [&](std::string_view t) { outFile.schreibe(t); });
    if (!outFile.schliesse()) fehler(Fehler::schreibfehler, {outName});

    // pkpruef's closing lines, once the page is complete
    kon.text(b.zaehler).nl();
    for (const std::string& z : b.lage) kon.text(z).nl();
    if (!b.urteil.empty()) kon.text(b.urteil).nl();
    return 0;
}

}  // namespace

}  // namespace pkl

int main(int argc, char** argv) {
    return pk::rahmen(argc, argv, pkl::kennung::kopf,
                      pk::Eigene(pkl::meldungen, pkl::Fehler::speicher, pkl::Fehler::zwischendatei), pkl::planen);
}
