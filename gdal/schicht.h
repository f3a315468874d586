// The one point layer of a KDL list or an EDBS file, and what is known of
// the file before its features are read.
#pragma once

#include "lage.h"
#include "punktleser.h"

#include <ogrsf_frmts.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pkg {

// One pass over the file before the features: the number of points, their
// extent and position, the AKND record. Memory does not grow with the file.
struct Vorlauf {
    std::int64_t punkte = 0;
    OGREnvelope umfang;
    pk::lage::Zaehlung lage;
    std::optional<Kopf> kopf;
    bool gelesen = true;  // false: a read failed
    // With the hints: each hinted point's line and its hint texts (UTF-8),
    // joined by "; ", in line order.
    std::vector<std::pair<std::int64_t, std::string>> hinweise;
};
// `hinweise`: the points are kept for the hints until the end of the pass,
// as the check of a file keeps them; memory then grows with the file.
Vorlauf vorlauf(VSILFILE* fp, Art art, bool hinweise);

// Code page 437 as UTF-8.
std::string utf8(const std::string& cp437);

class Schicht final : public OGRLayer, public OGRGetNextFeatureThroughRaw<Schicht> {
    DEFINE_GET_NEXT_FEATURE_THROUGH_RAW(Schicht)

public:
    // fp is the file's, closed with the layer. srs may be null. `streng`:
    // a line that gives no point fails the read instead of a warning.
    // `hinweise`: a field with the hints of v.
    Schicht(VSILFILE* fp, Art art, const std::string& name, OGRSpatialReference* srs, Vorlauf v, bool streng,
            bool hinweise);
    ~Schicht() override;

    void ResetReading() override;
    OGRFeature* GetNextRawFeature();
    OGRFeatureDefn* GetLayerDefn() override { return defn_; }
    int TestCapability(const char* was) override;
    GIntBig GetFeatureCount(int genau) override;
    using OGRLayer::GetExtent;
    OGRErr GetExtent(OGREnvelope* umfang, int genau) override;

private:
    OGRFeature* merkmal(const Punkt& p);

    VSILFILE* fp_;
    Art art_;
    OGRFeatureDefn* defn_;
    OGRSpatialReference* srs_;  // the geometry field's, or null
    Vorlauf vorlauf_;
    bool streng_;
    int hinweisFeld_ = -1;
    std::size_t naechsterHinweis_ = 0;  // in vorlauf_.hinweise, for the features in line order
    std::unique_ptr<Punktleser> leser_;
    bool gescheitert_ = false;  // the read failed: no more features until ResetReading
};

}  // namespace pkg
