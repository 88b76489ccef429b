#!/usr/bin/env bash
# Decoding real photographs: imgtool decode beside djpeg (the same
# libjpeg-turbo, so the floor for our reader), with the peak memory of each.
source "$(dirname "$0")/common.sh"
baseline=$(baseline_photo)
progressive=$(progressive_photo)

for picture in "$baseline" "$progressive"; do
  read -r width height _ < <("$IMGTOOL" info "$picture")
  echo
  echo "== $(basename "$picture"): $width x $height, $(stat -c %s "$picture") bytes"
  hyperfine --warmup 2 --runs 10 \
    "$IMGTOOL decode $picture /dev/null" \
    "djpeg -pnm $picture > /dev/null"
  decoded=$((3 * width * height))
  for command in "$IMGTOOL decode $picture /dev/null" "djpeg -pnm $picture"; do
    peak=$( { /usr/bin/time -f %M $command > /dev/null; } 2>&1 | tail -n 1)
    echo "peak memory: $((peak / 1024)) MiB ($(( (peak * 1024 - decoded) / 1048576 )) MiB beyond the decoded picture of $((decoded / 1048576)) MiB) for: ${command%% *} ${command#* }"
  done
done
