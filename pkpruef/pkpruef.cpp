// pkpruef <Projekt> <AntrNr> [-optionen]    the KDL list and INF file
// pkpruef <quelle>                          an EDBS file
//
// Checks without writing anything. With two or more arguments it reads the
// arguments, the options, the variable PKWANDL, the INF file and the KDL
// list exactly as pkwandl does, through pkwandl's own code, and reports
// every invalid point line with its number and the reason, then ends with
// the status pkwandl would end with on the same inputs (but for pkwandl's
// own output: its EDBS file is never opened). With one argument it checks
// an EDBS file record by record against the records pkwandl writes
// (pruefung/saetze.h) and reports every fault. Either file is read through
// the one reading of an input (pruefung/lesen.h), as pkplan reads it. Both
// then hint at what is valid but probably wrong in the points as a whole
// (hinweise.h); -w, anywhere, lets a hint end an otherwise sound run with
// its own status.
//
// The run, in this order: banner; -w taken out; the mode by the number of
// arguments; then for a KDL list what the run is asked to do, the INF file
// and the summary, the lines, the hints, the counts and closing lines; for
// an EDBS file its lines, the hints, the counts and closing lines.
#include "system/dostext.h"
#include "format/edbs.h"
#include "pruefung/gruende.h"
#include "hinweise/hinweise.h"
#include "pruefung/inhalt.h"
#include "pruefung/lesen.h"
#include "kennung/pkpruef.h"
#include "format/kdl.h"
#include "format/nachart.h"
#include "lauf/konsole.h"
#include "lauf/meldung.h"
#include "pkpruef.h"
#include "auftrag/auftrag.h"
#include "system/plattform.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pkp {

namespace {

using pk::Konsole;

// What the check finds, printed as it is found: an invalid KDL line with
// its text and why, each line of the reason indented by four blanks; an
// EDBS record's fault with what it quotes of the record. What either quotes
// of the line is printed as its bytes.
class Ausgabe final : public pk::Inhalt::Empfaenger {
public:
    explicit Ausgabe(Konsole& kon) : kon_(kon) {}
    void ungueltig(const pk::Zeile& z, std::int64_t nr, const pk::kdl::Grund& g) override {
        for (const pk::Meldezeile& m : pk::kdl::bericht(z, nr, g)) kon_.zeile(m);
        ++gemeldet_;
    }
    void befund(std::int64_t nr, const pk::edbs::Befund& b) override {
        kon_.zeile(b.bericht(nr));
        ++gemeldet_;
    }
    // A blank line after the lines reported, when there was any.
    void ende(const pk::Inhalt::Stand&) override {
        if (gemeldet_ != 0) kon_.nl();
    }

private:
    Konsole& kon_;
    std::int64_t gemeldet_ = 0;
};

// After the lines: the hints on the points as they are found, a blank line
// after them when there was any, the counts, the closing figures and the
// verdict, which names the hints.
void schluss(Konsole& kon, const pk::Inhalt::Stand& stand, pk::hinweise::Sammlung& s, bool& hinweis) {
    std::int64_t zeilen = 0;
    const pk::hinweise::Abschluss a = s.ende([&](const pk::hinweise::Hinweis& h) {
        kon.zeile(pk::hinweise::bericht(h));
        ++zeilen;
    });
    if (zeilen != 0) kon.nl();
    kon.text(stand.zaehler()).nl();
    for (const std::string& z : pk::hinweise::abschluss(a)) kon.text(z).nl();
    hinweis = a.hinweise != 0;
    if (stand.edbs && stand.fehlerhafteZeilen != 0) fehler(Fehler::fehlerhaft, {{}, stand.fehlerhafteZeilen});
    kon.text(stand.urteil(a.hinweise)).nl();
}

// A KDL list and its INF file, as pkwandl reads them. The first fault in
// reading order is the run's status.
int kdlListe(Konsole& kon, int argc, char** argv, bool& hinweis) {
    pkw::Oeffner dateien = pkw::oeffner(kon);
    pkw::Auftrag a = pkw::auftrag(argc, argv, dateien, false);
    pk::Eingabedatei inFile;
    dateien.lies(inFile, a.inName);
    pk::Leser infFile(pkw::infGrenze);
    dateien.lies(infFile, a.infName);
    dateien.fertig();
    pkw::einlesen(a, infFile);
    pkw::zusammenfassung(kon, a, false);
    // read as pkwandl reads it, whatever its first bytes; an EDBS file given
    // as the list ends the run as pkwandl's
    if (!inFile.erkenne(pk::Dateiart::kdl)) pkw::fehler(pkw::Fehler::nichtLesbar, {a.inName});
    if (inFile.art() == pk::Dateiart::edbs) pkw::fehler(pkw::Fehler::edbsListe, {a.inName});
    pkw::kdlKennung(a, inFile.leser());
    // how the inputs were saved: the first hints, in the order found
    pk::hinweise::Sammlung sammlung;
    if (a.inf.kennung) sammlung.datei(pk::hinweise::Art::kennung, a.infName);
    if (a.inf.utf8) sammlung.datei(pk::hinweise::Art::utf8, a.infName);
    if (a.inf.windows1252 != 0) sammlung.datei(pk::hinweise::Art::windows1252, a.infName, a.inf.windows1252);
    if (a.kdlKennung) sammlung.datei(pk::hinweise::Art::kennung, a.inName);
    for (int i : pkw::unbekannteOptionen(a.getippt)) sammlung.option(a.getippt[static_cast<std::size_t>(i)], i);
    if (pkw::infMehr(a.o, a.getippt, a.infName))
        sammlung.infName(a.getippt[static_cast<std::size_t>(a.o[pkw::optI].i)], a.o[pkw::optI].i, a.infName);

    Ausgabe aus(kon);
    const std::optional<pk::Inhalt::Stand> stand = pk::lies(inFile, aus, &sammlung);
    if (!stand) pkw::fehler(pkw::Fehler::nichtLesbar, {a.inName});
    schluss(kon, *stand, sammlung, hinweis);
    switch (stand->abbruch) {
        case pk::Inhalt::Abbruch::keiner: break;
        case pk::Inhalt::Abbruch::punktzeile: return pkw::status(pkw::Fehler::punktzeile);
        case pk::Inhalt::Abbruch::zuVielePunkte: return pkw::status(pkw::Fehler::zuVielePunkte);
    }
    return 0;
}

// An EDBS file, read as pkrueck reads it and checked record by record; the
// points are every record pkrueck would convert, also one with a fault. Its
// kind is told first by the rule pkplan tells it by: a KDL list named alone
// is sent to the two arguments that check it, a file of blank lines at most
// is no EDBS file at all.
int edbsDatei(Konsole& kon, const char* arg, bool& hinweis) {
    std::string inName = arg;
    if (inName.find('.') == std::string::npos) inName += ".EDB";
    pk::Oeffner<Fehler> dateien(
        kon, {Fehler::nichtLesbar, Fehler::nichtLesbar, Fehler::belegt, Fehler::konsole, Fehler::nichtLesbar});
    dateien.vorab(inName);
    pk::Eingabedatei inFile;
    dateien.lies(inFile, inName);
    dateien.fertig();
    // its first bytes tell the kind, before anything is printed of it
    if (!inFile.erkenne()) fehler(Fehler::nichtLesbar, {inName});
    if (inFile.art() == pk::Dateiart::kdl) fehler(Fehler::kdlListe, {inName});
    kon.text("Eingabedatei: ").roh(inName).nl().nl();
    if (inFile.art() == pk::Dateiart::leer) fehler(Fehler::leer);

    pk::hinweise::Sammlung sammlung;
    Ausgabe aus(kon);
    const std::optional<pk::Inhalt::Stand> stand = pk::lies(inFile, aus, &sammlung);
    if (!stand) fehler(Fehler::nichtLesbar, {inName});
    schluss(kon, *stand, sammlung, hinweis);
    return 0;
}

int pruefen(Konsole& kon, int argc, char** argv) {
    // -w is pkpruef's own, wherever it stands: taken out before the
    // arguments are counted, it never reaches pkwandl's rules
    bool w = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        bool ist = i > 0 && (std::strcmp(argv[i], "-w") == 0 || std::strcmp(argv[i], "-W") == 0);
        w = w || ist;
        if (!ist) args.push_back(argv[i]);
    }
    const int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    if (n < 2 || (n == 2 && pk::hilfe(args[1]))) fehler(Fehler::aufruf);
    bool hinweis = false;
    int status = n == 2 ? edbsDatei(kon, args[1], hinweis) : kdlListe(kon, n, args.data(), hinweis);
    // with -w, a run that would end 0 ends so when it printed a hint
    return status == 0 && w && hinweis ? kennung::hinweise : status;
}

}  // namespace

}  // namespace pkp

// A KDL list's failures are pkwandl's, reported from its table.
int main(int argc, char** argv) {
    return pk::rahmen(argc, argv, pkp::kennung::kopf,
                      pk::Eigene(pkp::meldungen, pkp::Fehler::speicher, pkp::Fehler::zwischendatei), pkp::pruefen,
                      pkw::meldungen);
}
