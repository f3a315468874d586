// The expected bytes, written the slow and obvious way: one printf format per
// record or console line, exactly as the file layouts give them. The programs
// format by hand for speed; these formats keep them honest.
#pragma once

#include "lauf.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ref {

struct Punkt {
    int nb = 0;
    long nr = 0;
    int pa = 0, va = 0, ls = 0, ps = 0;
    long yVk = 0;
    int yNk = 0;
    long xVk = 0;
    int xNk = 0;
};

inline std::string fmt(const char* f, auto... a) {
    char b[1024];
    int n = std::snprintf(b, sizeof b, f, a...);
    return std::string(b, static_cast<std::size_t>(n));
}

// The KDL point line, as pkrueck writes it.
inline std::string kdl(const Punkt& p) {
    return fmt("%4i.%05li  %1i %03i          %03i  %1i  %07li.%03i %07li.%03i\r\n", p.nb, p.nr, p.pa, p.va, p.ls, p.ps,
               p.yVk, p.yNk, p.xVk, p.xNk);
}

// The point line without its line break.
inline std::string zeile(const Punkt& p) {
    std::string z = kdl(p);
    return z.substr(0, z.size() - 2);
}

// A KDL list of the points, each line ending in nlz.
inline std::string liste(const std::vector<Punkt>& pp, const std::string& nlz = "\r\n") {
    std::string r;
    for (const Punkt& p : pp) r += zeile(p) + nlz;
    return r;
}

inline std::string aknd(long amt, long aNr, const std::string& projekt) {
    return fmt(
        "EDBS03120287AKND000000  0000ULQA00000001%07li       %06li    016NUTZ %-6sF                                    "
        "    8801                                                                                               %-14li "
        "            GIAPKDL LK9802  DZENTRALLK9802    3STD172            ASDLBE0005EQLVERMA XRT    \r\n",
        amt, aNr, projekt.c_str(), amt);
}

// What a run puts into every FEIN record: the office, the district with its
// class, the year of computation.
struct Vorgaben {
    long amtNr = 0;
    std::string gemName;
    long gemNr = 0;
    int gemLga = 0;
    int jDb = 0;
};

// The accuracy class of a point by its pa, in a district of class gemLga.
inline int klasse(int pa, int gemLga) { return (pa == 0 || pa == 1) ? 1 : pa == 7 ? 3 : gemLga + 1; }

// The year of computation, four digits, from its last three (jDb).
inline int jahrAus(int jDb) { return jDb > 900 ? jDb + 1000 : jDb + 2000; }

inline std::string fein(int s, const Punkt& p, const Vorgaben& l) {
    int ny = static_cast<int>(p.yVk / 100000), nx = static_cast<int>(p.xVk / 100000);
    int lga = klasse(p.pa, l.gemLga);
    return fmt(
        "EDBS01850000FEIN%06i  0000ULPUNN  00010001%02i%02i%04i%01i%05li %01i%07li    %03i    %-8s %06li               "
        " 00000001%03i%07li%03i%07li%03i%1i         %03i         0001000   0000      0                 "
        "000000000000\r\n",
        s, ny, nx, p.nb, p.pa, p.nr, 0, l.amtNr, p.va, l.gemName.c_str(), l.gemNr, p.ls, p.yVk, p.yNk, p.xVk, p.xNk,
        lga, l.jDb);
}

inline const std::string aend = "EDBS00240000AEND000000  0000        \r\n";

inline std::string edb(long amt, long aNr, const std::string& projekt, const std::vector<Punkt>& pp,
                       const Vorgaben& l) {
    std::string r = aknd(amt, aNr, projekt);
    int s = 1;
    for (const Punkt& p : pp) r += fein(s++, p, l);
    return r + aend;
}

// The INF file of the black-box cases: two offices, two districts of either
// class, a comment, a blank line and a number with leading zeros.
inline const std::string INF =
    "; Vermessungsstellen\r\n[AMT]\r\nVAMUS = 3401\r\nOBVI = 3402001\r\n\r\n"
    "[GEMARKUNG]\r\nALTDORF = 1234 1\r\nBERGHEIM = 001235 3\r\n";

inline const std::string bannerW = "PKWANDL Umsetzung von KDL nach EDBS\n\n";
inline const std::string bannerR = "PKRUECK Umsetzung von EDBS nach KDL\n\n";
inline const std::string bannerL = "PKPLAN Plan der Punkte von KDL-Listen und EDBS-Dateien\n\n";
inline const std::string bannerP = pktest::cp437(u8"PKPRUEF Prüfung von KDL-Listen und EDBS-Dateien\n\n");

// pkpruef's and pkplan's counts of a KDL list.
inline std::string zaehler(int punkte, int leer, int falsch) {
    return "Punkte: " + std::to_string(punkte) + ", Leerzeilen: " + std::to_string(leer) +
           pktest::cp437(u8", ungültige Zeilen: ") + std::to_string(falsch) + "\n";
}

// The usage texts, after the banner.
inline const std::string hilfeW = pktest::cp437(
    u8"Version 1.03                                  \n"
    "Aufruf: PKWANDL <Projekt> <AntrNr> [-optionen]\n"
    "        <Projekt>        Projektname          \n"
    "        <AntrNr>         Antragsnummer        \n"
    "\n"
    "Optionen: -i=<inf-datei> Inf-Datei            \n"
    "          -a=<amt>       Amt-Kürzel           \n"
    "                         oder Nummer          \n"
    "          -g=<gemarkung> Gemarkungs-Kürzel    \n"
    "                         oder Nummer          \n"
    "          -j=<jahr>      Jahr der Berechnung  \n"
    "          -l=<lga>       Lagegenauigkeit      \n"
    "                         der Festpunkte       \n"
    "                         1 = AP-Feld          \n"
    "                         3 = PP-Feld          \n");
inline const std::string hilfeR =
    "Version 1.01                                \n"
    "Aufruf: PKRUECK <quelle> <ziel>             \n"
    "        <quelle>        EDB-Datei           \n"
    "        <ziel>          KDL-Datei           \n";
inline const std::string hilfeL =
    "Version 1.00\nAufruf: PKPLAN <datei> [<ziel>]\n        <datei>         KDL-Liste oder EDBS-Datei\n"
    "        <ziel>          HTML-Seite (ohne: <datei> mit .html)\n";
inline const std::string hilfeP = pktest::cp437(
    u8"Version 1.02\nAufruf: PKPRUEF <Projekt> <AntrNr> [-optionen]\n        prüft KDL-Liste und INF-Datei wie "
    u8"PKWANDL\n"
    "        PKPRUEF <quelle>\n        prüft eine EDBS-Datei (ohne \".\": .EDB)\n"
    "        -w: Hinweise ergeben den Status 31\n");

struct Kopf {
    std::string projekt, infName;
    long aNr = 0;
    std::string amtName;
    long amtNr = 0;
    std::string gemName;
    long gemNr = 0;
    int jahr = 0;
    int lga = 0;
};

// The summary, ten lines (nine when the class is neither 1 nor 3).
inline std::string kopf(const Kopf& k) {
    std::string r =
        fmt("Eingabedatei: %s\n", (k.projekt + ".KDL").c_str()) +
        fmt("Ausgabedatei: %s\n", (k.projekt + ".EDB").c_str()) + fmt("Inf-Datei   : %s\n", k.infName.c_str()) + "\n" +
        fmt("Antragsnummer      :          %06li\n", k.aNr) +
        fmt(pktest::cp437(u8"zuständige Stelle  : %8s %7li\n").c_str(), k.amtName.c_str(), k.amtNr) +
        fmt("Gemarkung          : %8s %6li\n", k.gemName.c_str(), k.gemNr) +
        fmt("Jahr der Berechnung:          %4i\n", k.jahr) + fmt("Lagegenauigkeit    :          %1i       ", k.lga);
    if (k.lga == 1) r += "(AP-Feld)\n";
    if (k.lga == 3) r += "(PP-Feld)\n";
    return r + "\n";
}

inline std::string fortschritt(int von, int bis) {
    std::string r;
    for (int s = von; s <= bis; ++s) r += fmt("%5i Punkte bearbeitet\r", s);
    return r;
}

}  // namespace ref
