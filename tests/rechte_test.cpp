// Files the programs may not read or write: with the privileges of an
// ordinary user (as root the runs drop to uid 65534, since root ignores
// permissions), and hard links from the output to an input.
#include "lauf.h"
#include "referenz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace pktest;
namespace fs = std::filesystem;

namespace {

// Returns whether a run can be made to obey file permissions. An ordinary user's run already does,
// so `o` stays untouched; as root it needs an executable setpriv and sets `alsNobody`. False means
// root without setpriv, and the caller must skip, since root would open the files despite their
// modes.
bool ohneRechte(Optionen& o) {
    if (::geteuid() != 0) return true;
    if (::access("/usr/bin/setpriv", X_OK) != 0) return false;
    o.alsNobody = true;
    return true;
}

}  // namespace

TEST(Rechte, Pkwandl) {
    if (unterWine()) GTEST_SKIP() << "POSIX permissions";
    Optionen o;
    if (!ohneRechte(o)) GTEST_SKIP() << "no setpriv to drop root's privileges";
    o.env["PKWANDL"] = "ORT.INF";
    // One valid point, so that only the permissions can stop a run; the line reads point 1.00001
    // at 4512345.123 5623456.789.
    const std::string kdl = ref::kdl({1, 1, 0, 10, 0, 0, 4512345, 123, 5623456, 789});
    {
        SCOPED_TRACE("directory without write permission");
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl);
        d.schreibe("ORT.INF", ref::INF);
        fs::permissions(d.pfad(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
        Ergebnis e = starte(pkwandl(), {"ORT", "1"}, d.pfad(), o);
        EXPECT_EQ(e.status, 3);
        EXPECT_EQ(e.aus, konsole(ref::bannerW + cp437(u8"Kann Datei ORT.EDB nicht zum Schreiben öffnen!\n")));
        EXPECT_FALSE(d.gibt("ORT.EDB"));
    }
    {
        SCOPED_TRACE("unreadable INF file");
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl);
        d.schreibe("ORT.INF", ref::INF);
        // With no bits at all even the file's owner is refused, so the case holds both for an
        // ordinary user and for root's run under uid 65534.
        fs::permissions(d / "ORT.INF", fs::perms::none);
        Ergebnis e = starte(pkwandl(), {"ORT", "1"}, d.pfad(), o);
        // Status 2 stands for an input that cannot be read, 3 for an output that cannot be
        // written.
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.aus, konsole(ref::bannerW + cp437(u8"Kann Datei ORT.INF nicht zum Lesen öffnen!\n")));
        EXPECT_FALSE(d.gibt("ORT.EDB"));  // made by the run, gone again
    }
    {
        SCOPED_TRACE("unreadable KDL list");
        Verzeichnis d;
        d.schreibe("ORT.KDL", kdl);
        d.schreibe("ORT.INF", ref::INF);
        // The INF file keeps its permissions here, so the message must name the list.
        fs::permissions(d / "ORT.KDL", fs::perms::none);
        Ergebnis e = starte(pkwandl(), {"ORT", "1"}, d.pfad(), o);
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.aus, konsole(ref::bannerW + cp437(u8"Kann Datei ORT.KDL nicht zum Lesen öffnen!\n")));
        EXPECT_FALSE(d.gibt("ORT.EDB"));
    }
}

TEST(Rechte, Pkrueck) {
    if (unterWine()) GTEST_SKIP() << "POSIX permissions";
    // A complete file: the AKND header, one FEIN record numbered 1 and the AEND trailer. The empty
    // defaults leave district and year at zero.
    const std::string edb = ref::edb(1, 1, "ORT", {{1, 1, 0, 10, 0, 0, 4512345, 123, 5623456, 789}}, {});
    {
        SCOPED_TRACE("target is a hard link to the source");
        Verzeichnis d;
        d.schreibe("D.EDB", edb);
        // Both names now lead to the same bytes, so opening the target for writing would truncate
        // the source before it is read.
        fs::create_hard_link(d / "D.EDB", d / "L.KDL");
        Ergebnis e = starte(pkrueck(), {"D", "L"}, d.pfad());
        EXPECT_EQ(e.status, 3);
        EXPECT_EQ(e.aus, konsole(ref::bannerR + cp437(u8"Kann Datei L.KDL nicht zum Schreiben öffnen!\n")));
        // The status alone would not show a source emptied before the refusal, hence the
        // comparison of every byte.
        EXPECT_EQ(d.lies("D.EDB"), edb);
    }
    Optionen o;
    // Asked only after the hard link case, which needs no dropped privileges: a skip ends the test
    // here and costs just the two cases below.
    if (!ohneRechte(o)) GTEST_SKIP() << "no setpriv to drop root's privileges";
    {
        SCOPED_TRACE("directory without write permission");
        Verzeichnis d;
        d.schreibe("D.EDB", edb);
        fs::permissions(d.pfad(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        Ergebnis e = starte(pkrueck(), {"D", "L"}, d.pfad(), o);
        EXPECT_EQ(e.status, 3);
        EXPECT_EQ(e.aus, konsole(ref::bannerR + cp437(u8"Kann Datei L.KDL nicht zum Schreiben öffnen!\n")));
    }
    {
        SCOPED_TRACE("unreadable EDBS file");
        Verzeichnis d;
        d.schreibe("D.EDB", edb);
        fs::permissions(d / "D.EDB", fs::perms::none);
        Ergebnis e = starte(pkrueck(), {"D", "L"}, d.pfad(), o);
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.aus, konsole(ref::bannerR + cp437(u8"Kann Datei D.EDB nicht zum Lesen öffnen!\n")));
        // A source that fails to open must not leave an empty target behind.
        EXPECT_FALSE(d.gibt("L.KDL"));
    }
}
