// ogr_PKWANDL: two read-only GDAL vector drivers, KDL (a KDL point list) and
// EDBS (an EDBS file as pkwandl writes it), one point layer per file. GDAL
// loads the plugin from its plugin folder or GDAL_DRIVER_PATH and calls
// RegisterOGRPKWANDL.
#include "schicht.h"
#include "system/ablage.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <memory>
#include <string>

namespace pkgdal {

namespace {

class Datei final : public GDALDataset {
public:
    void setze(std::unique_ptr<Schicht> s) { schicht_ = std::move(s); }
    int GetLayerCount() override { return 1; }
    OGRLayer* GetLayer(int i) override { return i == 0 ? schicht_.get() : nullptr; }
    int TestCapability(const char*) override { return FALSE; }

private:
    std::unique_ptr<Schicht> schicht_;
};

constexpr const char* optionen =
    "<OpenOptionList>"
    "  <Option name='SRS' type='string' description='Bezugssystem statt des aus den Punkten erkannten "
    "(jede Angabe, die GDAL versteht, etwa EPSG:25832)'/>"
    "  <Option name='UNGUELTIG' type='string-select' default='WARNEN' description='Zeilen, die keinen Punkt "
    "ergeben: überspringen mit einer Warnung, oder das Lesen scheitert'>"
    "    <Value>WARNEN</Value>"
    "    <Value>FEHLER</Value>"
    "  </Option>"
    "  <Option name='HINWEISE' type='boolean' default='NO' description='Feld hinweis mit den Hinweisen der Prüfung "
    "auf Vertauschtes, andere Streifen, Abseitiges und Doppeltes (hält dazu alle Punkte im Speicher)'/>"
    "</OpenOptionList>";

// The DHDN / 3-degree Gauß-Krüger zone of a strip, or null for strip 0.
OGRSpatialReference* gaussKrueger(int streifen) {
    if (streifen == 0) return nullptr;
    auto* srs = new OGRSpatialReference();
    if (srs->importFromEPSG(31464 + streifen) != OGRERR_NONE) {
        srs->Release();
        return nullptr;
    }
    return srs;
}

// Only the bytes GDAL has read of the file's start: a device or a huge file
// of another kind is never read further for the question.
template <Art art>
bool erkannt(const GDALOpenInfo* info) {
    return info->fpL != nullptr && istArt(info->pszFilename, info->pabyHeader, info->nHeaderBytes, art);
}

template <Art art>
int identify(GDALOpenInfo* info) {
    return erkannt<art>(info) ? TRUE : FALSE;
}

// The layer's name: the file's without its extension, or one of its own for
// a name that has none (/vsistdin/).
std::string schichtname(const char* datei) {
    std::string name = CPLGetBasename(datei);
    return name.empty() ? "punkte" : name;
}

template <Art art>
GDALDataset* open(GDALOpenInfo* info) {
    if (!erkannt<art>(info)) return nullptr;
    const char* treiber = art == Art::kdl ? "KDL" : "EDBS";
    // read only. Programs such as QGIS try update first and then read only:
    // that first try stays quiet, as GDAL keeps its own messages to callers
    // that ask for them.
    if (info->eAccess == GA_Update) {
        if (info->nOpenFlags & GDAL_OF_VERBOSE_ERROR)
            CPLError(CE_Failure, CPLE_NotSupported,
                     "The %s driver does not support update access to existing datasets.", treiber);
        else
            CPLDebug(treiber, "%s: nur zum Lesen zu öffnen", info->pszFilename);
        return nullptr;
    }
    const char* ungueltig = CSLFetchNameValueDef(info->papszOpenOptions, "UNGUELTIG", "WARNEN");
    if (!EQUAL(ungueltig, "WARNEN") && !EQUAL(ungueltig, "FEHLER")) {
        CPLError(CE_Failure, CPLE_IllegalArg, "UNGUELTIG=%s: erlaubt sind WARNEN und FEHLER.", ungueltig);
        return nullptr;
    }
    const bool streng = EQUAL(ungueltig, "FEHLER");

    VSILFILE* fp = info->fpL;
    info->fpL = nullptr;  // the layer's from here on
    const bool hinweise = CPLFetchBool(info->papszOpenOptions, "HINWEISE", false);
    // Standard input cannot seek back once it is read past what it keeps
    // (/vsistdin/), a pipe not at all (the bytes GDAL read of it are gone
    // from it): such a file is read once, here, and its points kept.
    const bool einmal = STARTS_WITH(info->pszFilename, "/vsistdin") || VSIFSeekL(fp, 0, SEEK_SET) != 0;
    std::string vorspann;
    if (einmal) {
        const vsi_l_offset genommen =
            std::min<vsi_l_offset>(VSIFTellL(fp), static_cast<vsi_l_offset>(info->nHeaderBytes));
        vorspann.assign(reinterpret_cast<const char*>(info->pabyHeader), static_cast<std::size_t>(genommen));
    }
    Vorlauf v;
    try {
        v = vorlauf(fp, art, hinweise, einmal, std::move(vorspann));
    } catch (const pk::Zwischendatei& z) {
        // the hints' spill file, as the programs say it
        CPLError(CE_Failure, CPLE_FileIO, "Kann die Zwischendatei in %s nicht schreiben!", z.ordner.c_str());
        VSIFCloseL(fp);
        return nullptr;
    }
    // read strictly, a file that gives fewer features than it has points
    // does not open: its line fails it here, not part way through
    if (streng && v.ungueltige > 0) {
        CPLError(CE_Failure, CPLE_AppDefined, "Zeile %lld: %s", static_cast<long long>(v.ersteUngueltige),
                 utf8(v.ersterGrund).c_str());
        VSIFCloseL(fp);
        return nullptr;
    }

    // the lines passed over are told when the file is opened, so that a
    // summary (ogrinfo -so) that reads no feature shows them too
    if (v.ungueltige == 1)
        CPLError(CE_Warning, CPLE_AppDefined, "1 ungültige Zeile übergangen, in Zeile %lld",
                 static_cast<long long>(v.ersteUngueltige));
    else if (v.ungueltige > 1)
        CPLError(CE_Warning, CPLE_AppDefined, "%lld ungültige Zeilen übergangen, die erste in Zeile %lld",
                 static_cast<long long>(v.ungueltige), static_cast<long long>(v.ersteUngueltige));
    OGRSpatialReference* srs = nullptr;
    if (const char* def = CSLFetchNameValue(info->papszOpenOptions, "SRS")) {
        srs = new OGRSpatialReference();
        if (srs->SetFromUserInput(def) != OGRERR_NONE) {
            CPLError(CE_Failure, CPLE_IllegalArg, "SRS=%s: kein Bezugssystem, das GDAL kennt.", def);
            srs->Release();
            VSIFCloseL(fp);
            return nullptr;
        }
    } else {
        srs = gaussKrueger(v.lage.streifen());
        // the zone is not in the file: the user names it, and is told how
        if (v.lage.lage() == pk::lage::Zaehlung::Lage::utm)
            CPLError(CE_Warning, CPLE_AppDefined,
                     "ETRS89/UTM ohne Zone: mit -oo SRS=EPSG:25832 oder EPSG:25833 öffnen");
    }
    // Rechtswert is X, Hochwert Y, whatever the axis order of the system
    if (srs != nullptr) srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);

    auto d = std::make_unique<Datei>();
    d->setze(std::make_unique<Schicht>(fp, art, schichtname(info->pszFilename), srs, std::move(v), streng, hinweise,
                                       d.get()));
    if (srs != nullptr) srs->Release();
    d->SetDescription(info->pszFilename);
    return d.release();
}

template <Art art>
void registriere(const char* name, const char* langname, const char* endung) {
    if (GDALGetDriverByName(name) != nullptr) return;
    auto* t = new GDALDriver();
    t->SetDescription(name);
    t->SetMetadataItem(GDAL_DCAP_VECTOR, "YES");
    t->SetMetadataItem(GDAL_DMD_LONGNAME, langname);
    t->SetMetadataItem(GDAL_DMD_EXTENSIONS, endung);
    t->SetMetadataItem(GDAL_DCAP_VIRTUALIO, "YES");
    t->SetMetadataItem(GDAL_DMD_OPENOPTIONLIST, optionen);
    t->pfnIdentify = identify<art>;
    t->pfnOpen = open<art>;
    GetGDALDriverManager()->RegisterDriver(t);
}

}  // namespace

}  // namespace pkgdal

// The one symbol the plugin exports: GDAL's loader looks for it by the file name.
extern "C" __attribute__((visibility("default"))) void RegisterOGRPKWANDL();

void RegisterOGRPKWANDL() {
    if (!GDAL_CHECK_VERSION("ogr_PKWANDL")) return;
    pkgdal::registriere<pkgdal::Art::kdl>("KDL", "KDL-Punktliste", "kdl");
    pkgdal::registriere<pkgdal::Art::edbs>("EDBS", "EDBS-Datei (Punkte aus FEIN-Sätzen)", "edb");
}
