// The console: standard output, buffered. Three kinds of text, each turned
// into what the console shows by the one conversion here:
//   text  the programs' own, in code page 437 (ä 0x84, ö 0x94, ü 0x81,
//         Ü 0x9A, ß 0xE1); on a terminal that shows UTF-8 in UTF-8;
//   datei a file's text (a KDL line, an INF entry, an EDBS record), in code
//         page 437 as the formats are: on such a terminal in UTF-8 too;
//   roh   file names and arguments: the bytes they are.
// On any terminal, where control bytes would move the cursor or command it,
// those of a file's text and of the bytes from outside are shown in caret
// notation. To a file or a pipe every byte goes as it is. Failed console
// writes are ignored.
//
// While standard output is a regular file, it may be one of the run's own
// files (a shell's "> ORT.EDB"): the texts are held back until the run has
// opened and compared all its files, and dropped when one of them is it.
// Standard error ("2>> ORT.INF") is compared alike; what a run tells there
// (fehlerkanal) is held back until then too, and dropped when standard
// error is one of the run's files.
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
    // console on standard output (fd 1) compares; it holds its texts back
    // while it is a regular file, one with `halten` until it is released.
    explicit Konsole(int fd, bool utf8 = false, bool halten = false);
    ~Konsole();
    Konsole(const Konsole&) = delete;
    Konsole& operator=(const Konsole&) = delete;

    // Chooses UTF-8 when fd is a UTF-8 terminal.
    static bool utf8Fuer(int fd);

    // The console on standard error, for the notes a run tells there only
    // (what was mistyped, how an input was saved, an emptied output), in
    // the order written: held back until standard output's console is
    // released, dropped when standard error is a file of the run.
    static Konsole& fehlerkanal();

    Konsole& text(std::string_view cp437);  // own text
    Konsole& textBreit(std::string_view cp437, int breite);  // own text, blanks to width
    Konsole& datei(std::string_view cp437);  // a file's text
    Konsole& dateiRechts(std::string_view cp437, int breite);  // blanks before it to width
    Konsole& roh(std::string_view bytes);  // bytes from outside, unchanged
    Konsole& rohRechts(std::string_view bytes, int breite);
    Konsole& zahl(std::int64_t v, int breite = 0, char fuell = ' ');
    Konsole& nl();  // the platform's line break
    // A report's line, each part of its kind, and a line break.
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
    // written (standard error's too), the console goes on as usual.
    void freigeben();
    // The run's end: the held texts are written, but what standard error
    // holds only where the files were compared (freigeben) or standard
    // error is no regular file; a run that failed before it knew its files
    // might else append its notes to one of them ("2>> ORT.EDB").
    void ende();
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
    void schreibeFrei();  // its own held texts, standard error's left
    int fd_;
    bool utf8_;
    bool interaktiv_;  // a terminal: show lines and progress as they come
    bool zurueck_ = false;  // holding its texts back
    bool offen_ = false;  // a line of progress texts without its line break
    bool wacht_ = false;
    bool verglichen_ =
        false;  // freigeben came before the end  // standard output's console: compared with the run's files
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
