# The last step of the target "beispiel": ZURUECK.KDL, converted from
# MUSTER.EDB, must be MUSTER.KDL with ps (column 33, counted from 1) 0.
# ZIEL: the folder.
file(READ "${ZIEL}/MUSTER.KDL" hin)
file(READ "${ZIEL}/ZURUECK.KDL" zurueck)
string(REGEX REPLACE "(\n................................).(  )" "\\10\\2" hin "\n${hin}")
string(SUBSTRING "${hin}" 1 -1 hin)
if(NOT hin STREQUAL zurueck)
  message(FATAL_ERROR "ZURUECK.KDL differs from MUSTER.KDL in more than ps (column 33)")
endif()
message(STATUS "Beispiel in ${ZIEL}: MUSTER.EDB, BERG.EDB, ZURUECK.KDL (like MUSTER.KDL, ps 0)")
