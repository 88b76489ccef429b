#!/usr/bin/env bash
# The transition effects on 1920 x 1080 and on 3840 x 2160: (1) natively, the
# cost of each pattern's own code with a canvas that does nothing; (2) under
# Wine, every reveal on a window of the screen's size, with its wall time
# beside the sum of its pauses and its wall time without them.
source "$(dirname "$0")/common.sh"
cmake --build "$bench_top/build/bench" --target pattern_timing >/dev/null
"$bench_top/compile" >/dev/null
for size in 1920x1080 3840x2160; do
  w=${size%x*} h=${size#*x}
  echo "== pattern code alone, native, $w x $h"
  "$bench_top/build/bench/bin/pattern_timing" "$w" "$h"
  echo
  bench_wine 24 "$size" test
  echo "== reveals on a $w x $h window under Wine"
  wine "$bench_top/build/win32/bin/reveal_timing.exe" "$w" "$h" | tr -d '\r'
  echo
  stop_wineserver
  stop_xvfb
done
