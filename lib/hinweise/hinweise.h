// Hints on a list of points that is valid but probably wrong: Rechtswert and
// Hochwert swapped (one point or the whole list), a point outside the
// Gauß-Krüger strips 2 to 5 or in another strip than the rest, in a UTM list
// a Gauß-Krüger point or one outside the UTM zones of Germany, a point far
// from the others (a digit typed wrong), a point number given twice, the
// same coordinates under two numbers, text after a KDL line's tenth field
// (two lines joined); in a KDL run also how its INF file and KDL list were
// saved (a UTF-8 byte-order mark, UTF-8, Windows-1252) and options that
// pkwandl passes over. A hint is advice, not a fault.
//
// One implementation for every program that shows points: pkpruef prints
// the hints, a program that draws the points marks them. Use:
//
//   pk::hinweise::Sammlung s;
//   s.datei(Art::kennung, name);  // KDL mode only, each as found
//   s.option(getippt, position); s.infName(...);  // KDL mode only
//   for each point in line order: s.punkt(pk::hinweise::aus(punkt));
//   pk::hinweise::Abschluss a = s.ende([&](const pk::hinweise::Hinweis& h) {
//       kon.zeile(pk::hinweise::bericht(h));  // or text(h) / zeile(h), h.punkt, ...
//   });
//   for (const std::string& z : pk::hinweise::abschluss(a)) kon.text(z).nl();
//                                    // "Lagestatus: ...", "Lage: ...", "Hinweise: n"
//
// The hints come in the order they are printed: those of the files as they
// were found, those of the arguments in argument order, then those of the
// points by line, for one point in the
// order position (or distance), number, coordinates, text after the fields. Each point is kept in
// 32 bytes, at most maxPunkte of them; after the last point two passes over
// them and the one that gives the hints (medians by counting, repeats by
// hash sieves and a sort of the few candidates: nothing quadratic), 8 bytes
// a point more for the sieves while they run and 8 for each candidate (at
// most two a point, however the points lie). Texts are code page 437.
#pragma once

#include "format/edbs.h"
#include "format/kdl.h"
#include "hinweise/lage.h"
#include "format/punkt.h"
#include "system/ablage.h"
#include "system/meldezeile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pk::hinweise {

// A point as the hints keep it, in 32 bytes: its line and the fields the
// hints look at; pa and va come along for a program that shows the points
// (ps and lga are not kept).
struct Merkpunkt {
    std::int64_t zeile = 0;
    std::int32_t nr = 0, yVk = 0, xVk = 0;
    std::int16_t nb = 0, ls = 0, yNk = 0, xNk = 0, pa = 0, va = 0;
};
static_assert(sizeof(Merkpunkt) == 32);

inline Merkpunkt aus(const Punkt& p) {
    Merkpunkt m;
    m.zeile = p.zeile;
    m.nr = p.f.nr;
    m.yVk = p.f.yVk;
    m.xVk = p.f.xVk;
    m.nb = p.f.nb;
    m.ls = p.f.ls;
    m.yNk = p.f.yNk;
    m.xNk = p.f.xNk;
    m.pa = p.f.pa;
    m.va = p.f.va;
    return m;
}

enum class Art : std::uint8_t {
    // of an argument (no point)
    option,  // "Unbekannte Option %s: pkwandl übergeht sie."
    infName,  // "Option %s: nur %s ist der Name der INF-Datei."
    // of a point
    vertauscht,  // "Rechts- und Hochwert vertauscht?"
    ausserhalb,  // "außerhalb der Gauß-Krüger-Streifen 2 bis 5"
    streifen,  // "Meridianstreifen %d statt %d der übrigen Punkte"
    abseits,  // "%lld m abseits der übrigen Punkte"
    nummer,  // "Punktnummer schon in Zeile %lld"
    koordinaten,  // "gleiche Koordinaten wie Punkt %d.%05ld in Zeile %lld"
    // in a UTM list (vertauscht as above)
    gkInUtm,  // "Gauß-Krüger-Koordinaten in einer UTM-Liste?"
    ausserhalbUtm,  // "außerhalb des UTM-Bereichs in Deutschland"
    // of a KDL line
    nachText,  // "Text nach dem zehnten Feld: "%s" (zwei Zeilen ohne Zeilenende?)"
    // of how a file was saved (no point)
    kennung,  // "%s beginnt mit einer UTF-8-Kennung; sie wird übergangen."
    utf8,  // "%s ist in UTF-8 gespeichert und wird so gelesen."
    windows1252,  // "INF-Datei in Windows-1252 gespeichert? (Zeile %lld): in Codepage 437 speichern"
};

// One hint. The pointers and views stay valid until the Sammlung goes.
struct Hinweis {
    Art art = Art::option;
    // an argument's hint: the argument as typed, its position (from 3), and
    // for infName the name pkwandl takes; a file's: its name as argument,
    // for windows1252 the line in position
    std::string_view argument, name;
    std::int64_t position = 0;
    // a point's hint: the point and its index in the order given
    const Merkpunkt* punkt = nullptr;
    std::size_t index = 0;
    // streifen: the point's strip and the list's; abseits: the distance in m
    int streifen = 0, listenStreifen = 0;
    std::int64_t abstand = 0;
    // nummer: the first point of that number and ls; koordinaten: the first
    // earlier point with those coordinates under another number
    const Merkpunkt* frueher = nullptr;
    std::size_t frueherIndex = 0;
    // nachText: the line's bytes after its tenth field (at most 20)
    std::string_view nach;
};

// The hint's own text, without "Zeile ...: Punkt ...: " (what it quotes
// of the line as its bytes).
std::string text(const Hinweis& h);
// The line as pkpruef prints it, without its line break: a point's hint
// after "Zeile %lld: Punkt %d.%05ld: ", an argument's as it is.
std::string zeile(const Hinweis& h);
// That line for a console: an argument or a file name as its bytes, what it
// quotes of a line as the file's text.
Meldezeile bericht(const Hinweis& h);

// Where the list lies, by the position of its points in the strips.
enum class Lage : std::uint8_t {
    keine,  // "Lage: weder Gauß-Krüger- noch UTM-Koordinaten" (a local system)
    gaussKrueger,  // "Lage: Gauß-Krüger, Meridianstreifen %d"
    vertauscht,  // "Lage: Rechts- und Hochwert in der ganzen Liste vertauscht?" (either system)
    utm,  // "Lage: ETRS89/UTM"
};

// The closing figures.
struct Abschluss {
    std::int64_t punkte = 0;  // the points kept
    // "Lagestatus" and "Lage" are printed: at least one point, and the
    // points were kept
    bool mitLage = false;
    Lage lage = Lage::keine;
    int streifen = 0;  // gaussKrueger: the list's strip
    struct Anzahl {
        int ls;
        std::int64_t punkte;
    };
    std::vector<Anzahl> lagestatus;  // at most five, most points first, on a tie the lower ls
    std::int64_t weitere = 0;  // values of ls beyond those five
    std::int64_t hinweise = 0;  // the hint lines, and one for a swapped list
};

std::string lagestatusZeile(const Abschluss& a);  // "Lagestatus: 000 (11), 100 (1)"
std::string lageZeile(const Abschluss& a);  // "Lage: ..."
// A list's position by its points, as the "Lage" line names it after "Lage: ".
std::string lageText(const lage::Zaehlung& z);
std::string hinweiseZeile(const Abschluss& a);  // "Hinweise: %lld"
// The lines above in order ("Lagestatus" and "Lage" only when a.mitLage).
std::vector<std::string> abschluss(const Abschluss& a);

// The greatest number of points kept, in either kind of file: as many as an
// EDBS file holds (a KDL list with more is pkwandl's zuVielePunkte, an EDBS
// file with more FEIN records a fault of its own). The one statement of
// that limit for every program that keeps points.
inline constexpr std::size_t maxPunkte = edbs::fein::maxSaetze;

class Sammlung {
public:
    // KDL mode: an argument (`position` from 3, as typed) that gives no
    // option pkwandl knows; or the -i option that counts, whose value holds
    // more than the INF file's name `infName` pkwandl took from it. In
    // argument order, whichever comes first.
    void option(std::string_view getippt, int position);
    void infName(std::string_view getippt, int position, std::string_view infName);
    // KDL mode: how a file was saved (kennung, utf8, windows1252 with the
    // file's first such line), before the arguments' hints in the order given.
    void datei(Art art, std::string_view name, std::int64_t zeile = 0);

    // Room for about n points ahead (at most maxPunkte), so that the list
    // is not copied as it grows (on large pages where the system has them).
    void erwarte(std::size_t n);

    // The next point, in line order (the reading of a file, inhalt.h,
    // gives at most maxPunkte and drops the rest by verwirf).
    void punkt(const Merkpunkt& p) {
        if (!verworfen_) punkte_.push_back(p);
    }
    // The text after the tenth field of the point given last (a KDL line;
    // at most 20 bytes are kept).
    void nachText(std::string_view text);
    // A list too long to convert (a KDL list pkwandl does not convert, an
    // EDBS file with more records than pkwandl writes): its points are
    // dropped and no more are kept, so that memory ends at maxPunkte
    // points; it gets no point hint and no "Lagestatus" or "Lage".
    void verwirf();

    // Works out the hints, hands each to `aus` in the order printed, and
    // gives the closing figures. Once.
    Abschluss ende(const std::function<void(const Hinweis&)>& aus);

    const std::vector<Merkpunkt>& punkte() const { return punkte_; }
    // The bytes the texts after the tenth field take, none of them more
    // than what they quote and one byte: room made once by a program that
    // keeps them.
    std::size_t nachTextBytes() const { return nachTexte_.groesse(); }

private:
    struct Argument {
        std::string text;
        int position;
        bool unbekannt;  // no option pkwandl knows
        std::string infName;  // the -i that counts, with more than one word: the name taken
    };
    std::vector<Argument> argumente_;  // in argument order
    void argument(Argument a);
    struct Datei {
        Art art;
        std::string name;
        std::int64_t zeile;
    };
    std::vector<Datei> dateien_;
    std::vector<Merkpunkt> punkte_;
    // the texts after the tenth field, each as the point's index (4 bytes),
    // its length (1) and its bytes: few in a list, and no more than 25
    // bytes a point in one where every line has one
    Ablage nachTexte_;
    bool verworfen_ = false;
};

}  // namespace pk::hinweise
