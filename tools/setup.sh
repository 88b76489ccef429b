#!/usr/bin/env bash
# Installs what the build and the tests need, and nothing that is already there.
# Idempotent: a second run only checks and returns within seconds.
# Debian packages come from the archive the machine already uses; libjpeg-turbo and
# GoogleTest for the mingw target, and for the native 32-bit build, are built from
# Debian's own sources into build/deps.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deps="$top/build/deps"
# The win32 thread model: the posix one links winpthreads, which imports
# functions of Windows Vista (GetTickCount64) and XP.
mingw_prefix="$deps/mingw-win32"
mingw_toolchain="$deps/mingw-win32-toolchain.cmake"
native32_prefix="$deps/native32"
stamp="$deps/.stamp"

packages=(
  cmake ninja-build g++ make pkg-config dpkg-dev
  gcc-mingw-w64-i686 g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev nasm
  wine wine32 xvfb xauth x11-utils xdotool imagemagick
  libjpeg62-turbo-dev libjpeg-turbo-progs googletest
  clang libclang-rt-14-dev g++-multilib hyperfine time icoutils libxml2-utils
  # Two monitors for the tests: Xorg's dummy driver, and Xinerama for the
  # 32-bit Wine (without it Wine sees one wide monitor).
  xserver-xorg-core xserver-xorg-video-dummy libxinerama1:i386
  # The libraries the 32-bit Wine's codecs load for PNG and TIFF ("allformats").
  libpng16-16:i386 libtiff6:i386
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
  cat > "$mingw_toolchain" <<TC
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 $mingw_prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
TC
}

# The 32-bit native build: clang with -m32, so that the sanitizers check size
# arithmetic with a 32-bit size_t as on Windows; SSE2 arithmetic as there.
toolchain32_file() {
  cat > "$deps/native32-toolchain.cmake" <<TC
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_PREFIX_PATH $native32_prefix)
set(CMAKE_FIND_ROOT_PATH $native32_prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
TC
}

libjpeg_source() {
  local src="$deps/src"
  [ -d "$src/libjpeg/tree" ] && return
  rm -rf "$src/libjpeg"; mkdir -p "$src/libjpeg"
  (cd "$src/libjpeg" && apt-get source -q --download-only libjpeg-turbo && dpkg-source -x --no-check ./*.dsc tree >/dev/null)
}

# build_libjpeg PREFIX TOOLCHAIN BUILD-DIR [CMAKE OPTIONS...]: Debian's
# libjpeg-turbo, static, with SIMD.
build_libjpeg() {
  [ -f "$1/lib/libjpeg.a" ] && return
  local prefix=$1 toolchain=$2 build=$3
  shift 3
  libjpeg_source
  cmake -S "$deps/src/libjpeg/tree" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_SIMD=ON -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DREQUIRE_SIMD=ON "$@" >/dev/null
  cmake --build "$build" >/dev/null
  cmake --install "$build" >/dev/null
}

# build_gtest PREFIX TOOLCHAIN BUILD-DIR [CMAKE OPTIONS...]: GoogleTest from Debian's sources.
build_gtest() {
  [ -f "$1/lib/libgtest.a" ] && return
  local prefix=$1 toolchain=$2 build=$3
  shift 3
  cmake -S /usr/src/googletest -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DBUILD_GMOCK=ON "$@" >/dev/null
  cmake --build "$build" >/dev/null
  cmake --install "$build" >/dev/null
}

main() {
  local built=("$mingw_toolchain" "$mingw_prefix"/lib/libjpeg.a "$mingw_prefix"/lib/libgtest.a
    "$native32_prefix"/lib/libjpeg.a "$native32_prefix"/lib/libgtest.a) file ready=1
  for file in "${built[@]}"; do [ -f "$file" ] || ready=0; done
  if [ -f "$stamp" ] && [ -z "$(missing_packages)" ] && [ $ready = 1 ]; then
    return
  fi
  install_packages
  mkdir -p "$deps"
  toolchain_file
  toolchain32_file
  build_libjpeg "$mingw_prefix" "$mingw_toolchain" "$deps/src/libjpeg-win32"
  build_gtest "$mingw_prefix" "$mingw_toolchain" "$deps/src/gtest-win32" \
    -Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS="-msse2 -mfpmath=sse -include $top/tests/support/gtest_win32_threads.h"
  # Position-independent, as the native executables are.
  build_libjpeg "$native32_prefix" "$deps/native32-toolchain.cmake" "$deps/src/libjpeg-native32" \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  build_gtest "$native32_prefix" "$deps/native32-toolchain.cmake" "$deps/src/gtest-native32"
  touch "$stamp"
}

main "$@"
