#!/usr/bin/env bash
# Huge collections under Wine on a 1920 x 1080 Xvfb, this build beside an
# older one when its folder of programs is given (build/win32/bin of another
# checkout):
# 1. from starting Pictavo.scr /s to its window on screen, and from a key to
#    the window gone, while the catalogue is being built: 100,000 pictures
#    with "minsize" 1, and the drive root Z:\ (the whole file system) with
#    "recurse" 1;
# 2. from the start to the first slide on screen: a folder of 10 pictures,
#    and 100,000 pictures without the cache and with it (a second start);
# 3. the options dialog while it counts the 100,000 pictures with "minsize"
#    1: the count's time, the longest answer to a message sent from another
#    process, a second count (with the cache warm where the build has one),
#    and Cancel in the middle of a count to the dialog's end;
# 4. trees of links whose 2K links lead one level down two by two (K = 14
#    and 40): imgtool catalogue with hyperfine. (Linux follows at most 40
#    links in one path: the deepest level of K = 40 is not reached.)
#
#   tools/bench/huge_collections.sh [OLD-BIN]
source "$(dirname "$0")/common.sh"
"$bench_top/compile" >/dev/null
xlatency=$(build_xlatency)
new="$bench_top/build/win32/bin"
old=${1:-}
builds=("$new")
[ -n "$old" ] && builds+=("$(cd "$old" && pwd)")
name() { [ "$1" = "$new" ] && echo "this build" || echo "old build"; }

# 400 folders of 250 pictures (160 x 120, navy: the middle of the screen
# shows it), links to four files (a file takes at most 65,000 links); and 10
# of them in a folder of their own.
pictures="$BENCH_DATA/pictures-100k"
if [ ! -f "$pictures/.complete" ]; then
  rm -rf "$pictures"
  mkdir -p "$BENCH_DATA/pictures-10"
  for g in 1 2 3 4; do
    mkdir -p "$pictures/seed$g"
    /usr/bin/convert -size 160x120 xc:navy "$pictures/seed$g.jpg"
    for f in $(seq 250); do ln "$pictures/seed$g.jpg" "$pictures/seed$g/picture$f.jpg"; done
    for d in $(seq $((g * 100 - 99)) $((g * 100))); do cp -al "$pictures/seed$g" "$pictures/folder$d"; done
    rm -r "$pictures/seed$g" "$pictures/seed$g.jpg"
  done
  touch "$pictures/.complete"
fi
ten="$BENCH_DATA/pictures-10"
rm -f "$ten"/*
for f in $(seq 10); do ln "$pictures/folder1/picture$f.jpg" "$ten/picture$f.jpg"; done

bench_wine 24 1920x1080
ini="$WINEPREFIX/drive_c/windows/ss_pictv.ini"
settings() { { printf '[pictavo]\r\n'; printf '%s\r\n' "$@"; printf '%s' "$no_effects"; } > "$ini"; }
now_ms() { date +%s%3N; }

# on_screen SCR: starts the saver, prints the milliseconds until its window
# shows (or "> 30000"), then the time from a key to the window gone.
on_screen() {
  local start window="" shown
  start=$(now_ms)
  wine "$1/Pictavo.scr" /s >/dev/null 2>&1 &
  local saver=$!
  while [ $(($(now_ms) - start)) -lt 30000 ]; do
    window=$(xdotool search --onlyvisible --name '^Screen Saver$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.01
  done
  if [ -z "$window" ]; then
    printf '%9s  %9s\n' "> 30000" "-"
    kill "$saver"
    wineserver -k 2>/dev/null || true
    wait "$saver" 2>/dev/null || true
    start_wineserver
    return
  fi
  shown=$(($(now_ms) - start))
  sleep 0.5
  printf '%9s  %9s\n' "$shown" "$("$xlatency" close "$window")"
  wait "$saver" || true
}

echo "== 1. The window while the catalogue is built (ms: start to window on screen, key to window gone)"
for build in "${builds[@]}"; do
  settings "dir=$(winepath -w "$pictures")" minsize=1 minsizex=100 minsizey=100
  printf '%-10s %-30s ' "$(name "$build")" "100,000 pictures, minsize 1"
  on_screen "$build"
  settings 'dir=Z:\' recurse=1
  printf '%-10s %-30s ' "$(name "$build")" "the drive root Z:\\"
  on_screen "$build"
done

# first_slide SCR: the milliseconds from the start to the first slide.
first_slide() {
  local times=() run
  for run in 1 2 3 4 5; do
    "$xlatency" lit > "$BENCH_DATA/lit.txt" &
    local watcher=$!
    wine "$1/Pictavo.scr" /s >/dev/null 2>&1 &
    local saver=$!
    wait "$watcher"
    times+=("$(cat "$BENCH_DATA/lit.txt")")
    xdotool key a
    wait "$saver" || true
  done
  printf '%s ' "${times[@]}"
}

cache_file() { find "$WINEPREFIX/drive_c/users" -name catalogue.cache 2>/dev/null | head -n 1; }

echo
echo "== 2. Start to the first slide on screen (ms, 5 starts)"
for build in "${builds[@]}"; do
  settings "dir=$(winepath -w "$ten")"
  echo "$(name "$build"), 10 pictures:                  $(first_slide "$build")"
  settings "dir=$(winepath -w "$pictures")"
  echo "$(name "$build"), 100,000 pictures:             $(first_slide "$build")"
done
settings "dir=$(winepath -w "$pictures")" cache=1
rm -f "$(cache_file)"
wine "$new/Pictavo.scr" /s >/dev/null 2>&1 &
saver=$!
until [ -n "$(cache_file)" ]; do sleep 0.2; done
xdotool key a
wait "$saver" || true
echo "this build, 100,000 pictures, cache (again): $(first_slide "$new")"

echo
echo "== 3. The options dialog counting 100,000 pictures with minsize 1"
for build in "${builds[@]}"; do
  for cache in 0 1; do
    [ "$cache" = 1 ] && [ "$build" != "$new" ] && continue
    settings "dir=$(winepath -w "$pictures")" minsize=1 minsizex=100 minsizey=100 "cache=$cache"
    echo "-- $(name "$build"), cache $cache"
    wine "$build/Pictavo.scr" /c >/dev/null 2>&1 &
    saver=$!
    wine "$new/dialog_latency.exe" "JPG/BMP Pictavo V1.8"
    wait "$saver" || true
  done
done

echo
echo "== 4. Trees of links, 2K links each one level down two by two"
for k in 14 40; do
  links="$BENCH_DATA/links-$k"
  if [ ! -d "$links" ]; then
    mkdir -p "$links/.store"
    previous="$links"
    for level in $(seq "$k"); do
      mkdir "$links/.store/$level"
      ln "$pictures/folder1/picture1.jpg" "$links/.store/$level/level$level.jpg"
      ln -s "$links/.store/$level" "$previous/a"
      ln -s "$links/.store/$level" "$previous/b"
      previous="$links/.store/$level"
    done
    ln "$pictures/folder1/picture1.jpg" "$links/level0.jpg"
  fi
  printf '[pictavo]\r\ndir=%s\r\n' "$(winepath -w "$links")" > "$BENCH_DATA/links-$k.ini"
done
commands=()
for build in "${builds[@]}"; do
  for k in 14 40; do
    # The old build walks every way through: 2^14 for K = 14, never ending for 40.
    [ "$build" != "$new" ] && [ "$k" = 40 ] && continue
    cp "$BENCH_DATA/links-$k.ini" "$ini"
    echo "$(name "$build"), K = $k: $(timeout 600 wine "$build/imgtool.exe" catalogue | head -n 1 | tr -d '\r')"
    commands+=(--prepare "cp $BENCH_DATA/links-$k.ini $ini" --command-name "$(name "$build"), K = $k"
      "wine $build/imgtool.exe catalogue > /dev/null")
  done
done
hyperfine --warmup 1 --runs 5 "${commands[@]}"
rm -f "$ini"
