// pkein <quelle> <ziel> [-t=<trenner>] [-l=<ls>]
//
// Turns the points of a CSV file into a KDL list in pkrueck's layout. The
// first line that is not blank is the header: its names tell the columns of
// the number, the easting and the northing, and of pa, va, ls and ps where
// it has them; every other column is passed over. The text is UTF-8 when
// the whole file is valid UTF-8, else Windows-1252, as German spreadsheets
// save "CSV"; only the header's names and the reports' quotes need it, in
// code page 437, since every value is digits.
//
// Every line is read and checked before anything is written: the points
// are kept (24 bytes each), the reports on lines that give none in order,
// in memory and beyond a few MiB in a spill file. A line that gives no
// point is reported, every one, and the run ends with nothing written.
//
// The run, in this order: banner; arguments; the input; the kind of an
// existing output; every line; the output opened, compared, locked and
// emptied; the console's lines and the reports; the points; the count.
#include "format/dateiart.h"
#include "format/kdl.h"
#include "kennung/pkein.h"
#include "lauf/konsole.h"
#include "lauf/meldung.h"
#include "lauf/oeffnen.h"
#include "pkein.h"
#include "system/ablage.h"
#include "system/cp437.h"
#include "system/dostext.h"
#include "system/plattform.h"
#include "system/zahl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace pke {

namespace {

using pk::Konsole;

// The characters kept of a line, and of a record whose quoted field goes
// on over line breaks.
constexpr std::size_t grenze = 1 << 16;
constexpr std::size_t satzGrenze = 1 << 20;
constexpr std::string_view bom = "∩╗┐"_437;

// An existing output is kept unless it is a KDL list or holds no line that
// is not blank: an EDBS file, a page or an INF file is not emptied (told by
// its first line that is not blank, a byte-order mark passed over).
void pruefeArt(const std::string& ziel) {
    if (pk::os::idVon(ziel.c_str()).art != pk::os::DateiId::Art::regulaer) return;
    pk::Leser l(pk::kopfBytes);
    if (!l.oeffne(ziel.c_str())) return;  // the output's open tells why
    pk::Zeile z;
    bool erste = true;
    while (l.lies(z) == pk::Leser::Status::zeile) {
        std::string_view t = z.sicht();
        if (erste && t.starts_with(bom)) t.remove_prefix(bom.size());
        erste = false;
        const std::size_t i = t.find_first_not_of(" \t\f\v");
        if (i == t.npos) continue;
        const bool fremd = t.starts_with("<!DOCTYPE html>") || t[i] == ';' || t[i] == '[' ||
                           pk::dateiart(std::string(t) + "\n", true) == pk::Dateiart::edbs;
        if (fremd) fehler(Fehler::andereArt, {ziel});
        return;
    }
}

// The point line in pkrueck's layout, as kdl::schreibePunktzeile writes
// it, for the values a CSV line gives (none negative, each within its
// columns): the line of zeros with its fields set.
char* punktzeile(char* o, const pk::kdl::Felder& p) {
    namespace s = pk::kdl::spalte;
    std::memcpy(o, pk::kdl::vorlage, sizeof pk::kdl::vorlage - 1);
    int nb = p.nb;
    for (int i = s::nb.bis; i >= s::nb.von; --i, nb /= 10)
        o[i] = nb != 0 ? static_cast<char>('0' + nb % 10) : i == s::nb.bis ? '0' : ' ';
    pk::setzeFest(o + s::nr.von, p.nr, s::nr.breite());
    pk::setzeFest(o + s::pa.von, p.pa, s::pa.breite());
    pk::setzeFest(o + s::va.von, p.va, s::va.breite());
    pk::setzeFest(o + s::ls.von, p.ls, s::ls.breite());
    pk::setzeFest(o + s::ps.von, p.ps, s::ps.breite());
    pk::setzeFest(o + s::yVk.von, p.yVk, s::yVk.breite());
    pk::setzeFest(o + s::yNk.von, p.yNk, s::yNk.breite());
    pk::setzeFest(o + s::xVk.von, p.xVk, s::xVk.breite());
    pk::setzeFest(o + s::xNk.von, p.xNk, s::xNk.breite());
    return o + sizeof pk::kdl::vorlage - 1;
}

// A text of the file, in code page 437, as the console shows it: control
// bytes in caret notation on a terminal.
void zitat(Konsole& kon, std::string_view cp) {
    std::size_t von = 0;
    for (std::size_t i = 0; i < cp.size(); ++i) {
        if (!pk::cp437::steuer(static_cast<unsigned char>(cp[i]))) continue;
        kon.text(cp.substr(von, i - von)).roh(cp.substr(i, 1));
        von = i + 1;
    }
    kon.text(cp.substr(von));
}

// The reports on lines that give no point, kept as they are found: the
// line, the reason, the column and the field's bytes.
struct Bericht {
    std::int64_t zeile;
    std::int32_t spalte;
    std::uint32_t laenge;
    Grund grund;
};

class Berichte {
public:
    void neu(std::int64_t zeile, const Befund& b) {
        const Bericht k{zeile, b.spalte, static_cast<std::uint32_t>(b.text.size()), b.grund};
        ablage_.schreibe(reinterpret_cast<const char*>(&k), sizeof k);
        ablage_.schreibe(b.text.data(), b.text.size());
        ++anzahl_;
    }
    std::int64_t anzahl() const { return anzahl_; }

    // Every report in its order. `kopf`: the header's names in code page
    // 437; `zone`: the zone number the eastings hold.
    void zeige(Konsole& kon, const std::vector<std::string>& kopf, Kodierung k, int zone) {
        ablage_.zurueck();
        Bericht b;
        std::string text;
        while (ablage_.lies(reinterpret_cast<char*>(&b), sizeof b)) {
            text.resize(b.laenge);
            ablage_.lies(text.data(), b.laenge);
            const std::string feld = cp437(text, k);
            kon.text("Zeile ").zahl(b.zeile).text(": ");
            auto spalte = [&] {
                kon.text("Spalte ").zahl(b.spalte + 1).text(" (");
                zitat(kon, kopf[static_cast<std::size_t>(b.spalte)]);
                kon.text(")");
            };
            auto wert = [&] {
                kon.text(": \"");
                zitat(kon, feld);
                kon.text("\"");
            };
            switch (b.grund) {
                case Grund::keiner: break;
                case Grund::zuWenige: kon.text("zu wenige Felder"); break;
                case Grund::keineNummer:
                    kon.text("Punktnummer \"");
                    zitat(kon, feld);
                    kon.text("\" ist keine KDL-Nummer");
                    break;
                case Grund::keineZahl:
                    spalte();
                    kon.text(" ist keine Zahl");
                    wert();
                    break;
                case Grund::zuLang:
                    spalte();
                    kon.text(" hat mehr als sieben Stellen vor dem Komma");
                    break;
                case Grund::bereich:
                    spalte();
                    kon.text(" liegt nicht zwischen 0 und ")
                        .zahl(kopfRolle(b.spalte) == pa || kopfRolle(b.spalte) == ps ? 9 : 999);
                    wert();
                    break;
                case Grund::andereZone:
                    spalte();
                    kon.text(" trägt eine andere Zonennummer als die Ostwerte davor ("_437).zahl(zone).text(")");
                    wert();
                    break;
                case Grund::zeileZuLang: kon.text("mehr als ").zahl(grenze).text(" Zeichen"); break;
                case Grund::offen: kon.text("Anführungszeichen nicht geschlossen"_437); break;
            }
            kon.nl();
        }
    }

    std::vector<Rolle> rollen;  // of each column of the header

private:
    Rolle kopfRolle(std::int32_t spalte) const { return rollen[static_cast<std::size_t>(spalte)]; }
    pk::Ablage ablage_;
    std::int64_t anzahl_ = 0;
};

// What the reading found: the points, the reports, the header.
struct Lesung {
    std::vector<pk::kdl::Felder> punkte;
    Berichte berichte;
    std::vector<std::string> namen;  // the header's, as the file holds them
    bool utf8 = true;
    bool mitKopf = false;
    char trenner = ';';
    std::int64_t fehlt = 0;  // the missing columns, one bit each
    int zone = 0;
};

// The separator: -t's, else the first of ";", tab and "," the header holds.
char trennerVon(std::string_view kopf, char vorgabe) {
    if (vorgabe != '\0') return vorgabe;
    for (char c : {';', '\t', ','})
        if (kopf.find(c) != kopf.npos) return c;
    return ';';
}

// Whether a line holds a byte from 0x80 up, and whether it holds a quote:
// one pass, which the compiler takes sixteen bytes at a time.
struct Art {
    bool hoch, zitat;
};
Art artVon(std::string_view s) {
    unsigned char hoch = 0, zitat = 0;
    for (char c : s) {
        hoch |= static_cast<unsigned char>(c) & 0x80;
        zitat |= c == '"';
    }
    return {hoch != 0, zitat != 0};
}

void lies(pk::Leser& in, const Auftrag& a, Lesung& l) {
    pk::Zeile z;
    std::int64_t nr = 0, anfang = 0;
    std::string satz;  // a record over more than one line
    bool weiter = false;  // a quoted field goes on in the next line
    bool zuLang = false;
    Felder f;
    Lesart art{};
    auto record = [&](std::string_view text, std::int64_t zeile) {
        if (zuLang) {
            if (l.mitKopf) l.berichte.neu(zeile, {Grund::zeileZuLang, 0, {}});
            return;
        }
        if (!zerlege(text, l.trenner, f)) {
            if (l.mitKopf) l.berichte.neu(zeile, {Grund::offen, 0, {}});
            return;
        }
        // a spreadsheet's empty row: separators only
        auto leer = [&] {
            for (std::string_view t : f.feld)
                if (t.find_first_not_of(" \t") != t.npos) return false;
            return true;
        };
        if (!l.mitKopf) {
            if (leer()) return;
            l.mitKopf = true;
            int spalte[rollen];
            for (int& s : spalte) s = -1;
            const Kodierung k = gueltigUtf8(text) ? Kodierung::utf8 : Kodierung::cp1252;
            for (std::size_t i = 0; i < f.feld.size(); ++i) {
                l.namen.emplace_back(f.feld[i]);
                const Rolle r = rolle(f.feld[i], k);
                l.berichte.rollen.push_back(r);
                if (r != rollen && spalte[r] < 0) spalte[r] = static_cast<int>(i);
            }
            for (Rolle r : {nummer, rechts, hoch})
                if (spalte[r] < 0) l.fehlt |= std::int64_t{1} << r;
            art = lesart(spalte, l.trenner, a.ls);
            return;
        }
        if (l.fehlt != 0) return;
        pk::kdl::Felder p;
        Befund b;
        if (werte(f, art, l.zone, p, b))
            l.punkte.push_back(p);
        else if (!leer())
            l.berichte.neu(zeile, b);
    };
    for (;;) {
        const pk::Leser::Status s = in.lies(z);
        if (s == pk::Leser::Status::fehler) fehler(Fehler::nichtLesbar, {a.quelle});
        if (s == pk::Leser::Status::ende) break;
        ++nr;
        std::string_view t = z.sicht();
        if (nr == 1 && t.starts_with(bom)) t.remove_prefix(bom.size());
        const Art zeichen = artVon(t);
        if (l.utf8 && zeichen.hoch && !gueltigUtf8(t)) l.utf8 = false;
        if (!weiter) {
            if (pk::leer(z)) continue;
            if (!l.mitKopf) l.trenner = trennerVon(t, a.trenner);
            anfang = nr;
            zuLang = z.zuLang && !z.restLeer;
            // the common line: one record, its fields views into the line
            if (!zeichen.zitat) {
                record(t, nr);
                continue;
            }
            satz.assign(t);
        } else {
            satz += '\n';
            satz.append(t);
            zuLang = zuLang || (z.zuLang && !z.restLeer);
        }
        Felder probe;
        weiter = !zuLang && satz.size() < satzGrenze && !zerlege(satz, l.trenner, probe);
        if (!weiter) record(satz, anfang);
    }
    if (weiter) record(satz, anfang);  // the quote never closed
}

int einlesen(Konsole& kon, int argc, char** argv) {
    const Auftrag a = auftrag(argc, argv);

    pk::Oeffner<Fehler> dateien(kon);
    dateien.vorab(a.quelle);
    dateien.vorab(a.ziel);
    pk::Leser in(grenze);
    dateien.lies(in, a.quelle);
    dateien.auch(a.ziel);
    // the output that is the input, or of another kind, before the reading
    if (const pk::os::DateiId id = pk::os::idVon(a.ziel.c_str()); id.gueltig && id == pk::os::idVon(in.fd()))
        fehler(Fehler::istEingabe, {a.ziel});
    pruefeArt(a.ziel);

    Lesung l;
    // room for a point every 32 bytes: pages not taken are never touched
    if (const pk::os::DateiId id = pk::os::idVon(in.fd()); id.art == pk::os::DateiId::Art::regulaer)
        l.punkte.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(id.groesse / 32, 1u << 22)));
    lies(in, a, l);
    const Kodierung k = l.utf8 ? Kodierung::utf8 : Kodierung::cp1252;
    const bool gut = l.fehlt == 0 && l.berichte.anzahl() == 0;

    pk::Schreiber out;
    if (gut) dateien.schreibe(out, a.ziel, {}, [](int, const std::string& ziel) { pruefeArt(ziel); });
    dateien.fertig();

    kon.text("Eingabedatei: ").roh(a.quelle).text(" (CSV, ").text(l.utf8 ? "UTF-8" : "Windows-1252");
    kon.text(", Trenner ").text(l.trenner == '\t' ? "tab" : std::string(1, l.trenner)).text(")").nl();
    kon.text("Ausgabedatei: ").roh(a.ziel).nl();
    if (l.zone != 0) kon.text("Zonennummer ").zahl(l.zone).text(" vor den Ostwerten übergangen"_437).nl();
    kon.nl();
    if (l.fehlt != 0) {
        std::string zeilen;
        for (Rolle r : {nummer, rechts, hoch})
            if ((l.fehlt >> r & 1) != 0)
                zeilen += "Spalte für "_437 + std::string(rollenName(r)) + " fehlt (gesucht: " + gesucht(r) + ")\n";
        fehler(Fehler::spalteFehlt, {zeilen});
    }
    std::vector<std::string> kopf;
    for (const std::string& n : l.namen) {
        std::string_view t = n;
        while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
        kopf.push_back(cp437(t, k));
    }
    l.berichte.zeige(kon, kopf, k, l.zone);
    kon.text("Punkte: ").zahl(static_cast<std::int64_t>(l.punkte.size())).nl();
    if (!gut) fehler(Fehler::ungueltig, {{}, l.berichte.anzahl()});

    static_assert(sizeof pk::kdl::vorlage <= pk::Schreiber::reserve, "a KDL line fits the writer's room");
    for (const pk::kdl::Felder& p : l.punkte) {
        out.fertig(punktzeile(out.platz(), p));
        if (out.fehlerhaft()) fehler(Fehler::schreibfehler, {a.ziel});
    }
    if (!out.schliesse()) fehler(Fehler::schreibfehler, {a.ziel});
    return 0;
}

}  // namespace

}  // namespace pke

int main(int argc, char** argv) {
    return pk::rahmen(argc, argv, pke::kennung::kopf,
                      pk::Eigene(pke::meldungen, pke::Fehler::speicher, pke::Fehler::zwischendatei), pke::einlesen);
}
