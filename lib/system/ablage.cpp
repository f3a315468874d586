/*
 * Keeps bytes in memory until a piece would pass 4 MiB, then sends it and all later ones to a
 * spill file, so reading takes memory first, then the file; zurueck must come between writing and
 * reading.
 */
#include "system/ablage.h"

#include "system/plattform.h"

namespace pk {

void Ablage::schreibe(const char* p, std::size_t n) {
    groesse_ += n;
    // No piece is split: with 4194300 bytes held, 10 more go whole to the file.
    if (!datei_ && speicher_.size() + n > imSpeicher) {
        ordner_ = os::zwischenordner();
        datei_.reset(os::zwischendatei(ordner_));
        if (!datei_) throw Zwischendatei{ordner_};
    }
    if (datei_) {
        if (std::fwrite(p, 1, n, datei_.get()) != n) throw Zwischendatei{ordner_};
        return;
    }
    speicher_.insert(speicher_.end(), p, p + n);
}

void Ablage::leere() {
    // The swap gives the blocks back, which clear() need not do.
    std::deque<char>().swap(speicher_);
    datei_.reset();
    groesse_ = gelesen_ = 0;
}

void Ablage::zurueck() {
    gelesen_ = 0;
    if (datei_) {
        // the last bytes may wait in the buffer: a full disk shows here
        if (std::fflush(datei_.get()) != 0) throw Zwischendatei{ordner_};
        std::rewind(datei_.get());
    }
}

bool Ablage::lies(char* p, std::size_t n) {
    std::size_t k = 0;
    while (k < n && gelesen_ < speicher_.size()) p[k++] = speicher_[gelesen_++];
    if (k == n) return true;
    return datei_ && std::fread(p + k, 1, n - k, datei_.get()) == n - k;
}

}  // namespace pk
