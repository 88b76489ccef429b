#!/usr/bin/env bash
# Time and peak memory of the hostile inputs the reliability work mends, for
# an imgtool build natively and under Wine (by default the current ones; give
# two others to measure an older build beside it).
#   tools/bench/hostile_inputs.sh [NATIVE_IMGTOOL WINDOWS_IMGTOOL.exe]
# With the two given, the empty-scans case also runs through hyperfine,
# that build beside this one.
source "$(dirname "$0")/common.sh"
"$bench_top/compile" >/dev/null
native=${1:-$IMGTOOL}
windows=${2:-$bench_top/build/win32/bin/imgtool.exe}
crashers="$bench_top/tests/fuzz/crashers"

# A 1024 x 1024 progressive file with 3000 more scans, each a DC refinement
# of every block (2 KB of zero bits).
scans="$BENCH_DATA/3000-scans.jpg"
if [ ! -f "$scans" ]; then
  python3 - "$scans" <<'PY'
import subprocess, sys
pgm = b'P5\n1024 1024\n255\n' + bytes(1024 * 1024)
base = subprocess.run(['cjpeg', '-progressive', '-grayscale'], input=pgm, capture_output=True, check=True).stdout
scan = bytes([0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x10]) + bytes(2048)
open(sys.argv[1], 'wb').write(base[:-2] + scan * 3000 + base[-2:])
PY
fi
# 2.4 MB of APP1 markers before the first scan of an 8 x 8 picture: what the
# probe reads in 4 KB buffers.
markers="$BENCH_DATA/long-markers.jpg"
if [ ! -f "$markers" ]; then
  python3 - "$markers" <<'PY'
import subprocess, sys
base = subprocess.run(['cjpeg', '-grayscale'], input=b'P5\n8 8\n255\n' + bytes(64), capture_output=True,
                      check=True).stdout
app1 = b'\xff\xe1' + (60002).to_bytes(2, 'big') + bytes(60000)
open(sys.argv[1], 'wb').write(base[:2] + app1 * 40 + base[2:])
PY
fi
empty_scans="$crashers/hundreds-of-empty-scans-16000x16000.jpg"
devices="$BENCH_DATA/devices"
mkdir -p "$devices"
cp "$crashers/rle-540-megapixel-background.bmp" "$devices/aux.bmp"
tiny="$BENCH_DATA/tiny.bmp"
/usr/bin/convert -size 8x8 xc:red "BMP3:$tiny"

bench_wine

# measure WHAT COMMAND...: the answer (imgtool's last line), wall time and
# peak memory; a command still running after 60 s is stopped.
measure() {
  local what=$1 answer
  shift
  rm -f "$BENCH_DATA/time.txt"
  answer=$(/usr/bin/time -f '%e s, %M KiB' -o "$BENCH_DATA/time.txt" timeout 60 "$@" 2>/dev/null | tr -d '\r' |
    tail -n 1 || true)
  printf '%-44s %-12s %s\n' "$what" "${answer:-(none)}" "$(cat "$BENCH_DATA/time.txt" 2>/dev/null | tail -n 1)"
}
for runner in native wine; do
  if [ $runner = native ]; then
    tool=("$native")
    null=/dev/null
  else
    tool=(wine "$windows")
    null=NUL
  fi
  echo "== $runner"
  measure "3000 scans, 1024 x 1024 progressive: decode" "${tool[@]}" decode "$scans" "$null"
  measure "600 empty scans over 16000 x 16000: decode" "${tool[@]}" decode "$empty_scans" "$null"
  measure "2.4 MB of markers: info" "${tool[@]}" info "$markers"
  measure "65500 x 65500 progressive: decode" "${tool[@]}" decode "$crashers/progressive-65500x65500.jpg" "$null"
  measure "RLE claiming 540 MB: decode" "${tool[@]}" decode "$crashers/rle-540-megapixel-background.bmp" "$null"
  measure "fit 40000 x 40000" "${tool[@]}" fit 40000 40000 "$tiny" "$null"
  [ $runner = wine ] && measure "aux.bmp (a device name): info" "${tool[@]}" info "$(winepath -w "$devices/aux.bmp")"
done

# The empty scans once more through hyperfine, the builds side by side.
if [ $# -ge 2 ]; then
  echo "== 600 empty scans over 16000 x 16000, natively"
  hyperfine --runs 3 -i -n old "$native decode $empty_scans /dev/null" -n new "$IMGTOOL decode $empty_scans /dev/null"
fi
