# pkvergl: two lists compared, read as pkplan reads them, and the
# comparison drawn on the same page.
set(beschreibung "Vergleich zweier KDL-Listen oder EDBS-Dateien")
set(schnittstelle 1.00)
set(namensraum pkv)
# the comparison's outcome: lists in different position systems (not
# compared), lists that differ, an input with invalid lines
set(ergebnisse lagesysteme=8 abweichung=9 ungueltig=10)
set(quellen pkvergl.cpp auftrag.cpp vergleich.cpp plan.cpp meldungen.cpp)
set(braucht pk_seite)
