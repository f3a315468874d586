#include "format/dateiart.h"
#include "system/cp437.h"

#include "format/edbs.h"
#include "system/plattform.h"
#include "system/zahl.h"

#include <algorithm>
#include <cstring>

namespace pk {

namespace {

// Every record begins with "EDBS" and the eight digits before its type.
constexpr std::string_view kennung = edbs::aend.substr(0, 4);
static_assert(edbs::fein::vorlage.substr(0, 4) == kennung);
constexpr std::size_t ziffernBis = static_cast<std::size_t>(edbs::art.von);  // the digits end before the type
static_assert(static_cast<std::size_t>(edbs::art.bis) + 1 == Artfinder::satzanfang);

// Whether the first satzanfang characters of a line tell an EDBS record.
bool edbsAnfang(const char* c) {
    if (std::string_view(c, kennung.size()) != kennung) return false;
    for (std::size_t i = kennung.size(); i < ziffernBis; ++i)
        if (c[i] < '0' || c[i] > '9') return false;
    Zeile z;
    z.text = const_cast<char*>(c);
    z.laenge = Artfinder::satzanfang;
    return edbs::istArt(z, "AKND") || edbs::istArt(z, "FEIN") || edbs::istArt(z, "AEND");
}

}  // namespace

void Artfinder::entscheide() { art_ = edbsAnfang(anfang_) ? Art::edbs : Art::kdl; }

// Blank lines (CR is whitespace too): the first other character's line
// starts after the last LF before it. Within the first kopfBytes that line
// must stand whole up to its record type; beyond them it is read wherever it
// stands.
bool Artfinder::nimm(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n && !entschieden(); ++i, ++pos_) {
        const char c = p[i];
        if (c == '\x1a') {  // nothing after it is read
            ende_ = true;
            break;
        }
        if (!inZeile_) {
            if (c == '\n') {
                n_ = 0;
            } else if (c == '\r') {
            } else if (istLeer(static_cast<unsigned char>(c))) {
                if (n_ < satzanfang) anfang_[n_] = c;
                if (n_ <= satzanfang) ++n_;
            } else {
                inZeile_ = true;
                erstes_ = c;
                jenseits_ = pos_ >= kopfBytes;
                if (n_ >= satzanfang) {  // its first characters are blanks
                    art_ = Art::kdl;
                    break;
                }
                anfang_[n_++] = c;
                if (n_ == satzanfang) entscheide();
            }
            continue;
        }
        if ((!jenseits_ && pos_ >= kopfBytes) || c == '\n') {  // the line ends before its record type
            art_ = Art::kdl;
            break;
        }
        if (c == '\r') continue;
        anfang_[n_++] = c;
        if (n_ == satzanfang) entscheide();
    }
    return !entschieden();
}

Dateiart Artfinder::art() const {
    switch (art_) {
        case Art::edbs: return Dateiart::edbs;
        case Art::kdl: return Dateiart::kdl;
        case Art::offen: break;
    }
    return ende_ && !inZeile_ ? Dateiart::leer : Dateiart::kdl;
}

Dateiart dateiart(std::string_view kopf, bool ganz) {
    if (kopf.size() > kopfBytes) {
        kopf = kopf.substr(0, kopfBytes);
        ganz = false;
    }
    Artfinder f;
    f.nimm(kopf.data(), kopf.size());
    if (ganz) f.ende();
    return f.art();
}

Bestand bestand(int fd, const std::string& name) {
    Bestand b;
    if (!os::istRegulaer(fd)) return b;
    const int r = os::oeffneLesen(name.c_str());
    if (r < 0) return b;
    if (os::idVon(r) == os::idVon(fd)) {
        constexpr std::string_view bom = "∩╗┐"_437, seite = "<!DOCTYPE html>";
        std::string puffer(std::size_t{64} << 10, '\0');
        Artfinder f;
        bool erster = true;
        long n;
        while ((n = os::lies(r, puffer.data(), puffer.size())) > 0) {
            std::string_view t(puffer.data(), static_cast<std::size_t>(n));
            if (erster) {
                // the first read of a regular file gives its first bytes whole
                if (t.substr(0, bom.size()) == bom) t.remove_prefix(bom.size());
                b.seite = t.substr(0, seite.size()) == seite;
                erster = false;
            }
            if (!f.nimm(t.data(), t.size())) break;
        }
        if (n == 0) f.ende();
        if (n >= 0) {
            b.gelesen = true;
            b.art = f.art();
            b.erstes = f.erstes();
        }
    }
    os::schliesse(r);
    return b;
}

Kopf::Kopf(Leser& l) : fd_(l.fd()) { l.uebernimm(Leser::Quelle{lies, this}); }

long Kopf::lies(void* selbst, void* buf, std::size_t n) {
    auto* k = static_cast<Kopf*>(selbst);
    const long r = os::lies(k->fd_, buf, n);
    if (r == 0) k->finder_.ende();
    if (r > 0 && !k->finder_.entschieden()) k->finder_.nimm(static_cast<const char*>(buf), static_cast<std::size_t>(r));
    return r;
}

}  // namespace pk
