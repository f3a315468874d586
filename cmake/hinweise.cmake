# The notices of what the static Windows programs link in besides our own
# code, taken from the licence texts of the build machine's packages:
# mingw-w64's winpthreads and the parts of its C runtime that the programs
# contain (MINGW: the package's copyright file in Debian's machine-readable
# format), and the GCC runtime with its exception (GCC: the copyright file of
# the package that holds libgcc.a and libstdc++.a). ZIEL: a UTF-8 text with
# LF line breaks.

file(READ "${MINGW}" mingw)
string(REPLACE ";" "\\;" mingw "${mingw}")
string(ASCII 1 trenner)
string(REGEX REPLACE "\n[ \t]*\n" "\n${trenner}" mingw "${mingw}")
string(REPLACE "${trenner}" ";" absaetze "${mingw}")

# The paragraph of a field "Files:" that begins with the pattern; its
# copyright lines and its licence's name and text (from the paragraph itself
# or from the paragraph that states that licence alone).
function(absatz muster)
  foreach(a IN LISTS absaetze)
    string(FIND "${a}" "Files: ${muster}\n" p)
    if(NOT p EQUAL -1)
      set(treffer "${a}")
      break()
    endif()
  endforeach()
  if(NOT DEFINED treffer)
    message(FATAL_ERROR "${MINGW}: no paragraph for ${muster}")
  endif()
  string(REGEX MATCH "Files:[^\n]*(\n[ \t][^\n]*)*" dateien "${treffer}")
  string(REGEX MATCH "Copyright:[^\n]*(\n[ \t][^\n]*)*" recht "${treffer}")
  string(REGEX MATCH "License: ([^\n]*)((\n[ \t][^\n]*)*)" lizenz "${treffer}")
  set(name "${CMAKE_MATCH_1}")
  set(text "${CMAKE_MATCH_2}")
  if(text STREQUAL "")
    foreach(a IN LISTS absaetze)
      if(a MATCHES "^\n?License: ${name}\n")
        string(REGEX MATCH "License: [^\n]*((\n[ \t][^\n]*)*)" lizenz "${a}")
        set(text "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  if(text STREQUAL "")
    message(FATAL_ERROR "${MINGW}: no text of the licence ${name}")
  endif()
  string(REGEX REPLACE "\n[ \t]\\.\n" "\n\n" text "${text}")
  string(REGEX REPLACE "\n[ \t]\\.\n" "\n\n" text "${text}")
  string(REGEX REPLACE "\n[ \t]" "\n" text "${text}")
  string(REGEX REPLACE "\n[ \t]+" "\n  " dateien "${dateien}")
  string(REGEX REPLACE "\n[ \t]+" "\n           " recht "${recht}")
  string(APPEND hinweise "${dateien}\n${recht}\nLicense: ${name}\n${text}\n\n")
  set(hinweise "${hinweise}" PARENT_SCOPE)
endfunction()

set(hinweise [[
Hinweise zu Programmteilen Dritter
==================================

Die Programme sind statisch gebunden: sie
enthalten außer dem eigenen Code (Apache License 2.0, siehe LICENSE.txt)
Teile der Laufzeitbibliotheken, mit denen sie gebaut sind. Deren
Urheberrechtsvermerke und Lizenzen stehen hier, wie die Lizenzen es
verlangen, im Wortlaut der Lizenztexte des Rechners, auf dem gebaut wurde.


1. mingw-w64: winpthreads und die C-Laufzeit
--------------------------------------------

]])
foreach(muster "mingw-w64-libraries/winpthreads/*" "mingw-w64-libraries/winpthreads/include/pthread.h"
               "mingw-w64-libraries/winpthreads/src/libgcc/dll_math.c" "*" "mingw-w64-crt/gdtoa/*"
               "mingw-w64-crt/gdtoa/qnan.c")
  absatz("${muster}")
endforeach()

# The GCC runtime (libgcc, libstdc++): GPL 3 with the runtime library
# exception, which lets the programs be passed on under their own licence.
file(READ "${GCC}" gcc)
string(REGEX MATCH "GCC RUNTIME LIBRARY EXCEPTION.*requirements of the license of GCC\\." ausnahme "${gcc}")
if(ausnahme STREQUAL "")
  message(FATAL_ERROR "${GCC}: no GCC runtime library exception")
endif()
string(APPEND hinweise [[
2. Die Laufzeit von GCC: libgcc und libstdc++
---------------------------------------------

Copyright (C) Free Software Foundation, Inc.
License: GPL-3+ mit der GCC Runtime Library Exception, Version 3.1
(https://www.gnu.org/licenses/gpl-3.0.html):

]] "${ausnahme}\n")
# pktrafo's parts: PROJ with what it bundles, as Debian's copyright file of
# proj-data (the same source) states it, SQLite, and the grid BETA2007
# (PROJ: that file, when pktrafo is built).
if(PROJ)
  file(READ "${PROJ}" proj)
  string(APPEND hinweise [[

3. PROJ (pktrafo.exe, proj.db)
------------------------------

PROJ steht unter der MIT-Lizenz; die Teile, die es mitbringt, unter den
Lizenzen, die hier bei ihren Dateien stehen:

]] "${proj}" [[


4. SQLite (pktrafo.exe)
-----------------------

SQLite ist gemeinfrei (public domain): "The author disclaims copyright to
this source code."


5. BETA2007.gsb
---------------

Das Gitter BETA2007 des Bundesamts für Kartographie und Geodäsie (BKG) und
der Vermessungsverwaltungen der Länder darf frei weitergegeben werden; es
kommt aus Debians Paket proj-data.
]])
endif()
file(WRITE "${ZIEL}" "${hinweise}")
