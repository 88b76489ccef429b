#!/usr/bin/env bash
# 50 slide changes of the real slide show (soak.exe) over pictures of every
# kind we read, with every effect, wipes and captions on; fails when the GDI
# objects or the private memory grow, or anything is left after the close.
# With --prefetch the slides are prepared on the worker thread and JPEGs
# decoded at a reduced scale.
#   short_soak.sh SOAK.exe [--palette | --prefetch]
set -uo pipefail
soak=$1
extra=
[ "${2:-}" = --prefetch ] && extra='prefetch=1\r\nfastdecode=1\r\n'
source "$(dirname "$0")/../wine/wine-env.sh"
depth=24
[ "${2:-}" = --palette ] && depth=8
isolate test "$depth"
pictures=$(mktemp -d)
ini="$WINEPREFIX/drive_c/windows/ss_pictv.ini"
trap 'rm -rf "$pictures"; end_isolation' EXIT

/usr/bin/convert -size 1600x1200 -seed 1 plasma: -quality 85 "$pictures/baseline.jpg"
/usr/bin/convert -size 900x1400 -seed 2 plasma: -quality 85 -interlace JPEG "$pictures/progressive.jpg"
/usr/bin/convert -size 640x480 -seed 3 plasma: -type TrueColor "BMP3:$pictures/rgb.bmp"
/usr/bin/convert -size 300x200 -seed 4 plasma: -colors 200 -type Palette "BMP3:$pictures/palette.bmp"
# mousemove=0: the pointer of a fresh display must not end the run.
printf '[pictavo]\r\ndir=%s\r\nspeed=10\r\nclearscreen=1\r\nshowfname=1\r\nmousemove=0\r\n'"$extra" "$(winepath -w "$pictures")" > "$ini"
wine "$soak" 50 10 --check --no-pauses
