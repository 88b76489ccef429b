#!/usr/bin/env bash
# The show on two 1920 x 1080 monitors side by side (Xorg's dummy driver
# with Xinerama, as the two-monitor test), with "monitors" 0 and 1:
# - the slide change (tick_timing.exe: tick to the end of a reveal without an
#   effect, each change on one monitor) and the peak memory of that process,
#   with and without "prefetch", for Debian's 20-megapixel baseline and
#   18-megapixel progressive photos;
# - how fast the real saver vanishes on a key and on a pointer move onto the
#   second monitor, at moments of a show changing every second with every
#   effect.
#   tools/bench/monitors.sh [CHANGES [TRIALS]]
source "$(dirname "$0")/common.sh"
changes=${1:-13}
trials=${2:-10}
"$bench_top/compile" >/dev/null
xlatency=$(build_xlatency)
photos=$(copies_of monitors 3 "$(baseline_photo)" "$(progressive_photo)")

trap 'stop_wineserver; stop_xvfb' EXIT
start_monitors 1920x1080 1920x1080 RightOf
use_prefix bench-monitors
ensure_prefix
start_wineserver
ini="$WINEPREFIX/drive_c/windows/ss_pictv.ini"

echo "slide change, tick to reveal (no effect), $changes changes after the first:"
printf '%-10s %-9s %-40s %s\n' monitors prefetch change "peak MiB"
for monitors in 0 1; do
  for prefetch in 0 1; do
    { printf '[pictavo]\r\ndir=%s\r\nspeed=1500\r\nrandom=0\r\nmousemove=0\r\nprefetch=%s\r\nmonitors=%s\r\n' \
        "$(winepath -w "$photos")" "$prefetch" "$monitors"
      echo "$no_effects"; } > "$ini"
    summary=$(/usr/bin/time -f '%M' -o "$BENCH_DATA/monitors-time.txt" \
      wine "$bench_top/build/win32/bin/tick_timing.exe" "$((changes + 1))" | tr -d '\r' | tail -n 1)
    printf '%-10s %-9s %-40s %s\n' "$monitors" "$prefetch" "$summary" "$(($(tail -n 1 "$BENCH_DATA/monitors-time.txt") / 1024))"
  done
done

echo "close latency (ms), $trials moments each:"
printf '%-10s %-22s %9s %9s  %s\n' monitors input median worst all
scr="$bench_top/build/win32/bin/Pictavo.scr"
# start_saver: the saver started once no earlier one is left; sets saver
# (its process) and window.
start_saver() {
  no_saver_window
  wine "$scr" /s >/dev/null 2>&1 &
  saver=$!
  window=$(saver_window)
}
# The pointer rests on the second monitor and each move goes from one point
# there to another. Wine learns where the pointer is only from events to its
# own windows, and a saver compares every move with where Wine believed the
# pointer was at its start; so a first saver, ended by a key, lets Wine see
# the pointer there.
xdotool mousemove 2880 540
printf '[pictavo]\r\ndir=%s\r\nmousemove=0\r\n' "$(winepath -w "$photos")" > "$ini"
start_saver
sleep 1
"$xlatency" close "$window" >/dev/null
wait "$saver"
x=2880
for monitors in 0 1; do
  printf '[pictavo]\r\ndir=%s\r\nspeed=1000\r\nshowfname=1\r\nmonitors=%s\r\n' "$(winepath -w "$photos")" "$monitors" > "$ini"
  for input in key "move on the second"; do
    results=()
    for trial in $(seq "$trials"); do
      start_saver
      sleep "$(awk -v s="$trial" 'BEGIN { srand(s); printf "%.2f", 0.5 + 4 * rand() }')"
      if [ "$input" = key ]; then
        results+=("$("$xlatency" close "$window")")
      else
        x=$((x == 2880 ? 2980 : 2880))
        results+=("$("$xlatency" move "$window" "$x" 540)")
      fi
      wait "$saver"
    done
    mapfile -t summary < <(latency_summary "${results[@]}")
    printf '%-10s %-22s %9s %9s  %s\n' "$monitors" "$input" "${summary[@]}"
  done
done
rm -f "$ini"
