// The first steps of a run, up to its summary: what pkwandl converts and
// pkpruef checks is read by this one code.
#include "auftrag/auftrag.h"
#include "system/cp437.h"

#include "system/plattform.h"

namespace pkw {

namespace {

// A project named as its KDL list, "MOOSB.KDL" in any case: the name without it.
bool mitKdl(std::string_view name) {
    if (name.size() < 4) return false;
    std::string e(name.substr(name.size() - 4));
    pk::upstr(e.data(), e.size());
    return e == ".KDL";
}

// What pkwandl tells on standard error only, "Hinweis: " and the file's name
// before `was`.
void hinweis(const std::string& name, const char* was) {
    pk::Konsole::fehlerkanal().text("Hinweis: ").roh(name).text(was).nl();
}
constexpr const char* kennungText = " beginnt mit einer UTF-8-Kennung; sie wird übergangen."_437;

// The INF file's name as the run will take it, told before its turn (""
// when the run will fail on it).
std::string vorausInf(const Auftrag& a) {
    if (a.o[optI].i == 0) {
        const char* env = pk::os::umgebung("PKWANDL");
        return env != nullptr ? env : "";
    }
    try {
        return infWert(a.o, a.arg, a.getippt);
    } catch (const Meldung&) {
        return {};
    }
}

}  // namespace

Auftrag auftrag(int argc, char** argv, const Oeffner& oeffner, bool mitAusgabe) {
    Auftrag a;
    // the positional arguments, then only options
    if (argc < 3 || argv[1][0] == '-' || argv[2][0] == '-') fehler(Fehler::aufruf);
    for (int i = 3; i < argc; ++i)
        if (argv[i][0] != '-') fehler(Fehler::keineOption, {argv[i], i});

    // the option pass, on copies: the -i name is taken as typed
    a.getippt.assign(argv, argv + argc);
    a.arg = a.getippt;
    initOptionen(a.o);
    optionen(a.arg, a.o);
    a.ansagen = mitAusgabe;
    if (a.ansagen)
        for (int i : unbekannteOptionen(a.getippt))
            pk::Konsole::fehlerkanal()
                .text("Unbekannte Option ")
                .roh(a.getippt[static_cast<std::size_t>(i)])
                .text(": pkwandl übergeht sie."_437)
                .nl();

    // file names; a line feed in the project name would split the AKND
    // record, a 0x1A end every reader there. A project typed as its KDL
    // list is named without ".KDL", its list opened as typed.
    const std::string_view typ = argv[1];
    const bool kdl = mitKdl(typ);
    a.projekt = typ.substr(0, typ.size() - (kdl ? 4 : 0));
    if (a.projekt.size() > 8) fehler(Fehler::projektLang, {argv[1]});
    for (char c : a.projekt)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) fehler(Fehler::steuerzeichen, {argv[1]});
    if (pk::os::geraet(a.projekt.c_str())) fehler(Fehler::geraetename, {argv[1]});
    a.inName = kdl ? std::string(typ) : a.projekt + ".KDL";
    a.outName = a.projekt + ".EDB";
    oeffner.auch(vorausInf(a));
    oeffner.vorab(a.inName);
    if (mitAusgabe) oeffner.vorab(a.outName);

    a.p.aNr = antragsnummer(argv[2]);
    a.daYear = pk::os::jahr();
    a.p.jDb = static_cast<std::int16_t>(a.daYear % 1000);

    if (a.o[optI].i != 0) {
        a.infName = infWert(a.o, a.arg, a.getippt);
    } else {
        const char* env = pk::os::umgebung("PKWANDL");
        if (env == nullptr) fehler(Fehler::ohneInf);
        a.infName = env;
    }
    oeffner.vorab(a.infName);
    return a;
}

void einlesen(Auftrag& a, pk::Leser& infFile) {
    // how it was saved is told also when a fault of the file follows
    auto sagen = [&] {
        if (!a.ansagen) return;
        if (a.inf.kennung) hinweis(a.infName, kennungText);
        if (a.inf.utf8) hinweis(a.infName, " ist in UTF-8 gespeichert und wird so gelesen.");
    };
    try {
        liesInf(infFile, a.infName, *a.tab, a.inf);
    } catch (const Meldung&) {
        sagen();
        throw;
    }
    sagen();
    a.p.zSt = 0;
    a.p.gSl = 0;
    aufloesen(a.o, a.arg, *a.tab, a.p);
    // an empty or half-copied INF file, or a KDL list given as -i, would
    // give office 0000000 and an empty district
    if (a.tab->amtA == 0) fehler(Fehler::infLeer, {"[AMT]"});
    if (a.tab->gemA == 0) fehler(Fehler::infLeer, {"[GEMARKUNG]"});
}

void kdlKennung(Auftrag& a, pk::Leser& inFile) {
    a.kdlKennung = inFile.kennungUebergehen();
    if (a.kdlKennung && a.ansagen) hinweis(a.inName, kennungText);
}

std::string pruefaufruf(const Auftrag& a) {
    std::string r = "pkpruef";
    for (std::size_t i = 1; i < a.getippt.size(); ++i) r += " " + a.getippt[i];
    return r;
}

void zusammenfassung(pk::Konsole& kon, const Auftrag& a, bool mitAusgabe) {
    // the full year of computation, and a warning unless it is this year or
    // the year before
    const int ibuf = a.p.jDb > 900 ? a.p.jDb + 1000 : a.p.jDb + 2000;
    const int abstand = a.daYear - ibuf;
    if (abstand > 1 || abstand < 0) {
        kon.text("Warnung!").nl();
        kon.text("Jahr der Berechnung: ").zahl(ibuf).text(" korrekt?").nl().nl();
    }

    const Sl& amt = a.amt();
    const Sl& gem = a.gem();
    kon.text("Eingabedatei: ").roh(a.inName).nl();
    if (mitAusgabe) kon.text("Ausgabedatei: ").roh(a.outName).nl();
    kon.text("Inf-Datei   : ").roh(a.infName).nl();
    kon.nl();
    kon.text("Antragsnummer      :          ").zahl(a.p.aNr, 6, '0').nl();
    kon.text("zuständige Stelle  : "_437).dateiRechts(amt.name, 8).roh(" ").zahl(amt.nr, 7).nl();
    kon.text("Gemarkung          : ").dateiRechts(gem.name, 8).roh(" ").zahl(gem.nr, 6).nl();
    kon.text("Jahr der Berechnung:          ").zahl(ibuf, 4).nl();
    kon.text("Lagegenauigkeit    :          ").zahl(gem.lga, 1).roh("       ");
    if (gem.lga == 1) kon.text("(AP-Feld)").nl();
    if (gem.lga == 3) kon.text("(PP-Feld)").nl();
    kon.nl();
}

}  // namespace pkw
