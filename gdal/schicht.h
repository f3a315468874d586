// The one point layer of a KDL list or an EDBS file, and what is known of
// the file before its features are read.
#pragma once

#include "hinweise/lage.h"
#include "punktleser.h"

#include <ogrsf_frmts.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pkgdal {

// One pass over the file before the features: the number of points, their
// extent and position, the AKND record, the first line that gives no point.
// Memory does not grow with the file, but for one that cannot seek back.
struct Vorlauf {
    std::int64_t punkte = 0;
    OGREnvelope umfang;
    pk::lage::Zaehlung lage;
    std::optional<Kopf> kopf;
    bool gelesen = true;  // false: a read failed
    std::int64_t ungueltige = 0;  // lines that give no point
    std::int64_t ersteUngueltige = 0;  // the first one's number
    std::string ersterGrund;  // its reason, code page 437
    // With the hints: each hinted point's line and its hint texts (UTF-8),
    // joined by "; ", in line order.
    std::vector<std::pair<std::int64_t, std::string>> hinweise;
    // A file that cannot seek back is read this once: its points and the
    // lines that give none are kept, in line order (`grund`: an index into
    // `gruende`, or -1 for a point).
    struct Schritt {
        Punkt p;
        std::int32_t grund = -1;
    };
    bool behalten = false;
    std::vector<Schritt> schritte;
    std::vector<std::string> gruende;
};
// `hinweise`: the points are kept for the hints until the end of the pass,
// as the check of a file keeps them; memory then grows with the file.
// `behalten`: every step kept (a file read once, fp at its start or after
// `vorspann`, the bytes already taken from it).
Vorlauf vorlauf(VSILFILE* fp, Art art, bool hinweise, bool behalten = false, std::string vorspann = {});

// Code page 437 as UTF-8.
std::string utf8(const std::string& cp437);

class Schicht final : public OGRLayer, public OGRGetNextFeatureThroughRaw<Schicht> {
    DEFINE_GET_NEXT_FEATURE_THROUGH_RAW(Schicht)

public:
    // fp is the file's, closed with the layer. srs may be null. `streng`:
    // a line that gives no point fails the read instead of a warning.
    // `hinweise`: a field with the hints of v.
    // `datei`: the dataset that holds the layer.
    Schicht(VSILFILE* fp, Art art, const std::string& name, OGRSpatialReference* srs, Vorlauf v, bool streng,
            bool hinweise, GDALDataset* datei);
    ~Schicht() override;

    void ResetReading() override;
    OGRFeature* GetNextRawFeature();
    OGRFeatureDefn* GetLayerDefn() override { return defn_; }
    int TestCapability(const char* was) override;
    GDALDataset* GetDataset() override { return datei_; }
    GIntBig GetFeatureCount(int genau) override;
    using OGRLayer::GetExtent;
    OGRErr GetExtent(OGREnvelope* umfang, int genau) override;

private:
    OGRFeature* merkmal(const Punkt& p);
    // The count is what reading all features gives.
    bool gezaehlt() const;

    VSILFILE* fp_;
    Art art_;
    OGRFeatureDefn* defn_;
    OGRSpatialReference* srs_;  // the geometry field's, or null
    Vorlauf vorlauf_;
    bool streng_;
    int hinweisFeld_ = -1;
    std::size_t naechsterHinweis_ = 0;  // in vorlauf_.hinweise, for the features in line order
    std::unique_ptr<Punktleser> leser_;
    std::size_t naechsterSchritt_ = 0;  // in vorlauf_.schritte, when they are kept
    GDALDataset* datei_;
    bool gescheitert_ = false;  // the read failed: no more features until ResetReading
    // the warnings on lines that give no point, over the layer's life: after
    // the tenth one more says the rest are suppressed
    int warnungen_ = 0;
};

}  // namespace pkgdal
