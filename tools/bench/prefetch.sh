#!/usr/bin/env bash
# The slide change under Wine on a 1920 x 1080 screen, from the slide timer's
# tick to the reveal's copy (no effect), with and without "prefetch", for
# Debian's 20-megapixel baseline and 18-megapixel progressive photos (five
# copies of each in a folder of its own), through tick_timing.exe.
#   tools/bench/prefetch.sh [CHANGES]
source "$(dirname "$0")/common.sh"
changes=${1:-9}
"$bench_top/compile" >/dev/null
baseline=$(baseline_photo)
progressive=$(progressive_photo)
bench_wine 24 1920x1080
ini="$WINEPREFIX/drive_c/windows/ss_pictv.ini"
for photo in "$baseline" "$progressive"; do
  folder=$(copies_of "prefetch-$(basename "$photo" .jpg)" 5 "$photo")
  for prefetch in 0 1; do
    { printf '[pictavo]\r\ndir=%s\r\nspeed=1500\r\nrandom=0\r\nmousemove=0\r\nprefetch=%s\r\n' \
        "$(winepath -w "$folder")" "$prefetch"
      echo "$no_effects"; } > "$ini"
    echo "== $(basename "$photo"), prefetch=$prefetch: $(wine "$bench_top/build/win32/bin/tick_timing.exe" "$changes" | tr -d '\r' | tail -n 1)"
  done
done
rm -f "$ini"
