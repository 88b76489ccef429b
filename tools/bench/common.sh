# Shared by the benchmarks: an optimised native build without sanitizers in
# build/bench, and a scratch folder for the pictures they make or fetch.
# shellcheck shell=bash
set -euo pipefail
bench_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
"$bench_top/tools/setup.sh"
cmake -S "$bench_top" -B "$bench_top/build/bench" -G Ninja -DPICTAVO_SANITIZE=OFF >/dev/null
cmake --build "$bench_top/build/bench" --target imgtool >/dev/null
IMGTOOL="$bench_top/build/bench/bin/imgtool"
BENCH_DATA="$bench_top/build/bench/data"
mkdir -p "$BENCH_DATA"

# wallpaper PACKAGE PATH: a real photograph from one of Debian's wallpaper
# packages, fetched with apt-get download and unpacked into the scratch
# folder once. Prints the picture's path.
wallpaper() {
  local package=$1 path=$2 unpacked="$BENCH_DATA/$1"
  if [ ! -f "$unpacked/$path" ]; then
    (cd "$BENCH_DATA" && apt-get download -q "$package" >/dev/null 2>&1 && dpkg -x "$package"_*.deb "$unpacked")
  fi
  echo "$unpacked/$path"
}
