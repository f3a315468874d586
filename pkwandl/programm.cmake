# pkwandl: the KDL point list of a project into an EDBS file.
set(beschreibung "Umsetzung von KDL nach EDBS")
set(schnittstelle 1.03)
set(namensraum pkw)
set(quellen pkwandl.cpp)
# its first steps and its failures' table are shared with pkpruef
set(braucht pk_auftrag)
set(tabelle_in pk_auftrag)
