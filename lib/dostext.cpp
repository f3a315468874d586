/*
 * Reads and writes files in blocks behind two buffered streams. Leser gives one line per call:
 * lies scans puffer_, lets fuelle load the next block when it runs dry, and points the Zeile at
 * the reader's own zeile_, so a line's text lasts only until the next call. Schreiber gathers
 * bytes until its block is full, then leere_puffer writes them out. Failures stay in flags, which
 * lies reports as a status and flush as false.
 */
#include "dostext.h"

#include "plattform.h"
#include "zahl.h"

#include <cstring>

namespace pk {

// The buffers are allocated once per stream, at its construction: the memory
// of a run does not grow with its files.
Leser::Leser(std::size_t grenze)
    : grenze_(grenze), puffer_(new char[puffergroesse]), zeile_(new char[grenze + 2]) {}

Leser::~Leser() {
    if (fd_ >= 0) os::schliesse(fd_);
    delete[] puffer_;
    delete[] zeile_;
}

bool Leser::oeffne(const char* name) {
    fd_ = os::oeffneLesen(name);
    return fd_ >= 0;
}

bool Leser::fuelle() {
    if (eof_ || fehler_ || fd_ < 0) return false;
    long n = os::lies(fd_, puffer_, puffergroesse);
    if (n < 0) {
        fehler_ = true;
        return false;
    }
    if (n == 0) {
        eof_ = true;
        return false;
    }
    pos_ = 0;
    ende_ = static_cast<std::size_t>(n);
    return true;
}

Leser::Status Leser::lies(Zeile& z) {
    z.text = zeile_;
    z.laenge = 0;
    z.umbruch = z.zuLang = false;
    z.restLeer = true;
    std::size_t n = 0;
    bool etwas = false;  // any byte of this line seen (CR bytes count as nothing)
    for (;;) {
        if (pos_ == ende_ && !fuelle()) break;
        const char* p = puffer_ + pos_;
        const char* e = puffer_ + ende_;
        // the common case: copy plain bytes while there is room
        while (p < e) {
            char c = *p;
            if (c == '\n') {
                ++p;
                zeile_[n++] = '\n';
                z.umbruch = true;
                pos_ = static_cast<std::size_t>(p - puffer_);
                goto fertig;
            }
            if (c == '\r') {
                ++p;
                continue;
            }
            if (c == '\x1a') {  // end of the input: nothing after it is read
                // Text before the mark still counts as a line: "AB", the mark, "CD" gives "AB"
                // without a break, and the next call gives ende.
                eof_ = true;
                pos_ = ende_;
                goto fertig;
            }
            etwas = true;
            if (n < grenze_) {
                zeile_[n++] = c;
            } else {
                // The excess is dropped but read up to its line break, so the next call starts on
                // a fresh line. With a limit of 3, "ABC  " keeps restLeer true, "ABC D" clears it.
                z.zuLang = true;
                if (!istLeer(static_cast<unsigned char>(c))) z.restLeer = false;
            }
            ++p;
        }
        pos_ = ende_;
    }
fertig:
    // A line cut short by a read error is not handed out, and later calls fail too.
    if (fehler_) return Status::fehler;
    z.laenge = n;
    zeile_[n] = '\0';
    if (n == 0 && !z.umbruch && !etwas) return Status::ende;
    return Status::zeile;
}

Schreiber::Schreiber() : puffer_(new char[groesse]) {}

Schreiber::~Schreiber() {
    schliesse();
    delete[] puffer_;
}

bool Schreiber::oeffne(const char* name) {
    fd_ = os::oeffneSchreiben(name);
    return fd_ >= 0;
}

void Schreiber::leere_puffer() {
    const char* p = puffer_;
    std::size_t rest = belegt_;
    while (rest > 0 && !kaputt_) {
        long n = os::schreibe(fd_, p, rest);
        if (n <= 0) {
            kaputt_ = true;
            break;
        }
        p += n;
        rest -= static_cast<std::size_t>(n);
    }
    // Emptied even after a failed write: schreibe relies on finding room here, since with a full
    // buffer its k would be 0 and its loop would never end.
    belegt_ = 0;
}

void Schreiber::schreibe(std::string_view s) {
    while (!s.empty()) {
        if (belegt_ == groesse) leere_puffer();
        std::size_t k = groesse - belegt_;
        if (k > s.size()) k = s.size();
        std::memcpy(puffer_ + belegt_, s.data(), k);
        belegt_ += k;
        s.remove_prefix(k);
    }
}

bool Schreiber::flush() {
    if (fd_ >= 0) leere_puffer();
    return !kaputt_;
}

void Schreiber::leere() {
    verwerfe();
    if (fd_ >= 0) os::leere(fd_);
}

void Schreiber::schliesse() {
    if (fd_ < 0) return;
    leere_puffer();
    os::schliesse(fd_);
    fd_ = -1;
}

}  // namespace pk
