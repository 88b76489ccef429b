#!/usr/bin/env bash
# The long soak: 1000 slide changes (or SLIDES) of Debian's wallpaper photos
# on a 1920 x 1080 screen of 24 and of 8 bits, with every effect, wipes and
# captions on, through soak.exe (the real host and controller in one process,
# with GDI accounting). Prints the GDI objects and the private memory every
# 100 slides. With --motion: the 24-bit run alone, with "motion" and
# "prefetch" (each change then takes its crossfade's second).
#   tools/bench/soak.sh [SLIDES [--motion]]
source "$(dirname "$0")/common.sh"
slides=${1:-1000}
extra=
[ "${2:-}" = --motion ] && extra='motion=1\r\nprefetch=1\r\n'

"$bench_top/compile" >/dev/null
photos="$BENCH_DATA/soak-photos"
rm -rf "$photos"
mkdir -p "$photos"
for picture in \
  "lomiri-wallpapers-20.04 usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg" \
  "mate-backgrounds usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg" \
  "lomiri-wallpapers-16.04 usr/share/backgrounds/Dragonfly_by_Bolly.jpg" \
  "lomiri-wallpapers-16.04 usr/share/backgrounds/sunset_by_Aitzol_Berasategi.jpg" \
  "ukui-wallpapers usr/share/backgrounds/rhythm.jpg" \
  "mate-backgrounds usr/share/backgrounds/mate/nature/Blinds.jpg"; do
  # shellcheck disable=SC2086
  ln "$(wallpaper $picture)" "$photos/$(basename "${picture#* }")"
done
# A BMP among them, of the same photo.
/usr/bin/convert "$photos/Blinds.jpg" -type TrueColor "BMP3:$photos/Blinds.bmp"

# soak_at DEPTH: the run on a screen of DEPTH bits, in a display and a Wine
# prefix of its own, so that both depths run side by side.
soak_at() {
  echo "== $1 bits per pixel, $slides slides"
  bench_wine "$1" 1920x1080 "soak$1"
  # mousemove=0: the first pointer report of a fresh display must not end the run.
  printf '[pictavo]\r\ndir=%s\r\nspeed=10\r\nclearscreen=1\r\nshowfname=1\r\nmousemove=0\r\n'"$extra" \
    "$(winepath -w "$photos")" > "$WINEPREFIX/drive_c/windows/ss_pictv.ini"
  wine "$bench_top/build/win32/bin/soak.exe" "$slides" 100 --check && echo "flat" || echo "NOT FLAT"
  rm -f "$WINEPREFIX/drive_c/windows/ss_pictv.ini"
}
if [ -n "$extra" ]; then
  soak_at 24
  exit
fi
(soak_at 24 > "$BENCH_DATA/soak-24.txt" 2>&1) &
(soak_at 8 > "$BENCH_DATA/soak-8.txt" 2>&1) &
wait
cat "$BENCH_DATA/soak-24.txt" "$BENCH_DATA/soak-8.txt"
