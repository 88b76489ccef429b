#!/usr/bin/env bash
# "motion" under Wine with Debian's 20-megapixel baseline and 18-megapixel
# progressive photos (prefetch on, a change every 5 s):
# - on a 1920 x 1080 and a 3840 x 2160 Xvfb, with and without motion, over
#   SECONDS (60): the frames drawn a second, the work of a frame on the
#   window's thread (median, 95th percentile, longest; frame_timing.exe) and
#   the processor time of the saver, of Wine's server and of the X server
#   as shares of one core;
# - on the 1920 x 1080 screen, how fast the saver vanishes on a key (XTest,
#   to the unmap of its window) during the motion (a delay of 10 minutes, a
#   few seconds in) and during crossfades (a delay of 10 ms: one crossfade
#   follows the other), TRIALS (10) times each.
#   tools/bench/motion.sh [SECONDS [TRIALS]]
source "$(dirname "$0")/common.sh"
seconds=${1:-60}
trials=${2:-10}
"$bench_top/compile" >/dev/null
xlatency=$(build_xlatency)
folder=$(copies_of motion 3 "$(baseline_photo)" "$(progressive_photo)")
bin="$bench_top/build/win32/bin"

# cpu_ticks PID: the process's user and system time in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# settings MOTION SPEED: the prefix's ss_pictv.ini for the show.
settings() {
  printf '[pictavo]\r\ndir=%s\r\nspeed=%s\r\nrandom=0\r\nmousemove=0\r\nprefetch=1\r\nmotion=%s\r\n' \
    "$(winepath -w "$folder")" "$2" "$1" > "$WINEPREFIX/drive_c/windows/ss_pictv.ini"
}

hz=$(getconf CLK_TCK)
rows=()
for size in 1920x1080 3840x2160; do
  bench_wine 24 "$size" motion
  for motion in 0 1; do
    settings "$motion" 5000
    server_before=$(cpu_ticks "$WINESERVER_PID")
    x_before=$(cpu_ticks "$XVFB_PID")
    line=$(wine "$bin/frame_timing.exe" "$seconds" | tr -d '\r' | tail -n 1)
    server=$(( $(cpu_ticks "$WINESERVER_PID") - server_before ))
    x=$(( $(cpu_ticks "$XVFB_PID") - x_before ))
    # The two servers' shares over the run (start and close included).
    rows+=("$(printf '%-10s %-6s %s wineserver %.0f%% X %.0f%%' "$size" "$motion" "$line" \
      "$(echo "100 * $server / $hz / $seconds" | bc -l)" "$(echo "100 * $x / $hz / $seconds" | bc -l)")")
    echo "== ${rows[-1]}"
  done
  if [ "$size" = 1920x1080 ]; then
    for kind in motion crossfade; do
      if [ $kind = motion ]; then settings 1 600000; else settings 1 10; fi
      # The first slide's crossfade is over after about 2 s.
      mapfile -t results < <(close_trials "$trials" 3 2)
      mapfile -t summary < <(latency_summary "${results[@]}")
      rows+=("$(printf 'close during %-9s: median %s ms, worst %s ms (%s)' "$kind" "${summary[@]}")")
      echo "== ${rows[-1]}"
    done
  fi
  rm -f "$WINEPREFIX/drive_c/windows/ss_pictv.ini"
  stop_wineserver
  stop_xvfb
done
echo
echo "screen     motion figures (fps and frame work: frame_timing.exe; shares of one core over ${seconds} s)"
printf '%s\n' "${rows[@]}"
