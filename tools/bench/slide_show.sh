#!/usr/bin/env bash
# The slide show's costs under Wine on a 1920 x 1080 Xvfb, with Debian's
# 20-megapixel baseline and 18-megapixel progressive photos:
# 1. a slide change, phase by phase, with the longest stretch between two
#    progress reports (slide_timing.exe), beside the native imgtool fit of
#    the same files (hyperfine);
# 2. the peak working set over 100 slides, in slide_timing.exe and in the
#    real saver (counted by Wine's trace of the display bitmaps it makes);
# 3. the start: from starting Pictavo.scr /s to the first slide on screen,
#    with a 10-picture folder and with the 100,000-file tree;
# 4. the effects dialog's "Show effect" up to the effect's first copy, for a
#    24-megapixel photo (Kleiber scaled to 6000 x 4000).
source "$(dirname "$0")/common.sh"
"$bench_top/compile" >/dev/null
xlatency=$(build_xlatency)
baseline=$(baseline_photo)
progressive=$(progressive_photo)
tree=$(catalogue_tree)
photo24="$BENCH_DATA/kleiber-6000x4000.jpg"
[ -f "$photo24" ] || /usr/bin/convert "$baseline" -resize '6000x4000!' -quality 92 "$photo24"
ten="$BENCH_DATA/ten-photos"
rm -rf "$ten"
mkdir -p "$ten"
for n in 1 2 3 4 5; do
  ln "$baseline" "$ten/baseline$n.jpg"
  ln "$progressive" "$ten/progressive$n.jpg"
done

bench_wine 24 1920x1080
ini="$WINEPREFIX/drive_c/windows/ss_pictv.ini"
scr="$bench_top/build/win32/bin/Pictavo.scr"
timing="$bench_top/build/win32/bin/slide_timing.exe"

echo "== 1. A slide change (the first file is read twice: the first run warms up)"
wine "$timing" "$(winepath -w "$baseline")" "$(winepath -w "$baseline")" "$(winepath -w "$progressive")" 2>/dev/null
hyperfine --warmup 1 --runs 10 \
  "$IMGTOOL fit 1920 1080 $baseline /dev/null" \
  "$IMGTOOL fit 1920 1080 $progressive /dev/null"

echo
echo "== 2. Peak working set over 100 slides"
wine "$timing" --slides 100 "$(winepath -w "$baseline")" "$(winepath -w "$progressive")" 2>/dev/null | tail -n 1
# The real saver, without effects and with the shortest delay; each slide is
# one CreateDIBitmap in Wine's bitmap trace.
{ printf '[pictavo]\r\ndir=%s\r\nspeed=10\r\nrandom=0\r\n' "$(winepath -w "$ten")"; echo "$no_effects"; } > "$ini"
trace="$BENCH_DATA/saver-trace.txt"
WINEDEBUG=trace+bitmap wine "$scr" /s 2> "$trace" >/dev/null &
saver=$!
slides=0
while [ "$slides" -lt 100 ]; do
  sleep 0.5
  slides=$(grep -c 'CreateDIBitmap' "$trace" || true)
done
pid=$(pgrep -f 'Pictavo.scr /s' | head -n 1)
peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
xdotool key a
wait "$saver" || true
echo "the saver after $slides slides: peak resident set (VmHWM) $((peak / 1024)) MiB"

echo
echo "== 3. Start to the first slide on screen (without an effect, so it shows at once)"
for folder in "$ten" "$tree"; do
  { printf '[pictavo]\r\ndir=%s\r\n' "$(winepath -w "$folder")"; echo "$no_effects"; } > "$ini"
  times=()
  for run in 1 2 3 4 5; do
    "$xlatency" lit > "$BENCH_DATA/lit.txt" &
    watcher=$!
    wine "$scr" /s >/dev/null 2>&1 &
    saver=$!
    wait "$watcher"
    times+=("$(cat "$BENCH_DATA/lit.txt")")
    xdotool key a
    wait "$saver" || true
    sleep 0.3
  done
  echo "$(basename "$folder"): $(printf '%s ms  ' "${times[@]}")"
done
rm -f "$ini"

echo
echo "== 4. The effects dialog's preview: Show effect to the first copy (tick to effect)"
wine "$timing" --target 480 360 0 "$(winepath -w "$photo24")" "$(winepath -w "$photo24")" 2>/dev/null | grep -E 'target|tick'
