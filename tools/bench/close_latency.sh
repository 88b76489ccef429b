#!/usr/bin/env bash
# How fast the real saver vanishes when a key is pressed, under Wine on a
# 1920 x 1080 Xvfb (unmanaged windows): from the key (XTest) to the saver's
# window being unmapped, at idle without pictures (the floor) and at random
# moments of a show of 20-megapixel baseline and progressive photos changing
# every second with every effect and wipe enabled.
#
#   tools/bench/close_latency.sh [TRIALS]     (30 per kind by default)
source "$(dirname "$0")/common.sh"
trials=${1:-30}
"$bench_top/compile" >/dev/null
xlatency=$(build_xlatency)
baseline=$(baseline_photo)
progressive=$(progressive_photo)

shows="$BENCH_DATA/close-latency"
rm -rf "$shows"
mkdir -p "$shows/idle" "$shows/baseline" "$shows/progressive"
for n in 1 2 3 4; do
  ln "$baseline" "$shows/baseline/photo$n.jpg"
  ln "$progressive" "$shows/progressive/photo$n.jpg"
done

bench_wine 24 1920x1080
ini="$WINEPREFIX/drive_c/windows/ss_pictv.ini"
scr="$bench_top/build/win32/bin/Pictavo.scr"

printf '%-12s %7s %9s %9s  %s\n' kind trials "median ms" "worst ms" "all (ms)"
for kind in idle baseline progressive; do
  printf '[pictavo]\r\ndir=%s\r\nspeed=1000\r\nclearscreen=1\r\nshowfname=1\r\n' "$(winepath -w "$shows/$kind")" > "$ini"
  results=()
  for trial in $(seq "$trials"); do
    wine "$scr" /s >/dev/null 2>&1 &
    saver=$!
    window=$(saver_window)
    # A moment anywhere in the first few slide changes.
    sleep "$(awk -v s="$trial" 'BEGIN { srand(s); printf "%.2f", 0.5 + 4 * rand() }')"
    results+=("$("$xlatency" close "$window")")
    wait "$saver"
  done
  sorted=$(printf '%s\n' "${results[@]}" | sort -n)
  median=$(echo "$sorted" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  worst=$(echo "$sorted" | tail -n 1)
  printf '%-12s %7d %9s %9s  %s\n' "$kind" "$trials" "$median" "$worst" "$(echo "$sorted" | tr '\n' ' ')"
done
rm -f "$ini"
