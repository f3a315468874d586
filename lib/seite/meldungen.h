// The failures of a run that writes a page (pkplan, pkvergl): every way it
// can fail, and their exit statuses and messages in one table, into which
// each program puts its own rows (its usage text).
#pragma once

#include "lauf/meldung.h"

#include <cstddef>
#include <cstdint>

namespace pkl {

// The status is in the comment.
enum class Fehler : std::uint8_t {
    aufruf,  // 1: the usage text, the program's own row (pkvergl: zahl what is wrong, text the argument)
    nichtLesbar,  // 2: text the input's name
    nichtSchreibbar,  // 3: text the page's name
    keineSeite,  // 3: text the name of a file that is no page
    schreibfehler,  // 4: text the page's name
    belegt,  // 5: text the file's name
    konsole,  // 6: text the name of the file standard output goes into
    speicher,  // 7
    istEingabe,  // 3: text the page's name
    zwischendatei,  // 4: text the folder of the hints' spill file, which cannot be made or written
    geraet,  // 3: text the page's name, a Windows device
    anzahl
};

struct Zeilen {
    pk::Ausgang<Fehler> zeile[static_cast<std::size_t>(Fehler::anzahl)];
};

// The table of the program `programm` (the name the message on a file that
// is no page gives), its own rows in their places; pk::Tabelle does not
// take it when a row is missing.
template <const char* programm, std::size_t n>
constexpr Zeilen tabelle(const pk::Ausgang<Fehler> (&eigene)[n]) {
    using pk::Angaben;
    using pk::Konsole;
    Zeilen t{{
        {Fehler::aufruf, 0, nullptr},
        {Fehler::nichtLesbar, 2, pk::texte::nichtLesbar},
        {Fehler::nichtSchreibbar, 3, pk::texte::nichtSchreibbar},
        {Fehler::keineSeite, 3,
         [](Konsole& k, const Angaben& a) { pk::texte::fremdeArt(k, a.text, "HTML-Seite", programm); }},
        {Fehler::schreibfehler, 4, pk::texte::schreibfehler},
        {Fehler::belegt, 5, pk::texte::belegt},
        {Fehler::konsole, 6, pk::texte::konsoleInDatei},
        {Fehler::speicher, 7, pk::texte::speicher},
        {Fehler::istEingabe, 3, pk::texte::istEingabe},
        {Fehler::zwischendatei, 4, pk::texte::zwischendatei},
        {Fehler::geraet, 3, pk::texte::geraet},
    }};
    for (const pk::Ausgang<Fehler>& e : eigene) t.zeile[static_cast<std::size_t>(e.fehler)] = e;
    return t;
}

}  // namespace pkl
