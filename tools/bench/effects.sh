#!/usr/bin/env bash
# The transition effects: (1) natively, the cost of each pattern's own code on
# 1920 x 1080 with a canvas that does nothing; (2) under Wine, every reveal on
# a 1920 x 1080 window, with its wall time beside the sum of its pauses.
source "$(dirname "$0")/common.sh"
cmake --build "$bench_top/build/bench" --target pattern_timing >/dev/null
echo "== pattern code alone, native, 1920 x 1080"
"$bench_top/build/bench/bin/pattern_timing"

"$bench_top/compile" >/dev/null
bench_wine 24 1920x1080 test
echo
echo "== reveals on a 1920 x 1080 window under Wine"
wine "$bench_top/build/win32/bin/reveal_timing.exe"
