// The error reporting the programs share. A failure is thrown where it is
// found, as a Meldung of the program's own kind of Fehler with its Angaben;
// the run catches it, prints its message from the program's one table and
// ends with the status the table gives it. Owned objects clean up on the way
// (an output file empties itself), so nothing global is needed.
#pragma once

#include "lauf/konsole.h"
#include "system/ablage.h"
#include "system/plattform.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace pk {

// What a message repeats: a name or text, a number (a line number, an
// argument's position), a second text.
struct Angaben {
    std::string text;
    std::int64_t zahl = 0;
    std::string text2;
    Angaben() = default;
    Angaben(std::string t, std::int64_t z = 0, std::string t2 = {})
        : text(std::move(t)), zahl(z), text2(std::move(t2)) {}
};

template <typename Fehler>
struct Meldung {
    Fehler fehler;
    Angaben a;
};

// Ends the run with the program's own failure f: the run's report prints
// its message from the program's table.
template <typename Fehler>
[[noreturn]] void fehler(Fehler f, Angaben a = {}) {
    throw Meldung<Fehler>{f, std::move(a)};
}

// One row of a program's table: the failure it is for, the status the run
// ends with, and how its message is printed.
template <typename Fehler>
struct Ausgang {
    Fehler fehler;
    int status;
    void (*melde)(Konsole&, const Angaben&);
};

// A table has one row per kind of failure, in the order of the kinds, each
// naming its kind, so that no kind can be without its message or take
// another's (checked at compile time; a row without its message function is
// a missing initializer, which the build warns of).
template <typename Fehler, std::size_t n>
constexpr bool vollstaendig(const Ausgang<Fehler> (&t)[n]) {
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<std::size_t>(t[i].fehler) != i || t[i].status <= 0) return false;
    return n == static_cast<std::size_t>(Fehler::anzahl);
}

// A program's table, for its run and for the test that walks every table;
// one that is not complete does not compile.
template <typename Fehler>
struct Tabelle {
    const Ausgang<Fehler>* zeilen;
    std::size_t n;
    template <std::size_t k>
    consteval Tabelle(const Ausgang<Fehler> (&t)[k]) : zeilen(t), n(k) {
        if (!vollstaendig(t)) throw "a row missing, out of order, or without its status";
    }
    const Ausgang<Fehler>& operator[](Fehler f) const { return zeilen[static_cast<std::size_t>(f)]; }
    // Prints the message, gives the status.
    int melde(Konsole& k, const Meldung<Fehler>& m) const {
        const Ausgang<Fehler>& a = (*this)[m.fehler];
        a.melde(k, m.a);
        return a.status;
    }
};

namespace texte {
// After a failed run's message, when it emptied an output that held data:
// "Die Datei ... ist jetzt leer; vorher hielt sie ... Bytes." on standard
// error only, after what the console has written so far.
void jetztLeer(Konsole& kon);
}  // namespace texte

// A program's own failures as the frame reports them: its table, the kind
// it gives memory that runs out, and the kind it gives a spill file that
// cannot be made or written (system/ablage.h), which only a program that
// keeps hints has: the others make no spill file.
template <typename Fehler>
struct Eigene {
    const Tabelle<Fehler>& tabelle;
    Fehler speicher;
    std::optional<Fehler> zwischendatei;
    Eigene(const Tabelle<Fehler>& t, Fehler s, std::type_identity_t<std::optional<Fehler>> z = std::nullopt)
        : tabelle(t), speicher(s), zwischendatei(z) {}
};

namespace detail {
// The failure being handled, when it is of one of these tables: its message
// printed, its status given; any other goes on up.
template <typename Weitere, typename... Rest>
int andere(Konsole& k, const Tabelle<Weitere>& t, const Tabelle<Rest>&... rest) {
    try {
        throw;
    } catch (const Meldung<Weitere>& m) {
        return t.melde(k, m);
    } catch (...) {
        if constexpr (sizeof...(Rest) == 0)
            throw;
        else
            return andere(k, rest...);
    }
}
}  // namespace detail

// A run and its report: a failure the run throws is printed from the
// program's table, or from one of the other tables whose failures the run
// throws as they are (pkpruef's check of a KDL list: pkwandl's); memory that
// runs out is the program's own failure `speicher`, a spill file that
// cannot be kept its `zwischendatei`. Either way the status is the table's,
// and a progress line still open is ended first. (Owned files have emptied
// themselves on the way here.)
template <typename Fehler, typename Lauf, typename... Weitere>
int berichte(Konsole& k, const Eigene<Fehler>& e, Lauf lauf, const Tabelle<Weitere>&... weitere) {
    int status;
    try {
        return lauf();
    } catch (const Meldung<Fehler>& m) {
        k.zeileBeenden();
        status = e.tabelle.melde(k, m);
    } catch (const Zwischendatei& z) {
        if (!e.zwischendatei) throw;
        k.zeileBeenden();
        status = e.tabelle.melde(k, Meldung<Fehler>{*e.zwischendatei, {z.ordner}});
    } catch (const std::bad_alloc&) {
        k.zeileBeenden();
        status = e.tabelle.melde(k, Meldung<Fehler>{e.speicher, {}});
    } catch (...) {
        if constexpr (sizeof...(Weitere) == 0) {
            throw;
        } else {
            k.zeileBeenden();
            status = detail::andere(k, weitere...);
        }
    }
    texte::jetztLeer(k);
    return status;
}

// A lone "-h", "--help", "-?" or "/?": the usage text.
inline bool hilfe(std::string_view a) { return a == "-h" || a == "--help" || a == "-?" || a == "/?"; }

// The texts the programs print alike; those with a file name (a.text) stand
// in the tables as they are.
namespace texte {
// A usage text, each line but an empty one filled with blanks to `breite`.
void aufruf(Konsole& k, std::initializer_list<const char*> zeilen, int breite = 0);
void nichtLesbar(Konsole& k, const Angaben& a);  // "Kann Datei ... nicht zum Lesen öffnen!"
void nichtSchreibbar(Konsole& k, const Angaben& a);  // "... nicht zum Schreiben öffnen!"
void schreibfehler(Konsole& k, const Angaben& a);  // "Fehler beim Schreiben der Datei ...!"
void belegt(Konsole& k, const Angaben& a);  // "Datei ... wird gerade ... benutzt!"
// "Die Konsolenausgabe geht in die Datei ...!", on standard error: the held
// console texts are dropped.
void konsoleInDatei(Konsole& k, const Angaben& a);
void speicher(Konsole& k, const Angaben& a);  // "Nicht genug Arbeitsspeicher!"
// "Kann die Zwischendatei in <a.text> nicht schreiben!": the folder of the
// spill file (system/ablage.h)
void zwischendatei(Konsole& k, const Angaben& a);
void istEingabe(Konsole& k, const Angaben& a);  // "Datei ... ist die Eingabedatei!"
// A run that found invalid lines or EDBS faults and wrote nothing: "Die
// KDL-Liste hat n ungültige Zeile(n): nichts geschrieben." or, with text2
// "E", "Die EDBS-Datei hat Fehler in n Zeile(n): ...".
void nichtsGeschrieben(Konsole& k, const Angaben& a);
void geraet(Konsole& k, const Angaben& a);  // "Datei ... ist ein Gerät!" (a Windows device)
// "Datei <name> ist keine <art>: <programm> überschreibt sie nicht!": an
// existing output of another kind, left as it is.
void fremdeArt(Konsole& k, std::string_view name, std::string_view art, std::string_view programm);
// A line of an input as a message repeats it, a file's text in code page
// 437 (`bytes`: shown as the bytes they are, a line of UTF-8): its own line
// break (the reader's "\n") becomes the console's.
void zeile(Konsole& k, std::string_view text, bool bytes = false);
// "Fehler in <datei>", then "<was> <zahl>: " and the line (a.zahl, a.text),
// then a line break.
void zeilenfehler(Konsole& k, const char* datei, const char* was, const Angaben& a);
}  // namespace texte

// Standard descriptors and signals set up, the console on standard output.
Konsole& anfang();

// main of every program: its start, its banner (`kopf`, the first line of
// every run, and a blank line), then its run with the program's report
// (berichte); the result is the exit status, once the console is out. The
// run gets the arguments as the platform gives them (on Windows in code
// page 437, read from the UTF-16 command line).
template <typename Fehler, typename... Weitere>
int rahmen(int argc, char** argv, std::string_view kopf, const Eigene<Fehler>& e, int (*lauf)(Konsole&, int, char**),
           const Tabelle<Weitere>&... weitere) {
    argv = os::argumente(argc, argv);
    Konsole& kon = anfang();
    const int status = berichte(
        kon, e,
        [&] {
            kon.text(kopf).nl().nl();
            return lauf(kon, argc, argv);
        },
        weitere...);
    kon.ende();
    return status;
}

}  // namespace pk
