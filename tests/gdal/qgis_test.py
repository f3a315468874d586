#!/usr/bin/python3
"""Opens each file as QGIS's "Add vector layer" does, through QGIS's own API
(headless: QT_QPA_PLATFORM=offscreen), and prints per file the GDAL driver,
the number of features and the layer's reference system."""
import sys

from qgis.core import QgsApplication, QgsVectorLayer

app = QgsApplication([], False)
app.initQgis()
for pfad in sys.argv[1:]:
    lyr = QgsVectorLayer(pfad, "punkte", "ogr")
    if not lyr.isValid():
        sys.exit(f"{pfad}: QGIS opens no layer")
    print(lyr.dataProvider().storageType(), lyr.featureCount(), lyr.crs().authid())
    del lyr  # every layer goes before QGIS does
app.exitQgis()
