// The CSV file as German spreadsheets read it: UTF-8 with a byte-order mark
// (without one they take the bytes as Windows-1252), ";" between the fields,
// a decimal comma, CR LF, one header line. A field that holds ";" or a
// quote is quoted, a quote in it doubled; only the hints can.
//
//   Punktnummer;pa;va;ps;ls;Rechtswert;Hochwert;Hinweise
//   1.00001;0;10;0;0;4512345,123;5623456,789;
#include "ausgabe.h"

#include "format/punkt.h"

namespace pka {

namespace {

// A control byte stays as it is: a quoted field holds any byte.
std::string_view wieEr(unsigned char c, char* b) {
    b[0] = static_cast<char>(c);
    return {b, 1};
}

class Csv final : public Ausgabe {
public:
    explicit Csv(pk::Schreiber& out) : out_(out) {}

    void anfang(const Kopf&) override {
        out_.schreibe(bom);
        out_.schreibe(csvKopf);
        out_.schreibe("\r\n");
    }

    void punkt(const pk::hinweise::Merkpunkt& p, int ps, std::string_view hinweise) override {
        char* o = nummer(out_.platz(), p.nb, p.nr);
        *o++ = ';';
        o = zahl(o, p.pa);
        *o++ = ';';
        o = zahl(o, p.va);
        *o++ = ';';
        o = zahl(o, ps);
        *o++ = ';';
        o = zahl(o, p.ls);
        *o++ = ';';
        o = meter(o, pk::millimeter(p.yVk, p.yNk), ',');
        *o++ = ';';
        o = meter(o, pk::millimeter(p.xVk, p.xNk), ',');
        *o++ = ';';
        if (hinweise.empty()) {
            out_.fertig(kopiere(o, "\r\n"));
            return;
        }
        out_.fertig(o);
        {
            text_.clear();
            pka::utf8(text_, hinweise, wieEr);
            if (text_.find_first_of(";\"") != std::string::npos) {
                std::string q = "\"";
                for (const char c : text_) {
                    if (c == '"') q += '"';
                    q += c;
                }
                q += '"';
                text_.swap(q);
            }
            out_.schreibe(text_);
        }
        out_.schreibe("\r\n");
    }

    void ende() override {}

private:
    pk::Schreiber& out_;
    std::string text_;
};

}  // namespace

std::unique_ptr<Ausgabe> csv(pk::Schreiber& out) { return std::make_unique<Csv>(out); }

}  // namespace pka
