#!/usr/bin/env bash
# "fastdecode": imgtool fit 1920 1080 with and without --fastdecode beside
# ImageMagick's -resize, on Debian's 20-megapixel baseline and 18-megapixel
# progressive photos:
# 1. time (hyperfine) and peak memory;
# 2. quality: the PSNR of each path's result against ImageMagick's Lanczos
#    -resize of the same photo to the same size, on five photos;
# 3. a baseline JPEG of 30000 x 25000 (2.1 GiB decoded, beyond the library's
#    limit for one buffer) fitted under Wine by the Windows imgtool.
source "$(dirname "$0")/common.sh"
"$bench_top/compile" >/dev/null
kleiber=$(baseline_photo)
elephants=$(progressive_photo)
dragonfly=$(wallpaper lomiri-wallpapers-16.04 usr/share/backgrounds/Dragonfly_by_Bolly.jpg)
sunset=$(wallpaper lomiri-wallpapers-16.04 usr/share/backgrounds/sunset_by_Aitzol_Berasategi.jpg)
rhythm=$(wallpaper ukui-wallpapers usr/share/backgrounds/rhythm.jpg)
out="$BENCH_DATA/fastdecode"
mkdir -p "$out"

echo "== 1. Time and peak memory"
for photo in "$kleiber" "$elephants"; do
  echo
  echo "-- $(basename "$photo")"
  commands=("$IMGTOOL fit 1920 1080 $photo /dev/null"
            "$IMGTOOL fit 1920 1080 $photo /dev/null --fastdecode"
            "convert $photo -resize 1920x1080 ppm:/dev/null")
  hyperfine --warmup 2 --runs 10 "${commands[@]}"
  for command in "${commands[@]}"; do
    # shellcheck disable=SC2086
    peak=$( { /usr/bin/time -f %M $command > /dev/null; } 2>&1 | tail -n 1)
    echo "peak memory $((peak / 1024)) MiB: $command"
  done
done

echo
echo "== 2. PSNR against ImageMagick's Lanczos resize (dB; higher is closer)"
printf '%-36s %12s %12s %12s\n' photo size full fastdecode
for photo in "$kleiber" "$elephants" "$dragonfly" "$sunset" "$rhythm"; do
  name=$(basename "$photo" .jpg)
  "$IMGTOOL" fit 1920 1080 "$photo" "$out/$name-full.ppm" >/dev/null
  "$IMGTOOL" fit 1920 1080 "$photo" "$out/$name-fast.ppm" --fastdecode >/dev/null
  size=$(head -c 20 "$out/$name-full.ppm" | sed -n 2p | tr ' ' x)
  convert "$photo" -filter Lanczos -resize "$size!" "$out/$name-lanczos.ppm"
  psnr() { compare -metric PSNR "$1" "$out/$name-lanczos.ppm" null: 2>&1 | cut -d' ' -f1; }
  printf '%-36s %12s %12.2f %12.2f\n' "$name" "$size" "$(psnr "$out/$name-full.ppm")" "$(psnr "$out/$name-fast.ppm")"
done

echo
echo "== 3. A 30000 x 25000 baseline JPEG under Wine"
huge="$out/30000x25000.jpg"
if [ ! -f "$huge" ]; then
  # A gradient with bands, written row by row straight into cjpeg.
  perl -e 'my ($w, $h) = (30000, 25000); print "P6\n$w $h\n255\n";
    for my $y (0 .. $h - 1) { my $v = int(255 * $y / $h); my $band = ($y >> 6) & 1 ? 200 : 40;
      print pack("C3", $v, $band, 255 - $v) x $w; }' | cjpeg -quality 85 > "$huge"
fi
bench_wine
for option in "" --fastdecode; do
  start=$(date +%s%N)
  # shellcheck disable=SC2086
  result=$(wine "$bench_top/build/win32/bin/imgtool.exe" fit 1920 1080 "$(winepath -w "$huge")" \
    "$(winepath -w "$out/huge.ppm")" $option | tr -d '\r' || true)
  echo "fit 1920 1080 ${option:-(full decode)}: $result in $((($(date +%s%N) - start) / 1000000)) ms"
done
rm -f "$out/huge.ppm"
