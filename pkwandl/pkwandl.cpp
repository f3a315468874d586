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
// district, year and class; year warning and summary; AKND record; one FEIN
// record per point line; AEND record; closing line break.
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

    Oeffner dateien = oeffner(kon);
    Auftrag a = auftrag(argc, argv, dateien, true);
    Punkt& p = a.p;

    // the KDL list, the EDBS file and the INF file. The EDBS file may be
    // neither of the other two (emptying it would destroy them): it is
    // compared with them once it is open, locked, and only then emptied, so
    // that no other process can swap in a link between the check and the cut.
    const std::string& outName = a.outName;
    pk::Leser inFile(pk::kdl::grenze);
    dateien.lies(inFile, a.inName);
    pk::Schreiber outFile;
    dateien.schreibe(outFile, outName, {&a.infName});
    pk::Leser infFile(pk::kdl::grenze);
    dateien.lies(infFile, a.infName);
    dateien.fertig();

    einlesen(a, infFile);
    zusammenfassung(kon, a, true);
    const Sl& amt = a.amt();
    const Sl& gem = a.gem();

    l.punkte = true;
    outFile.fertig(pk::edbs::schreibeAknd(outFile.platz(), amt.nr, p.aNr, a.projekt));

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
            if (st == pk::Leser::Status::fehler) fehler(Fehler::nichtLesbar, {a.inName});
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
    auto beende = [&](const Meldung& m) {
        if (l.punkte) {
            kon.nl();
            pk::os::fortschrittSteht(false);
        }
        melde(kon, m);
        return status(m.fehler);
    };
    try {
        return umsetzen(l, argc, argv);
    } catch (const Meldung& m) {
        return beende(m);
    } catch (const std::bad_alloc&) {
        return beende(Meldung{Fehler::speicher, {}});
    }
}

}  // namespace

}  // namespace pkw

int main(int argc, char** argv) { return pk::rahmen(argc, argv, pkw::lauf); }
