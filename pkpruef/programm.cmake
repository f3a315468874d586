# pkpruef: checks what pkwandl reads, through pkwandl's own parts, and EDBS
# files, and hints at what is valid but probably wrong.
set(beschreibung "Prüfung von KDL-Listen und EDBS-Dateien")
set(schnittstelle 1.02)
set(namensraum pkp)
# with -w, a run that would end 0 but printed a hint
set(ergebnisse hinweise=31)
set(quellen pkpruef.cpp meldungen.cpp)
set(braucht pk_auftrag pk_pruefung)
