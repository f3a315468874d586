// The GeoJSON file: RFC 7946's layout with the older "crs" member, which
// RFC 7946 dropped but GDAL and QGIS read, so that a GIS places the points
// in their own system (a list in a local system has none). One feature a
// line; the coordinates as in the file, Rechtswert first, three decimals.
//
//   {"type":"FeatureCollection","crs":{"type":"name","properties":{"name":"urn:ogc:def:crs:EPSG::31467"}},"features":[
//   {"type":"Feature","geometry":{"type":"Point","coordinates":[3512345.123,5623456.789]},"properties":{"Punktnummer":"1.00001","pa":0,"va":10,"ps":0,"ls":0,"Hinweise":""}},
//   ...
//   ]}
#include "ausgabe.h"

#include "format/punkt.h"

#include <cstring>

namespace pka {

namespace {

// A control byte as JSON escapes it.
std::string_view escape(unsigned char c, char* b) {
    constexpr char hex[] = "0123456789abcdef";
    std::memcpy(b, "\\u00", 4);
    b[4] = hex[c >> 4];
    b[5] = hex[c & 15];
    return {b, 6};
}

class GeoJson final : public Ausgabe {
public:
    explicit GeoJson(pk::Schreiber& out) : out_(out) {}

    void anfang(const Kopf& k) override {
        out_.schreibe(geojsonKopf);
        if (k.epsg != 0)
            out_.schreibe(",\"crs\":{\"type\":\"name\",\"properties\":{\"name\":\"urn:ogc:def:crs:EPSG::" +
                          std::to_string(k.epsg) + "\"}}");
        out_.schreibe(",\"features\":[");
    }

    void punkt(const pk::hinweise::Merkpunkt& p, int ps, std::string_view hinweise) override {
        char* o = out_.platz();
        if (!erster_) *o++ = ',';
        *o++ = '\n';
        erster_ = false;
        o = kopiere(o, "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[");
        o = meter(o, pk::millimeter(p.yVk, p.yNk), '.');
        *o++ = ',';
        o = meter(o, pk::millimeter(p.xVk, p.xNk), '.');
        o = kopiere(o, "]},\"properties\":{\"Punktnummer\":\"");
        o = nummer(o, p.nb, p.nr);
        o = zahl(kopiere(o, "\",\"pa\":"), p.pa);
        o = zahl(kopiere(o, ",\"va\":"), p.va);
        o = zahl(kopiere(o, ",\"ps\":"), ps);
        o = zahl(kopiere(o, ",\"ls\":"), p.ls);
        if (hinweise.empty()) {
            out_.fertig(kopiere(o, ",\"Hinweise\":\"\"}}"));
            return;
        }
        out_.fertig(kopiere(o, ",\"Hinweise\":\""));
        {
            text_.clear();
            for (const char c : hinweise) {
                if (c == '"' || c == '\\') {
                    text_ += '\\';
                    text_ += c;
                } else {
                    pka::utf8(text_, {&c, 1}, escape);
                }
            }
            out_.schreibe(text_);
        }
        out_.schreibe("\"}}");
    }

    void ende() override { out_.schreibe("\n]}\n"); }

private:
    pk::Schreiber& out_;
    std::string text_;
    bool erster_ = true;
};

}  // namespace

std::unique_ptr<Ausgabe> geojson(pk::Schreiber& out) { return std::make_unique<GeoJson>(out); }

}  // namespace pka
