#!/usr/bin/env bash
# Decoding a 24-bit BMP of 6000 x 4000 pixels: imgtool decode beside
# ImageMagick's decode and a plain read of the file.
source "$(dirname "$0")/common.sh"
picture="$BENCH_DATA/bench-6000x4000.bmp"
if [ ! -f "$picture" ]; then
  /usr/bin/convert -size 6000x4000 gradient:red-blue -swirl 90 -type TrueColor "BMP3:$picture"
fi
echo "picture: $picture ($("$IMGTOOL" info "$picture"), $(stat -c %s "$picture") bytes)"
hyperfine --warmup 2 --runs 10 \
  "$IMGTOOL decode $picture /dev/null" \
  "/usr/bin/convert $picture ppm:- > /dev/null" \
  "cat $picture > /dev/null"
