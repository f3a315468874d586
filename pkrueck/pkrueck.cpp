// pkrueck <quelle> <ziel>
//
// Turns the FEIN records of an EDBS file back into a KDL point list. A name
// without any "." gets ".EDB" (source) or ".KDL" (target). Each line whose
// record number (columns 16-21) is a number other than 0 gives one KDL point
// line; AKND and AEND hold zeros there and give none. A run that fails after
// the KDL list is opened leaves it empty, never partial.
#include "dostext.h"
#include "edbs.h"
#include "kdl.h"
#include "konsole.h"
#include "plattform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pkr {

namespace {

struct Abbruch {
    int err;
};

pk::Konsole* kon;
pk::Schreiber* ausgabe;  // the KDL list, once the conversion runs
bool mitten = false;

[[noreturn]] void ende(int err) {
    if (mitten && ausgabe != nullptr) ausgabe->leere();
    throw Abbruch{err};
}

// Prints the message of err and ends the run with err as exit status.
[[noreturn]] void fehler(int err, std::string_view text = {}, std::int64_t zeile = 0) {
    switch (err) {
        case 1: {
            static const char* const zeilen[] = {
                "PKRUECK Umsetzung von EDBS nach KDL",
                "Version 1.00",
                "Aufruf: PKRUECK <quelle> <ziel>",
                "        <quelle>        EDB-Datei",
                "        <ziel>          KDL-Datei",
            };
            for (const char* z : zeilen) kon->textBreit(z, 44).nl();
            break;
        }
        case 2: kon->text("Kann Datei ").roh(text).text(" nicht zum Lesen \x94" "ffnen!").nl(); break;
        case 3: kon->text("Kann Datei ").roh(text).text(" nicht zum Schreiben \x94" "ffnen!").nl(); break;
        case 4: {
            kon->text("Fehler in EDBS-Datei").nl();
            kon->text("Unvollst\x84ndiger Satz in Zeile ").zahl(zeile).text(": ");
            bool umbruch = !text.empty() && text.back() == '\n';
            kon->roh(umbruch ? text.substr(0, text.size() - 1) : text);
            if (umbruch) kon->nl();
            kon->nl();
            break;
        }
        case 5: kon->text("Fehler beim Schreiben der Datei ").roh(text).text("!").nl(); break;
        case 6: kon->text("Datei ").roh(text).text(" wird gerade von einem anderen Programm benutzt!").nl(); break;
        case 7:
            kon->text("Fehler in EDBS-Datei").nl();
            kon->text("Kein AEND-Satz nach Zeile ").zahl(zeile).text(": Datei unvollst\x84ndig!").nl();
            break;
        default: break;
    }
    ende(err);
}

// The argument, with the extension appended when it holds no "." anywhere.
std::string mitEndung(std::string_view arg, std::string_view endung) {
    std::string n(arg);
    if (n.find('.') == std::string::npos) n += endung;
    return n;
}

int lauf(int argc, char** argv) {
    // 1. banner
    kon->text("PKRUECK Umsetzung von EDBS nach KDL").nl().nl();

    // 2.-4. arguments and file names
    if (argc < 3) fehler(1);
    const std::string inName = mitEndung(argv[1], ".EDB");
    const std::string outName = mitEndung(argv[2], ".KDL");

    // 5.-6. open both; the KDL list may not be the EDBS file itself. It is
    // compared with it once it is open, locked, and only then emptied.
    pk::Leser inFile(pk::edbs::grenze);
    if (!inFile.oeffne(inName.c_str())) fehler(2, inName);
    if (inFile.sperre() == pk::os::Sperre::gehalten) fehler(6, inName);
    pk::Schreiber outFile;
    if (!outFile.oeffne(outName.c_str())) fehler(3, outName);
    if (pk::os::idVon(outFile.fd()) == pk::os::idVon(inFile.fd())) fehler(3, outName);
    if (outFile.sperre() == pk::os::Sperre::gehalten) fehler(6, outName);
    if (!outFile.beginne()) fehler(3, outName);
    ausgabe = &outFile;

    // 7. the two file names
    kon->text("Eingabedatei: ").roh(inName).nl();
    kon->text("Ausgabedatei: ").roh(outName).nl();

    // 8. one KDL point line per line with a record number
    mitten = true;
    std::int64_t zeileNr = 0;  // every line, skipped ones too
    bool aendSteht = false;    // an AEND record after the last point
    pk::Zeile z;
    pk::kdl::Felder p;
    for (;;) {
        // the common record, plain and whole in the read buffer, goes from
        // there straight into its KDL line; any other is read field by field
        const char* c = inFile.vorrat(pk::edbs::fein::laenge + 2);
        if (std::size_t n = c != nullptr ? pk::edbs::schlichterSatz(c) : 0; n != 0) {
            inFile.weiter(n);
            ++zeileNr;
            outFile.fertig(pk::edbs::schreibeKdl(outFile.platz(), c));
            aendSteht = false;
        } else {
            pk::Leser::Status st = inFile.lies(z);
            if (st == pk::Leser::Status::ende) break;
            if (st == pk::Leser::Status::fehler) fehler(2, inName);
            ++zeileNr;
            pk::edbs::Satz art = pk::edbs::liesFein(z, p);
            if (art == pk::edbs::Satz::uebergehen) {
                aendSteht = aendSteht || pk::edbs::istAend(z);
                continue;
            }
            aendSteht = false;
            switch (art) {
                case pk::edbs::Satz::uebergehen: break;
                case pk::edbs::Satz::kurz: fehler(4, z.mitUmbruch(), zeileNr);
                case pk::edbs::Satz::punkt: outFile.fertig(pk::kdl::schreibePunktzeile(outFile.platz(), p)); break;
                case pk::edbs::Satz::kanonisch: outFile.fertig(pk::edbs::schreibeKdl(outFile.platz(), z.text)); break;
            }
        }
        if (outFile.fehlerhaft()) fehler(5, outName);
    }
    // a file cut after a record (a copy broken off, a full disk) would give
    // part of the points without a word
    if (!aendSteht) fehler(7, {}, zeileNr);
    if (!outFile.schliesse()) fehler(5, outName);

    // 9.-10.
    kon->nl();
    return 0;
}

}  // namespace

}  // namespace pkr

int main(int argc, char** argv) {
    pk::os::standardKanaele();
    pk::os::signaleEinrichten();
    pk::os::konsoleRoh();
    auto kon = std::make_unique<pk::Konsole>(1, pk::Konsole::utf8Fuer(1));
    pkr::kon = kon.get();
    try {
        return pkr::lauf(argc, argv);
    } catch (const pkr::Abbruch& a) {
        return a.err;
    }
}
