// The one reading of an input (pruefung/lesen.h) and the model it reads
// through (inhalt.h): pkpruef's verdict on each kind of file, and every
// line handed on alike from a regular file and from a pipe, the kind told
// by the first bytes.
#include "format/dateiart.h"
#include "format/edbs.h"
#include "format/kdl.h"
#include "format/nachart.h"
#include "hinweise/hinweise.h"
#include "pruefung/gruende.h"
#include "pruefung/inhalt.h"
#include "pruefung/lesen.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of its own for a case's files, gone with it.
class Ordner {
public:
    Ordner() {
        std::string muster = (fs::temp_directory_path() / "pk_lesen.XXXXXX").string();
        if (::mkdtemp(muster.data()) == nullptr) throw std::runtime_error("mkdtemp");
        pfad_ = muster;
    }
    ~Ordner() {
        std::error_code e;
        fs::remove_all(pfad_, e);
    }
    Ordner(const Ordner&) = delete;
    Ordner& operator=(const Ordner&) = delete;
    std::string schreibe(const std::string& name, const std::string& bytes) const {
        std::ofstream(pfad_ / name, std::ios::binary) << bytes;
        return (pfad_ / name).string();
    }
    std::string pfad(const std::string& name) const { return (pfad_ / name).string(); }

private:
    fs::path pfad_;
};

// A point of a small job in Gauß-Krüger strip 4, i metres from the first.
pk::kdl::Felder punkt(int nr, int i = -1) {
    if (i < 0) i = nr;
    pk::kdl::Felder f;
    f.nb = 12;
    f.nr = nr;
    f.pa = 1;
    f.va = 10;
    f.ls = 100;
    f.yVk = 4512000 + i;
    f.yNk = 250;
    f.xVk = 5623000 + i;
    f.xNk = 500;
    return f;
}

// The point line as pkrueck writes it, CR LF included.
std::string kdl(const pk::kdl::Felder& f) {
    char t[pk::kdl::maxZeile];
    return std::string(t, pk::kdl::schreibePunktzeile(t, f));
}

// The EDBS file pkwandl writes of these points; `satz` gives each record's
// number (from 1 without).
std::string edbs(const std::vector<pk::kdl::Felder>& punkte, std::vector<int> satz = {}) {
    char t[512];
    std::string s(t, pk::edbs::schreibeAknd(t, 3402001, 4711, "MUSTER"));
    const pk::edbs::FeinSatz fein(3402001, "BERGHEIM", 1235, 994);
    for (std::size_t i = 0; i < punkte.size(); ++i) {
        const pk::kdl::Felder& f = punkte[i];
        char nr[8];
        std::snprintf(nr, sizeof nr, "%06d", i < satz.size() ? satz[i] : static_cast<int>(i + 1));
        s.append(t, fein.schreibe(t, nr, static_cast<std::int16_t>(f.yVk / 100000),
                                  static_cast<std::int16_t>(f.xVk / 100000), f, 1));
    }
    return s + std::string(pk::edbs::aend);
}

// Everything the reading hands on, a line of text each, in order; the kind
// and the room told at the beginning apart, since a pipe tells no size.
class Mitschrift final : public pk::Inhalt::Empfaenger {
public:
    std::vector<std::string> was;
    int beginne = 0, enden = 0;
    pk::Dateiart art = pk::Dateiart::leer;
    std::size_t etwaZeilen = 0;
    pk::Inhalt::Stand stand;

    void beginn(pk::Dateiart a, std::size_t zeilen) override {
        ++beginne;
        art = a;
        etwaZeilen = zeilen;
        if (!was.empty()) was.push_back("beginn nach einer Zeile");
    }
    void punkt(const pk::Punkt& p, bool behalten, const pk::Zeile& z) override {
        was.push_back("punkt " + std::to_string(p.zeile) + (behalten ? "" : " verworfen") + " " +
                      std::to_string(p.f.nb) + "." + std::to_string(p.f.nr) + " " + std::to_string(p.f.yVk) + "." +
                      std::to_string(p.f.yNk) + " " + std::to_string(p.f.xVk) + "." + std::to_string(p.f.xNk) +
                      " lga " + std::to_string(p.lga) + " [" + std::string(z.sicht()) + "]");
    }
    void ohnePunkt(const pk::Zeile& z, std::int64_t nr) override {
        was.push_back("ohne " + std::to_string(nr) + " [" + std::string(z.sicht()) + "]");
    }
    void meldungFolgt() override { was.push_back("meldung"); }
    void ungueltig(const pk::Zeile& z, std::int64_t nr, const pk::kdl::Grund& g) override {
        was.push_back("ungueltig " + std::to_string(nr) + " [" + std::string(z.sicht()) + "] " +
                      pk::kdl::grundText(g, z.sicht(), nr == 1));
    }
    void befund(std::int64_t nr, const pk::edbs::Befund& b) override {
        was.push_back("befund " + std::to_string(nr) + " " + b.ganz());
    }
    void ende(const pk::Inhalt::Stand& s) override {
        ++enden;
        stand = s;
    }
};

// The file read through the one reading, from its name (a regular file or
// a FIFO); `alsKdl` as pkpruef reads a list.
std::optional<pk::Inhalt::Stand> lies(const std::string& name, Mitschrift& m, pk::hinweise::Sammlung* s = nullptr,
                                      bool alsKdl = false) {
    pk::Eingabedatei d;
    if (!d.oeffne(name.c_str())) throw std::runtime_error("not opened: " + name);
    if (alsKdl) d.als(pk::Dateiart::kdl);
    return pk::lies(d, m, s);
}

// The same bytes through a FIFO, written in pieces of 1, 2, 3, ... bytes
// and then of 700, as a pipe may deliver them.
std::optional<pk::Inhalt::Stand> ausRohr(const Ordner& o, const std::string& bytes, Mitschrift& m) {
    const std::string name = o.pfad("ROHR");
    if (::mkfifo(name.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
    std::thread schreiber([&] {
        const int fd = ::open(name.c_str(), O_WRONLY);
        std::size_t i = 0;
        for (std::size_t n = 1; i < bytes.size(); n = n < 40 ? n + 1 : 700) {
            const std::size_t k = std::min(n, bytes.size() - i);
            if (::write(fd, bytes.data() + i, k) != static_cast<ssize_t>(k)) break;
            i += k;
        }
        ::close(fd);
    });
    std::optional<pk::Inhalt::Stand> s = lies(name, m);
    schreiber.join();
    return s;
}

// n points, numbered 1 to 99999 in each nb from 12 on.
std::string kdlListe(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        pk::kdl::Felder f = punkt(i % 100000, i);
        f.nb = static_cast<std::int16_t>(12 + i / 100000);
        s += kdl(f);
    }
    return s;
}

std::vector<pk::kdl::Felder> punkte(int n) {
    std::vector<pk::kdl::Felder> p;
    for (int i = 1; i <= n; ++i) p.push_back(punkt(i));
    return p;
}

struct Urteilsfall {
    const char* was;
    std::string bytes;
    std::string zaehler, urteil;
};

}  // namespace

// pkpruef's counts and verdict of a file read whole, its hints from the
// points that went into the Sammlung as it was read.
TEST(Lesen, Urteil) {
    std::string zweiUngueltige = kdl(punkt(1)) + "x\r\n" + kdl(punkt(2)) + "1.2\r\n";
    std::string ungueltige;
    for (int i = 0; i < 7; ++i) ungueltige += "ungueltig\r\n";
    const std::vector<Urteilsfall> faelle = {
        {"KDL-Liste", kdlListe(3) + "\r\n", "Punkte: 3, Leerzeilen: 1, ung\x81ltige Zeilen: 0",
         "Die KDL-Liste ist fehlerfrei."},
        {"KDL-Liste, eine Nummer zweimal", kdlListe(3) + kdl(punkt(2, 9)),
         "Punkte: 4, Leerzeilen: 0, ung\x81ltige Zeilen: 0",
         "Die KDL-Liste ist formal fehlerfrei; 1 Hinweis ist zu pr\x81"
         "fen."},
        {"KDL-Liste, zwei Nummern zweimal", kdlListe(3) + kdl(punkt(2, 9)) + kdl(punkt(3, 11)),
         "Punkte: 5, Leerzeilen: 0, ung\x81ltige Zeilen: 0",
         "Die KDL-Liste ist formal fehlerfrei; 2 Hinweise sind zu pr\x81"
         "fen."},
        {"KDL-Liste, eine ungültige Zeile", kdlListe(2) + "1.2\r\n", "Punkte: 2, Leerzeilen: 0, ung\x81ltige Zeilen: 1",
         "Die KDL-Liste hat 1 ung\x81ltige Zeile."},
        {"KDL-Liste, zwei ungültige Zeilen", zweiUngueltige, "Punkte: 2, Leerzeilen: 0, ung\x81ltige Zeilen: 2",
         "Die KDL-Liste hat 2 ung\x81ltige Zeilen."},
        {"KDL-Liste aus ungültigen Zeilen", ungueltige, "Punkte: 0, Leerzeilen: 0, ung\x81ltige Zeilen: 7",
         "Die KDL-Liste hat 7 ung\x81ltige Zeilen."},
        {"leere Datei", "", "Punkte: 0, Leerzeilen: 0, ung\x81ltige Zeilen: 0", "Die KDL-Liste ist leer."},
        {"nur Leerzeilen", "\r\n  \r\n\t\r\n", "Punkte: 0, Leerzeilen: 3, ung\x81ltige Zeilen: 0",
         "Die KDL-Liste ist leer."},
        {"KDL-Liste, ein Punkt mehr als eine EDBS-Datei hält", kdlListe(1000000),
         "Punkte: 1000000, Leerzeilen: 0, ung\x81ltige Zeilen: 0",
         "Zu viele Punkte: h\x94"
         "chstens 999999 in einer EDBS-Datei!"},
        {"EDBS-Datei", edbs(punkte(3)), "Zeilen: 5, FEIN-S\x84tze: 3", "Die EDBS-Datei ist fehlerfrei."},
        {"EDBS-Datei, eine Nummer zweimal", edbs({punkt(1), punkt(2), punkt(1, 9)}), "Zeilen: 5, FEIN-S\x84tze: 3",
         "Die EDBS-Datei ist formal fehlerfrei; 1 Hinweis ist zu pr\x81"
         "fen."},
        {"EDBS-Datei, ein Satz falsch gezählt", edbs(punkte(3), {1, 2, 4}), "Zeilen: 5, FEIN-S\x84tze: 3",
         "Die EDBS-Datei hat Fehler in 1 Zeile."},
        {"EDBS-Datei, zwei Sätze falsch gezählt, ohne AEND-Satz",
         edbs(punkte(3), {1, 3, 4}).substr(0, edbs(punkte(3)).size() - pk::edbs::aend.size()) + "\r\n",
         "Zeilen: 5, FEIN-S\x84tze: 3", "Die EDBS-Datei hat Fehler in 2 Zeilen."},
    };
    for (const Urteilsfall& f : faelle) {
        SCOPED_TRACE(f.was);
        Ordner o;
        Mitschrift m;
        pk::hinweise::Sammlung s;
        const std::optional<pk::Inhalt::Stand> stand = lies(o.schreibe("DATEI", f.bytes), m, &s);
        ASSERT_TRUE(stand);
        const pk::hinweise::Abschluss a = s.ende([](const pk::hinweise::Hinweis&) {});
        EXPECT_EQ(stand->zaehler(), f.zaehler);
        EXPECT_EQ(stand->urteil(a.hinweise), f.urteil);
        // what the receiver was given at the end is what the reading gives
        EXPECT_EQ(m.enden, 1);
        EXPECT_EQ(m.stand.zaehler(), f.zaehler);
        EXPECT_EQ(m.stand.urteil(a.hinweise), f.urteil);
    }
}

// Each file read from a regular file and through a pipe: the kind told
// alike before the first line, every line to exactly one of punkt,
// ohnePunkt and ungueltig in order, each fault announced, the same
// points, lines and faults either way; room told only by a regular file.
TEST(Lesen, DateiUndRohr) {
    const std::string leer1024(1024 - 2, ' ');
    std::string lang = kdl(punkt(9));
    lang.insert(lang.size() - 2, 250, ' ');
    std::string mitText = kdl(punkt(10));
    mitText.insert(mitText.size() - 2, "  ZWEITE");
    std::string nurLf = kdl(punkt(11));
    nurLf.erase(nurLf.size() - 2, 1);
    std::string ohneUmbruch = kdl(punkt(12));
    ohneUmbruch.resize(ohneUmbruch.size() - 2);
    std::string kurz = edbs(punkte(4));
    const std::size_t vierter = kurz.size() - pk::edbs::aend.size() - (pk::edbs::fein::laenge + 2);
    kurz.replace(vierter + 100, pk::edbs::fein::laenge - 100, "");  // the fourth FEIN record cut after column 100
    struct Fall {
        const char* was;
        std::string bytes;
        pk::Dateiart art;
        int punkte, ohne, ungueltig, befunde;
    };
    const std::vector<Fall> faelle = {
        {"KDL-Liste: gewohnte Zeilen, ein Punkt mit Text dahinter, eine Leerzeile, ungültige Zeilen, LF allein, "
         "zuletzt ohne Zeilenende",
         kdlListe(3) + mitText + "\r\n" + "x\r\n" + lang + nurLf + kdl(punkt(4)) + ohneUmbruch, pk::Dateiart::kdl, 7, 1,
         2, 0},
        {"EDBS-Datei: ein falsch gezählter Satz, ein abgeschnittener, Zeilen nach dem AEND-Satz",
         edbs(punkte(3), {1, 3, 4}) + "\r\nNACHSATZ\r\n", pk::Dateiart::edbs, 3, 4, 0, 1},
        {"EDBS-Datei, ein FEIN-Satz vor den Punktfeldern abgeschnitten", kurz, pk::Dateiart::edbs, 3, 3, 0, 1},
        {"Leerzeilen über die ersten 1024 Bytes hinaus, dann EDBS-Sätze: die erste andere Zeile sagt es",
         leer1024 + "\r\n" + edbs(punkte(2)), pk::Dateiart::edbs, 2, 3, 0, 2},
        {"Leerzeilen in den ersten 1000 Bytes, dann EDBS-Sätze",
         std::string(998, ' ') + "\r\n" + edbs(punkte(2)) + kdl(punkt(5)), pk::Dateiart::edbs, 2, 4, 0, 2},
        {"Leerzeilen über 1024 Bytes, dann gewohnte Zeilen", leer1024 + "\r\n" + "\r\n" + kdlListe(500),
         pk::Dateiart::kdl, 500, 2, 0, 0},
        {"nur Leerzeilen", "  \r\n\t\r\n\r\n", pk::Dateiart::leer, 0, 3, 0, 0},
        {"nur Leerzeilen, mehr als 1024 Bytes: leer", leer1024 + "\r\n" + "\t\r\n\r\n", pk::Dateiart::leer, 0, 3, 0, 0},
        {"leere Datei", "", pk::Dateiart::leer, 0, 0, 0, 0},
        {"0x1A beendet die Liste", kdlListe(2) + "\x1a" + "x\r\n", pk::Dateiart::kdl, 2, 0, 0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Ordner o;
        Mitschrift datei, rohr;
        const std::optional<pk::Inhalt::Stand> sd = lies(o.schreibe("DATEI", f.bytes), datei);
        const std::optional<pk::Inhalt::Stand> sr = ausRohr(o, f.bytes, rohr);
        ASSERT_TRUE(sd && sr);
        for (const Mitschrift* m : {&datei, &rohr}) {
            EXPECT_EQ(m->beginne, 1);
            EXPECT_EQ(m->enden, 1);
            EXPECT_EQ(m->art, f.art);
            int punkte = 0, ohne = 0, ungueltig = 0, befunde = 0;
            std::int64_t naechste = 1;
            std::string vorher;
            for (const std::string& w : m->was) {
                const auto ist = [&](const char* a) { return w.rfind(a, 0) == 0; };
                if (ist("ungueltig") || ist("befund")) {
                    EXPECT_EQ(vorher, "meldung") << w;
                }
                if (ist("befund")) ++befunde;
                // the line's number as each line comes, once
                if (ist("punkt") || ist("ohne") || ist("ungueltig")) {
                    (ist("punkt") ? punkte : ist("ohne") ? ohne : ungueltig) += 1;
                    EXPECT_EQ(std::stoll(w.substr(w.find(' ') + 1)), naechste++) << w;
                }
                vorher = w;
            }
            EXPECT_EQ(naechste - 1, m->stand.zeilen);
            EXPECT_EQ(punkte, f.punkte);
            EXPECT_EQ(ohne, f.ohne);
            EXPECT_EQ(ungueltig, f.ungueltig);
            EXPECT_EQ(befunde, f.befunde);
        }
        EXPECT_EQ(datei.was, rohr.was);
        EXPECT_EQ(sd->zaehler(), sr->zaehler());
        EXPECT_EQ(sd->urteil(), sr->urteil());
        // room for about as many lines of the kind as the regular file's
        // size holds; a pipe tells none
        const std::size_t laenge = f.art == pk::Dateiart::edbs ? pk::edbs::fein::laenge : pk::kdl::laenge;
        EXPECT_EQ(datei.etwaZeilen, f.bytes.size() / (laenge + 2) + 1);
        EXPECT_EQ(rohr.etwaZeilen, 0u);
    }
}

// The lines as the receiver gets them: a point with its line's bytes, the
// common line as it stands too; a record after its faults; what pkpruef
// quotes of an invalid line.
TEST(Lesen, Zeilen) {
    Ordner o;
    Mitschrift k;
    const std::string ersteZeile = kdl(punkt(1)).substr(0, pk::kdl::laenge);
    ASSERT_TRUE(lies(o.schreibe("K", kdl(punkt(1)) + "\r\n" + "1.2\r\n"), k));
    const std::vector<std::string> kSoll = {
        "punkt 1 12.1 4512001.250 5623001.500 lga 0 [" + ersteZeile + "]",
        "ohne 2 []",
        "meldung",
        "ungueltig 3 [1.2] Die Zeile hat nur 3 Zeichen; eine Punktzeile hat 58.",
    };
    EXPECT_EQ(k.was, kSoll);

    Mitschrift e;
    const std::string datei = edbs({punkt(1), punkt(2)}, {1, 3}) + "\r\n";
    ASSERT_TRUE(lies(o.schreibe("E", datei), e));
    std::vector<std::string> zeilen;
    for (std::size_t von = 0, bis; (bis = datei.find("\r\n", von)) != std::string::npos; von = bis + 2)
        zeilen.push_back(datei.substr(von, bis - von));
    ASSERT_EQ(zeilen.size(), 5u);
    const std::vector<std::string> eSoll = {
        "ohne 1 [" + zeilen[0] + "]",
        "punkt 2 12.1 4512001.250 5623001.500 lga 1 [" + zeilen[1] + "]",
        "meldung",
        "befund 3 Satznummer 000003 statt 000002",
        "punkt 3 12.2 4512002.250 5623002.500 lga 1 [" + zeilen[2] + "]",
        "ohne 4 [" + zeilen[3] + "]",
        "ohne 5 []",
    };
    EXPECT_EQ(e.was, eSoll);

    // the same file as pkpruef reads a list named with its INF file: a KDL
    // list whatever its first bytes, each record an invalid line
    Mitschrift a;
    ASSERT_TRUE(lies(o.pfad("E"), a, nullptr, true));
    EXPECT_EQ(a.art, pk::Dateiart::kdl);
    EXPECT_EQ(a.stand.zaehler(), "Punkte: 0, Leerzeilen: 1, ung\x81ltige Zeilen: 4");
}
