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
// compared with the input, locked, then emptied; never partial; never the
// file that standard output goes to.
//
// The run, in this order: arguments and names; the names against standard
// output's file; opening both files; banner and names on the console; the
// whole input; the hints; the page; the closing lines.
#include "bestand.h"
#include "dostext.h"
#include "edbs.h"
#include "hinweise_anbindung.h"
#include "konsole.h"
#include "meldung.h"
#include "plattform.h"
#include "seite.h"

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

namespace pkl {

namespace {

using pk::Angaben;
using pk::Konsole;

// Every way a run can fail, with its status and message in the table below.
enum class Fehler : std::uint8_t {
    aufruf,           // 1: the usage text
    nichtLesbar,      // 2: text the input's name
    nichtSchreibbar,  // 3: text the page's name
    schreibfehler,    // 4: text the page's name
    belegt,           // 5: text the file's name
    konsoleInDatei,   // 6: text the file's name (to standard error)
    speicher,         // 7
    anzahl
};
using Meldung = pk::Meldung<Fehler>;

constexpr const char* banner = "PKPLAN Plan der Punkte von KDL-Listen und EDBS-Dateien";

void konsoleInDatei(Konsole& k, const Angaben& a) {
    k.text("Die Konsolenausgabe geht in die Datei ").roh(a.text).text("!").nl();
}

constexpr pk::Eintrag tabelle[] = {
    {1,
     [](Konsole& k, const Angaben&) {
         static const char* const zeilen[] = {
             "Version 1.00",
             "Aufruf: PKPLAN <datei> [<ziel>]",
             "        <datei>         KDL-Liste oder EDBS-Datei",
             "        <ziel>          HTML-Seite (ohne: <datei> mit .html)",
         };
         for (const char* z : zeilen) k.text(z).nl();
     }},
    {2, pk::texte::nichtLesbar},
    {3, pk::texte::nichtSchreibbar},
    {4, pk::texte::schreibfehler},
    {5, pk::texte::belegt},
    {6, konsoleInDatei},
    {7, [](Konsole& k, const Angaben&) { k.text("Nicht genug Arbeitsspeicher!").nl(); }},
};
static_assert(pk::vollstaendig<Fehler>(tabelle));

[[noreturn]] void fehler(Fehler f, Angaben a = {}) { throw Meldung{f, std::move(a)}; }

bool hilfe(std::string_view a) { return a == "-h" || a == "--help" || a == "-?" || a == "/?"; }

// The input's name with its extension (from the last "." after the last
// path separator) replaced by ".html", or ".html" added.
std::string seitenName(std::string_view datei) {
    std::size_t trenner = datei.find_last_of(pk::os::geraetenamen ? "/\\:" : "/");
    std::size_t von = trenner == std::string_view::npos ? 0 : trenner + 1;
    std::size_t punkt = datei.rfind('.');
    std::string n(datei.substr(0, punkt != std::string_view::npos && punkt >= von ? punkt : datei.size()));
    return n + ".html";
}

// Standard output's file, while it is a regular file: the console's texts
// may go into no file of the run.
class Konsolenziel {
public:
    Konsolenziel() : id_(pk::os::istRegulaer(1) ? pk::os::idVon(1) : pk::os::DateiId{}) {}
    void vergleiche(const pk::os::DateiId& id, const std::string& name) const {
        if (id_.gueltig && id == id_) fehler(Fehler::konsoleInDatei, {name});
    }

private:
    pk::os::DateiId id_;
};

// The steps up to the open, emptied page; the console holds its texts back
// until they have passed.
struct Lauf {
    Konsole& kon;
    bool banner = false;  // printed
    void kopf() {
        if (banner) return;
        kon.text(pkl::banner).nl().nl();
        banner = true;
    }
};

int planen(Lauf& l, int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 2 && hilfe(argv[1]))) fehler(Fehler::aufruf);
    const std::string inName = argv[1];
    const std::string outName = argc == 3 ? std::string(argv[2]) : seitenName(inName);

    // standard output's file by the names first, then through each
    // descriptor right after its open
    const Konsolenziel konsole;
    konsole.vergleiche(pk::os::idVon(inName.c_str()), inName);
    konsole.vergleiche(pk::os::idVon(outName.c_str()), outName);

    // the input with the longer line limit of both kinds of file; the page
    // may not be the input: it is compared with it once it is open, locked,
    // and only then emptied
    pk::Leser inFile(pk::edbs::grenze);
    if (!inFile.oeffne(inName.c_str())) fehler(Fehler::nichtLesbar, {inName});
    konsole.vergleiche(pk::os::idVon(inFile.fd()), inName);
    if (inFile.sperre() == pk::os::Sperre::gehalten) fehler(Fehler::belegt, {inName});
    pk::Schreiber outFile;
    if (!outFile.oeffne(outName.c_str())) fehler(Fehler::nichtSchreibbar, {outName});
    const pk::os::DateiId ziel = pk::os::idVon(outFile.fd());
    if (ziel == pk::os::idVon(inFile.fd())) fehler(Fehler::nichtSchreibbar, {outName});
    konsole.vergleiche(ziel, outName);
    if (outFile.sperre() == pk::os::Sperre::gehalten) fehler(Fehler::belegt, {outName});
    if (!outFile.beginne()) fehler(Fehler::nichtSchreibbar, {outName});

    l.kopf();
    Bestand b;
    if (!lies(inFile, b)) fehler(Fehler::nichtLesbar, {inName});
    l.kon.text("Eingabedatei: ").roh(inName).text(b.edbs ? " (EDBS-Datei)" : " (KDL-Liste)").nl();
    l.kon.text("Ausgabedatei: ").roh(outName).nl().nl();

    hinweise(b);
    outFile.schreibe(seite(b, inName));
    if (!outFile.schliesse()) fehler(Fehler::schreibfehler, {outName});

    l.kon.text(b.zaehler).nl();
    for (const std::string& z : b.lage) l.kon.text(z).nl();
    if (!b.urteil.empty()) l.kon.text(b.urteil).nl();
    return 0;
}

int lauf(Konsole& kon, int argc, char** argv) {
    Lauf l{kon};
    try {
        return planen(l, argc, argv);
    } catch (const Meldung& m) {
        const pk::Eintrag& e = tabelle[static_cast<std::size_t>(m.fehler)];
        if (m.fehler == Fehler::konsoleInDatei) {
            // the held texts are dropped; the message goes to standard
            // error, unless that is the same file
            const pk::os::DateiId err = pk::os::idVon(2);
            if (!(err == pk::os::idVon(1))) {
                Konsole fehlerKanal(2, Konsole::utf8Fuer(2));
                e.melde(fehlerKanal, m.a);
            }
            return e.status;
        }
        l.kopf();
        e.melde(kon, m.a);
        return e.status;
    } catch (const std::bad_alloc&) {
        // the page, if begun, has emptied itself on the way here
        l.kopf();
        const pk::Eintrag& e = tabelle[static_cast<std::size_t>(Fehler::speicher)];
        e.melde(kon, {});
        return e.status;
    }
}

}  // namespace

}  // namespace pkl

int main(int argc, char** argv) { return pk::rahmen(argc, argv, pkl::lauf); }
