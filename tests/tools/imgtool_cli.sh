#!/usr/bin/env bash
# imgtool's fixed interface: outputs and exit statuses that scripts rely on.
#   tests/tools/imgtool_cli.sh [RUNNER] IMGTOOL
set -uo pipefail
tool=("$@")
suite="$(cd "$(dirname "$0")/../../.." && pwd)/shared/testdata/bmpsuite"
[ -d "$suite" ] || { echo "FAIL: no BMP suite at $suite"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect STATUS OUTPUT ARGS...: OUTPUT is standard output without carriage returns.
expect() {
  local status=$1 output=$2 actual code
  shift 2
  actual=$("${tool[@]}" "$@" 2>/dev/null)
  code=$?
  actual=${actual//$'\r'/}
  if [ "$code" != "$status" ] || [ "$actual" != "$output" ]; then
    echo "FAIL: imgtool $*: status $code, output '$actual' (expected $status, '$output')"
    failures=$((failures + 1))
  fi
}

cp "$suite/g/rgb24.bmp" "$work/UPPER.BMP"
expect 0 "127 64 24" info "$suite/g/rgb24.bmp"
expect 0 "127 64 24" info "$work/UPPER.BMP"
expect 0 "127 -64 8" info "$suite/g/pal8topdown.bmp"
expect 0 "error 0" decode "$suite/g/rgb24.bmp" "$work/out.ppm"
[ "$(head -c 14 "$work/out.ppm")" = "$(printf 'P6\n127 64\n255\n')" ] || { echo "FAIL: PPM header"; failures=$((failures + 1)); }
# "-" writes the same bytes to standard output, in binary mode on Windows too.
"${tool[@]}" decode "$suite/g/rgb24.bmp" - > "$work/stdout.ppm" 2>/dev/null
cmp -s -n "$(stat -c %s "$work/out.ppm")" "$work/out.ppm" "$work/stdout.ppm" ||
  { echo "FAIL: the PPM on standard output differs from the file"; failures=$((failures + 1)); }
# --autorotate turns a photo whose Exif segment says "a quarter clockwise".
/usr/bin/convert -size 32x16 xc:red "$work/plain.jpg"
{ head -c 2 "$work/plain.jpg"
  printf '\xff\xe1\x00\x22Exif\x00\x00II\x2a\x00\x08\x00\x00\x00\x01\x00'
  printf '\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00\x00\x00\x00\x00'
  tail -c +3 "$work/plain.jpg"; } > "$work/turned.jpg"
expect 0 "error 0" decode "$work/turned.jpg" "$work/turned.ppm" --autorotate
[ "$(head -c 9 "$work/turned.ppm")" = "$(printf 'P6\n16 32\n')" ] || { echo "FAIL: --autorotate"; failures=$((failures + 1)); }
expect 0 "error 0" fit 64 64 "$work/turned.jpg" "$work/fitted.ppm" --autorotate
[ "$(head -c 9 "$work/fitted.ppm")" = "$(printf 'P6\n32 64\n')" ] || { echo "FAIL: fit --autorotate"; failures=$((failures + 1)); }
expect 0 "error 0" decode "$work/turned.jpg" "$work/plain.ppm"
[ "$(head -c 9 "$work/plain.ppm")" = "$(printf 'P6\n32 16\n')" ] || { echo "FAIL: without --autorotate"; failures=$((failures + 1)); }
# --fastdecode: a reduced JPEG comes out at the same fitted size, close to the
# fit of the full decode; a BMP exactly as without it.
/usr/bin/convert -size 640x400 -seed 3 plasma: -quality 90 "$work/photo.jpg"
expect 0 "error 0" fit 100 100 "$work/photo.jpg" "$work/full.ppm"
expect 0 "error 0" fit 100 100 "$work/photo.jpg" "$work/fast.ppm" --fastdecode
[ "$(head -c 14 "$work/fast.ppm")" = "$(printf 'P6\n100 62\n255\n')" ] || { echo "FAIL: fit --fastdecode size"; failures=$((failures + 1)); }
psnr=$(/usr/bin/compare -metric PSNR "$work/full.ppm" "$work/fast.ppm" null: 2>&1 | cut -d' ' -f1)
awk -v p="$psnr" 'BEGIN { exit !(p > 25) }' || { echo "FAIL: fit --fastdecode differs (PSNR $psnr)"; failures=$((failures + 1)); }
expect 0 "error 0" fit 64 64 "$suite/g/rgb24.bmp" "$work/full.ppm"
expect 0 "error 0" fit 64 64 "$suite/g/rgb24.bmp" "$work/fast.ppm" --fastdecode
cmp -s "$work/full.ppm" "$work/fast.ppm" || { echo "FAIL: fit --fastdecode changed a BMP"; failures=$((failures + 1)); }
# A fit too large to hold is an error, not a fault.
expect 1 "error 1" fit 40000 40000 "$suite/g/rgb24.bmp" "$work/big.ppm"
expect 0 "127 64 0" info "$suite/q/rgb24png.bmp"  # the probe does not validate
expect 1 "error 6" decode "$suite/q/rgba64.bmp" "$work/out.ppm"
expect 1 "error 3" decode "$suite/b/shortfile.bmp" "$work/out.ppm"
[ -s "$work/out.ppm" ] || { echo "FAIL: no PPM for a partly decoded picture"; failures=$((failures + 1)); }
printf 'XX' > "$work/tiny.bmp"
expect 1 "error 3" info "$work/tiny.bmp"
expect 2 "" info "$work/missing.bmp"
expect 2 "" info "$work/picture.gif"
expect 2 "" decode "$suite/g/rgb24.bmp"
expect 2 "" frobnicate
expect 2 ""
"${tool[@]}" --help 2>/dev/null | grep -q "imgtool info FILE" || { echo "FAIL: --help"; failures=$((failures + 1)); }

echo "$failures failed"
[ "$failures" -eq 0 ]
