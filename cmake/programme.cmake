# Each program's identity and parts, read once from its folder's
# programm.cmake, in the order of PK_ALLE (CMakeLists.txt). Its fields:
#
#   beschreibung   what it does, in German: the version resource's
#                  description, and after the name in capitals the banner,
#                  the first line of every run
#   schnittstelle  the interface version (command line, messages, files)
#                  that its usage text names
#   namensraum     the namespace of its code
#   ergebnisse     name=status for each status a run ends with that is no
#                  failure, beside 0 (optional)
#   quellen        its sources, in its folder
#   braucht        the libraries it links
#   tabelle_in     a library that holds its table of failures and so needs
#                  the identity too (optional)
#   paket          a package CMake must find for it, and the Debian package
#                  that has it: without, the program is not built; nor in
#                  the Windows cross build, which has no such packages yet
#                  (optional)
#   laufzeit       "geteilt": the C++ runtime stays shared (optional)
#
# What comes of it: the program's target, with a header of its own,
# kennung/<name>.h in the build folder (the constants of
# <namensraum>::kennung), so that a change to one program's identity
# rebuilds that program alone; PK_PROGRAMME, the programs this build makes;
# PK_SCHNITTSTELLE_<name> and PK_BESCHREIBUNG_<name> for the texts CMake
# fills in (man pages, version resources, LIESMICH); programme.txt in the
# build folder, a line "name<TAB>interface version<TAB>description" per
# program built, for the checks of the packages (tests/windows, tests/msi,
# tests/paket); and pk_versionen, every program's header, for the tests
# that take in the tables of several programs.

set(PK_PROGRAMME)
add_library(pk_versionen INTERFACE)

function(pk_programm prog)
  foreach(feld beschreibung schnittstelle namensraum ergebnisse quellen braucht tabelle_in paket laufzeit)
    unset(${feld})
  endforeach()
  set(quelle ${prog}/programm.cmake)
  include(${PROJECT_SOURCE_DIR}/${quelle})
  foreach(feld beschreibung schnittstelle namensraum quellen braucht)
    if(NOT DEFINED ${feld})
      message(FATAL_ERROR "${quelle}: no ${feld}")
    endif()
  endforeach()
  if(NOT schnittstelle MATCHES "^[0-9]+\\.[0-9][0-9]$")
    message(FATAL_ERROR "${quelle}: the interface version ${schnittstelle} is not n.nn")
  endif()

  # The banner in code page 437, as the programs write their own texts: the
  # umlauts and ß as escapes, each ending its literal (a hex escape would
  # take in a letter after it); any other character outside printable ASCII
  # has no place in it.
  string(TOUPPER ${prog} gross)
  set(kopf "${gross} ${beschreibung}")
  set(probe "${kopf}")
  set(cp437 "${kopf}")
  foreach(paar "ä;84" "ö;94" "ü;81" "Ä;8E" "Ö;99" "Ü;9A" "ß;E1")
    list(GET paar 0 zeichen)
    list(GET paar 1 byte)
    string(REPLACE "${zeichen}" "" probe "${probe}")
    string(REPLACE "${zeichen}" "\\x${byte}\" \"" cp437 "${cp437}")
  endforeach()
  if(NOT probe MATCHES "^[]-~ !#-[]*$")
    message(FATAL_ERROR "${quelle}: the description \"${beschreibung}\" holds a character the console has no byte for")
  endif()

  set(statusse)
  set(namen)
  foreach(e ${ergebnisse})
    if(NOT e MATCHES "^([a-z][A-Za-z0-9]*)=([1-9][0-9]?|1[0-9][0-9]|2[0-4][0-9]|25[0-5])$")
      message(FATAL_ERROR "${quelle}: \"${e}\" is not name=status with a status from 1 to 255")
    endif()
    string(APPEND statusse "inline constexpr int ${CMAKE_MATCH_1} = ${CMAKE_MATCH_2};\n")
    list(APPEND namen ${CMAKE_MATCH_1})
  endforeach()
  list(LENGTH namen n)
  list(JOIN namen ", " namen)

  set(ordner ${PROJECT_BINARY_DIR}/kennung/${prog})
  set(text "// ${prog}'s identity, made by CMake from ${quelle}: edit that.
#pragma once

#include <array>

namespace ${namensraum}::kennung {

// the first line of every run (code page 437)
inline constexpr char kopf[] = \"${cp437}\";
// the usage text's line with the interface version
inline constexpr char version[] = \"Version ${schnittstelle}\";
// the statuses a run ends with that are no failure, beside 0
${statusse}inline constexpr std::array<int, ${n}> ergebnisse = {${namen}};

}  // namespace ${namensraum}::kennung
")
  # written only when it changes, so that the program is rebuilt only then
  set(datei ${ordner}/kennung/${prog}.h)
  set(alt "")
  if(EXISTS ${datei})
    file(READ ${datei} alt)
  endif()
  if(NOT alt STREQUAL text)
    file(WRITE ${datei} "${text}")
  endif()
  target_include_directories(pk_versionen INTERFACE ${ordner})
  foreach(bibliothek ${tabelle_in})
    target_include_directories(${bibliothek} PRIVATE ${ordner})
  endforeach()
  set(PK_SCHNITTSTELLE_${prog} ${schnittstelle} PARENT_SCOPE)
  set(PK_BESCHREIBUNG_${prog} "${beschreibung}" PARENT_SCOPE)

  if(DEFINED paket)
    list(GET paket 0 cmake_paket)
    list(GET paket 1 debian_paket)
    if(WIN32 OR CMAKE_CROSSCOMPILING)
      string(TOLOWER ${cmake_paket} klein)
      set(ort "${PK_${cmake_paket}_MINGW}")
      if(ort)
        find_package(${cmake_paket} CONFIG QUIET PATHS ${ort} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
      endif()
      if(NOT ${cmake_paket}_FOUND)
        message(STATUS "${cmake_paket} nicht gefunden: ${prog} wird nicht gebaut (PK_${cmake_paket}_MINGW=$(cmake/${klein}-mingw.sh))")
        return()
      endif()
    else()
      find_package(${cmake_paket} CONFIG QUIET)
      if(NOT ${cmake_paket}_FOUND)
        message(STATUS "${cmake_paket} nicht gefunden: ${prog} wird nicht gebaut (Debian-Paket ${debian_paket})")
        return()
      endif()
    endif()
  endif()

  list(TRANSFORM quellen PREPEND ${PROJECT_SOURCE_DIR}/${prog}/)
  add_executable(${prog} ${quellen})
  target_include_directories(${prog} PRIVATE ${PROJECT_SOURCE_DIR}/${prog} ${ordner})
  target_link_libraries(${prog} PRIVATE ${braucht})
  if(WIN32)
    # a version resource in each .exe, its interface version the one the
    # usage text names
    set(PK_PROGRAMM ${prog})
    set(PK_BESCHREIBUNG "${beschreibung}")
    set(PK_SCHNITTSTELLE ${schnittstelle})
    configure_file(${PROJECT_SOURCE_DIR}/windows/version.rc.in ${PROJECT_BINARY_DIR}/${prog}.rc @ONLY)
    target_sources(${prog} PRIVATE ${PROJECT_BINARY_DIR}/${prog}.rc)
    # static .exe files: nothing to install beside them; stripped when
    # linked and without the link's date in the header, so that every build
    # of a release gives the same files, in the ZIP as in the MSI
    target_link_options(${prog} PRIVATE -static -s -Wl,--no-insert-timestamp)
  elseif(NOT PK_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "None" AND NOT laufzeit STREQUAL "geteilt")
    # the C++ runtime linked in: a run starts in half the time, without
    # resolving the symbols of a shared libstdc++ (a distribution's package,
    # built with the type "None" and the distribution's own flags, links it
    # shared, so that its fixes reach the programs)
    target_link_options(${prog} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  set(PK_PROGRAMME ${PK_PROGRAMME} ${prog} PARENT_SCOPE)
endfunction()

if(WIN32)
  enable_language(RC)
  # the file version of each .exe, which the MSI's File table repeats
  set(PK_DATEIVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  string(REPLACE . , PK_DATEIVERSION_RC ${PK_DATEIVERSION})
  # the maintainer's name without the address, quotes doubled as the
  # resource compiler wants them
  string(REGEX REPLACE " *<.*" "" PK_FIRMA "${PK_KONTAKT}")
  string(REPLACE "\"" "\"\"" PK_FIRMA "${PK_FIRMA}")
  string(SUBSTRING ${PK_DATUM} 0 4 PK_JAHR)
endif()

foreach(prog ${PK_ALLE})
  pk_programm(${prog})
endforeach()

set(zeilen "")
foreach(prog ${PK_PROGRAMME})
  string(APPEND zeilen "${prog}\t${PK_SCHNITTSTELLE_${prog}}\t${PK_BESCHREIBUNG_${prog}}\n")
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/programme.txt "${zeilen}")
