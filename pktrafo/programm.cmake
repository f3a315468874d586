# pktrafo: points between Gauß-Krüger and ETRS89/UTM through PROJ's C
# library (Debian: libproj-dev; at run time libproj25 and proj-data with
# BETA2007.gsb), built when CMake finds it; for Windows on the static PROJ
# that cmake/proj-mingw.sh builds.
set(beschreibung "Umrechnung zwischen Gauß-Krüger und ETRS89/UTM")
set(schnittstelle 1.00)
set(namensraum pkt)
set(quellen pktrafo.cpp auftrag.cpp umrechnung.cpp gitter.cpp meldungen.cpp)
set(braucht pk_pruefung pk_lauf PROJ::proj)
set(paket PROJ libproj-dev)
# the C++ runtime shared, as libproj, written in C++ itself, loads it
# anyway, and one runtime in a process is what both expect
set(laufzeit geteilt)
