// The line reader over a callback, as the plugin reads through GDAL's file
// layer: the same lines as over a descriptor, whatever amounts each call
// hands over; a failed read is never taken for the end.
#include "system/dostext.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// A file in memory, handed out in pieces of at most `stueck` bytes (0: as
// much as asked), failing once `bruch` bytes are read (when set).
struct Stuecke {
    std::string daten;
    std::size_t pos = 0, stueck = 0, bruch = std::string::npos;
    std::mt19937 g{1};

    static long lies(void* selbst, void* buf, std::size_t n) {
        auto* s = static_cast<Stuecke*>(selbst);
        if (s->pos >= s->bruch) return -1;
        std::size_t k = std::min(n, s->daten.size() - s->pos);
        if (s->stueck != 0) k = std::min(k, std::uniform_int_distribution<std::size_t>(1, s->stueck)(s->g));
        k = std::min(k, s->bruch - s->pos);
        std::memcpy(buf, s->daten.data() + s->pos, k);
        s->pos += k;
        return static_cast<long>(k);
    }
};

struct Gelesen {
    std::vector<std::string> zeilen;
    pk::Leser::Status ende;
};

Gelesen alle(pk::Leser& l) {
    Gelesen r;
    pk::Zeile z;
    while ((r.ende = l.lies(z)) == pk::Leser::Status::zeile)
        r.zeilen.push_back(z.mitUmbruch() + (z.zuLang ? "+" : "") + (z.restLeer ? "" : "*"));
    return r;
}

Gelesen ueberDeskriptor(const std::string& daten, std::size_t grenze) {
    int fd = memfd_create("t", 0);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, daten.data(), daten.size()), static_cast<ssize_t>(daten.size()));
    lseek(fd, 0, SEEK_SET);
    pk::Leser l(grenze);
    l.uebernimm(fd);
    return alle(l);
}

}  // namespace

TEST(Quelle, DieselbenZeilenWieUeberDenDeskriptor) {
    std::mt19937 g(4711);
    std::string daten;
    while (daten.size() < 600000) {  // more than two of the reader's blocks
        std::size_t n = std::uniform_int_distribution<int>(0, 30)(g) == 0
                            ? 700
                            : std::uniform_int_distribution<std::size_t>(0, 90)(g);
        for (std::size_t k = 0; k < n; ++k) daten += "ab c\r\t9"[std::uniform_int_distribution<int>(0, 6)(g)];
        daten += std::uniform_int_distribution<int>(0, 2)(g) == 0 ? "\r\n" : "\n";
    }
    daten += "letzte Zeile ohne Umbruch";
    for (const std::string& d : {daten, daten.substr(0, 300000) + "\x1a" + daten.substr(300000)}) {
        const Gelesen soll = ueberDeskriptor(d, 498);
        ASSERT_EQ(soll.ende, pk::Leser::Status::ende);
        for (std::size_t stueck : {0, 1, 7, 4096}) {
            SCOPED_TRACE(stueck);
            Stuecke s{d};
            s.stueck = stueck;
            pk::Leser l(498);
            l.uebernimm(pk::Leser::Quelle{Stuecke::lies, &s});
            const Gelesen ist = alle(l);
            EXPECT_EQ(ist.ende, pk::Leser::Status::ende);
            EXPECT_EQ(ist.zeilen, soll.zeilen);
        }
    }
}

TEST(Quelle, FehlerIstKeinEnde) {
    Stuecke s{std::string(300, 'x') + "\n" + std::string(300, 'y') + "\n"};
    s.bruch = 450;
    s.stueck = 50;
    pk::Leser l(1000);
    l.uebernimm(pk::Leser::Quelle{Stuecke::lies, &s});
    const Gelesen r = alle(l);
    EXPECT_EQ(r.zeilen, std::vector<std::string>{std::string(300, 'x') + "\n"});
    EXPECT_EQ(r.ende, pk::Leser::Status::fehler);
}
