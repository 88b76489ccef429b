#!/usr/bin/env bash
# The native and the Windows build must give the same bits: fitting,
# resampling and quantizing the same pictures with both imgtools.
#   tests/imagelib/builds_agree.sh NATIVE_IMGTOOL RUNNER WINDOWS_IMGTOOL
set -uo pipefail
native=$1
windows=("${@:2}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

/usr/bin/convert -size 301x203 gradient:yellow-navy -swirl 120 "$work/photo.jpg"
/usr/bin/convert -size 2000x1000 gradient:red-blue -swirl 60 -type TrueColor "BMP3:$work/wide.bmp"

while read -r name args; do
  # shellcheck disable=SC2086
  set -- $args
  out_native=$("$native" "${@/OUT/$work/$name.native.ppm}" 2>&1)
  out_windows=$("${windows[@]}" "${@/OUT/$work/$name.windows.ppm}" 2>&1)
  out_windows=${out_windows//$'\r'/}
  if [ "$out_native" != "$out_windows" ]; then
    echo "FAIL: $name: native says '$out_native', Windows '$out_windows'"
    failures=$((failures + 1))
  elif ! cmp -s "$work/$name.native.ppm" "$work/$name.windows.ppm"; then
    echo "FAIL: $name: the pictures differ"
    failures=$((failures + 1))
  fi
done <<CASES
enlarge fit 1024 768 $work/photo.jpg OUT
reduce-511 fit 1024 768 $work/wide.bmp OUT
reduce-small fit 97 61 $work/wide.bmp OUT
no-enlarge fit 640 480 $work/photo.jpg OUT --no-enlarge
quantize-236 quantize $work/photo.jpg OUT
quantize-16 quantize $work/wide.bmp OUT 16
CASES

echo "$failures failed"
[ "$failures" -eq 0 ]
