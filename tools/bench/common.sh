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
# The Wine prefixes and the Xvfb displays of the benchmarks that run under Wine.
source "$bench_top/tests/wine/wine-env.sh"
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

# The two photographs most benchmarks use: Debian's 6028 x 3391 baseline
# Kleiber (20 megapixels) and 5640 x 3172 progressive Elephants.
baseline_photo() { wallpaper lomiri-wallpapers-20.04 usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg; }
progressive_photo() { wallpaper mate-backgrounds usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg; }

# copies_of NAME COUNT PHOTO...: a fresh folder NAME in the scratch folder
# with COUNT links to each photo (PHOTOn.jpg); prints its path.
copies_of() {
  local folder="$BENCH_DATA/$1" count=$2 photo n
  shift 2
  rm -rf "$folder"
  mkdir -p "$folder"
  for photo in "$@"; do
    for n in $(seq "$count"); do ln "$photo" "$folder/$(basename "$photo" .jpg)$n.jpg"; done
  done
  echo "$folder"
}

# The settings lines that switch every effect off: slides come on in one copy.
no_effects=$(for n in $(seq 40); do printf 'enable%d=0\r\n' "$n"; done)

# bench_wine [DEPTH [SIZE [PREFIX]]]: an Xvfb (24 bits, 1024 x 768 unless
# told) and the Wine prefix (bench unless told) with its server, both ended
# when the script exits.
bench_wine() {
  trap 'stop_wineserver; stop_xvfb' EXIT
  start_xvfb "${1:-24}" "${2:-1024x768}"
  use_prefix "${3:-bench}"
  ensure_prefix
  start_wineserver
}

# no_saver_window: waits (about 10 s at most) until no saver window is left:
# the X server may still hold a saver's window for a moment after its
# process has ended, and the next saver's window may get the same id.
no_saver_window() {
  for _ in $(seq 500); do
    xdotool search --name '^Screen Saver$' >/dev/null 2>&1 || return 0
    sleep 0.02
  done
}

# saver_window: the full-screen window's id once it is there (about 10 s
# at most; nothing when it never comes).
saver_window() {
  local window
  for _ in $(seq 500); do
    window=$(xdotool search --name '^Screen Saver$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && { echo "$window"; return; }
    sleep 0.02
  done
}

# latency_summary TIMES...: the median, the worst and all of the times in
# ascending order, as columns: median worst all...
latency_summary() {
  local sorted
  sorted=$(printf '%s\n' "$@" | sort -n)
  echo "$sorted" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
  echo "$sorted" | tail -n 1
  echo "$sorted" | tr '\n' ' '
}

# close_trials TRIALS FROM SPAN: starts the built saver TRIALS times, each
# once no earlier one is left, and times how fast it vanishes on a key
# ($xlatency, from build_xlatency) pressed FROM to FROM + SPAN seconds after
# its window appeared, a moment of its own per trial; prints the times.
close_trials() {
  local trial saver window
  for trial in $(seq "$1"); do
    no_saver_window
    wine "$bench_top/build/win32/bin/Pictavo.scr" /s >/dev/null 2>&1 &
    saver=$!
    window=$(saver_window)
    sleep "$(awk -v s="$trial" -v from="$2" -v span="$3" 'BEGIN { srand(s); printf "%.2f", from + span * rand() }')"
    "$xlatency" close "$window"
    wait "$saver"
  done
}

# build_xlatency: the X client that times the screen's changes
# (tools/bench/xlatency.c), with the X libraries it needs; prints its path.
build_xlatency() {
  local package
  for package in libx11-dev libxtst-dev; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$package" >/dev/null
  done
  cc -O2 -o "$bench_top/build/bench/xlatency" "$bench_top/tools/bench/xlatency.c" -lX11 -lXtst
  echo "$bench_top/build/bench/xlatency"
}

# catalogue_tree: a tree of 100,000 files (400 folders of 250 files: JPEG
# and BMP files with small valid headers, and text files), made once; prints
# its path.
catalogue_tree() {
  local tree="$BENCH_DATA/tree-100k" d f folder
  if [ ! -f "$tree/.complete" ]; then
    rm -rf "$tree"
    mkdir -p "$tree"
    /usr/bin/convert -size 160x120 xc:navy "$tree/seed.jpg"
    /usr/bin/convert -size 160x120 xc:navy -type TrueColor "BMP3:$tree/seed.bmp"
    echo text > "$tree/seed.txt"
    for d in $(seq 400); do
      folder="$tree/group$((d % 20))/folder$d"
      mkdir -p "$folder"
      for f in $(seq 250); do
        case $((f % 5)) in
          0 | 1) ln "$tree/seed.jpg" "$folder/picture$f.jpg" ;;
          2 | 3) ln "$tree/seed.bmp" "$folder/picture$f.bmp" ;;
          *) ln "$tree/seed.txt" "$folder/note$f.txt" ;;
        esac
      done
    done
    rm "$tree/seed.jpg" "$tree/seed.bmp" "$tree/seed.txt"
    touch "$tree/.complete"
  fi
  echo "$tree"
}
