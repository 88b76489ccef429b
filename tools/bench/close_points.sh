#!/usr/bin/env bash
# A close at every point of a slide change, on a 1920 x 1080 screen of 24 and
# of 8 bits: the close-at-every-point tests of slide_show_tests.exe (during
# the decode, the resample, the quantizer, and every reveal and wipe at its
# first check and half-way), with the time from the close to the end of the
# handler, worst per phase. The effects keep their real pauses here.
source "$(dirname "$0")/common.sh"
"$bench_top/compile" >/dev/null
tests="$bench_top/build/win32/tests/bin/slide_show_tests.exe"
for depth in 24 8; do
  bench_wine "$depth" 1920x1080 "soak$depth"
  report="$BENCH_DATA/close-points-$depth.xml"
  PICTAVO_REAL_PAUSES=1 wine "$tests" --gtest_filter='Phases/*' "--gtest_output=xml:$(winepath -w "$report")" > /dev/null 2>&1
  echo "== $depth bits per pixel: $(grep -c '<testcase' "$report") closes, $(grep -c '<failure' "$report") failures"
  python3 - "$report" <<'PY'
import re, sys
cases = re.findall(r'<testcase name="[^"/]*/([^"]+)".*?<property name="close_ms" value="(\d+)"',
                   open(sys.argv[1]).read(), re.S)
worst = {}
for name, ms in cases:
    phase = name.split('_of_effect_')[0].replace('_', ' ')
    if phase not in worst or int(ms) > worst[phase][0]:
        worst[phase] = (int(ms), name.replace('_', ' '))
for phase, (ms, name) in worst.items():
    print(f"{phase:30s} worst {ms:4d} ms   {name}")
PY
  stop_wineserver
  stop_xvfb
done
