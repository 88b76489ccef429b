#!/usr/bin/env bash
# The real saver under Wine on a 1920 x 1080 Xvfb of 8 and of 24 bits, shown
# hostile slides, for this build and optionally an older one beside it:
#   - a few-hundred-byte JPEG claiming 8000 x 8000 or 13600 x 13600 grey
#     pixels, shown at its own size ("reduce" 0);
#   - the 13600 x 13600 one with an Exif orientation 6 and "autorotate" 1;
#   - a folder of 20,000 files that all fail, without and with "prefetch" 1.
# For each: the time from a key to the window gone (xlatency), the worst of
# keys pressed 0.3, 0.8, ... 2.8 s into the show (the slide's decode,
# fitting, quantizing and packing fall among them), and over a run of 6 s
# ended by a key, the saver's processor time and peak memory and the
# processor time of Wine's server.
#   tools/bench/hostile_slides.sh [OLD_BIN_DIR]    (a build/win32/bin folder)
source "$(dirname "$0")/common.sh"
"$bench_top/compile" >/dev/null
xlatency=$(build_xlatency)
builds=("$bench_top/build/win32/bin")
[ $# -ge 1 ] && builds+=("$(realpath "$1")")

cases="$BENCH_DATA/hostile-slides"
if [ ! -f "$cases/.complete" ]; then
  rm -rf "$cases"
  mkdir -p "$cases"/{grey8000,grey13600,turned13600,failing}
  # A baseline grey 8 x 8 whose frame header claims more: libjpeg decodes
  # the missing data as grey.
  printf 'P5\n8 8\n255\n%s' "$(head -c 64 /dev/zero | tr '\0' '\200')" | cjpeg -grayscale > "$cases/seed.jpg"
  claim() {
    python3 - "$cases/seed.jpg" "$1" "$2" <<'PY'
import sys
d = bytearray(open(sys.argv[1], 'rb').read())
i = d.index(b'\xff\xc0')
side = int(sys.argv[2]).to_bytes(2, 'big')
d[i + 5:i + 7] = side
d[i + 7:i + 9] = side
open(sys.argv[3], 'wb').write(d)
PY
  }
  claim 8000 "$cases/grey8000/grey.jpg"
  claim 13600 "$cases/grey13600/grey.jpg"
  "$bench_top/tools/with_exif_orientation.sh" "$cases/grey13600/grey.jpg" 6 "$cases/turned13600/grey.jpg"
  for n in $(seq 20000); do echo "not a picture" > "$cases/failing/broken$n.jpg"; done
  touch "$cases/.complete"
fi

# cpu_of PID: user + system processor time in clock ticks.
cpu_of() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

for depth in 24 8; do
  bench_wine "$depth" 1920x1080 "slides$depth"
  ini="$WINEPREFIX/drive_c/windows/ss_pictv.ini"
  ticks=$(getconf CLK_TCK)
  echo "== $depth bits per pixel"
  printf '%-34s %-6s %9s %9s %9s %9s\n' case build "close ms" "saver s" "peak MiB" "server s"
  for kind in grey8000 grey13600 turned13600 failing failing-prefetch; do
    case $kind in
      grey*) extra='reduce=0\r\n' ;;
      turned*) extra='autorotate=1\r\n' ;;
      failing) extra='' ;;
      failing-prefetch) extra='prefetch=1\r\n' ;;
    esac
    printf "[pictavo]\r\ndir=%s\r\nspeed=1000\r\n$extra" "$(winepath -w "$cases/${kind%-prefetch}")" > "$ini"
    for bin in "${builds[@]}"; do
      label=new
      [ "$bin" != "${builds[0]}" ] && label=old
      worst=0
      for moment in 0.3 0.8 1.3 1.8 2.3 2.8; do
        wine "$bin/Pictavo.scr" /s >/dev/null 2>&1 &
        saver=$!
        window=$(saver_window)
        sleep "$moment"
        ms=$("$xlatency" close "$window")
        wait "$saver"
        worst=$(awk -v a="$worst" -v b="$ms" 'BEGIN { print (b > a) ? b : a }')
      done
      server=$WINESERVER_PID
      before=$(cpu_of "$server")
      /usr/bin/time -f '%U %S %M' -o "$BENCH_DATA/saver-time.txt" wine "$bin/Pictavo.scr" /s >/dev/null 2>&1 &
      timer=$!
      window=$(saver_window)
      sleep 6
      "$xlatency" close "$window" >/dev/null
      wait "$timer"
      after=$(cpu_of "$server")
      read -r user system peak < <(tail -n 1 "$BENCH_DATA/saver-time.txt")
      printf '%-34s %-6s %9s %9.2f %9d %9.2f\n' "$kind" "$label" "$worst" "$(echo "$user + $system" | bc)" \
        "$((peak / 1024))" "$(echo "($after - $before) / $ticks" | bc -l)"
    done
  done
  rm -f "$ini"
  stop_wineserver
  stop_xvfb
done
