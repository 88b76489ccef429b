#!/usr/bin/env bash
# The slide change with "prefetch" under Wine on a 1920 x 1080 and a
# 3840 x 2160 screen, from the slide timer's tick to the reveal's copy (no
# effect), for Debian's 20-megapixel baseline and 18-megapixel progressive
# photos (five copies of each in a folder of its own), through
# tick_timing.exe: the median change of this build and optionally of an
# older one beside it, and the 4K median over the 1080p one.
#   tools/bench/large_screen.sh [OLD_BIN_DIR [CHANGES]]    (a build/win32/bin folder)
source "$(dirname "$0")/common.sh"
"$bench_top/compile" >/dev/null
builds=("$bench_top/build/win32/bin")
labels=(new)
if [ $# -ge 1 ] && [ -n "$1" ]; then
  builds+=("$(realpath "$1")")
  labels+=(old)
fi
changes=${2:-9}
photos=("$(baseline_photo)" "$(progressive_photo)")
sizes=(1920x1080 3840x2160)
declare -A median
for size in "${sizes[@]}"; do
  bench_wine 24 "$size"
  ini="$WINEPREFIX/drive_c/windows/ss_pictv.ini"
  for photo in "${photos[@]}"; do
    name=$(basename "$photo" .jpg)
    folder=$(copies_of "prefetch-$name" 5 "$photo")
    { printf '[pictavo]\r\ndir=%s\r\nspeed=1500\r\nrandom=0\r\nmousemove=0\r\nprefetch=1\r\n' "$(winepath -w "$folder")"
      echo "$no_effects"; } > "$ini"
    for i in "${!builds[@]}"; do
      line=$(wine "${builds[$i]}/tick_timing.exe" "$changes" | tr -d '\r' | tail -n 1)
      median[$size,$name,${labels[$i]}]=$(awk '{ print $2 }' <<< "$line")
      echo "== $size $name ${labels[$i]}: $line"
    done
  done
  rm -f "$ini"
  stop_wineserver
  stop_xvfb
done

echo
printf '%-28s %-6s %12s %12s %8s\n' photo build "1080p ms" "4K ms" "4K/1080p"
for photo in "${photos[@]}"; do
  name=$(basename "$photo" .jpg)
  for label in "${labels[@]}"; do
    small=${median[${sizes[0]},$name,$label]}
    large=${median[${sizes[1]},$name,$label]}
    printf '%-28s %-6s %12s %12s %8.2f\n' "$name" "$label" "$small" "$large" "$(echo "$large / $small" | bc -l)"
  done
done
