# pkein: the points of a spreadsheet's or a computation program's CSV file
# into a KDL point list in pkrueck's layout.
set(beschreibung "CSV nach KDL")
set(schnittstelle 1.00)
set(namensraum pke)
set(quellen pkein.cpp auftrag.cpp csv.cpp werte.cpp meldungen.cpp)
set(braucht pk_format pk_lauf)
