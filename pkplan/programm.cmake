# pkplan: the points of either kind of file as one HTML page.
set(beschreibung "Plan der Punkte von KDL-Listen und EDBS-Dateien")
set(schnittstelle 1.00)
set(namensraum pkl)
set(quellen pkplan.cpp meldungen.cpp)
set(braucht pk_seite)
