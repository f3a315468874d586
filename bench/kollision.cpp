// kollision <n> <dir>: writes two KDL lists of n points each made to collide
// in a hash table of the shape pkvergl once had (open addressing, linear
// probing, an unseeded mix of the number, and of the place): every number's
// slot, and every place's, within a few thousand of the table's first.
//
//   <dir>/K<n>.KDL    numbers and places that collide
//   <dir>/KU<n>.KDL   the same places under other numbers that collide too
//                     (the list fully renumbered)
//
// Against such lists a table without a seed of its own walks one cluster
// of all the points for each of them: quadratic. The same n always gives
// the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::uint64_t mische(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// the table's slots for n keys: a power of two, at least 16 and twice n
std::uint64_t maske(std::size_t n) {
    std::uint64_t g = 16;
    while (g < 2 * n) g *= 2;
    return g - 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kollision N DIR\n");
        return 1;
    }
    const std::size_t n = std::strtoull(argv[1], nullptr, 10);
    const std::string dir = argv[2];
    const std::uint64_t m = maske(n);
    // the first slots of the table, enough for 2n numbers among the
    // 11 million a district and number give
    const std::uint64_t fenster = std::max<std::uint64_t>(64, (m + 1) * 2 * n / 1'000'000'000 * 3 / 2 + 64);
    std::vector<std::pair<int, int>> nummern;
    for (int nb = 1; nb <= 9999 && nummern.size() < 2 * n; ++nb)
        for (int nr = 0; nr <= 99999 && nummern.size() < 2 * n; ++nr)
            if ((mische(static_cast<std::uint64_t>(nb) << 32 | static_cast<std::uint32_t>(nr)) & m) < fenster)
                nummern.push_back({nb, nr});
    // places within 20 by 10 km of strip 4, in whole millimetres
    std::vector<std::pair<long long, long long>> orte;
    for (long long y = 0; y < 20'000'000 && orte.size() < n; y += 1009) {
        const std::uint64_t hy = mische(static_cast<std::uint64_t>(4'510'000'000LL + y));
        for (long long x = 0; x < 10'000'000 && orte.size() < n; ++x)
            if ((mische(hy ^ static_cast<std::uint64_t>(5'620'000'000LL + x)) & m) < fenster)
                orte.push_back({4'510'000'000LL + y, 5'620'000'000LL + x});
    }
    if (nummern.size() < 2 * n || orte.size() < n) {
        std::fprintf(stderr, "kollision: only %zu numbers, %zu places\n", nummern.size(), orte.size());
        return 1;
    }
    for (int liste = 0; liste < 2; ++liste) {
        const std::string name = dir + (liste == 0 ? "/K" : "/KU") + std::to_string(n) + ".KDL";
        std::FILE* f = std::fopen(name.c_str(), "wb");
        if (f == nullptr) return 1;
        for (std::size_t i = 0; i < n; ++i) {
            const auto [nb, nr] = nummern[liste == 0 ? i : n + i];
            const auto [y, x] = orte[i];
            std::fprintf(f, "%4i.%05i  0 010          000  0  %07lld.%03lld %07lld.%03lld\r\n", nb, nr, y / 1000,
                         y % 1000, x / 1000, x % 1000);
        }
        if (std::fclose(f) != 0) return 1;
    }
    return 0;
}
