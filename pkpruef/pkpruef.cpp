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
// (lib/saetze.h) and reports every fault. Both then hint at what is valid but
// probably wrong in the points as a whole (hinweise.h); -w, anywhere, lets
// a hint end an otherwise sound run with its own status.
//
// The run, in this order: banner; -w taken out; the mode by the number of
// arguments; then for a KDL list what the run is asked to do, the INF file
// and the summary, the lines, the hints, the counts and closing lines; for
// an EDBS file its lines, the hints, the counts and closing lines.
#include "dostext.h"
#include "edbs.h"
#include "gruende.h"
#include "hinweise.h"
#include "kdl.h"
#include "konsole.h"
#include "meldung.h"
#include "pkpruef.h"
#include "pkwandl.h"
#include "plattform.h"
#include "saetze.h"
#include "zeilen.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pkp {

namespace {

using pk::Angaben;
using pk::Konsole;

// With -w, a run that would end 0 ends so when it printed a hint.
constexpr int statusHinweise = 31;

// Why a KDL line is not a point line, each line of the reason indented by
// four blanks; what it quotes of the line as its bytes.
void grund(Konsole& kon, const pk::Zeile& z, std::int64_t zeileNr, const pk::kdl::Grund& g) {
    const pk::kdl::Grundtext t = pk::kdl::grund(g, z.sicht(), zeileNr == 1);
    kon.text("    ").text(t.vorn).roh(t.zitat).text(t.hinten).nl();
    if (!t.tab.empty()) kon.text("    ").text(t.tab).nl();
}

// About how many lines of this length with CR LF a file of this name holds
// (0 when it cannot be told): room for the points is made once.
std::size_t zeilen(const std::string& name, int laenge) {
    std::error_code fehler;
    std::uintmax_t groesse = std::filesystem::file_size(name, fehler);
    return fehler ? 0 : static_cast<std::size_t>(groesse / static_cast<std::uintmax_t>(laenge + 2) + 1);
}

// The hints on the points as they are found, and a blank line after them
// when there was any; the closing figures follow the counts line.
pk::hinweise::Abschluss hinweise(Konsole& kon, pk::hinweise::Sammlung& s) {
    std::int64_t zeilen = 0;
    pk::hinweise::Abschluss a = s.ende([&](const pk::hinweise::Hinweis& h) {
        pk::hinweise::melde(kon, h);
        ++zeilen;
    });
    if (zeilen != 0) kon.nl();
    return a;
}

// A KDL list and its INF file, as pkwandl reads them.
int kdlListe(Konsole& kon, int argc, char** argv, bool& hinweis) {
    pkw::Oeffner dateien = pkw::oeffner(kon);
    pkw::Auftrag a = pkw::auftrag(argc, argv, dateien, false);
    pk::Leser inFile(pk::kdl::grenze);
    dateien.lies(inFile, a.inName);
    pk::Leser infFile(pk::kdl::grenze);
    dateien.lies(infFile, a.infName);
    dateien.fertig();
    pkw::einlesen(a, infFile);
    pkw::zusammenfassung(kon, a, false);
    pk::hinweise::Sammlung sammlung;
    sammlung.argumente(a.getippt, a.o[pkw::optI].i != 0 ? std::string_view(a.infName) : std::string_view());
    sammlung.erwarte(zeilen(a.inName, pk::kdl::laenge));

    // every line; the first fault in reading order is the run's status:
    // an invalid line (punktzeile), or the point line one past the records
    // an EDBS file holds (zuVielePunkte)
    std::int64_t punkte = 0, leer = 0, ungueltig = 0;
    std::optional<pkw::Fehler> erster;
    auto punkt = [&](const pk::kdl::Felder& f, std::int64_t nr) {
        // a list too long for an EDBS file: its points are not kept
        if (++punkte == static_cast<std::int64_t>(pk::hinweise::maxPunkte) + 1 && !erster)
            erster = pkw::Fehler::zuVielePunkte;
        sammlung.punkt(pk::hinweise::aus(f, nr));
    };
    pk::kdl::Felder f;
    const pk::Zeilen gelesen = pk::jedeZeile<pk::kdl::laenge + 2>(
        inFile, pk::kdl::schlichteZeile, [&](const char* c, std::int64_t nr) { punkt(pk::kdl::liesSchlicht(c), nr); },
        [&](const pk::Zeile& z, std::int64_t nr) {
            pk::kdl::Grund g;
            switch (pk::kdl::liesPunktzeile(z, f, &g)) {
                case pk::kdl::Ergebnis::leer: ++leer; return;
                case pk::kdl::Ergebnis::ungueltig:
                    ++ungueltig;
                    kon.text("Ung\x81ltige Punktzeile in Zeile ").zahl(nr).text(": ");
                    pk::texte::zeile(kon, z.mitUmbruch());
                    if (!z.umbruch) kon.nl();
                    grund(kon, z, nr, g);
                    if (!erster) erster = pkw::Fehler::punktzeile;
                    return;
                case pk::kdl::Ergebnis::punkt: punkt(f, nr); return;
            }
        });
    if (!gelesen.ganz) pkw::fehler(pkw::Fehler::nichtLesbar, {a.inName});

    if (ungueltig != 0) kon.nl();
    const pk::hinweise::Abschluss abschluss = hinweise(kon, sammlung);
    kon.text("Punkte: ").zahl(punkte).text(", Leerzeilen: ").zahl(leer).text(", ung\x81ltige Zeilen: ").zahl(ungueltig).nl();
    pk::hinweise::meldeAbschluss(kon, abschluss);
    hinweis = abschluss.hinweise != 0;
    if (erster == pkw::Fehler::zuVielePunkte) pkw::melde(kon, pkw::Meldung{*erster, {}});
    if (!erster) kon.text("Die KDL-Liste ist fehlerfrei.").nl();
    return erster ? pkw::status(*erster) : 0;
}

// An EDBS file, read as pkrueck reads it.
int edbsDatei(Konsole& kon, const char* arg, bool& hinweis) {
    std::string inName = arg;
    if (inName.find('.') == std::string::npos) inName += ".EDB";
    pk::Oeffner<Fehler> dateien(kon, {Fehler::nichtLesbar, Fehler::nichtLesbar, Fehler::belegt, Fehler::konsole, Fehler::nichtLesbar});
    dateien.vorab(inName);
    pk::Leser inFile(pk::edbs::grenze);
    dateien.lies(inFile, inName);
    dateien.fertig();
    kon.text("Eingabedatei: ").roh(inName).nl().nl();

    std::int64_t gemeldet = 0;
    // what a fault quotes of its record as its bytes
    pk::edbs::Pruefung pruefung([&](std::int64_t zeile, const pk::edbs::Befund& b) {
        kon.text("Zeile ").zahl(zeile).text(": ").text(b.vorn).roh(b.zitat).text(b.hinten).nl();
        ++gemeldet;
    });
    // the points: every record pkrueck would convert, also one with a fault;
    // of a file with more than an EDBS file holds none are kept
    pk::hinweise::Sammlung sammlung;
    sammlung.erwarte(zeilen(inName, pk::edbs::fein::laenge));
    std::int64_t zeileNr = 0;
    pk::Zeile z;
    pk::kdl::Felder f;
    for (;;) {
        pk::Leser::Status st = inFile.lies(z);
        if (st == pk::Leser::Status::ende) break;
        if (st == pk::Leser::Status::fehler) fehler(Fehler::nichtLesbar, {inName});
        pruefung.zeile(z, ++zeileNr);
        if (pk::edbs::liesFein(z, f) == pk::edbs::Satz::punkt) sammlung.punkt(pk::hinweise::aus(f, zeileNr));
    }
    pruefung.ende(zeileNr);
    if (gemeldet != 0) kon.nl();
    const pk::hinweise::Abschluss abschluss = hinweise(kon, sammlung);
    kon.text("Zeilen: ").zahl(zeileNr).text(", FEIN-S\x84tze: ").zahl(pruefung.feinSaetze()).nl();
    pk::hinweise::meldeAbschluss(kon, abschluss);
    hinweis = abschluss.hinweise != 0;
    if (pruefung.fehlerhafteZeilen() != 0) fehler(Fehler::fehlerhaft, {{}, pruefung.fehlerhafteZeilen()});
    kon.text("Die EDBS-Datei ist fehlerfrei.").nl();
    return 0;
}

// A lone argument that asks for the usage text rather than names a file.

int lauf(Konsole& kon, int argc, char** argv) {
    kon.text("PKPRUEF Pr\x81" "fung von KDL-Listen und EDBS-Dateien").nl().nl();
    return pk::berichte(kon, meldungen, Fehler::speicher, [&] {
        try {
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
            return status == 0 && w && hinweis ? statusHinweise : status;
        } catch (const pkw::Meldung& m) {  // a KDL list's failures are pkwandl's
            pkw::melde(kon, m);
            return pkw::status(m.fehler);
        }
    });
}

}  // namespace

}  // namespace pkp

int main(int argc, char** argv) { return pk::rahmen(argc, argv, pkp::lauf); }
