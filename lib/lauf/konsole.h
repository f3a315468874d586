// The console: standard output, buffered. The programs' own texts are written
// in code page 437 (ä 0x84, ö 0x94, ü 0x81, Ü 0x9A, ß 0xE1); on a terminal that
// shows UTF-8 they are turned into UTF-8. Bytes that come from outside (file
// names, arguments, line texts) are written as they are, but on a terminal,
// where control bytes would move the cursor or command the terminal, in
// caret notation. Failed console writes are ignored.
//
// While standard output is a regular file, it may be one of the run's own
// files (a shell's "> ORT.EDB"): the texts are held back until the run has
// opened and compared all its files, and dropped when one of them is it.
// Standard error ("2>> ORT.INF") is compared alike, though nothing is held
// for it: the programs write to it only at the end of a run.
#pragma once

#include "system/meldezeile.h"
#include "system/plattform.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace pk {

class Konsole {
public:
    // fd -1: a sink that keeps nothing (for tests and fuzzing). Only the
    // console on standard output (fd 1) holds its texts back and compares.
    explicit Konsole(int fd, bool utf8 = false);
    ~Konsole();
    Konsole(const Konsole&) = delete;
    Konsole& operator=(const Konsole&) = delete;

    // Chooses UTF-8 when fd is a UTF-8 terminal.
    static bool utf8Fuer(int fd);

    Konsole& text(std::string_view cp437);  // own text
    Konsole& textBreit(std::string_view cp437, int breite);  // own text, blanks to width
    Konsole& roh(std::string_view bytes);  // bytes from outside, unchanged
    Konsole& rohRechts(std::string_view bytes, int breite);
    Konsole& zahl(std::int64_t v, int breite = 0, char fuell = ' ');
    Konsole& nl();  // the platform's line break
    // A report's line, its quoted bytes as roh() writes them, and a line break.
    Konsole& zeile(const Meldezeile& z);
    // The line of progress texts begins (the first may come later, or
    // none): until the next line break it is open, and a failure's message
    // first ends it with one.
    void fortschrittBeginnt() { offen_ = true; }
    void zeileBeenden() {
        if (offen_) nl();
    }

    // Standard output or standard error, while a regular file, is this file
    // of the run (by name, or an open descriptor). `ausgabe`: the run's
    // output, which may not even be the very pipe, socket or terminal one
    // of them is, or the console texts would mix with it. Every file asked
    // about counts as one of the run's.
    bool gehtIn(const char* name);
    bool gehtIn(int fd, bool ausgabe = false);
    // A file the run opens later, whose name is known already: one of the
    // run's, though not compared yet.
    void gehoertZumLauf(const char* name);
    // Every file of the run is open and compared: the held texts are
    // written, the console goes on as usual.
    void freigeben();
    // One of them is standard output's or standard error's file: the held
    // texts are dropped and the console goes to standard error from here,
    // or nowhere when that is a file of the run.
    void aufFehlerkanal();
    // A progress text, ending in CR, of at most 32 bytes; `text` may be read
    // up to 32 bytes whatever its length.
    Konsole& fortschritt(std::string_view text) {
        if (belegt_ + 32 <= groesse && !interaktiv_) {  // the common case, without a call
            std::memcpy(puffer_ + belegt_, text.data(), 32);
            belegt_ += text.size();
            return *this;
        }
        return fortschrittLangsam(text);
    }

private:
    void flush();  // at once unless the texts are held back
    void schreibeAus();
    Konsole& fortschrittLangsam(std::string_view text);
    void put(const char* p, std::size_t n);
    int fd_;
    bool utf8_;
    bool interaktiv_;  // a terminal: show lines and progress as they come
    bool zurueck_ = false;  // holding its texts back
    bool offen_ = false;  // a line of progress texts without its line break
    bool wacht_ = false;  // standard output's console: compared with the run's files
    static constexpr std::size_t maxLauf = 8;
    os::DateiId lauf_[maxLauf];  // the run's files so far
    std::size_t laufN_ = 0;
    void merke(const os::DateiId& id);
    unsigned fortschritte_ = 0;
    std::size_t belegt_ = 0;
    static constexpr std::size_t groesse = 1 << 16;
    char puffer_[groesse];
};

}  // namespace pk
