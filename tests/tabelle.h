// The check of a program's message table, row by row against the texts the
// test expects.
#pragma once

#include "lauf/konsole.h"
#include "lauf.h"
#include "lauf/meldung.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace pktest {

// One row of a program's table as the test expects it: the status and the
// message of a failure that repeats "NAME", 7 and "-A", on standard output
// and on standard error.
template <typename Fehler>
struct Soll {
    Fehler fehler;
    int status;
    std::string aus;
    std::string err = {};
};

// What one descriptor of this process gets while f runs: a pipe in its place.
inline std::string aufgefangen(int ziel, const std::function<void()>& f) {
    int fd[2];
    if (::pipe(fd) != 0) throw std::runtime_error("pipe");
    const int alt = ::dup(ziel);
    ::dup2(fd[1], ziel);
    ::close(fd[1]);
    f();
    ::dup2(alt, ziel);
    ::close(alt);
    std::string text(65536, '\0');
    const ssize_t n = ::read(fd[0], text.data(), text.size());
    ::close(fd[0]);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

// Every row of a program's table: its status and its exact message (on
// standard output; the console going into a file of the run is told on
// standard error); together the rows give exactly the program's statuses.
template <typename Fehler>
void jedeZeile(const pk::Tabelle<Fehler>& t, const std::vector<Soll<Fehler>>& soll, const std::set<int>& statusse) {
    ASSERT_EQ(t.n, soll.size());
    std::set<int> alle;
    for (std::size_t i = 0; i < t.n; ++i) {
        const auto f = static_cast<Fehler>(i);
        SCOPED_TRACE(i);
        ASSERT_EQ(soll[i].fehler, f) << "the test's rows stand in the order of the kinds";
        std::string aus;
        const std::string err = aufgefangen(2, [&] {
            int fd[2];
            ASSERT_EQ(::pipe(fd), 0);
            {
                pk::Konsole k(fd[1]);
                t.melde(k, pk::Meldung<Fehler>{f, {"NAME", 7, "-A"}});
            }
            ::close(fd[1]);
            aus.assign(65536, '\0');
            const ssize_t n = ::read(fd[0], aus.data(), aus.size());
            ::close(fd[0]);
            aus.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
            pk::Konsole::fehlerkanal().freigeben();  // what a message tells on standard error
        });
        EXPECT_EQ(t[f].status, soll[i].status);
        EXPECT_EQ(aus, soll[i].aus);
        EXPECT_EQ(err, soll[i].err);
        alle.insert(t[f].status);
    }
    EXPECT_EQ(alle, statusse);
}

}  // namespace pktest
