// The GDAL drivers KDL and EDBS on any bytes, through /vsimem/, with and
// without the hints: Open and the feature loop end well; the count without the features is the number
// of features read; every feature's id is a line of the file; a second pass
// gives the same ids.
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <ogr_api.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define PRUEFE(x) \
    if (!(x)) std::abort()

extern "C" void RegisterOGRPKWANDL();

namespace {

std::vector<GIntBig> ids(OGRLayerH l) {
    std::vector<GIntBig> v;
    OGR_L_ResetReading(l);
    while (OGRFeatureH f = OGR_L_GetNextFeature(l)) {
        v.push_back(OGR_F_GetFID(f));
        OGR_F_Destroy(f);
    }
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterOGRPKWANDL();
    CPLPushErrorHandler(CPLQuietErrorHandler);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* d, std::size_t n) {
    if (n == 0) return 0;
    // the first byte: the name's extension, the treatment of invalid lines, the hints
    const char* name = d[0] & 1 ? "/vsimem/fuzz.kdl" : "/vsimem/fuzz.edb";
    const bool streng = d[0] & 2;
    std::size_t zeilen = 1;
    for (std::size_t i = 1; i < n; ++i) zeilen += d[i] == '\n';
    // a copy of its own, so that a read past its end is found
    auto* daten = static_cast<GByte*>(std::malloc(n));
    std::memcpy(daten, d + 1, n - 1);
    VSIFCloseL(VSIFileFromMemBuffer(name, daten, n - 1, TRUE));

    const char* treiber[] = {"KDL", "EDBS", nullptr};
    const char* optionen[] = {streng ? "UNGUELTIG=FEHLER" : "UNGUELTIG=WARNEN", d[0] & 4 ? "HINWEISE=YES" : nullptr,
                              nullptr};
    if (GDALDatasetH ds = GDALOpenEx(name, GDAL_OF_VECTOR | GDAL_OF_READONLY, treiber, optionen, nullptr)) {
        PRUEFE(GDALDatasetGetLayerCount(ds) == 1);
        OGRLayerH l = GDALDatasetGetLayer(ds, 0);
        const std::vector<GIntBig> erst = ids(l);
        for (GIntBig id : erst) PRUEFE(id >= 1 && static_cast<std::size_t>(id) <= zeilen);
        if (!streng) PRUEFE(OGR_L_GetFeatureCount(l, TRUE) == static_cast<GIntBig>(erst.size()));
        PRUEFE(ids(l) == erst);
        OGREnvelope e;
        if (OGR_L_GetExtent(l, &e, TRUE) == OGRERR_NONE) PRUEFE(e.MinX <= e.MaxX && e.MinY <= e.MaxY);
        GDALClose(ds);
    }
    VSIUnlink(name);
    return 0;
}
