/*
 * Presents a KDL list or an EDBS file to GDAL as a layer of points. vorlauf reads the file once
 * through Punktleser and gathers count, extent, head fields, faults and hints, and a Schicht is
 * built on that result. Its features come from the steps vorlauf kept, or from a second reading of
 * the file, and merkmal turns each point into a feature. Hints are matched to points by line
 * number while the features advance, so a new pass must begin with ResetReading. Count and extent
 * are taken from the first reading where that gives the right answer.
 */
#include "schicht.h"

#include "hinweise/hinweise.h"
#include "format/kdl.h"
#include "format/punkt.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>

#include <memory>
#include <utility>

namespace pkgdal {

namespace {

// The line warnings given one by one.
constexpr int maxWarnungen = 10;

// The fields in this order; an EDBS layer also has lga.
enum Feld : int { punkt, nb, nr, pa, va, ls, ps, y, x, zeile, lga };

}  // namespace

std::string utf8(const std::string& cp437) {
    char* t = CPLRecode(cp437.c_str(), "CP437", CPL_ENC_UTF8);
    std::string s(t);
    CPLFree(t);
    return s;
}

// The bytes in vorspann go to this one reader. A later reader gets none and seeks to the start, so
// a file that cannot seek back has to be read with behalten set.
Vorlauf vorlauf(VSILFILE* fp, Art art, bool hinweise, bool behalten, std::string vorspann) {
    Vorlauf v;
    v.behalten = behalten;
    std::unique_ptr<pk::hinweise::Sammlung> sammlung;
    if (hinweise) sammlung = std::make_unique<pk::hinweise::Sammlung>();
    Punktleser l(fp, art, std::move(vorspann), sammlung.get());
    Punkt p;
    std::string grund;
    for (;;) {
        Punktleser::Schritt s = l.naechster(p, grund);
        if (s == Punktleser::Schritt::ende) break;
        if (s == Punktleser::Schritt::fehler) {
            // What was gathered up to the failure stays in v, but with gelesen false the count and
            // extent are no longer answered from it.
            v.gelesen = false;
            break;
        }
        if (s == Punktleser::Schritt::ungueltig) {
            if (v.ungueltige++ == 0) {
                v.ersteUngueltige = p.zeile;
                v.ersterGrund = grund;
            }
            if (behalten) {
                // The index is taken before the reason is appended: the first faulty line gets 0,
                // the next 1, while points carry -1. The reason is moved away last, after
                // ersterGrund has had its copy.
                v.schritte.push_back({p, static_cast<std::int32_t>(v.gruende.size())});
                v.gruende.push_back(std::move(grund));
            }
            continue;
        }
        if (behalten) v.schritte.push_back({p, -1});
        ++v.punkte;
        // The list's y is the value to the right, so it becomes the envelope's X, and x becomes
        // its Y, as in merkmal.
        v.umfang.Merge(pk::meter(p.f.yVk, p.f.yNk), pk::meter(p.f.xVk, p.f.xNk));
        v.lage.punkt(p.f.yVk, p.f.xVk);
    }
    v.kopf = l.kopf();
    if (sammlung && v.gelesen)
        sammlung->ende([&](const pk::hinweise::Hinweis& h) {
            // A hint without a point has no line, and so no feature to hang on.
            if (h.punkt == nullptr) return;
            const std::string t = utf8(pk::hinweise::text(h));
            if (!v.hinweise.empty() && v.hinweise.back().first == h.punkt->zeile)
                v.hinweise.back().second += "; " + t;
            else
                v.hinweise.emplace_back(h.punkt->zeile, t);
        });
    return v;
}

Schicht::Schicht(VSILFILE* fp, Art art, const std::string& name, OGRSpatialReference* srs, Vorlauf v, bool streng,
                 bool hinweise, GDALDataset* datei)
    : fp_(fp),
      art_(art),
      defn_(new OGRFeatureDefn(name.c_str())),
      srs_(srs),
      vorlauf_(std::move(v)),
      streng_(streng),
      datei_(datei) {
    SetDescription(defn_->GetName());
    // The definition is reference counted; this count is the layer's own and is given back in the
    // destructor.
    defn_->Reference();
    defn_->SetGeomType(wkbPoint);
    defn_->GetGeomFieldDefn(0)->SetSpatialRef(srs_);
    auto feld = [&](const char* feldname, OGRFieldType typ, int breite = 0, int stellen = 0) {
        OGRFieldDefn f(feldname, typ);
        f.SetWidth(breite);
        f.SetPrecision(stellen);
        defn_->AddFieldDefn(&f);
    };
    // merkmal sets the fields by the numbers of enum Feld, so the order of these calls must match
    // it.
    feld("punkt", OFTString, 10);
    for (const char* n : {"nb", "nr", "pa", "va", "ls", "ps"}) feld(n, OFTInteger);
    feld("y", OFTReal, 12, 3);
    feld("x", OFTReal, 12, 3);
    feld("zeile", OFTInteger64);
    if (art_ == Art::edbs) {
        feld("lga", OFTInteger);
        if (const std::optional<Kopf>& k = vorlauf_.kopf) {
            SetMetadataItem("AMT", std::to_string(k->amt).c_str());
            SetMetadataItem("ANTRAG", std::to_string(k->antrag).c_str());
            SetMetadataItem("PROJEKT", utf8(k->projekt).c_str());
        }
    }
    if (hinweise) {
        // Taken before the field is added, the count is the new field's index: 10 in a KDL layer,
        // 11 in an EDBS layer, where lga comes first.
        hinweisFeld_ = defn_->GetFieldCount();
        feld("hinweis", OFTString);
    }
}

Schicht::~Schicht() {
    // The reader reads through fp_, so it goes before the file is closed.
    leser_.reset();
    defn_->Release();
    VSIFCloseL(fp_);
}

void Schicht::ResetReading() {
    // Without a reader the next call makes a new one, which starts at the beginning of the file.
    // warnungen_ is left alone, so a second pass does not repeat the warnings of the first.
    leser_.reset();
    gescheitert_ = false;
    naechsterHinweis_ = 0;
    naechsterSchritt_ = 0;
}

OGRFeature* Schicht::GetNextRawFeature() {
    // After an error the layer stays at its end until ResetReading.
    if (gescheitert_) return nullptr;
    Punkt p;
    std::string grund;
    for (;;) {
        Punktleser::Schritt s;
        if (vorlauf_.behalten) {
            // the file was read once, when it was opened
            if (naechsterSchritt_ == vorlauf_.schritte.size()) {
                // A first reading that failed shows its error here, after the points that came
                // before it, just as direct reading would.
                s = vorlauf_.gelesen ? Punktleser::Schritt::ende : Punktleser::Schritt::fehler;
            } else {
                const Vorlauf::Schritt& k = vorlauf_.schritte[naechsterSchritt_++];
                p = k.p;
                s = k.grund < 0 ? Punktleser::Schritt::punkt : Punktleser::Schritt::ungueltig;
                if (k.grund >= 0) grund = vorlauf_.gruende[static_cast<std::size_t>(k.grund)];
            }
        } else {
            if (!leser_) leser_ = std::make_unique<Punktleser>(fp_, art_);
            s = leser_->naechster(p, grund);
        }
        switch (s) {
            case Punktleser::Schritt::punkt: return merkmal(p);
            case Punktleser::Schritt::ende: return nullptr;
            case Punktleser::Schritt::fehler:
                CPLError(CE_Failure, CPLE_FileIO, "Lesefehler in %s", GetDescription());
                gescheitert_ = true;
                return nullptr;
            case Punktleser::Schritt::ungueltig:
                if (streng_) {
                    CPLError(CE_Failure, CPLE_AppDefined, "Zeile %lld: %s", static_cast<long long>(p.zeile),
                             utf8(grund).c_str());
                    gescheitert_ = true;
                    return nullptr;
                }
                // a large faulty file would warn without end: ten, then one
                // that says so (the count of them came when the file opened)
                if (warnungen_ < maxWarnungen)
                    CPLError(CE_Warning, CPLE_AppDefined, "Zeile %lld: %s", static_cast<long long>(p.zeile),
                             utf8(grund).c_str());
                else if (warnungen_ == maxWarnungen)
                    CPLError(CE_Warning, CPLE_AppDefined, "weitere Warnungen unterdrückt");
                // The counter rests at 11: 0 to 9 each gave a warning, 10 gave the closing
                // sentence, and 11 gives nothing.
                if (warnungen_ <= maxWarnungen) ++warnungen_;
                break;
        }
    }
}

OGRFeature* Schicht::merkmal(const Punkt& p) {
    auto* m = new OGRFeature(defn_);
    // The id is the line number, so ids have gaps where lines give no point.
    m->SetFID(p.zeile);
    m->SetField(punkt, pk::nummer(p.f).c_str());
    m->SetField(nb, p.f.nb);
    m->SetField(nr, p.f.nr);
    m->SetField(pa, p.f.pa);
    m->SetField(va, p.f.va);
    m->SetField(ls, p.f.ls);
    m->SetField(ps, p.f.ps);
    const double rechts = pk::meter(p.f.yVk, p.f.yNk), hoch = pk::meter(p.f.xVk, p.f.xNk);
    m->SetField(y, rechts);
    m->SetField(x, hoch);
    m->SetField(zeile, static_cast<GIntBig>(p.zeile));
    if (art_ == Art::edbs) m->SetField(lga, p.lga);
    if (hinweisFeld_ >= 0) {
        const auto& h = vorlauf_.hinweise;
        while (naechsterHinweis_ < h.size() && h[naechsterHinweis_].first < p.zeile) ++naechsterHinweis_;
        if (naechsterHinweis_ < h.size() && h[naechsterHinweis_].first == p.zeile)
            m->SetField(hinweisFeld_, h[naechsterHinweis_].second.c_str());
    }
    auto* g = new OGRPoint(rechts, hoch);
    g->assignSpatialReference(srs_);
    // The feature takes ownership of the point, so it is not deleted here.
    m->SetGeometryDirectly(g);
    return m;
}

bool Schicht::gezaehlt() const {
    // a filter picks its own; a failed read or, read strictly, a line that
    // gives no point ends the features before the last point
    return m_poFilterGeom == nullptr && m_poAttrQuery == nullptr && vorlauf_.gelesen &&
           (!streng_ || vorlauf_.ungueltige == 0);
}

int Schicht::TestCapability(const char* was) {
    if (EQUAL(was, OLCStringsAsUTF8)) return TRUE;
    if (EQUAL(was, OLCFastFeatureCount)) return gezaehlt();
    if (EQUAL(was, OLCFastGetExtent)) return m_poFilterGeom == nullptr && m_poAttrQuery == nullptr && vorlauf_.gelesen;
    return FALSE;
}

GIntBig Schicht::GetFeatureCount(int genau) {
    if (gezaehlt()) return vorlauf_.punkte;
    return OGRLayer::GetFeatureCount(genau);
}

OGRErr Schicht::GetExtent(OGREnvelope* umfang, int genau) {
    if (!vorlauf_.gelesen) return OGRLayer::GetExtent(umfang, genau);
    // Without a point the envelope has no bounds to hand out.
    if (vorlauf_.punkte == 0) return OGRERR_FAILURE;
    *umfang = vorlauf_.umfang;
    return OGRERR_NONE;
}

}  // namespace pkgdal
