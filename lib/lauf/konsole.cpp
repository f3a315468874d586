#include "lauf/konsole.h"

#include "system/cp437.h"
#include "system/plattform.h"
#include "system/zahl.h"

#include <cstring>

namespace pk {

Konsole::Konsole(int fd, bool utf8, bool halten)
    : fd_(fd), utf8_(utf8), interaktiv_(fd >= 0 && os::istTerminal(fd)), zurueck_(halten) {
    if (fd == 1) {
        wacht_ = true;
        zurueck_ = os::idVon(1).art == os::DateiId::Art::regulaer;
    }
}

// The static consoles go at the program's end in either order: each writes
// only its own.
Konsole::~Konsole() { schreibeFrei(); }

bool Konsole::utf8Fuer(int fd) { return os::utf8Terminal(fd); }

Konsole& Konsole::fehlerkanal() {
    static Konsole k(2, utf8Fuer(2), true);  // not on the heap, as the console
    return k;
}

void Konsole::merke(const os::DateiId& id) {
    if (id.gueltig && laufN_ < maxLauf) lauf_[laufN_++] = id;
}

namespace {

// A file of the run is standard output's or standard error's: a regular
// file of either always; the output also the pipe, socket or terminal
// either is (a device such as the null device mixes nothing).
bool trifft(const os::DateiId& id, bool ausgabe) {
    for (int k = 1; k <= 2; ++k) {
        const os::DateiId kanal = os::idVon(k);
        const bool zaehlt =
            kanal.art == os::DateiId::Art::regulaer || (ausgabe && kanal.art != os::DateiId::Art::sonst);
        if (zaehlt && id == kanal) return true;
    }
    return false;
}

}  // namespace

bool Konsole::gehtIn(const char* name) {
    if (!wacht_) return false;
    const os::DateiId id = os::idVon(name);
    merke(id);
    return trifft(id, false);
}

bool Konsole::gehtIn(int fd, bool ausgabe) {
    if (!wacht_) return false;
    const os::DateiId id = os::idVon(fd);
    merke(id);
    return trifft(id, ausgabe);
}

void Konsole::gehoertZumLauf(const char* name) {
    if (wacht_) merke(os::idVon(name));
}

void Konsole::freigeben() {
    verglichen_ = true;
    schreibeFrei();
    if (wacht_) fehlerkanal().schreibeFrei();
}

void Konsole::ende() {
    if (wacht_ && !verglichen_ && os::idVon(2).art == os::DateiId::Art::regulaer) {
        Konsole& f = fehlerkanal();
        f.belegt_ = 0;
        f.fd_ = -1;
    }
    freigeben();
}

void Konsole::schreibeFrei() {
    zurueck_ = false;
    schreibeAus();
}

void Konsole::aufFehlerkanal() {
    belegt_ = 0;
    zurueck_ = false;
    fd_ = 2;
    const os::DateiId fehler = os::idVon(2);
    for (std::size_t i = 0; i < laufN_; ++i)
        if (fehler == lauf_[i]) fd_ = -1;
    utf8_ = fd_ >= 0 && os::utf8Terminal(fd_);
    interaktiv_ = fd_ >= 0 && os::istTerminal(fd_);
    if (!wacht_) return;
    Konsole& f = fehlerkanal();
    if (fd_ < 0) {  // nothing goes into the run's file through either stream
        f.belegt_ = 0;
        f.fd_ = -1;
    } else {
        f.schreibeFrei();  // what was told there before comes first
    }
}

void Konsole::flush() {
    if (!zurueck_) schreibeAus();
}

void Konsole::schreibeAus() {
    const char* p = puffer_;
    std::size_t rest = belegt_;
    while (fd_ >= 0 && rest > 0) {
        long n = os::schreibe(fd_, p, rest);
        if (n <= 0) break;  // console failures are ignored
        p += n;
        rest -= static_cast<std::size_t>(n);
    }
    belegt_ = 0;
}

void Konsole::put(const char* p, std::size_t n) {
    while (n > 0) {
        // a run holds back far less than its buffer before its files are
        // open; should it ever hold more, the texts go out rather than wait
        if (belegt_ == groesse) freigeben();
        std::size_t k = groesse - belegt_;
        if (k > n) k = n;
        std::memcpy(puffer_ + belegt_, p, k);
        belegt_ += k;
        p += k;
        n -= k;
    }
}

Konsole& Konsole::text(std::string_view s) {
    if (!utf8_) {
        put(s.data(), s.size());
        return *this;
    }
    std::size_t von = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) continue;
        const std::string_view u = cp437::utf8(c);
        put(s.data() + von, i - von);
        put(u.data(), u.size());
        von = i + 1;
    }
    put(s.data() + von, s.size() - von);
    return *this;
}

Konsole& Konsole::textBreit(std::string_view s, int breite) {
    text(s);
    for (int i = static_cast<int>(s.size()); i < breite; ++i) put(" ", 1);
    return *this;
}

// On a terminal, a control byte in caret notation; on a UTF-8 terminal each
// character from 0x80 up in UTF-8.
Konsole& Konsole::datei(std::string_view s) {
    if (!interaktiv_ && !utf8_) {
        put(s.data(), s.size());
        return *this;
    }
    std::size_t von = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::string_view statt;
        cp437::Caret caret{};
        if (interaktiv_ && cp437::steuer(c)) {
            caret = cp437::caret(c);
            statt = caret.text();
        } else if (utf8_ && c >= 0x80) {
            statt = cp437::utf8(c);
        } else {
            continue;
        }
        put(s.data() + von, i - von);
        put(statt.data(), statt.size());
        von = i + 1;
    }
    put(s.data() + von, s.size() - von);
    return *this;
}

Konsole& Konsole::dateiRechts(std::string_view s, int breite) {
    for (int i = static_cast<int>(s.size()); i < breite; ++i) put(" ", 1);
    return datei(s);
}

// On a terminal, a control byte in caret notation.
Konsole& Konsole::roh(std::string_view s) {
    if (!interaktiv_) {
        put(s.data(), s.size());
        return *this;
    }
    std::size_t von = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (!cp437::steuer(c)) continue;
        put(s.data() + von, i - von);
        const cp437::Caret caret = cp437::caret(c);
        put(caret.c, 2);
        von = i + 1;
    }
    put(s.data() + von, s.size() - von);
    return *this;
}

Konsole& Konsole::rohRechts(std::string_view s, int breite) {
    for (int i = static_cast<int>(s.size()); i < breite; ++i) put(" ", 1);
    return roh(s);
}

Konsole& Konsole::zahl(std::int64_t v, int breite, char fuell) {
    char b[maxZahlLaenge + 32];
    char* e = schreibeZahl(b, v, breite, fuell);
    put(b, static_cast<std::size_t>(e - b));
    return *this;
}

Konsole& Konsole::zeile(const Meldezeile& z) {
    for (const Meldezeile::Teil& t : z.teile()) {
        switch (t.art) {
            case Meldezeile::Art::text: text(t.bytes); break;
            case Meldezeile::Art::zitat: datei(t.bytes); break;
            case Meldezeile::Art::roh: roh(t.bytes); break;
        }
    }
    return nl();
}

Konsole& Konsole::nl() {
    std::string_view z = os::zeilenumbruch;
    put(z.data(), z.size());
    if (offen_) {
        offen_ = false;
        os::fortschrittSteht(false);  // a signal now writes no line break of its own
    }
    if (interaktiv_) flush();
    return *this;
}

// To a file or a pipe the console is flushed when its buffer is full; a
// terminal sees every 64th progress text at once, not a burst at the end.
Konsole& Konsole::fortschrittLangsam(std::string_view text) {
    put(text.data(), text.size());
    if (interaktiv_ && ++fortschritte_ % 64 == 0) flush();
    return *this;
}

}  // namespace pk
