#!/usr/bin/env bash
# Installs what the build and the tests need, and nothing that is already there.
# Idempotent: a second run only checks and returns within seconds.
# Debian packages come from the archive the machine already uses; libjpeg-turbo and
# GoogleTest for the mingw target are built from Debian's own sources into build/deps.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deps="$top/build/deps"
mingw_prefix="$deps/mingw"
stamp="$deps/.stamp"

packages=(
  cmake ninja-build g++ make pkg-config dpkg-dev
  gcc-mingw-w64-i686 g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev nasm
  wine wine32 xvfb xauth x11-utils xdotool imagemagick
  libjpeg62-turbo-dev libjpeg-turbo-progs googletest
  clang libclang-rt-14-dev hyperfine time
)

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

missing_packages() {
  local p
  for p in "${packages[@]}"; do
    # wine32 is the i386 half of Wine; everything else is native.
    local q=$p; [ "$p" = wine32 ] && q=wine32:i386
    dpkg-query -W -f='${Status}\n' "$q" 2>/dev/null | grep -q '^install ok installed' || echo "$p"
  done
}

have_deb_src() {
  grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/
}

add_deb_src() {
  # Mirror every deb entry of the archive in use as a deb-src entry.
  local f out=/etc/apt/sources.list.d/pictavo-deb-src.sources
  : > "$out.tmp"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed -e 's/^Types: *deb$/Types: deb-src/' "$f" >> "$out.tmp"
    echo >> "$out.tmp"
  done
  if [ -s /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list > /etc/apt/sources.list.d/pictavo-deb-src.list
  fi
  mv "$out.tmp" "$out"
}

install_packages() {
  local need updated=0
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
    updated=1
  fi
  if ! have_deb_src; then
    as_root bash -c "$(declare -f add_deb_src); add_deb_src"
    updated=1
  fi
  need=$(missing_packages)
  if [ -n "$need" ] || [ $updated = 1 ]; then
    as_root apt-get update -q
  fi
  if [ -n "$need" ]; then
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $need
  fi
}

toolchain_file() {
  cat > "$deps/mingw-toolchain.cmake" <<TC
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 $mingw_prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
TC
}

build_libjpeg_mingw() {
  [ -f "$mingw_prefix/lib/libjpeg.a" ] && return
  local src="$deps/src"
  rm -rf "$src/libjpeg"; mkdir -p "$src/libjpeg"
  (cd "$src/libjpeg" && apt-get source -q --download-only libjpeg-turbo && dpkg-source -x --no-check ./*.dsc tree >/dev/null)
  cmake -S "$src/libjpeg/tree" -B "$src/libjpeg/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$deps/mingw-toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$mingw_prefix" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_SIMD=ON -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DREQUIRE_SIMD=ON >/dev/null
  cmake --build "$src/libjpeg/build" >/dev/null
  cmake --install "$src/libjpeg/build" >/dev/null
}

build_gtest_mingw() {
  [ -f "$mingw_prefix/lib/libgtest.a" ] && return
  cmake -S /usr/src/googletest -B "$deps/src/gtest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$deps/mingw-toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$mingw_prefix" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON \
    -DCMAKE_CXX_FLAGS="-msse2 -mfpmath=sse" >/dev/null
  cmake --build "$deps/src/gtest-build" >/dev/null
  cmake --install "$deps/src/gtest-build" >/dev/null
}

main() {
  if [ -f "$stamp" ] && [ -z "$(missing_packages)" ] && [ -f "$mingw_prefix/lib/libjpeg.a" ] && [ -f "$mingw_prefix/lib/libgtest.a" ]; then
    return
  fi
  install_packages
  mkdir -p "$deps"
  toolchain_file
  build_libjpeg_mingw
  build_gtest_mingw
  touch "$stamp"
}

main "$@"
