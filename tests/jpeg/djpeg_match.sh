#!/usr/bin/env bash
# The JPEG reader must give, bit for bit, what Debian's djpeg gives for the
# same file (the same libjpeg-turbo underneath): baseline 4:4:4, 4:2:2 and
# 4:2:0, progressive, greyscale and restart-marker files made with cjpeg.
#   tests/jpeg/djpeg_match.sh [RUNNER] IMGTOOL
set -uo pipefail
tool=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# An odd-sized picture with smooth and sharp detail in every channel.
/usr/bin/convert -size 301x203 gradient:yellow-navy -swirl 120 \
  \( -size 301x203 pattern:checkerboard \) -compose overlay -composite "$work/source.ppm"

while read -r name options; do
  # shellcheck disable=SC2086
  cjpeg $options -quality 85 "$work/source.ppm" > "$work/$name.jpg"
  djpeg -rgb -pnm "$work/$name.jpg" > "$work/$name.ref.ppm"
  output=$("${tool[@]}" decode "$work/$name.jpg" "$work/$name.ppm" 2>&1)
  output=${output//$'\r'/}
  if [ "$output" != "error 0" ]; then
    echo "FAIL: $name: $output"
    failures=$((failures + 1))
  elif ! cmp -s "$work/$name.ppm" "$work/$name.ref.ppm"; then
    echo "FAIL: $name: pixels differ from djpeg's"
    failures=$((failures + 1))
  fi
done <<'CASES'
baseline-444 -sample 1x1
baseline-422 -sample 2x1
baseline-420 -sample 2x2
progressive -progressive
greyscale -grayscale
restart -restart 1 -sample 2x2
CASES

echo "$failures failed"
[ "$failures" -eq 0 ]
