#!/usr/bin/env bash
# The system's codecs (WIC under Wine) against our own JPEG reader on
# Debian's 20-megapixel baseline photo, and against ImageMagick on the same
# photo as a PNG, each a whole imgtool (or convert) run, with hyperfine.
#   tools/bench/codecs.sh [RUNS]
source "$(dirname "$0")/common.sh"
runs=${1:-5}
"$bench_top/compile" >/dev/null
photo=$(baseline_photo)
png="$BENCH_DATA/codecs.png"
[ -f "$png" ] || convert "$photo" "$png"
bench_wine 24 1024x768
tool="$bench_top/build/win32/bin/imgtool.exe"
out="$BENCH_DATA/codecs-out.ppm"
hyperfine --runs "$runs" --warmup 1 \
  -n "JPEG, our reader" "wine $tool decode $photo $out" \
  -n "JPEG, the codec" "wine $tool decode $photo $out --codec" \
  -n "PNG, the codec" "wine $tool decode $png $out" \
  -n "PNG, ImageMagick" "convert $png $out"
rm -f "$out"
