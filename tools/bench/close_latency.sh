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

printf '%-12s %7s %9s %9s  %s\n' kind trials "median ms" "worst ms" "all (ms)"
for kind in idle baseline progressive; do
  printf '[pictavo]\r\ndir=%s\r\nspeed=1000\r\nclearscreen=1\r\nshowfname=1\r\n' "$(winepath -w "$shows/$kind")" > "$ini"
  # A moment anywhere in the first few slide changes.
  mapfile -t results < <(close_trials "$trials" 0.5 4)
  mapfile -t summary < <(latency_summary "${results[@]}")
  printf '%-12s %7d %9s %9s  %s\n' "$kind" "$trials" "${summary[@]}"
done
rm -f "$ini"
