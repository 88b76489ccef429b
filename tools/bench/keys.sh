#!/usr/bin/env bash
# With "keys", from Left (the slide before) and Right (the next one again)
# to the end of the change, for Debian's 20-megapixel baseline photo (three
# copies), with and without "prefetch", under Wine on a 1920 x 1080 screen
# without effects, through back_timing.exe; beside it the slide timer's
# change (tick_timing.exe) of the same photos.
#   tools/bench/keys.sh [PRESSES]
source "$(dirname "$0")/common.sh"
presses=${1:-5}
"$bench_top/compile" >/dev/null
folder=$(copies_of keys 3 "$(baseline_photo)")
bench_wine 24 1920x1080
ini="$WINEPREFIX/drive_c/windows/ss_pictv.ini"
for prefetch in 0 1; do
  { printf '[pictavo]\r\ndir=%s\r\nspeed=1500\r\nrandom=0\r\nmousemove=0\r\nkeys=1\r\nprefetch=%s\r\n' \
      "$(winepath -w "$folder")" "$prefetch"
    echo "$no_effects"; } > "$ini"
  echo "== prefetch=$prefetch, keys: $(wine "$bench_top/build/win32/bin/back_timing.exe" "$presses" | tr -d '\r' | tail -n 1)"
  echo "== prefetch=$prefetch, timer: $(wine "$bench_top/build/win32/bin/tick_timing.exe" 6 | tr -d '\r' | tail -n 1)"
done
rm -f "$ini"
