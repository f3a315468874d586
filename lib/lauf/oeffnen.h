// Opening the files of a run, the same steps in every program: an input is
// opened, compared with standard output and error and with the output, and
// locked for reading; the output is opened without a change, compared with
// standard output and error and with every input (those opened, and by name
// those still to be opened), looked at (is it an input seen through a view
// that gives it other inode numbers? of the program's own kind?), locked for
// writing, and emptied only when its first byte is written (or at its
// close); the inputs, which must not have shrunk by that, are measured once
// more. So no file of the run is ever destroyed by another: not by the
// output, not by the console texts a shell sends into it ("> ORT.EDB"), not
// by a link that another process swaps in between a check and the cut; and
// a run that fails before its first byte leaves the output as it was. Each
// failure is thrown as the program's own.
#pragma once

#include "system/dostext.h"
#include "lauf/konsole.h"
#include "lauf/meldung.h"
#include "system/plattform.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace pk {

template <typename Fehler>
class Oeffner {
public:
    // The program's failures: an input that cannot be opened, an output that
    // cannot be opened, a file that another run holds, the console going
    // into a file of the run, an output that is an input though its inode
    // numbers differ (it shrank when it was emptied, or a view gives it other
    // numbers: same size, time and first bytes); an output that is one of the
    // inputs (pkwandl and pkrueck keep the message that it cannot be opened
    // for writing); an output named as a Windows device.
    struct Arten {
        Fehler nichtLesbar, nichtSchreibbar, belegt, konsole, istEingabe;
        Fehler gleich = istEingabe;
        Fehler geraet = nichtSchreibbar;
    };

    Oeffner(Konsole& kon, Arten arten) : kon_(kon), arten_(arten) {}
    // With the failures of a program that names them as the others do.
    explicit Oeffner(Konsole& kon) : Oeffner(kon, namen()) {}
    // The output's writer calls back into it: it stays where it was made.
    Oeffner(const Oeffner&) = delete;
    Oeffner& operator=(const Oeffner&) = delete;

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
    // cannot read a region locked through the first on Windows); it throws
    // to keep the file as it is. `halten`: what that look and the test for
    // an input through another view find is thrown only by `gehalten()`
    // (pkrueck names its files first).
    void schreibe(Schreiber& s, const std::string& name, std::initializer_list<const std::string*> spaeter = {},
                  void (*pruefe)(int fd, const std::string& name) = nullptr, bool halten = false) {
        if (os::geraetenamen && os::istGeraetename(name) && !os::istNulGeraet(name)) fehler(arten_.geraet, name);
        if (!s.oeffne(name.c_str())) fehler(arten_.nichtSchreibbar, name);
        if (kon_.gehtIn(s.fd(), true)) fehler(arten_.konsole, name);
        const os::DateiId id = os::idVon(s.fd());
        for (std::size_t i = 0; i < n_; ++i)
            if (id == eingaben_[i].id) fehler(arten_.gleich, name);
        for (const std::string* n : spaeter)
            if (id == os::idVon(n->c_str())) fehler(arten_.gleich, name);
        try {
            if (!s.erstellt()) istEingabe(s.fd(), id, name, spaeter);
            if (pruefe != nullptr) pruefe(s.fd(), name);
        } catch (const Meldung<Fehler>& m) {
            if (!halten) throw;
            gehalten_ = m;
        }
        if (s.sperre() == os::Sperre::gehalten) fehler(arten_.belegt, name);
        if (!s.beginne()) fehler(arten_.nichtSchreibbar, name);
        s.beimLeeren({geleert, this});
        ausgabe_ = &name;
        ausgabeId_ = id;
    }

    // What the look at the output found, held by `schreibe`.
    void gehalten() const {
        if (gehalten_) throw *gehalten_;
    }

    // Every file is open and compared: the console goes on as usual.
    void fertig() const { kon_.freigeben(); }

private:
    [[noreturn]] static void fehler(Fehler f, const std::string& name) { throw Meldung<Fehler>{f, {name}}; }

    static Arten namen() {
        Arten a{Fehler::nichtLesbar, Fehler::nichtSchreibbar, Fehler::belegt, Fehler::konsole, Fehler::istEingabe};
        if constexpr (requires { Fehler::geraet; }) a.geraet = Fehler::geraet;
        return a;
    }

    // Right after the output was emptied, before its first byte: a cut that
    // failed leaves it unchanged; where two views of one file differ in
    // their times, only this tells: the input that has just been emptied
    // was the output.
    static void geleert(void* selbst, bool gelungen) {
        const Oeffner& o = *static_cast<const Oeffner*>(selbst);
        if (!gelungen) fehler(o.arten_.nichtSchreibbar, *o.ausgabe_);
        for (std::size_t i = 0; i < o.n_; ++i) {
            if (o.eingaben_[i].id.art != os::DateiId::Art::regulaer) continue;
            const os::DateiId jetzt = os::idVon(o.eingaben_[i].fd);
            if (jetzt.gueltig && jetzt.groesse < o.eingaben_[i].id.groesse) fehler(o.arten_.istEingabe, *o.ausgabe_);
        }
    }

    // An existing output that is not empty and has an input's size, time
    // of change and first bytes is that input, seen through a view that gives
    // it other inode numbers (a union mount): emptying it would empty the
    // input.
    void istEingabe(int fd, const os::DateiId& id, const std::string& name,
                    std::initializer_list<const std::string*> spaeter) const {
        if (id.art != os::DateiId::Art::regulaer || id.groesse == 0) return;
        auto wie = [&](const os::DateiId& e) {
            return e.gueltig && e.art == os::DateiId::Art::regulaer && e.groesse == id.groesse && e.zeit == id.zeit;
        };
        std::optional<std::string> anfang;  // the output's first bytes, read once
        auto gleicherAnfang = [&](int efd, bool offen) {
            if (!anfang) anfang = ersteBytes(fd, name);
            if (!anfang) return false;
            const std::optional<std::string> e = offen ? ersteBytesAb(efd) : std::optional<std::string>{};
            return e && *e == *anfang;
        };
        for (std::size_t i = 0; i < n_; ++i)
            if (wie(eingaben_[i].id) && gleicherAnfang(eingaben_[i].fd, true)) fehler(arten_.istEingabe, name);
        for (const std::string* n : spaeter) {
            if (!wie(os::idVon(n->c_str()))) continue;
            const int efd = os::oeffneLesen(n->c_str());
            if (efd < 0) continue;
            const bool gleich = os::idVon(efd).art == os::DateiId::Art::regulaer && gleicherAnfang(efd, true);
            os::schliesse(efd);
            if (gleich) fehler(arten_.istEingabe, name);
        }
    }

    static constexpr std::size_t vergleichsBytes = std::size_t{64} << 10;

    // The first bytes of a regular file from its start, the descriptor's
    // own place kept.
    static std::optional<std::string> ersteBytesAb(int fd) {
        std::string b(vergleichsBytes, '\0');
        std::size_t n = 0;
        long r = 1;
        while (n < b.size() && (r = os::liesAb(fd, b.data() + n, b.size() - n, n)) > 0)
            n += static_cast<std::size_t>(r);
        if (r < 0) return std::nullopt;
        b.resize(n);
        return b;
    }
    // The output's, through a second descriptor: the first only writes.
    static std::optional<std::string> ersteBytes(int fd, const std::string& name) {
        const int r = os::oeffneLesen(name.c_str());
        if (r < 0) return std::nullopt;
        std::optional<std::string> b;
        if (os::idVon(r) == os::idVon(fd)) b = ersteBytesAb(r);
        os::schliesse(r);
        return b;
    }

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
    std::optional<Meldung<Fehler>> gehalten_;
};

}  // namespace pk
