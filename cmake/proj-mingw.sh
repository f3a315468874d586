#!/usr/bin/env bash
# cmake/proj-mingw.sh: a static PROJ and SQLite for the Windows cross build
# (x86_64-w64-mingw32, posix threads, as cmake/mingw-w64.cmake), built from
# Debian 12's source packages, once, into the user's cache; prints that
# folder, which `cmake --preset windows -DPK_PROJ_MINGW=...` (or the
# environment variable PK_PROJ_MINGW) takes. A later call finds the stamp
# that a complete build writes last and prints the folder at once.
#
#   cmake/proj-mingw.sh            build unless the cache holds this build
#   cmake/proj-mingw.sh --neu      build anew, whatever the cache holds
#   cmake/proj-mingw.sh --zweimal  build twice, in folders of other names and
#                                  depths, and compare libproj.a,
#                                  libsqlite3.a and proj.db byte for byte;
#                                  the first goes into the cache
#
# The sources come through apt (each file checked against the hashes of the
# archive's signed Sources index), and dpkg-source unpacks them only when the
# .dsc's OpenPGP signature is good by debian-keyring and every file matches
# the sizes and checksums the .dsc names. PROJ without TIFF, curl, its
# programs and tests, its proj.db made by Debian's native sqlite3; installed
# for the fixed prefix /opt/pkwandl-mingw/proj-<version>, so that the data
# folder compiled into libproj.a is the same on every machine; the build
# folders mapped away (-ffile-prefix-map), archives in ar's deterministic
# mode. Installs what it needs from Debian when missing, and apt's deb-src
# entries when the machine has none.
set -euo pipefail

proj_deb=9.1.1-1
sqlite_deb=3.40.1-2+deb12u2
proj_version=${proj_deb%-*}
sqlite_version=${sqlite_deb%%-*}
prefix=/opt/pkwandl-mingw/proj-$proj_version
cache=${XDG_CACHE_HOME:-$HOME/.cache}/pkwandl/proj-mingw-$proj_version-sqlite-$sqlite_version
ziel=x86_64-w64-mingw32
# what went into the build: a changed version or recipe builds anew
kennung="proj $proj_deb sqlite3 $sqlite_deb $(sha256sum "$0" | cut -d' ' -f1)"

neu=0 zweimal=0
for a in "$@"; do
  case $a in
    --neu) neu=1 ;;
    --zweimal) zweimal=1 ;;
    *) echo "Aufruf: $0 [--neu | --zweimal]" >&2; exit 2 ;;
  esac
done

fertig() { [ "$(cat "$cache/.fertig" 2>/dev/null)" = "$kennung" ]; }
if [ $neu = 0 ] && [ $zweimal = 0 ] && fertig; then
  echo "$cache"
  exit 0
fi

# one build at a time into the cache; a second call waits and then finds it
mkdir -p "${cache%/*}"
exec 9>"${cache%/*}/.proj-mingw.lock"
flock 9
if [ $neu = 0 ] && [ $zweimal = 0 ] && fertig; then
  echo "$cache"
  exit 0
fi
# what a build killed before its end left behind
rm -rf "${cache%/*}"/.bau-*
start=$SECONDS
sagen() { echo "proj-mingw: $*" >&2; }

sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
apt_aktuell=0
apt_update() {
  [ $apt_aktuell = 1 ] || $sudo apt-get update -qq
  apt_aktuell=1
}
fehlt=()
for p in dpkg-dev debian-keyring tcl sqlite3 gcc make cmake xz-utils gcc-mingw-w64-x86-64 g++-mingw-w64-x86-64; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || fehlt+=("$p")
done
if [ ${#fehlt[@]} -gt 0 ]; then
  sagen "installiert ${fehlt[*]}"
  apt_update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends "${fehlt[@]}" >/dev/null
fi

# apt's deb-src entries beside the machine's deb ones, in a file of their own
if ! apt-get indextargets --format '$(CREATED_BY)' | grep -qx Sources; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/pkwandl-deb-src.sources >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/pkwandl-deb-src.list >/dev/null
  fi
  sagen "deb-src-Einträge ergänzt"
  apt_aktuell=0
  apt_update
fi

# the build's folders beside the cache, so that the result moves into place
# by a rename
arbeit=$(mktemp -d "${cache%/*}/.bau-XXXXXX")
trap 'rm -rf "$arbeit"' EXIT

quellen=$arbeit/quellen
mkdir "$quellen"
holen() {
  # the folder is this build's own, not apt's sandbox user's
  (cd "$quellen" && apt-get source --download-only -qq -o APT::Sandbox::User="$(id -un)" \
    "proj=$proj_deb" "sqlite3=$sqlite_deb") >"$quellen/protokoll" 2>&1
}
if ! holen; then
  apt_update
  holen || { cat "$quellen/protokoll" >&2
             sagen "proj $proj_deb oder sqlite3 $sqlite_deb nicht im Archiv: die Versionen oben in $0 anpassen"
             exit 1; }
fi

export LC_ALL=C TZ=UTC
umask 022

# bauen DIR: sources unpacked, SQLite's amalgamation and PROJ built and
# installed into DIR/stage$prefix; the steps' output in DIR/protokoll
bauen() {
  local w=$1
  mkdir -p "$w"
  local log=$w/protokoll stage=$w/stage
  local karte="-ffile-prefix-map=$w=/opt/pkwandl-mingw/bau"
  {
    dpkg-source --require-valid-signature -x "$quellen/proj_$proj_deb.dsc" "$w/proj-quelle"
    dpkg-source --require-valid-signature -x "$quellen/sqlite3_$sqlite_deb.dsc" "$w/sqlite-quelle"
  } >>"$log" 2>&1 || { tail -n 20 "$log" >&2; return 1; }
  SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$w/proj-quelle/debian/changelog" -STimestamp)
  export SOURCE_DATE_EPOCH

  # SQLite: its source tree's amalgamation (made by native tools and tclsh),
  # one object with SQLite's own defaults
  mkdir "$w/sqlite"
  (cd "$w/sqlite" && "$w/sqlite-quelle/configure" --disable-tcl --disable-readline &&
     make -j"$(nproc)" sqlite3.c sqlite3.h) >>"$log" 2>&1 || { tail -n 20 "$log" >&2; return 1; }
  mkdir -p "$stage$prefix/lib" "$stage$prefix/include"
  cp "$w/sqlite/sqlite3.h" "$w/sqlite-quelle/src/sqlite3ext.h" "$stage$prefix/include/"
  # compiled beside PROJ's configure and build, which need only its header
  (cd "$w/sqlite" && $ziel-gcc-posix -O2 "$karte" -c sqlite3.c -o sqlite3.o &&
     $ziel-ar rcsD "$stage$prefix/lib/libsqlite3.a" sqlite3.o) >"$w/sqlite.protokoll" 2>&1 &
  local sqlite_pid=$!

  # PROJ: the library alone, static. Its static target links SQLite as
  # given, here by the path it gets in the prefix; shell32
  # (SHGetFolderPathW, for the user's data folder) goes with it, as PROJ's
  # target names no Windows library itself.
  local ar="<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>" an="<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>"
  local ranlib="<CMAKE_RANLIB> -D <TARGET>"
  if ! { cmake -S "$w/proj-quelle" -B "$w/proj" -G "Unix Makefiles" \
           -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
           -DCMAKE_C_COMPILER=$ziel-gcc-posix -DCMAKE_CXX_COMPILER=$ziel-g++-posix \
           -DCMAKE_RC_COMPILER=$ziel-windres -DCMAKE_AR="$(command -v $ziel-ar)" \
           -DCMAKE_RANLIB="$(command -v $ziel-ranlib)" \
           -DCMAKE_FIND_ROOT_PATH=/usr/$ziel -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER \
           -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY \
           -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$karte" -DCMAKE_CXX_FLAGS="$karte" \
           -DCMAKE_C_ARCHIVE_CREATE="$ar" -DCMAKE_CXX_ARCHIVE_CREATE="$ar" \
           -DCMAKE_C_ARCHIVE_APPEND="$an" -DCMAKE_CXX_ARCHIVE_APPEND="$an" \
           -DCMAKE_C_ARCHIVE_FINISH="$ranlib" -DCMAKE_CXX_ARCHIVE_FINISH="$ranlib" \
           -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_MESSAGE=NEVER \
           -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DBUILD_APPS=OFF -DBUILD_PROJSYNC=OFF \
           -DENABLE_TIFF=OFF -DENABLE_CURL=OFF -DNLOHMANN_JSON_ORIGIN=internal \
           -DEXE_SQLITE3="$(command -v sqlite3)" -DSQLITE3_INCLUDE_DIR="$stage$prefix/include" \
           -DSQLITE3_LIBRARY:STRING="$prefix/lib/libsqlite3.a;shell32" &&
         cmake --build "$w/proj" -j"$(nproc)" &&
         DESTDIR=$stage cmake --install "$w/proj"; } >>"$log" 2>&1; then
    tail -n 20 "$log" >&2
    wait $sqlite_pid || true
    return 1
  fi
  wait $sqlite_pid || { cat "$w/sqlite.protokoll" >&2; return 1; }

  # relocatable: CMake's files name SQLite in the folder they lie in, not
  # in the prefix; no proj.pc, which would ask for a sqlite3.pc, nor the
  # pages of PROJ's programs
  local d=$stage$prefix
  sed -i "s|$prefix/|\${_IMPORT_PREFIX}/|g" "$d"/lib/cmake/*/*-targets*.cmake
  rm -r "$d/lib/pkgconfig" "$d/share/man"
  if grep -rlF -e "$w" -e "$prefix" "$d/lib/cmake" "$d/include" >&2 ||
     grep -rlF "$w" "$d" >&2; then
    sagen "die Dateien oben nennen einen Ordner des Baus"
    return 1
  fi
}

if [ $zweimal = 1 ]; then
  bauen "$arbeit/a"
  sagen "erster Bau: $((SECONDS - start)) s"
  bauen "$arbeit/zweiter/bau/b"
  for f in lib/libproj.a lib/libsqlite3.a share/proj/proj.db; do
    cmp "$arbeit/a/stage$prefix/$f" "$arbeit/zweiter/bau/b/stage$prefix/$f" ||
      { sagen "$f: zwei Bauten, zwei Ergebnisse"; exit 1; }
  done
  sagen "zweimal gebaut, libproj.a, libsqlite3.a und proj.db gleich: $(sha256sum \
    "$arbeit/a/stage$prefix/lib/libproj.a" | cut -c1-16) $(sha256sum "$arbeit/a/stage$prefix/lib/libsqlite3.a" | cut -c1-16)"
else
  bauen "$arbeit/a"
fi

rm -rf "$cache"
mv "$arbeit/a/stage$prefix" "$cache"
echo "$kennung" >"$cache/.fertig"
sagen "gebaut in $((SECONDS - start)) s"
echo "$cache"
