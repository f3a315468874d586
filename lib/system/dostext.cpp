#include "system/dostext.h"
#include "system/cp437.h"

#include "system/plattform.h"
#include "system/zahl.h"

#include <cstring>
#include <new>

namespace pk {

namespace {
// The buffers' blocks start on a page, as the blocks of the file do in the
// page cache: the kernel's copies between them are much faster when both
// sides are aligned alike.
constexpr std::size_t seite = 4096;
}  // namespace

// The buffers are allocated once per stream, at its construction: the memory
// of a run does not grow with its files. When the second allocation fails,
// the first is given back before the failure goes on.
Leser::Leser(std::size_t grenze)
    : grenze_(grenze),
      vorlauf_((grenze + 2 + seite - 1) / seite * seite),
      puffer_(new (std::align_val_t{seite}) char[vorlauf_ + block]) {
    try {
        zeile_ = new char[grenze + 2];
    } catch (...) {
        ::operator delete[](puffer_, std::align_val_t{seite});
        throw;
    }
}

Leser::~Leser() {
    if (fd_ >= 0) os::schliesse(fd_);
    ::operator delete[](puffer_, std::align_val_t{seite});
    delete[] zeile_;
}

bool Leser::oeffne(const char* name) {
    fd_ = os::oeffneLesen(name);
    return fd_ >= 0;
}

bool Leser::nachladen() {
    if (eof_ || fehler_ || (fd_ < 0 && quelle_.lies == nullptr)) return false;
    // at most a line's limit is left untaken when more is needed; should
    // more ever be, it goes to the front and the block is read after it
    std::size_t rest = ende_ - pos_;
    std::size_t ziel = rest <= vorlauf_ ? vorlauf_ - rest : 0;
    std::memmove(puffer_ + ziel, puffer_ + pos_, rest);
    pos_ = ziel;
    ende_ = ziel + rest;
    if (ende_ == vorlauf_ + block) return false;  // full
    const std::size_t frei = vorlauf_ + block - ende_;
    long n = quelle_.lies != nullptr ? quelle_.lies(quelle_.datei, puffer_ + ende_, frei)
                                     : os::lies(fd_, puffer_ + ende_, frei);
    if (n < 0) {
        fehler_ = true;
        return false;
    }
    if (n == 0) {
        eof_ = true;
        return false;
    }
    ende_ += static_cast<std::size_t>(n);
    return true;
}

bool Leser::kennungUebergehen() {
    constexpr std::string_view bom = "∩╗┐"_437;
    while (ende_ - pos_ < bom.size() && nachladen()) {
    }
    if (ende_ - pos_ < bom.size() || std::memcmp(puffer_ + pos_, bom.data(), bom.size()) != 0) return false;
    pos_ += bom.size();
    return true;
}

// Near the end of the buffer: the same as lies, after more bytes are read.
Leser::Status Leser::liesWeiter(Zeile& z) {
    for (;;) {
        char* p = puffer_ + pos_;
        const char* e = puffer_ + ende_;
        const char* bis = static_cast<std::size_t>(e - p) > grenze_ + 1 ? p + grenze_ + 1 : e;
        const char* q = detail::besonderes(p, bis);
        if (q < bis) {
            std::size_t n = static_cast<std::size_t>(q - p);
            std::size_t weiter = umbruchBei(q, e);
            if (weiter == 0 || n > grenze_) break;
            z.text = p;
            z.laenge = n;
            z.umbruch = true;
            pos_ += n + weiter;
            return Status::zeile;
        }
        if (bis < e || !nachladen()) break;  // a long line, or the end of the input
    }
    return langsam(z);
}

// Every other line, byte by byte: CR dropped, 0x1A ends the input, the
// characters beyond the limit passed over.
Leser::Status Leser::langsam(Zeile& z) {
    std::size_t n = 0;
    bool etwas = false;  // any byte of this line seen (CR bytes count as nothing)
    for (;;) {
        if (pos_ == ende_ && !nachladen()) break;
        const char* p = puffer_ + pos_;
        const char* e = puffer_ + ende_;
        while (p < e) {
            char c = *p++;
            if (c == '\n') {
                z.umbruch = true;
                pos_ = static_cast<std::size_t>(p - puffer_);
                goto fertig;
            }
            if (c == '\r') continue;
            if (c == '\x1a') {  // the end of the input: nothing after it is read
                eof_ = true;
                pos_ = ende_;
                goto fertig;
            }
            etwas = true;
            if (n < grenze_) {
                zeile_[n++] = c;
            } else {
                z.zuLang = true;
                if (!istLeer(static_cast<unsigned char>(c))) z.restLeer = false;
            }
        }
        pos_ = ende_;
    }
fertig:
    if (fehler_) return Status::fehler;
    z.text = zeile_;
    z.laenge = n;
    if (!z.umbruch && !etwas) return Status::ende;
    return Status::zeile;
}

Schreiber::Schreiber() : puffer_(new (std::align_val_t{seite}) char[groesse + reserve]) {}

// A file the run made goes again; one it emptied is emptied again, what the
// buffer holds dropped; one it never emptied stays as it was.
Schreiber::~Schreiber() {
    if (!geschlossen_ && erstellt_) {
        const int fd = zweit_ >= 0 ? zweit_ : fd_;
        os::kuerze(fd);  // empty should its name have gone elsewhere meanwhile
        os::entferne(fd, name_.c_str());
    } else if (!geschlossen_ && geleert_) {
        verwirf();
    }
    if (fd_ >= 0) {
        if (zweit_ < 0) os::schuetze(-1);
        os::schliesse(fd_);
    }
    schliesseZweit();
    ::operator delete[](puffer_, std::align_val_t{seite});
}

// The second descriptor goes last: a signal from then on leaves the file as
// it is (complete, or emptied already, or removed).
void Schreiber::schliesseZweit() {
    if (zweit_ < 0) return;
    os::schuetze(-1);
    os::schliesse(zweit_);
    zweit_ = -1;
}

// A file it made is under the signals' protection at once: a signal removes
// it.
bool Schreiber::oeffne(const char* name) {
    name_ = name;  // here, not when it is emptied: that must not allocate
    fd_ = os::oeffneSchreiben(name, erstellt_);
    if (fd_ >= 0 && erstellt_) os::schuetze(fd_, name_.c_str());
    return fd_ >= 0;
}

Geleert& geleert() {
    static Geleert g;
    return g;
}

// Without the second descriptor a failed close could not empty the file, so
// a run that cannot make it leaves the file unchanged.
bool Schreiber::beginne() {
    zweit_ = os::dupliziere(fd_);
    if (zweit_ < 0) return false;
    if (erstellt_) os::schuetze(zweit_, name_.c_str());
    return true;
}

void Schreiber::leere() {
    geleert_ = true;
    grenze_ = groesse;
    const os::DateiId id = os::idVon(fd_);
    bool gelungen = true;
    if (id.art == os::DateiId::Art::regulaer) {
        if (!erstellt_) os::schuetze(zweit_ >= 0 ? zweit_ : fd_);
        gelungen = os::kuerze(fd_);
        if (gelungen)
            vorher_ = static_cast<std::int64_t>(id.groesse);
        else if (!erstellt_)
            os::schuetze(-1);  // as it was: neither emptied nor to be emptied
    }
    if (!gelungen) {
        geleert_ = false;
        kaputt_ = true;  // nothing goes into a file that was not emptied
    }
    if (nachLeeren_.pruefe != nullptr) nachLeeren_.pruefe(nachLeeren_.selbst, gelungen);
}

void Schreiber::weiter() {
    if (!geleert_) leere();
    if (belegt_ >= groesse) schreibeBlock();
}

void Schreiber::schreibePuffer() {
    schreibeAlles(puffer_, belegt_);
    belegt_ = 0;
}

void Schreiber::schreibeBlock() {
    schreibeAlles(puffer_, groesse);
    belegt_ -= groesse;
    std::memmove(puffer_, puffer_ + groesse, belegt_);
}

void Schreiber::schreibeAlles(const char* p, std::size_t rest) {
    while (rest > 0 && !kaputt_) {
        long n = os::schreibe(fd_, p, rest);
        if (n <= 0) {
            kaputt_ = true;
            break;
        }
        p += n;
        rest -= static_cast<std::size_t>(n);
    }
}

void Schreiber::schreibe(std::string_view s) {
    if (!geleert_ && !s.empty()) leere();
    while (!s.empty()) {
        if (belegt_ >= groesse) schreibeBlock();
        std::size_t k = groesse - belegt_;
        if (k > s.size()) k = s.size();
        std::memcpy(puffer_ + belegt_, s.data(), k);
        belegt_ += k;
        s.remove_prefix(k);
    }
}

void Schreiber::verwirf() {
    belegt_ = 0;
    if (zweit_ >= 0)
        os::kuerze(zweit_);
    else if (fd_ >= 0)
        os::kuerze(fd_);
    if (vorher_ > 0 && geleert().name.empty()) {
        geleert().name.swap(name_);
        geleert().bytes = vorher_;
    }
}

// A run that wrote nothing leaves an empty file.
bool Schreiber::schliesse() {
    if (fd_ < 0) return false;
    if (!geleert_) leere();
    schreibePuffer();
    bool gut = os::schliesse(fd_) && !kaputt_;
    fd_ = -1;
    if (!gut) {
        kaputt_ = true;
        verwirf();  // through the second descriptor, which keeps the lock
        return false;
    }
    geschlossen_ = true;
    schliesseZweit();
    return true;
}

bool leer(const Zeile& z) {
    bool ja = z.restLeer;
    for (std::size_t i = 0; ja && i < z.laenge; ++i) ja = istLeer(static_cast<unsigned char>(z.text[i]));
    return ja;
}

}  // namespace pk
