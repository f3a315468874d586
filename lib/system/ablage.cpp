#include "system/ablage.h"

#include <new>

namespace pk {

void Ablage::schreibe(const char* p, std::size_t n) {
    groesse_ += n;
    if (!datei_ && speicher_.size() + n > imSpeicher) datei_.reset(std::tmpfile());
    if (datei_) {
        if (std::fwrite(p, 1, n, datei_.get()) == n) return;
        throw std::bad_alloc();  // the rest cannot be kept: a run out of room
    }
    speicher_.insert(speicher_.end(), p, p + n);
}

void Ablage::leere() {
    std::deque<char>().swap(speicher_);
    datei_.reset();
    groesse_ = gelesen_ = 0;
}

void Ablage::zurueck() {
    gelesen_ = 0;
    if (datei_) {
        std::fflush(datei_.get());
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
