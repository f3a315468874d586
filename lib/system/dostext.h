// DOS text files, done by our own code on binary streams so that every
// platform reads and writes the same bytes.
//
// Reading: every CR byte is dropped wherever it stands, so CR LF and LF both
// end a line; a byte 0x1A ends the input. A line longer than the reader's
// limit stays one line: its first `grenze` characters are kept, the rest up to
// and including the line break is passed over. A read error is never taken
// for the end of the file.
//
// Writing: buffered; the caller writes CR LF for each line break. A failed
// write is remembered, and the file can be emptied on a failed run.
//
// The output file is opened without changing it, compared with the inputs
// and locked by the caller (`beginne`), and emptied only right before its
// first byte goes into the buffer, or at a successful close when nothing
// was written: a run that fails before that leaves an existing file as it
// was. From the emptying until it is closed, it is the file that a signal
// empties; on a failed run it is emptied through a second descriptor of the
// same open file, so even a failed close never leaves a partial file and the
// file is never looked up by its name again. A file the run made itself
// (its name did not exist) is removed again by a failed run and by a signal,
// from its open until its successful close: a failed run leaves no new
// file.
#pragma once

#include "system/plattform.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "system/simd.h"

namespace pk {

struct Zeile {
    char* text = nullptr;  // the kept characters, without the line break
    std::size_t laenge = 0;  // of text
    bool umbruch = false;  // the line ended with a line break
    bool zuLang = false;  // characters were passed over
    bool restLeer = true;  // every passed-over character was whitespace
    std::string_view sicht() const { return {text, laenge}; }
    // The line as a message repeats it: its text, "\n" when it had a line break.
    std::string mitUmbruch() const { return std::string(sicht()) + (umbruch ? "\n" : ""); }
};

// Empty, or whitespace only: the whole line, the characters passed over too.
bool leer(const Zeile& z);

class Leser {
public:
    enum class Status { zeile, ende, fehler };

    // `grenze`: characters kept of a line before its line break.
    explicit Leser(std::size_t grenze);
    ~Leser();
    Leser(const Leser&) = delete;
    Leser& operator=(const Leser&) = delete;

    bool oeffne(const char* name);  // false also for a directory
    void uebernimm(int fd) { fd_ = fd; }  // an open descriptor, closed with the reader
    // Bytes from another file layer than the system's (a library that opens
    // files of its own): `lies` acts as one read call, at most n bytes into
    // buf, 0 at the end, -1 on an error. The caller keeps the file.
    struct Quelle {
        long (*lies)(void* datei, void* buf, std::size_t n);
        void* datei;
    };
    void uebernimm(Quelle q) { quelle_ = q; }
    int fd() const { return fd_; }
    // A shared lock while the file is read: no other run writes it meanwhile.
    os::Sperre sperre() const { return os::sperre(fd_, false); }

    // Before the first line: a UTF-8 byte-order mark at the start of the
    // file is passed over (an editor's, before a text in code page 437 or
    // UTF-8); true when there was one.
    bool kennungUebergehen();

    // The next line into z (valid until the next call). z.text may point
    // into the read buffer and may be changed in place.
    Status lies(Zeile& z);

    // The next n bytes where they stand in the buffer, or nullptr when it
    // holds fewer (lies then reads more): for a caller that recognises its
    // common line itself. `weiter` passes over the bytes it took.
    const char* vorrat(std::size_t n) const { return ende_ - pos_ >= n ? puffer_ + pos_ : nullptr; }
    void weiter(std::size_t n) { pos_ += n; }

private:
    bool nachladen();  // more bytes behind the untaken ones; false at the end, on error
    Status liesWeiter(Zeile& z);  // a line that needs more bytes first, or the long way
    Status langsam(Zeile& z);

    std::size_t grenze_;

    // The file is read in whole blocks, each at a multiple of the block size;
    // the few untaken bytes of a line move to just before the next block.
    static constexpr std::size_t block = 1 << 18;
    std::size_t vorlauf_;  // room before the block: more than a line's limit
    int fd_ = -1;
    Quelle quelle_{nullptr, nullptr};
    char* puffer_;
    char* zeile_ = nullptr;
    std::size_t pos_ = 0, ende_ = 0;
    bool eof_ = false, fehler_ = false;
};

// A line ends in LF or CR LF. zeileMitUmbruch: the line of n characters at
// c, when a line break follows it, its length with the line break, else 0
// (two bytes may be read after the line). umbruchBei: the line break at q,
// its length, 1 or 2, or 0 for anything else; only the bytes before e are
// looked at (a CR whose LF lies beyond e is no line break yet).
template <std::size_t n>
inline std::size_t zeileMitUmbruch(const char* c) {
    static_assert(std::endian::native == std::endian::little, "the first byte is the low one");
    std::uint16_t w;  // the two bytes after the line, one load
    std::memcpy(&w, c + n, 2);
    return (w & 0xFF) == '\n' ? n + 1 : w == ('\r' | '\n' << 8) ? n + 2 : 0;
}
inline std::size_t umbruchBei(const char* q, const char* e) {
    return q < e && *q == '\n' ? 1 : q + 1 < e && q[0] == '\r' && q[1] == '\n' ? 2 : 0;
}

namespace detail {

// The first LF, CR or 0x1A in [p, e), or e.
inline const char* besonderes(const char* p, const char* e) {
#ifdef PK_SSE2
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), sub = _mm_set1_epi8('\x1a');
    for (; e - p >= 16; p += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i t = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_cmpeq_epi8(x, cr)), _mm_cmpeq_epi8(x, sub));
        if (int m = _mm_movemask_epi8(t)) return p + std::countr_zero(static_cast<unsigned>(m));
    }
#endif
    while (p < e && *p != '\n' && *p != '\r' && *p != '\x1a') ++p;
    return p;
}

}  // namespace detail

// The common line lies whole in the buffer, ends in LF or CR LF, holds no
// other CR and no 0x1A, and fits: it is handed out where it stands.
inline Leser::Status Leser::lies(Zeile& z) {
    z.umbruch = z.zuLang = false;
    z.restLeer = true;
    char* p = puffer_ + pos_;
    const char* e = puffer_ + ende_;
    if (static_cast<std::size_t>(e - p) > grenze_ + 1) {
        const char* q = detail::besonderes(p, p + grenze_ + 1);
        std::size_t n = static_cast<std::size_t>(q - p);
        if (n <= grenze_) {
            if (std::size_t weiter = umbruchBei(q, e); weiter != 0) {
                z.text = p;
                z.laenge = n;
                z.umbruch = true;
                pos_ += n + weiter;
                return Status::zeile;
            }
        }
        return langsam(z);
    }
    return liesWeiter(z);
}

// The output that a failed run has emptied though it held data, with the
// bytes it held: the run says so after its message. Empty name: none.
struct Geleert {
    std::string name;
    std::int64_t bytes = 0;
};
Geleert& geleert();

class Schreiber {
public:
    Schreiber();
    ~Schreiber();
    Schreiber(const Schreiber&) = delete;
    Schreiber& operator=(const Schreiber&) = delete;

    // Opens or creates the file, its bytes untouched. False on failure.
    bool oeffne(const char* name);
    bool offen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The name did not exist: the open made the file.
    bool erstellt() const { return erstellt_; }
    // The exclusive lock of the writing run.
    os::Sperre sperre() const { return os::sperre(fd_, true); }
    // Makes the second descriptor, through which a failed run empties the
    // file. False, the file unchanged, when it cannot be had (too many open
    // files).
    bool beginne();

    // What the emptying tells the one who opened the file: `gelungen`
    // false when the cut of a regular file failed (the file is then as it
    // was). Called once, right after the cut, before a byte is written; it
    // may throw, and the writer then writes nothing.
    struct NachLeeren {
        void (*pruefe)(void* selbst, bool gelungen);
        void* selbst;
    };
    void beimLeeren(NachLeeren n) { nachLeeren_ = n; }

    // Room for n bytes (n <= reserve) at the end of the buffer; fill them,
    // then commit how many were used. The file is written in whole blocks
    // of `groesse` bytes, each at a multiple of it: the page cache takes
    // those fastest. Before the first byte, grenze_ is 0 and the file is
    // emptied first.
    static constexpr std::size_t reserve = 4096;
    char* platz() {
        if (belegt_ >= grenze_) weiter();
        return puffer_ + belegt_;
    }
    void fertig(char* ende) { belegt_ = static_cast<std::size_t>(ende - puffer_); }

    void schreibe(std::string_view s);

    bool fehlerhaft() const { return kaputt_; }
    // Writes what the buffer holds and closes the file. False when any write
    // so far, or the close, failed: the file is then emptied.
    bool schliesse();

private:
    // Empties a regular file (others, devices, are left as they are) and
    // puts it under the signals' protection; from here on a failed run
    // leaves it empty, never partial.
    void leere();
    void weiter();  // the slow way of platz: the emptying, a full block
    void schreibePuffer();
    void schreibeBlock();  // the first block, the rest to the front
    void schreibeAlles(const char* p, std::size_t n);  // failures remembered
    void verwirf();  // what the buffer holds dropped, the file cut to 0 bytes
    void schliesseZweit();
    static constexpr std::size_t groesse = 1 << 18;
    int fd_ = -1;
    int zweit_ = -1;  // the same open file, for emptying it after a failed close
    std::string name_;
    std::int64_t vorher_ = 0;  // the bytes it held before it was emptied
    bool erstellt_ = false, geleert_ = false, geschlossen_ = false;
    NachLeeren nachLeeren_{nullptr, nullptr};
    char* puffer_;
    std::size_t belegt_ = 0;
    std::size_t grenze_ = 0;  // groesse once the file is emptied
    bool kaputt_ = false;
};

}  // namespace pk
