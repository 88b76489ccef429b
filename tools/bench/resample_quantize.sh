#!/usr/bin/env bash
# Fitting a 20-megapixel photo to 1920 x 1080 and quantizing a 1920 x 1080
# picture to 236 colours, beside ImageMagick doing the same.
source "$(dirname "$0")/common.sh"
photo=$(baseline_photo)
screen="$BENCH_DATA/kleiber-1920x1080.bmp"
[ -f "$screen" ] || /usr/bin/convert "$photo" -resize 1920x1080 -type TrueColor "BMP3:$screen"
echo "photo: $(basename "$photo") ($("$IMGTOOL" info "$photo")); screen picture: $("$IMGTOOL" info "$screen")"

hyperfine --warmup 2 --runs 10 \
  "$IMGTOOL decode $photo /dev/null" \
  "$IMGTOOL fit 1920 1080 $photo /dev/null" \
  "/usr/bin/convert $photo -filter Triangle -resize 1920x1080 ppm:- > /dev/null"

hyperfine --warmup 2 --runs 10 \
  "$IMGTOOL decode $screen /dev/null" \
  "$IMGTOOL quantize $screen /dev/null" \
  "/usr/bin/convert $screen -dither FloydSteinberg -colors 236 ppm:- > /dev/null"
