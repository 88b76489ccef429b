#!/usr/bin/env bash
# The system's codecs through imgtool (the Windows build under Wine): PNG of
# a palette, of 16 bits, with alpha and interlaced, the first frame of a GIF
# and a TIFF decode as ImageMagick decodes them (alpha laid on black, within
# 1 % a channel), a TIFF turned by its orientation; a file the codec refuses and one claiming a size past the
# buffer limit give errors; without the codecs (windowscodecs disabled)
# their extensions are unknown; JPEGs named .jpeg stay on our reader.
#   tests/tools/codecs.sh RUNNER IMGTOOL
set -uo pipefail
tool=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
run() { "${tool[@]}" "$@" 2>/dev/null | tr -d '\r'; }

cd "$work" || exit 1
convert -size 48x32 gradient:red-blue -colors 16 PNG8:palette.png
convert -size 48x32 gradient:'#102030-#f0e0d0' -depth 16 PNG48:deep.png
convert -size 48x32 gradient:red-lime \( -size 48x32 gradient:white-black \) -alpha off -compose copy_opacity \
  -composite PNG32:alpha.png
convert -size 48x32 gradient:yellow-navy -interlace PNG interlaced.png
convert -size 48x32 xc:red xc:lime xc:blue frames.gif
convert -size 48x32 gradient:green-white scan.tif
for picture in palette.png deep.png alpha.png interlaced.png frames.gif scan.tif; do
  out=$(run decode "$picture" "$picture.ppm")
  [ "$out" = "error 0" ] || { fail "decode $picture: $out"; continue; }
  convert "${picture}[0]" -background black -flatten -depth 8 "$picture.ref.ppm"
  differing=$(compare -metric AE -fuzz 1% "$picture.ppm" "$picture.ref.ppm" null: 2>&1)
  [ "$differing" = 0 ] || fail "$picture: $differing pixels differ from ImageMagick's decode"
done
[ "$(run info palette.png)" = "48 32 0" ] || fail "info palette.png: $(run info palette.png)"

# A TIFF that notes Exif orientation 6 (turn a quarter clockwise), turned
# with --autorotate as ImageMagick turns it.
convert -size 48x32 gradient:red-blue -orient right-top turned.tif
[ "$(run decode turned.tif turned.ppm --autorotate)" = "error 0" ] || fail "decode turned.tif --autorotate"
convert turned.tif -auto-orient -depth 8 turned.ref.ppm
differing=$(compare -metric AE -fuzz 1% turned.ppm turned.ref.ppm null: 2>&1)
[ "$differing" = 0 ] || fail "turned.tif: $differing pixels differ from ImageMagick's turned decode"

# A file the codec refuses, and a TIFF claiming 100000 x 100000 pixels.
echo "no picture" > broken.png
[ "$(run decode broken.png out.ppm)" = "error 40" ] || fail "broken.png: $(run decode broken.png out.ppm)"
# A TIFF of its header, 16 bytes of strip and its directory: 100000 x
# 100000 pixels of 3 samples of 8 bits in one strip (tags 256-259, 262,
# 273, 277-279).
printf '%b' '\x49\x49\x2a\x00\x18\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x09\x00\x00\x01\x04\x00\x01\x00\x00\x00\xa0\x86\x01\x00\x01\x01\x04\x00\x01\x00\x00\x00\xa0\x86\x01\x00\x02\x01\x03\x00\x01\x00\x00\x00\x08\x00\x00\x00\x03\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00\x06\x01\x03\x00\x01\x00\x00\x00\x02\x00\x00\x00\x11\x01\x04\x00\x01\x00\x00\x00\x08\x00\x00\x00\x15\x01\x03\x00\x01\x00\x00\x00\x03\x00\x00\x00\x16\x01\x04\x00\x01\x00\x00\x00\xa0\x86\x01\x00\x17\x01\x04\x00\x01\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00' > huge.tif
[ "$(run info huge.tif)" = "100000 100000 0" ] || fail "info huge.tif: $(run info huge.tif)"
[ "$(run decode huge.tif out.ppm)" = "error 1" ] || fail "huge.tif: $(run decode huge.tif out.ppm)"

# JPEGs named .jpeg on our own reader; the codecs' list.
convert -size 16x8 xc:gray photo.jpeg
[ "$(run info photo.jpeg)" = "16 8 0" ] || fail "info photo.jpeg: $(run info photo.jpeg)"
formats=$(run formats)
case " $(echo $formats) " in
  *" .png "*" .tif "*) ;;
  *) fail "formats: $formats" ;;
esac

# Without the codecs.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}windowscodecs=d"
[ "$(run formats)" = "error 40" ] || fail "formats without the codecs: $(run formats)"
"${tool[@]}" decode palette.png out.ppm > /dev/null 2>&1
status=$?
[ "$status" = 2 ] || fail "palette.png without the codecs: status $status, not 2 (an unknown extension)"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
