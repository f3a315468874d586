# pkaus: the points of either kind of file into CSV, GeoJSON or DXF, each
# written by a small writer of its own.
set(beschreibung "Punkte nach CSV, GeoJSON oder DXF")
set(schnittstelle 1.00)
set(namensraum pka)
set(quellen pkaus.cpp auftrag.cpp ausgabe.cpp csv.cpp geojson.cpp dxf.cpp meldungen.cpp)
set(braucht pk_seite)
