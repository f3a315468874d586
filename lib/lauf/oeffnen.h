// Opening the files of a run, the same steps in every program: an input is
// opened, compared with standard output and error and with the output, and
// locked for reading; the output is opened without a change, compared with
// standard output and error and with every input (those opened, and by name
// those still to be opened), locked for writing, and only then emptied; the
// inputs, which must not have shrunk by that, are measured once more. So no file of the run
// is ever destroyed by another: not by the output, not by the console texts
// a shell sends into it ("> ORT.EDB"), not by a link that another process
// swaps in between a check and the cut. Each failure is thrown as the
// program's own.
#pragma once

#include "system/dostext.h"
#include "lauf/konsole.h"
#include "lauf/meldung.h"
#include "system/plattform.h"

#include <cstddef>
#include <initializer_list>
#include <string>

namespace pk {

template <typename Fehler>
class Oeffner {
public:
    // The program's failures: an input that cannot be opened, an output that
    // cannot be opened or would destroy an input, a file that another run
    // holds, the console going into a file of the run, an input that shrank
    // when the output was emptied (it was the output, seen through another
    // mount).
    struct Arten {
        Fehler nichtLesbar, nichtSchreibbar, belegt, konsole, istEingabe;
    };

    Oeffner(Konsole& kon, Arten arten) : kon_(kon), arten_(arten) {}
    // With the failures of a program that names them as the others do.
    explicit Oeffner(Konsole& kon)
        : Oeffner(kon,
                  {Fehler::nichtLesbar, Fehler::nichtSchreibbar, Fehler::belegt, Fehler::konsole, Fehler::istEingabe}) {
    }

    // Standard output and error compared with a file the run will open, by
    // name, as soon as the name is known: nothing is opened or changed
    // after that.
    void vorab(const std::string& name) const {
        if (kon_.gehtIn(name.c_str())) fehler(arten_.konsole, name);
    }

    // A file the run opens later, named before its turn comes: the message
    // that the console goes into a file of the run goes into none of them.
    void auch(const std::string& name) const { kon_.gehoertZumLauf(name.c_str()); }

    // `l`: a line reader, or another input that opens, gives its descriptor
    // and locks as one does.
    template <typename Eingabe>
    void lies(Eingabe& l, const std::string& name) {
        if (!l.oeffne(name.c_str())) fehler(arten_.nichtLesbar, name);
        if (kon_.gehtIn(l.fd())) fehler(arten_.konsole, name);
        const os::DateiId id = os::idVon(l.fd());
        // an input named after the output, which has just been created
        if (ausgabe_ != nullptr && id == ausgabeId_) fehler(arten_.nichtSchreibbar, *ausgabe_);
        if (l.sperre() == os::Sperre::gehalten) fehler(arten_.belegt, name);
        if (n_ < maxDateien) eingaben_[n_++] = {id, l.fd()};
    }

    // `spaeter`: the inputs still to be opened after the output. `pruefe`:
    // a look at the opened output, before it is locked (a second handle
    // cannot read a region locked through the first on Windows) and emptied;
    // it throws to keep the file as it is.
    void schreibe(Schreiber& s, const std::string& name, std::initializer_list<const std::string*> spaeter = {},
                  void (*pruefe)(int fd, const std::string& name) = nullptr) {
        if (!s.oeffne(name.c_str())) fehler(arten_.nichtSchreibbar, name);
        if (kon_.gehtIn(s.fd(), true)) fehler(arten_.konsole, name);
        const os::DateiId id = os::idVon(s.fd());
        for (std::size_t i = 0; i < n_; ++i)
            if (id == eingaben_[i].id) fehler(arten_.nichtSchreibbar, name);
        for (const std::string* n : spaeter)
            if (id == os::idVon(n->c_str())) fehler(arten_.nichtSchreibbar, name);
        if (pruefe != nullptr) pruefe(s.fd(), name);
        if (s.sperre() == os::Sperre::gehalten) fehler(arten_.belegt, name);
        if (!s.beginne()) fehler(arten_.nichtSchreibbar, name);
        // where two views of one file differ in their times, only this
        // tells: the input that has just been emptied was the output
        for (std::size_t i = 0; i < n_; ++i)
            if (eingaben_[i].id.art == os::DateiId::Art::regulaer &&
                os::idVon(eingaben_[i].fd).groesse < eingaben_[i].id.groesse)
                fehler(arten_.istEingabe, name);
        ausgabe_ = &name;
        ausgabeId_ = os::idVon(s.fd());  // as it is now, emptied
    }

    // Every file is open and compared: the console goes on as usual.
    void fertig() const { kon_.freigeben(); }

private:
    [[noreturn]] static void fehler(Fehler f, const std::string& name) { throw Meldung<Fehler>{f, {name}}; }
    static constexpr std::size_t maxDateien = 4;
    struct Eingabe {
        os::DateiId id;  // as it was opened
        int fd = -1;
    };
    Konsole& kon_;
    Arten arten_;
    Eingabe eingaben_[maxDateien];
    std::size_t n_ = 0;
    const std::string* ausgabe_ = nullptr;
    os::DateiId ausgabeId_;
};

}  // namespace pk
