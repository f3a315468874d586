# cmake "-DSCHNITTSTELLEN=pkwandl=1.02;pkrueck=1.00;..." -DQUELLE=<source> -P schnittstellen.cmake
# The interface versions stand once, in CMakeLists.txt, and reach the programs,
# man pages and LIESMICH from there; the README and Debian's changelog say
# them in prose: each must name every program's version as CMake has it.
cmake_minimum_required(VERSION 3.25)
file(READ ${QUELLE}/README.md readme)
file(READ ${QUELLE}/debian/changelog changelog)
string(REGEX REPLACE "\n -- .*" "" neuester "${changelog}")  # the newest entry
string(REGEX REPLACE "[ \n]+" " " neuester "${neuester}")
string(REGEX REPLACE "[ \n]+" " " readme "${readme}")
foreach(paar ${SCHNITTSTELLEN})
  string(REPLACE "=" ";" paar ${paar})
  list(GET paar 0 prog)
  list(GET paar 1 version)
  string(FIND "${readme}" "\"Version ${version}\" (${prog})" stelle)
  if(stelle LESS 0)
    message(FATAL_ERROR "README.md: no \"Version ${version}\" (${prog})")
  endif()
  string(FIND "${neuester}" "${prog} ${version}" stelle)
  if(stelle LESS 0)
    message(FATAL_ERROR "debian/changelog: its newest entry names no \"${prog} ${version}\"")
  endif()
endforeach()
