/*
 * Tells a file's kind from its first bytes, then sets up one line reader that still sees the file
 * from byte 0. liesKopf feeds an Artfinder; whatever it had to consume goes into a Vorspann, which
 * the reader drains before it reads the descriptor. Reader and Vorspann hold pointers into the
 * Eingabedatei, so it must outlive both.
 */
#include "format/nachart.h"

#include <algorithm>
#include <cstring>

namespace pk {

bool liesKopf(int fd, std::string& kopf, Dateiart& art) {
    Artfinder f;
    kopf.clear();
    if (os::istRegulaer(fd)) {
        char b[kopfBytes];
        std::uint64_t ab = 0;
        long r;
        while ((r = os::liesAb(fd, b, sizeof b, ab)) > 0) {
            ab += static_cast<std::uint64_t>(r);
            // Leaves with r > 0, so ende() below is told only of a real end of file.
            if (!f.nimm(b, static_cast<std::size_t>(r))) break;
        }
        if (r < 0) return false;
        if (r == 0) f.ende();
        art = f.art();
        return true;
    }
    std::size_t n = 0;
    long r = 1;
    do {
        kopf.resize(n + kopfBytes);
        r = os::lies(fd, kopf.data() + n, kopfBytes);
        if (r > 0) {
            f.nimm(kopf.data() + n, static_cast<std::size_t>(r));
            n += static_cast<std::size_t>(r);
        }
    } while (r > 0 && (n < kopfBytes || !f.entschieden()));
    // Drops the unfilled tail of the last resize; on a failed read too, since n counts only bytes
    // received.
    kopf.resize(n);
    if (r < 0) return false;
    if (r == 0) f.ende();
    art = f.art();
    return true;
}

long ausDatei(void* fd, void* buf, std::size_t n) { return os::lies(*static_cast<int*>(fd), buf, n); }

long Vorspann::lies(void* selbst, void* buf, std::size_t n) {
    auto* v = static_cast<Vorspann*>(selbst);
    if (v->genommen_ < v->bytes_.size()) {
        // A call never mixes both sources: with 100 bytes left and n = 4096 it returns 100, and
        // the next call reads the file.
        const std::size_t k = std::min(n, v->bytes_.size() - v->genommen_);
        std::memcpy(buf, v->bytes_.data() + v->genommen_, k);
        v->genommen_ += k;
        return static_cast<long>(k);
    }
    return v->datei_.lies(v->datei_.datei, buf, n);
}

Eingabedatei::~Eingabedatei() {
    // the reader goes first: it reads through fd_
    leser_.reset();
    if (fd_ >= 0) os::schliesse(fd_);
}

bool Eingabedatei::oeffne(const char* name) {
    fd_ = os::oeffneLesen(name);
    return fd_ >= 0;
}

bool Eingabedatei::erkenne() { return erkenneFuer(std::nullopt); }
bool Eingabedatei::erkenne(Dateiart lesart) { return erkenneFuer(lesart); }

bool Eingabedatei::erkenneFuer(std::optional<Dateiart> lesart) {
    // After als() or an earlier success nothing is read again and art_ stays.
    if (leser_) return true;
    std::string kopf;
    if (!liesKopf(fd_, kopf, art_)) return false;
    vorspann_.emplace(std::move(kopf), Leser::Quelle{ausDatei, &fd_});
    // lesart sets only the line limit; art_ keeps the kind found.
    leser_.emplace(grenze(lesart.value_or(art_))).uebernimm(vorspann_->quelle());
    return true;
}

void Eingabedatei::als(Dateiart art) {
    art_ = art;
    leser_.emplace(grenze(art_)).uebernimm(Leser::Quelle{ausDatei, &fd_});
}

}  // namespace pk
