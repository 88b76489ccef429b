#!/usr/bin/env bash
# The cost of autorotate: a 20-megapixel photo (Debian's Kleiber wallpaper,
# 6028 x 3391) given an Exif orientation, decoded by imgtool with and without
# --autorotate; the difference is the turn of the decoded picture.
source "$(dirname "$0")/common.sh"
photo=$(baseline_photo)

read -r width height _ < <("$IMGTOOL" info "$photo")
echo "== $(basename "$photo"): $width x $height"
for orientation in 3 6; do
  turned="$BENCH_DATA/kleiber-orientation-$orientation.jpg"
  "$bench_top/tools/with_exif_orientation.sh" "$photo" "$orientation" "$turned"
  echo
  echo "-- orientation $orientation"
  hyperfine --warmup 2 --runs 10 \
    "$IMGTOOL decode $turned /dev/null" \
    "$IMGTOOL decode $turned /dev/null --autorotate"
done
