# pkrueck: an EDBS file back into a KDL point list.
set(beschreibung "Umsetzung von EDBS nach KDL")
set(schnittstelle 1.01)
set(namensraum pkr)
set(quellen pkrueck.cpp meldungen.cpp)
set(braucht pk_pruefung pk_lauf)
