// pkwandl: the KDL point list of a project into an EDBS file.
// The run lives in pkwandl.cpp, its first steps up to the summary (shared with
// pkpruef) in auftrag.cpp, the failures' statuses and messages in
// meldungen.cpp, the INF file in inf.cpp, the command-line options in
// optionen.cpp, the application number in antrag.cpp, the record counter in
// zaehler.h.
#pragma once

#include "system/dostext.h"
#include "format/kdl.h"
#include "lauf/meldung.h"
#include "lauf/oeffnen.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pkw {

// One entry of the office or district table.
struct Sl {
    char name[9] = {};  // abbreviation, at most 8 bytes, upper case
    std::int32_t nr = 0;  // office or district number
    std::int16_t lga = 0;  // district: accuracy class 1 or 3; office: 0
};

inline constexpr int maxAmt = 20;
inline constexpr int maxGem = 200;

struct Tabellen {
    Sl amt[maxAmt];
    Sl gem[maxGem];
    std::int16_t amtA = 0;  // entries in use
    std::int16_t gemA = 0;
};

// The point record: the ten fields of the KDL point line, the fields derived
// for each FEIN record, and the run's own fields.
struct Punkt : pk::kdl::Felder {
    std::int16_t ny = 0, nx = 0;  // yVk and xVk divided by 100000
    std::int16_t lga = 0;  // the point's accuracy class
    std::int16_t jDb = 0;  // year of computation modulo 1000
    std::int16_t zSt = 0;  // index of the chosen office
    std::int16_t gSl = 0;  // index of the chosen district
    std::int32_t aNr = 0;  // application number
};

// One command-line option: its name and the position of the argument that
// gave it (0: not given).
struct Option {
    char name[3];
    int i;
};
enum { optI, optA, optG, optJ, optL, optAnzahl };

// Every way a run can fail, each with its exit status and message in the
// one table of meldungen.cpp (the status is in the comment). What a failure
// repeats is in its Angaben: text, zahl, text2. An INF line's text2 is
// infUtf8 when the file is read as UTF-8: the line is shown as its bytes.
enum class Fehler : std::uint8_t {
    aufruf,  // 1: the usage text
    nichtLesbar,  // 2: text the file's name
    nichtSchreibbar,  // 3: text the EDBS file's name
    ohneInf,  // 4
    infZeile,  // 5: zahl the INF line's number, text the line
    unbekanntesAmt,  // 6: text the option argument
    unbekannteGemarkung,  // 6: as unbekanntesAmt
    wert,  // 7: text the option argument, text2 the option's name
    infKlasse,  // 8: as 5
    antragZiffern,  // 9: text argument 2
    keineOption,  // 10: zahl the argument's position, text the argument
    projektLang,  // 11: text argument 1
    antragLang,  // 12: text argument 2
    infNummer,  // 13: as 5
    infVoll,  // 14: as 5
    punktzeile,  // 15: zahl the KDL line's number, text the line
    zuVielePunkte,  // 16
    schreibfehler,  // 17: text the EDBS file's name
    belegt,  // 18: text the file's name
    steuerzeichen,  // 19: text argument 1
    geraetename,  // 19: text argument 1
    infLeer,  // 20: text the section without an entry, "[AMT]" or "[GEMARKUNG]"
    konsole,  // 21: text the name of the file standard output goes into
    speicher,  // 22
    istEingabe,  // 3: text the EDBS file's name
    infZeichen,  // 24: as 5, a character without its code page 437 byte
    edbsListe,  // 23: text the KDL list's name
    keineEdbs,  // 3: text the EDBS file's name, an existing file of another kind
    anzahl
};
inline constexpr const char* infUtf8 = "UTF-8";
using Meldung = pk::Meldung<Fehler>;

// Opening the files, each failure as its own kind; an EDBS file that is an
// input cannot be opened for writing, as the first release said.
using Oeffner = pk::Oeffner<Fehler>;
inline Oeffner oeffner(pk::Konsole& kon) {
    return Oeffner(kon, {Fehler::nichtLesbar, Fehler::nichtSchreibbar, Fehler::belegt, Fehler::konsole,
                         Fehler::istEingabe, Fehler::nichtSchreibbar});
}

using pk::fehler;
// Each failure's status and message (meldungen.cpp).
extern const pk::Tabelle<Fehler> meldungen;
inline int status(Fehler f) { return meldungen[f].status; }
inline void melde(pk::Konsole& k, const Meldung& m) { meldungen.melde(k, m); }

// --- the application number -------------------------------------------------

// 1 when every character is one of the digits 0 to 9 (an empty text too).
int testANr(std::string_view t);

// Argument 2: all digits (antragZiffern), at most six after leading zeros
// (antragLang, its AKND field has six columns); gives its value, 0 when empty.
std::int32_t antragsnummer(std::string_view antrag);

// --- the INF file -----------------------------------------------------------

// How the INF file was saved, as its reading found it.
struct Infart {
    bool kennung = false;  // it began with a UTF-8 byte-order mark, passed over
    bool utf8 = false;  // it is UTF-8 throughout and holds a byte from 0x80 up: read as UTF-8
    // its first line with a byte that is an umlaut in Windows-1252, when it
    // holds none of code page 437's umlauts (0: none)
    std::int64_t windows1252 = 0;
};

// The characters a reader keeps of an INF line: a line of 253 characters
// in UTF-8, each of up to four bytes.
inline constexpr std::size_t infGrenze = 4 * pk::kdl::grenze;

// Reads the whole INF file (its reader of infGrenze) into t (nichtLesbar
// for a failed read, infZeile, infKlasse, infNummer, infVoll, infZeichen);
// `art` as far as the reading got, also when it fails.
void liesInf(pk::Leser& inf, std::string_view infName, Tabellen& t, Infart& art);

int ssuchSl(const Sl* s, int se, std::string_view st);  // by abbreviation prefix
int lsuchSl(const Sl* s, int se, std::int64_t nr);  // by number
int testLga(std::int64_t lga);  // 1 for the classes 1 and 3

// --- the options ------------------------------------------------------------

void initOptionen(Option o[optAnzahl]);

// The option pass over arguments 3 and on: upper-cases each, notes which
// option it gives, blanks its first three characters.
void optionen(std::vector<std::string>& arg, Option o[optAnzahl]);

// The positions (from 3 on) of the arguments as typed that give no option
// the option pass knows: pkwandl passes over them.
std::vector<int> unbekannteOptionen(const std::vector<std::string>& getippt);

// The value of -a or -g as the INF tables hold their names, in code page
// 437: an argument that came in UTF-8 (os::argumenteUtf8) is converted when
// it is UTF-8 throughout; nullopt when it holds a character code page 437
// lacks (it names no entry). Any other value is taken as it is.
std::optional<std::string> alsCp437(std::string_view wert);

// The INF file name of -i, taken from the argument as typed (wert).
std::string infWert(const Option o[optAnzahl], const std::vector<std::string>& arg,
                    const std::vector<std::string>& getippt);
// Whether the -i option that counts holds more than the name taken from it
// (a second word pkwandl passes over).
bool infMehr(const Option o[optAnzahl], const std::vector<std::string>& getippt, std::string_view infName);

// -a, -g, -j and -l, in this order (unbekanntesAmt, unbekannteGemarkung,
// wert).
void aufloesen(const Option o[optAnzahl], const std::vector<std::string>& arg, Tabellen& t, Punkt& p);

}  // namespace pkw

// --- what a run is asked to do -------------------------------------------------

namespace pkw {

// What the command line, the environment, the date and the INF file give a
// run: pkwandl's, and pkpruef's check of the same inputs.
struct Auftrag {
    std::vector<std::string> getippt;  // the arguments as typed
    std::vector<std::string> arg;  // after the option pass
    Option o[optAnzahl];
    // pkwandl tells what was mistyped and how its inputs were saved on
    // standard error; pkpruef hints at it
    bool ansagen = false;
    std::string projekt, inName, outName, infName;
    Punkt p;
    int daYear = 0;
    std::unique_ptr<Tabellen> tab = std::make_unique<Tabellen>();
    Infart inf;
    bool kdlKennung = false;  // the KDL list began with a UTF-8 byte-order mark
    const Sl& amt() const { return tab->amt[p.zSt]; }
    const Sl& gem() const { return tab->gem[p.gSl]; }
};

// The arguments, the option pass, the file names, the application number,
// the date and the INF file's name, in this order; no file is touched. Each
// name is compared with standard output's file as soon as it is known (the
// EDBS file's only when mitAusgabe: pkpruef never opens it). pkwandl
// (mitAusgabe) tells each option it passes over on standard error.
Auftrag auftrag(int argc, char** argv, const Oeffner& oeffner, bool mitAusgabe);

// The open INF file into the tables, then the defaults and the options: the
// office, the district, the year and the class of the run. How the file
// was saved is in a.inf, and pkwandl tells it on standard error.
void einlesen(Auftrag& a, pk::Leser& infFile);

// Before the KDL list's first line: its UTF-8 byte-order mark passed over,
// and told as einlesen tells the INF file's.
void kdlKennung(Auftrag& a, pk::Leser& inFile);

// The call of pkpruef that names every invalid line of the run's list with
// its reason: "pkpruef", arguments 1 and 2 and the options, as typed.
std::string pruefaufruf(const Auftrag& a);

// The year warning and the summary (with the line of the EDBS file's name
// when mitAusgabe).
void zusammenfassung(pk::Konsole& kon, const Auftrag& a, bool mitAusgabe);

}  // namespace pkw
