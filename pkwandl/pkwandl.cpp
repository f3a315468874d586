// pkwandl <Projekt> <AntrNr> [-optionen]
//
// Converts the KDL list <Projekt>.KDL into the EDBS file <Projekt>.EDB: an
// AKND header, one FEIN record per point, an AEND trailer. Office, district
// and accuracy class come from the INF file (-i, else the variable PKWANDL)
// and the options; the year of computation from the date or -j.
//
// The run, in this order: banner; arguments and option pass; file names;
// application number; date; INF file name; opening the files; INF file into
// the tables; office, district, year and class; year warning; summary; AKND
// record; one FEIN record per point line; AEND record; closing line break.
// Every failure is a Meldung that ends the run with its own status; nothing
// reaches the EDBS file before the summary is printed, and a run that fails
// after the file was opened leaves it empty, never partial.
#include "pkwandl.h"

#include "edbs.h"
#include "konsole.h"
#include "plattform.h"
#include "zahl.h"

#include <bit>
#include <cstring>
#include <memory>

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

// The record counter, counting in its own texts: the six digits of FEIN
// columns 16-21 and the progress text "%5i Punkte bearbeitet" with its
// carriage return. Each text changes by one store of eight bytes, so that
// the record and the console, which read them right after, get them from
// the store at once.
class Zaehler {
public:
    // The next record; there is none after the last number (error 16).
    void weiter() {
        if (wert_ == maxSatz) fehler(Fehler::zuVielePunkte);
        ++wert_;
        std::uint64_t z = wort(satz_);
        // one more: the digits as values, each byte biased by 246 so that a
        // 9 carries into the next; carried bytes are 0, the others lose the bias
        std::uint64_t n = __builtin_bswap64(z) >> 16;  // last digit lowest
        n = n - 0x303030303030ULL + 0xF6F6F6F6F6F6ULL + 1;
        std::uint64_t blieb = ((n >> 7) & 0x010101010101ULL) * 0xFF;
        n = n - (0xF6F6F6F6F6F6ULL & blieb) + 0x303030303030ULL;
        z = (__builtin_bswap64(n << 16)) | (z & rest);
        setze(satz_, z);
        // the progress text: leading zeros blank, the last digit always shown
        std::uint64_t nullen = z ^ 0x303030303030ULL;
        int fuehrend = __builtin_ctzll(nullen | (std::uint64_t{0xFF} << 40)) / 8;
        std::uint64_t maske = fuehrend == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * fuehrend);
        setze(text_, (z & ~maske) | (0x2020202020202020ULL & maske));
    }
    std::int32_t wert() const { return wert_; }
    const char* satz() const { return satz_; }
    std::string_view fortschritt() const {
        std::size_t von = wert_ < 100000 ? 1 : 0;  // at least five columns
        return {text_ + von, laenge - von};
    }

private:
    // The eight-byte words hold the first text byte lowest.
    static_assert(std::endian::native == std::endian::little, "the counter's words are little-endian");
    static std::uint64_t wort(const char* c) {
        std::uint64_t w;
        std::memcpy(&w, c, 8);
        return w;
    }
    static void setze(char* c, std::uint64_t w) { std::memcpy(c, &w, 8); }
    static constexpr std::int32_t maxSatz = 999999;  // FEIN columns 16-21
    static constexpr std::uint64_t rest = 0xFFFFULL << 48;  // the two bytes after the digits
    static constexpr std::size_t laenge = 25;  // with the carriage return
    std::int32_t wert_ = 0;
    alignas(8) char satz_[8] = {'0', '0', '0', '0', '0', '0', ' ', 'P'};  // as the text goes on
    alignas(8) char text_[26 + 32] = "       Punkte bearbeitet\r";  // six columns for the number;
                                                                  // room to read 32 bytes from any start
};

struct Lauf {
    pk::Konsole& kon;
    bool punkte = false;  // the point loop has begun: a message first ends its progress text
};

int umsetzen(Lauf& l, int argc, char** argv) {
    pk::Konsole& kon = l.kon;
    kon.text("PKWANDL Umsetzung von KDL nach EDBS").nl().nl();

    // the positional arguments, then only options
    if (argc < 3 || argv[1][0] == '-' || argv[2][0] == '-') fehler(Fehler::aufruf);
    for (int i = 3; i < argc; ++i)
        if (argv[i][0] != '-') fehler(Fehler::keineOption, {argv[i], i});

    // the option pass, on copies: the -i name is taken as typed
    const std::vector<std::string> getippt(argv, argv + argc);
    std::vector<std::string> arg = getippt;
    Option o[optAnzahl];
    initOptionen(o);
    optionen(arg, o);

    // file names; a line feed in the project name would split the AKND
    // record, a 0x1A end every reader there
    const std::string_view projekt = argv[1];
    if (projekt.size() > 8) fehler(Fehler::projektLang, {argv[1]});
    for (char c : projekt)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) fehler(Fehler::steuerzeichen, {argv[1]});
    if (pk::os::geraetenamen && pk::os::istGeraetename(projekt)) fehler(Fehler::geraetename, {argv[1]});
    const std::string inName = std::string(projekt) + ".KDL";
    const std::string outName = std::string(projekt) + ".EDB";

    Punkt p;
    p.aNr = antragsnummer(argv[2]);
    const int daYear = pk::os::jahr();
    p.jDb = static_cast<std::int16_t>(daYear % 1000);

    std::string infName;
    if (o[optI].i != 0) {
        infName = infWert(o, arg, getippt);
    } else {
        const char* env = pk::os::umgebung("PKWANDL");
        if (env == nullptr) fehler(Fehler::ohneInf);
        infName = env;
    }

    // the KDL list, the EDBS file and the INF file. The EDBS file may be
    // neither of the other two (emptying it would destroy them): it is
    // compared with them once it is open, locked, and only then emptied, so
    // that no other process can swap in a link between the check and the cut.
    pk::Leser inFile(pk::kdl::grenze);
    if (!inFile.oeffne(inName.c_str())) fehler(Fehler::nichtLesbar, {inName});
    if (inFile.sperre() == pk::os::Sperre::gehalten) fehler(Fehler::belegt, {inName});
    const pk::os::DateiId infVorher = pk::os::idVon(infName.c_str());
    pk::Schreiber outFile;
    if (!outFile.oeffne(outName.c_str())) fehler(Fehler::nichtSchreibbar, {outName});
    const pk::os::DateiId ziel = pk::os::idVon(outFile.fd());
    if (ziel == pk::os::idVon(inFile.fd()) || ziel == infVorher) fehler(Fehler::nichtSchreibbar, {outName});
    if (outFile.sperre() == pk::os::Sperre::gehalten) fehler(Fehler::belegt, {outName});
    if (!outFile.beginne()) fehler(Fehler::nichtSchreibbar, {outName});
    pk::Leser infFile(pk::kdl::grenze);
    if (!infFile.oeffne(infName.c_str())) fehler(Fehler::nichtLesbar, {infName});
    // -i naming the EDBS file that was just created
    if (pk::os::idVon(infFile.fd()) == ziel) fehler(Fehler::nichtSchreibbar, {outName});
    if (infFile.sperre() == pk::os::Sperre::gehalten) fehler(Fehler::belegt, {infName});

    auto tab = std::make_unique<Tabellen>();
    liesInf(infFile, infName, *tab);

    // office, district, year and class: the defaults, then the options
    p.zSt = 0;
    p.gSl = 0;
    aufloesen(o, arg, *tab, p);
    const Sl& amt = tab->amt[p.zSt];
    const Sl& gem = tab->gem[p.gSl];

    // the full year of computation, and a warning unless it is this year or
    // the year before
    const int ibuf = p.jDb > 900 ? p.jDb + 1000 : p.jDb + 2000;
    const int abstand = daYear - ibuf;
    if (abstand > 1 || abstand < 0) {
        kon.text("Warnung!").nl();
        kon.text("Jahr der Berechnung: ").zahl(ibuf).text(" korrekt?").nl().nl();
    }

    kon.text("Eingabedatei: ").roh(inName).nl();
    kon.text("Ausgabedatei: ").roh(outName).nl();
    kon.text("Inf-Datei   : ").roh(infName).nl();
    kon.nl();
    kon.text("Antragsnummer      :          ").zahl(p.aNr, 6, '0').nl();
    kon.text("zust\x84ndige Stelle  : ").rohRechts(amt.name, 8).roh(" ").zahl(amt.nr, 7).nl();
    kon.text("Gemarkung          : ").rohRechts(gem.name, 8).roh(" ").zahl(gem.nr, 6).nl();
    kon.text("Jahr der Berechnung:          ").zahl(ibuf, 4).nl();
    kon.text("Lagegenauigkeit    :          ").zahl(gem.lga, 1).roh("       ");
    if (gem.lga == 1) kon.text("(AP-Feld)").nl();
    if (gem.lga == 3) kon.text("(PP-Feld)").nl();
    kon.nl();

    l.punkte = true;
    outFile.fertig(pk::edbs::schreibeAknd(outFile.platz(), amt.nr, p.aNr, projekt));

    // one FEIN record per point line; blank lines give none, an invalid line
    // ends the run. The common line, plain and whole in the read buffer, goes
    // from there straight into its record; any other is read field by field.
    const pk::edbs::FeinSatz fein(amt.nr, gem.name, gem.nr, p.jDb);
    const Klassen klassen(gem);
    std::int64_t zeileNr = 0;  // every line, blank ones too
    Zaehler s;
    pk::Zeile z;
    for (;;) {
        const char* c = inFile.vorrat(pk::kdl::laenge + 2);
        if (std::size_t n = c != nullptr ? pk::kdl::schlichteZeile(c) : 0; n != 0) {
            inFile.weiter(n);
            ++zeileNr;
            s.weiter();
            const char lga = klassen.ziffer(c[pk::kdl::spalte::pa.von]);
            outFile.fertig(fein.schreibeSchlicht(outFile.platz(), s.satz(), c, lga));
        } else {
            pk::Leser::Status st = inFile.lies(z);
            if (st == pk::Leser::Status::ende) break;
            if (st == pk::Leser::Status::fehler) fehler(Fehler::nichtLesbar, {inName});
            ++zeileNr;
            pk::kdl::Ergebnis e = pk::kdl::liesPunktzeile(z, p);
            if (e == pk::kdl::Ergebnis::leer) continue;
            if (e == pk::kdl::Ergebnis::ungueltig) fehler(Fehler::punktzeile, {z.mitUmbruch(), zeileNr});
            s.weiter();
            ableiten(p, klassen);
            outFile.fertig(fein.schreibe(outFile.platz(), s.satz(), p.ny, p.nx, p, p.lga));
        }
        if (outFile.fehlerhaft()) fehler(Fehler::schreibfehler, {outName});
        kon.fortschritt(s.fortschritt());
        pk::os::fortschrittSteht(true);
    }

    // the AEND record; every byte must have reached the file, and the file
    // system must report no failure at the close
    outFile.schreibe(pk::edbs::aend);
    if (!outFile.schliesse()) fehler(Fehler::schreibfehler, {outName});

    kon.nl();
    pk::os::fortschrittSteht(false);
    return 0;
}

int lauf(pk::Konsole& kon, int argc, char** argv) {
    Lauf l{kon};
    try {
        return umsetzen(l, argc, argv);
    } catch (const Meldung& m) {
        if (l.punkte) {
            kon.nl();
            pk::os::fortschrittSteht(false);
        }
        melde(kon, m);
        return status(m.fehler);
    }
}

}  // namespace

}  // namespace pkw

int main(int argc, char** argv) { return pk::rahmen(argc, argv, pkw::lauf); }
