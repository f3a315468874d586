// pkrueck as a black box, and the round trip pkwandl then pkrueck.
#include "lauf.h"
#include "referenz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <unistd.h>

using namespace pktest;

namespace {

// Starts pkrueck with given arguments and input files and compares console text, exit status and
// resulting files with expectations built by the ref functions. One table of cases covers
// arguments, record syntax and damaged input; a second test provokes faults of the file system.
// The round trip draws random points, lets pkwandl turn their list into an EDBS file, checks that
// file, and feeds it to pkrueck. The points, the record helpers and the console texts declared
// first are shared by the cases, while each folder-based run gets a fresh Verzeichnis.
const ref::Vorgaben LAUF{3401, "ALTDORF", 1234, 3, 26};
// The sixth value, ps, is 0 in both points because pkrueck gives 0 for it; only so can ref::kdl of
// the same point serve as the expected line.
const ref::Punkt P1{1, 1, 0, 10, 0, 0, 4512345, 123, 5623456, 789};
// The counterpart with minus signs in nb and in both parts of x, and with an ls other than 0, so
// that signs and that column are tested as well.
const ref::Punkt P2{-12, 37, 7, 100, 7, 0, 4512987, 50, -562401, -5};

// The number s lands in the six columns from 16. A record numbered 0 gives no point, which is why
// the cases include 65536: its low 16 bits are all zero, so a 16-bit number would lose that point.
std::string satz(int s, const ref::Punkt& p) { return ref::fein(s, p, LAUF); }

// A FEIN record with other text in some columns.
std::string mit(std::string z, std::size_t spalte, const std::string& text) {
    // Overwrites exactly as many characters as the text has, so the record keeps its length and
    // the columns behind stay where they were. Columns count from 0, and spalte must lie within
    // the record, or replace throws.
    return z.replace(spalte, text.size(), text);
}

const std::string USAGE = ref::hilfeR;

// Expected only once both files could be opened: the cases with status 2 and 3 go without these
// two lines.
std::string namen(const std::string& ein, const std::string& aus) {
    return "Eingabedatei: " + ein + "\nAusgabedatei: " + aus + "\n";
}

// zeilen counts every line read, not just points: 0 for an empty file, 3 for the four-line sample
// without its AEND record, 5 when a point follows that record.
std::string ohneAend(int zeilen) {
    return "Fehler in EDBS-Datei\nKein AEND-Satz nach Zeile " + std::to_string(zeilen) +
           cp437(u8": Datei unvollständig!\n");
}

}  // namespace

TEST(Pkrueck, Faelle) {
    // Four lines: one record ahead of the points, P1, P2 and the AEND record. The line numbers
    // expected in the reports rest on this count.
    const std::string edb = ref::edb(3401, 4711, "ORT", {P1, P2}, LAUF);
    // past many read blocks: plain records, LF-only ones, skipped lines
    std::string viele, vieleKdl;
    for (int i = 1; i <= 20000; ++i) {
        std::string r = satz(i, i % 2 ? P1 : P2);
        // The record ends in CR LF; dropping the byte before the last leaves LF alone.
        if (i % 9 == 0) r.erase(r.size() - 2, 1);
        // Every 13th line is an AEND record in place of the point. It adds nothing to vieleKdl,
        // and points after it are still read.
        viele += i % 13 == 0 ? ref::aend : r;
        if (i % 13 != 0) vieleKdl += ref::kdl(i % 2 ? P1 : P2);
    }
    const std::string kdl = ref::kdl(P1) + ref::kdl(P2);
    std::string lf = edb;
    // Only the CR goes, so the pair no longer matches and the search from the start finds the next
    // one until none is left.
    for (std::size_t i; (i = lf.find("\r\n")) != std::string::npos;) lf.erase(i, 1);
    const std::string s1 = satz(1, P1);
    // A full record is 214 bytes with CR LF. The last column read for a point is 139, the end of
    // the three digits of xNk from column 137, so cutting to 140 characters still gives a point
    // and cutting to 139 is an incomplete record.
    const std::string roh = s1.substr(0, 212);  // without its line break
    // In danach a nullopt stands for a file that must not exist. The rows fix what a failed run
    // leaves: a target that was not there before is absent again, an older list stays as it was if
    // no point came first, and is emptied if one did. Status 1 goes with the usage text, 2 with an
    // unreadable source, 3 with a target that can't be opened, 4 with a short record and 7 with a
    // missing final AEND record.
    pruefe(pkrueck(),
           {
               {.name = "no argument", .args = {}, .dateien = {}, .aus = USAGE, .status = 1},
               {.name = "one argument", .args = {"DATEN"}, .dateien = {{"DATEN.EDB", edb}}, .aus = USAGE, .status = 1},
               {.name = "extensions appended",
                .args = {"DATEN", "LISTE", "more", "args"},
                .dateien = {{"DATEN.EDB", edb}},
                .aus = namen("DATEN.EDB", "LISTE.KDL") + "\n",
                .status = 0,
                .danach = {{"LISTE.KDL", kdl}}},
               {.name = "names with a dot used as typed",
                .args = {"dir.d/DATEN", "LISTE."},
                .dateien = {{"dir.d/DATEN", edb}},
                .aus = namen("dir.d/DATEN", "LISTE.") + "\n",
                .status = 0,
                .danach = {{"LISTE.", kdl}, {"LISTE..KDL", std::nullopt}},
                .nurPosix = true},
               {.name = "missing EDBS file",
                .args = {"FEHLT", "LISTE"},
                .dateien = {},
                .aus = cp437(u8"Kann Datei FEHLT.EDB nicht zum Lesen öffnen!\n"),
                .status = 2,
                .danach = {{"LISTE.KDL", std::nullopt}}},
               {.name = "EDBS file is a directory",
                .args = {"dir.d", "LISTE"},
                .dateien = {},
                .aus = cp437(u8"Kann Datei dir.d nicht zum Lesen öffnen!\n"),
                .status = 2,
                .danach = {{"LISTE.KDL", std::nullopt}}},
               {.name = "unwritable target",
                .args = {"DATEN", "nix/LISTE"},
                .dateien = {{"DATEN.EDB", edb}},
                .aus = cp437(u8"Kann Datei nix/LISTE.KDL nicht zum Schreiben öffnen!\n"),
                .status = 3,
                .danach = {{"DATEN.EDB", edb}}},
               {.name = "target is a directory",
                .args = {"DATEN", "dir.d"},
                .dateien = {{"DATEN.EDB", edb}},
                .aus = cp437(u8"Kann Datei dir.d nicht zum Schreiben öffnen!\n"),
                .status = 3},
               {.name = "empty EDBS file: no KDL line, the list as it was",
                .args = {"DATEN", "LISTE"},
                .dateien = {{"DATEN.EDB", ""}, {"LISTE.KDL", "old"}},
                .aus = namen("DATEN.EDB", "LISTE.KDL") + ohneAend(0),
                .status = 7,
                .danach = {{"LISTE.KDL", "old"}}},
               {.name = "short record after a point: an earlier list emptied",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E", s1 + roh.substr(0, 139) + "\r\n"}, {"L.K", "old"}},
                .aus = namen("D.E", "L.K") + cp437(u8"Fehler in EDBS-Datei\nUnvollständiger Satz in Zeile 2: ") +
                       roh.substr(0, 139) + "\n\n",
                .status = 4,
                .danach = {{"L.K", ""}},
                .err = jetztLeer("L.K", 3)},
               {.name = "cut after a FEIN record",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E", edb.substr(0, edb.size() - ref::aend.size())}},
                .aus = namen("D.E", "L.K") + ohneAend(3),
                .status = 7,
                .danach = {{"L.K", std::nullopt}}},
               {.name = "a point after the AEND record",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E", edb + s1}},
                .aus = namen("D.E", "L.K") + ohneAend(5),
                .status = 7,
                .danach = {{"L.K", std::nullopt}}},
               {.name = "after the AEND record: blank lines and records numbered 0",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E", edb + "\r\n  \r\n" + mit(s1, 16, "000000") + mit(s1, 16, "  x   ")}},
                .aus = namen("D.E", "L.K") + "\n",
                .status = 0,
                .danach = {{"L.K", kdl}}},
               {.name = "AEND in columns 12-15 of a numbered record is a point",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E", s1 + mit(satz(2, P2), 12, "AEND")}},
                .aus = namen("D.E", "L.K") + ohneAend(2),
                .status = 7,
                .danach = {{"L.K", std::nullopt}}},
               {.name = "LF input, last line without line break",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E", lf.substr(0, lf.size() - 1)}},
                .aus = namen("D.E", "L.K") + "\n",
                .status = 0,
                .danach = {{"L.K", kdl}}},
               {.name = "0x1A ends the input",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E", s1 + ref::aend + "\x1a" + satz(2, P2)}},
                .aus = namen("D.E", "L.K") + "\n",
                .status = 0,
                .danach = {{"L.K", ref::kdl(P1)}}},
               {.name = "an AEND record after 0x1A is not read",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E", s1 + "\x1a" + ref::aend}},
                .aus = namen("D.E", "L.K") + ohneAend(1),
                .status = 7,
                .danach = {{"L.K", std::nullopt}}},
               {.name = "record numbers beyond 16 bits, any operation key",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E", satz(40000, P1) + satz(65536, P2) + satz(100000, P1) +
                                        mit(satz(7, P2), 12, "AEND") + mit(s1, 16, "000000") + mit(s1, 16, "  x  1") +
                                        mit(s1, 16, "-00001") + ref::aend}},
                .aus = namen("D.E", "L.K") + "\n",
                .status = 0,
                .danach = {{"L.K", kdl + kdl + ref::kdl(P1)}}},
               {.name = "fields with zeros, signs, blanks and no number",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E",
                             mit(mit(mit(mit(mit(s1, 48, "0 12"), 53, "-0012"), 71, "   "), 127, "005"), 137, "x12") +
                                 "\n" + mit(mit(s1, 117, "+07"), 130, "  -0001") + "\n" + ref::aend}},
                .aus = namen("D.E", "L.K") + "\n",
                .status = 0,
                .danach = {{"L.K", ref::kdl({12, -12, 0, 0, 0, 0, 4512345, 5, 5623456, 0}) +
                                       ref::kdl({1, 1, 0, 10, 7, 0, 4512345, 123, -1, 789})}}},
               {.name = "a line of only the record number",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E", s1 + roh.substr(0, 22)}},
                .aus = namen("D.E", "L.K") + cp437(u8"Fehler in EDBS-Datei\nUnvollständiger Satz in Zeile 2: ") +
                       roh.substr(0, 22) + "\n",
                .status = 4,
                .danach = {{"L.K", std::nullopt}}},
               {.name = "short record",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E", s1 + s1 + roh.substr(0, 139) + "\r\n" + s1}},
                .aus = namen("D.E", "L.K") + cp437(u8"Fehler in EDBS-Datei\nUnvollständiger Satz in Zeile 3: ") +
                       roh.substr(0, 139) + "\n\n",
                .status = 4,
                .danach = {{"L.K", std::nullopt}}},
               {.name = "short record far into the file",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E", viele + roh.substr(0, 139) + "\r\n" + s1}},
                .aus = namen("D.E", "L.K") + cp437(u8"Fehler in EDBS-Datei\nUnvollständiger Satz in Zeile 20001: ") +
                       roh.substr(0, 139) + "\n\n",
                .status = 4,
                .danach = {{"L.K", std::nullopt}}},
               {.name = "many records",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E", viele + ref::aend}},
                .aus = namen("D.E", "L.K") + "\n",
                .status = 0,
                .danach = {{"L.K", vieleKdl}}},
               {.name = "140 characters are complete",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E", roh.substr(0, 140) + "\r\n" + roh.substr(0, 140) + "\n" + ref::aend}},
                .aus = namen("D.E", "L.K") + "\n",
                .status = 0,
                .danach = {{"L.K", ref::kdl(P1) + ref::kdl(P1)}}},
               {.name = "a long line stays one line",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E",
                             roh + std::string(287, ' ') + roh + "\r\n" + std::string(600, '0') + "\r\n" + ref::aend}},
                .aus = namen("D.E", "L.K") + "\n",
                .status = 0,
                .danach = {{"L.K", ref::kdl(P1)}}},
               {.name = "a short line after a record gives nothing",
                .args = {"D.E", "L.K"},
                .dateien = {{"D.E", s1 + "\r\n\r\n   \r\n" + ref::aend}},
                .aus = namen("D.E", "L.K") + "\n",
                .status = 0,
                .danach = {{"L.K", ref::kdl(P1)}}},
           });
}

TEST(Pkrueck, Dateifehler) {
    // 5000 lines of 60 bytes make a list of 300000 bytes, far more than the size limit set below.
    const std::string edb = ref::edb(3401, 4711, "ORT", std::vector<ref::Punkt>(5000, P1), LAUF);
    if (unterWine()) GTEST_SKIP() << "symlinks, file size limits and /dev/full are POSIX";
    {
        SCOPED_TRACE("target is the source through a symlink");
        Verzeichnis d;
        d.schreibe("D.EDB", edb);
        // The link's target is relative and resolves in the folder of the link, so L.KDL and D.EDB
        // are one file under two names.
        std::filesystem::create_symlink("D.EDB", d / "L.KDL");
        Ergebnis e = starte(pkrueck(), {"D", "L"}, d.pfad());
        EXPECT_EQ(e.status, 3);
        EXPECT_EQ(e.aus, konsole(ref::bannerR + cp437(u8"Kann Datei L.KDL nicht zum Schreiben öffnen!\n")));
        // Opening the target for writing with truncation would have emptied the source, so the
        // status alone is not enough.
        EXPECT_EQ(d.lies("D.EDB"), edb);
    }
    {
        SCOPED_TRACE("file size limit");
        Verzeichnis d;
        d.schreibe("D.EDB", edb);
        Optionen o;
        // In bytes: room for 166 whole lines of the list, so the failure comes in the middle of
        // writing.
        o.dateiGrenze = 10000;
        Ergebnis e = starte(pkrueck(), {"D", "L"}, d.pfad(), o);
        EXPECT_EQ(e.status, 5);
        EXPECT_EQ(e.aus, konsole(ref::bannerR + namen("D.EDB", "L.KDL") + "Fehler beim Schreiben der Datei L.KDL!\n"));
        EXPECT_FALSE(d.gibt("L.KDL"));  // made by the run, gone again
    }
    // Some environments lack this device or deny writing to it; the block is then passed over
    // without a failure.
    if (::access("/dev/full", W_OK) == 0) {
        SCOPED_TRACE("/dev/full");
        Verzeichnis d;
        d.schreibe("D.EDB", edb);
        // The link is needed because a name without a dot gets .KDL appended, so /dev/full could
        // not be named directly. The report names the link, not the device.
        std::filesystem::create_symlink("/dev/full", d / "L.KDL");
        Ergebnis e = starte(pkrueck(), {"D", "L"}, d.pfad());
        EXPECT_EQ(e.status, 5);
        EXPECT_EQ(e.aus, konsole(ref::bannerR + namen("D.EDB", "L.KDL") + "Fehler beim Schreiben der Datei L.KDL!\n"));
    }
}

namespace {

// A valid point: every value anywhere in the range its FEIN columns allow,
// the ends of each range more often than chance would give them.
ref::Punkt zufall(std::mt19937& g) {
    // Of ten equally likely draws one gives lo, one hi, one 0 and seven a value from the whole
    // range. The range must contain 0, as the third draw returns it unchecked. For 0 to 9 this
    // makes 0 come up in 27 of 100 draws.
    auto wert = [&](long lo, long hi) -> long {
        switch (std::uniform_int_distribution<int>(0, 9)(g)) {
            case 0: return lo;
            case 1: return hi;
            case 2: return 0;
            default: return std::uniform_int_distribution<long>(lo, hi)(g);
        }
    };
    ref::Punkt p;
    // The bounds follow the column width, where a minus sign takes one place: four columns hold
    // -999 to 9999, five hold -9999 to 99999.
    p.nb = static_cast<int>(wert(-999, 9999));
    p.nr = wert(-9999, 99999);
    p.pa = static_cast<int>(wert(0, 9));
    p.va = static_cast<int>(wert(-99, 999));
    p.ls = static_cast<int>(wert(-99, 999));
    // Drawn over its full range although it comes back as 0, so that pkwandl meets values other
    // than 0.
    p.ps = static_cast<int>(wert(0, 9));
    p.yVk = wert(-999999, 9999999);
    // The sign is drawn independently of yVk's, so the two parts of a coordinate may differ in
    // sign.
    p.yNk = static_cast<int>(wert(-99, 999));
    p.xVk = wert(-999999, 9999999);
    p.xNk = static_cast<int>(wert(-99, 999));
    return p;
}

// The list with LF or CR LF after each line and now and then a blank line:
// the EDBS file between must be just the records of the points.
void rundlauf(const std::vector<ref::Punkt>& pp, std::mt19937& g) {
    std::string kdl, zurueck;
    for (const auto& p : pp) {
        std::string z = ref::kdl(p);
        // Each variant comes once in 20 lines on average; the blank line goes in front of the
        // point's line. All other lines keep their CR LF.
        switch (std::uniform_int_distribution<int>(0, 19)(g)) {
            case 0: z.erase(z.size() - 2, 1); break;  // LF only
            case 1: kdl += "\r\n"; break;
            case 2: kdl += "  \n"; break;
        }
        kdl += z;
        // The expected list is built from a copy, since pp still has to supply the original ps for
        // the expected EDBS file. It has CR LF throughout and no blank lines, whatever the input
        // had.
        ref::Punkt q = p;
        q.ps = 0;
        zurueck += ref::kdl(q);
    }
    Verzeichnis d;
    d.schreibe("R.KDL", kdl);
    d.schreibe("R.INF", ref::INF);
    Optionen o;
    o.env["PKWANDL"] = "R.INF";
    Ergebnis w = starte(pkwandl(), {"R", "1", "-g=BERGHEIM"}, d.pfad(), o);
    // Shows at most the last 400 characters of the console. A failed ASSERT leaves only this
    // function; the caller goes on with its next list.
    ASSERT_EQ(w.status, 0) << w.aus.substr(w.aus.size() > 400 ? w.aus.size() - 400 : 0);
    const std::string edb = d.lies("R.EDB").value_or("");
    // The year enters with its last three digits, 2026 as 26, so it is taken from the clock rather
    // than written as a constant.
    const std::string soll = ref::edb(3401, 1, "R", pp, ref::Vorgaben{3401, "BERGHEIM", 1235, 3, jahr() % 1000});
    // Equal sizes come first: the loop below cuts both strings at the same offsets, and substr
    // throws when it starts past the end. A missing file reads as empty and fails here.
    ASSERT_EQ(edb.size(), soll.size());
    // Compares record by record, so that a failure prints 214 bytes and their offset instead of
    // the whole file.
    for (std::size_t i = 0; i < edb.size(); i += 214)
        ASSERT_EQ(edb.substr(i, 214), soll.substr(i, 214)) << "at byte " << i;
    // Writes to Z.KDL, so that the input list R.KDL is not the target.
    Ergebnis r = starte(pkrueck(), {"R", "Z"}, d.pfad());
    ASSERT_EQ(r.status, 0) << r.aus;
    std::string z = d.lies("Z.KDL").value_or("");
    ASSERT_EQ(z.size(), zurueck.size());
    // A line has 60 bytes, so offset 120 is reported as point 3.
    for (std::size_t i = 0; i < z.size(); i += 60)
        ASSERT_EQ(z.substr(i, 60), zurueck.substr(i, 60)) << "point " << i / 60 + 1;
}

}  // namespace

// pkwandl then pkrueck gives every line back, but ps, which comes back as 0.
TEST(Rundlauf, ZufaelligeListen) {
    // A fixed seed makes a failing list come up again. Lists and line variants share this one
    // generator, so an added or removed draw changes everything after it.
    std::mt19937 g(20261222);
    for (int liste = 0; liste < 40; ++liste) {
        SCOPED_TRACE(liste);
        // The length may be 0, so an empty list is a valid round trip too.
        std::vector<ref::Punkt> pp(std::uniform_int_distribution<int>(0, 300)(g));
        for (auto& p : pp) p = zufall(g);
        rundlauf(pp, g);
    }
}

TEST(Rundlauf, MehrAls65536Punkte) {
    std::mt19937 g(65537);
    // More than twice 65536: a 16-bit counter would wrap twice and end at 8928, while the six
    // columns of the record number still suffice.
    std::vector<ref::Punkt> pp(140000);
    for (auto& p : pp) p = zufall(g);
    rundlauf(pp, g);
}
