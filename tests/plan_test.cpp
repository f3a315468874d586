// pkplan's geometry and texts, where a page would show a fault only as a
// picture slightly off: the grid spacing, the view, the scale bar, the
// conversion of code page 437.
#include "html.h"
#include "pkplan.h"
#include "plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <unistd.h>

using namespace pkl;

TEST(Plan, Gitterweite) {
    struct Fall {
        double lo, hi, g;
    };
    for (const Fall& f : std::vector<Fall>{
             {0, 100, 20},           // 10 lines of 10 m would be 11
             {0, 99, 10},            // 0 .. 90: 10 lines
             {5, 95, 10},            // 10 .. 90: 9
             {4512000, 4513000, 200},
             {4511990, 4512910, 100},  // 4512000 .. 4512900: 10
             {-150, 150, 50},
             {5600000, 5700000, 20000},
         }) {
        SCOPED_TRACE(std::to_string(f.lo) + " " + std::to_string(f.hi));
        EXPECT_DOUBLE_EQ(gitterweite(f.lo, f.hi), f.g);
    }
}

TEST(Plan, Ansicht) {
    auto p = [](std::int32_t y, std::int32_t x) {
        Punkt q{};
        q.f.yVk = y;
        q.f.xVk = x;
        return q;
    };
    // one spot: 50 m on every side, one scale, the frame's shape
    Ansicht a = ansicht({p(4512000, 5623000)}, {false});
    EXPECT_DOUBLE_EQ(a.yMin, 4511950);
    EXPECT_DOUBLE_EQ(a.xMax, 5623050);
    EXPECT_DOUBLE_EQ(a.massstab, rahmenHoehe / 100);
    EXPECT_DOUBLE_EQ((a.rechts - a.links) / (a.oben - a.unten), rahmenBreite / rahmenHoehe);
    EXPECT_DOUBLE_EQ(a.sx(4512000), rahmenLinks + rahmenBreite / 2);
    EXPECT_DOUBLE_EQ(a.sy(5623000), rahmenOben + rahmenHoehe / 2);
    // a point left out does not widen the view; 5 % of 2000 m on each side
    a = ansicht({p(4512000, 5623000), p(4514000, 5623500), p(4599999, 5699999)}, {false, false, true});
    EXPECT_DOUBLE_EQ(a.yMin, 4511900);
    EXPECT_DOUBLE_EQ(a.yMax, 4514100);
    EXPECT_DOUBLE_EQ(a.massstab, rahmenBreite / 2200);
    EXPECT_FALSE(a.drin(4599999, 5699999));
    EXPECT_NEAR(a.abstand(4599999, 5699999), std::hypot(4599999 - a.rechts, 5699999 - a.oben), 1e-6);
    // every point left out: all of them count
    a = ansicht({p(4512000, 5623000), p(4513000, 5623000)}, {true, true});
    EXPECT_DOUBLE_EQ(a.yMin, 4511950);
    EXPECT_DOUBLE_EQ(a.yMax, 4513050);
}

TEST(Plan, Massstab) {
    EXPECT_DOUBLE_EQ(massstabLaenge(1, 160), 100);
    EXPECT_DOUBLE_EQ(massstabLaenge(0.5, 160), 200);
    EXPECT_DOUBLE_EQ(massstabLaenge(0.0099, 160), 10000);
    EXPECT_DOUBLE_EQ(massstabLaenge(16, 160), 10);
}

TEST(Plan, Texte) {
    std::string s;
    cp437(s, "\x84\x94\x81\x8e\x99\x9a\xe1 <&>\"' \x1b\x7f\t\xff");
    EXPECT_EQ(s, "\u00e4\u00f6\u00fc\u00c4\u00d6\u00dc\u00df &lt;&amp;&gt;&quot;&#39; ^[^?\t\u00a0");
    s.clear();
    name(s, "M\u00dcHLE<1>.KDL");  // valid UTF-8 stays
    EXPECT_EQ(s, "M\u00dcHLE&lt;1&gt;.KDL");
    s.clear();
    name(s, "M\x9aHLE.KDL");  // else code page 437
    EXPECT_EQ(s, "M\u00dcHLE.KDL");
    s.clear();
    zehntel(s, -0.04);
    s += ' ';
    zehntel(s, 12.35);
    s += ' ';
    zehntel(s, -3.5);
    EXPECT_EQ(s, "0 12.4 -3.5");
}

// Every row of the table: its message printed (on standard output; the
// console going into a file of the run is told on standard error), its
// status from 1 to 7, together every one of them.
TEST(Plan, Meldungen) {
    std::set<int> statusse;
    for (std::size_t i = 0; i < meldungen.n; ++i) {
        const auto f = static_cast<Fehler>(i);
        SCOPED_TRACE(i);
        int fd[2];
        ASSERT_EQ(::pipe(fd), 0);
        {
            pk::Konsole k(fd[1]);
            meldungen.melde(k, Meldung{f, {"NAME"}});
        }
        ::close(fd[1]);
        char b[4096];
        ssize_t n = ::read(fd[0], b, sizeof b);
        ::close(fd[0]);
        EXPECT_EQ(n > 0, f != Fehler::konsole);
        statusse.insert(meldungen[f].status);
    }
    EXPECT_EQ(statusse, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}
