#!/usr/bin/env bash
# Runs the BMP reader (through imgtool) over the public BMP test suite and
# checks each file as its manifest says:
#   yes, ext-ok  decodes with error 0 to exactly ImageMagick's picture
#   garbled-ok   decodes with error 0 (the colours may be wrong)
#   refuse       error 6
#   bad          no crash and no hang (imgtool's exit status is 0 or 1)
#
#   tests/bmpsuite/check.sh [RUNNER] IMGTOOL    (RUNNER: for example wine-run)
set -uo pipefail
[ $# -ge 1 ] || { echo "usage: check.sh [RUNNER] IMGTOOL" >&2; exit 2; }
imgtool=("$@")
suite="$(cd "$(dirname "$0")/../../.." && pwd)/shared/testdata/bmpsuite"
[ -f "$suite/MANIFEST.tsv" ] || { echo "FAIL: no BMP suite at $suite"; exit 1; }
convert=/usr/bin/convert
compare=/usr/bin/compare
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 checked=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# reference FILE BPP OUT: ImageMagick's decode, on our terms.
reference() {
  local file=$1 bpp=$2 out=$3
  case "$file" in
    */pal8oversizepal.bmp)
      # ImageMagick refuses 300 colours used; it decodes a copy that says 256.
      cp "$file" "$work/oversize.bmp"
      printf '\000\001\000\000' | dd of="$work/oversize.bmp" bs=1 seek=46 conv=notrunc status=none
      file="$work/oversize.bmp" ;;
    */pal8os2v2.bmp | */pal8os2v2-sz.bmp)
      # ImageMagick reads the colour table of these OS/2 2.x files as 3-byte
      # entries and gets the colours wrong; the suite draws them from the
      # same picture as g/pal8.bmp, whose decode is the reference.
      file="$suite/g/pal8.bmp" ;;
  esac
  # ImageMagick complains about files whose size fields do not match or whose
  # RLE data ends early, but still writes its picture; only that counts.
  rm -f "$out"
  if [ "$bpp" = 16 ]; then
    # ImageMagick scales 5-bit components to 0-255; we store c * 8 + 7.
    "$convert" -define bmp:ignore-filesize=true "$file" -depth 8 -fx '(floor(u*31+0.5)*8+7)/255' "ppm:$out" 2>/dev/null
  else
    "$convert" -define bmp:ignore-filesize=true "$file" -depth 8 "ppm:$out" 2>/dev/null
  fi
  [ -s "$out" ]
}

while IFS=$'\t' read -r path header_size bpp compression width height in_scope note; do
  [ "$path" = path ] && continue
  file="$suite/$path"
  checked=$((checked + 1))
  output=$(timeout 20 "${imgtool[@]}" decode "$file" "$work/ours.ppm" 2>&1)
  status=$?
  output=${output//$'\r'/}
  case "$status" in
    0 | 1) ;;
    124) fail "$path: hangs"; continue ;;
    *) fail "$path: imgtool ended with status $status: $output"; continue ;;
  esac
  error=${output#error }
  case "$in_scope" in
    yes | ext-ok)
      if [ "$error" != 0 ]; then fail "$path: error $error"; continue; fi
      reference "$file" "$bpp" "$work/ref.ppm" || { fail "$path: no reference"; continue; }
      differing=$("$compare" -metric AE "$work/ours.ppm" "$work/ref.ppm" null: 2>&1 || true)
      [ "$differing" = 0 ] || fail "$path: $differing pixels differ from ImageMagick's decode"
      ;;
    garbled-ok) [ "$error" = 0 ] || fail "$path: error $error, expected 0" ;;
    refuse) [ "$error" = 6 ] || fail "$path: error $error, expected 6" ;;
    bad) ;;
    *) fail "$path: unknown manifest value $in_scope" ;;
  esac
  rm -f "$work/ours.ppm"
done < "$suite/MANIFEST.tsv"

echo "$checked files checked, $failures failed"
[ "$failures" -eq 0 ] && [ "$checked" -gt 0 ]
