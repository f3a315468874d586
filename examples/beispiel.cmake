# Converts the bundled example in a copy of examples/ inside the build tree:
# MUSTER.KDL to MUSTER.EDB with the defaults of MUSTER.INF, to BERG.EDB with
# another office and district, and MUSTER.EDB back to ZURUECK.KDL.
# Called by the target "beispiel" with PKWANDL, PKRUECK, QUELLE and ZIEL set.
file(REMOVE_RECURSE "${ZIEL}")
file(MAKE_DIRECTORY "${ZIEL}")
file(COPY "${QUELLE}/MUSTER.KDL" "${QUELLE}/MUSTER.INF" DESTINATION "${ZIEL}")
file(COPY_FILE "${ZIEL}/MUSTER.KDL" "${ZIEL}/BERG.KDL")

function(lauf)
  string(JOIN " " zeile ${ARGN})
  message(STATUS "${zeile}")
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${ZIEL}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit status ${rc}")
  endif()
endfunction()

set(ENV{PKWANDL} MUSTER.INF)
lauf("${PKWANDL}" MUSTER 4711)
lauf("${PKWANDL}" BERG 004712 -a=OBVI -g=bergheim)
lauf("${PKRUECK}" MUSTER ZURUECK)
file(READ "${ZIEL}/MUSTER.KDL" hin)
file(READ "${ZIEL}/ZURUECK.KDL" zurueck)
# ps (column 32) comes back as 0
string(REGEX REPLACE "(\n................................).(  )" "\\10\\2" hin "\n${hin}")
string(SUBSTRING "${hin}" 1 -1 hin)
if(NOT hin STREQUAL zurueck)
  message(FATAL_ERROR "ZURUECK.KDL differs from MUSTER.KDL beyond column 32")
endif()
message(STATUS "Beispiel in ${ZIEL}: MUSTER.EDB, BERG.EDB, ZURUECK.KDL (like MUSTER.KDL, ps 0)")
