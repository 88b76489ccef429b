#!/usr/bin/env bash
# Makes the README's screenshots from the built programs, under Wine on an
# 800 x 600 Xvfb in a prefix of its own: a slide of a picture drawn here
# with its caption, the animation shown when no picture is found, the
# options dialog and the effects dialog with its preview, the detailed
# caption with the pause mark; then on two
# monitors (Xorg's dummy driver, an 800 x 600 primary and a 600 x 800 second
# one right of it) the slide on the primary alone, and with "monitors" 1 a
# slide on each. Writes resources/screenshots/*.png.
#   tools/screenshots.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/compile" >/dev/null
source "$top/tests/wine/wine-env.sh"
bin="$top/build/win32/bin"
out="$top/resources/screenshots"
mkdir -p "$out"
trap 'rm -rf "$pictures"; rm -f "$ini"; stop_wineserver; stop_xvfb' EXIT
start_xvfb 24 800x600
use_prefix screenshots
ensure_prefix
start_wineserver
ini="$WINEPREFIX/drive_c/windows/ss_pictv.ini"
options_title="JPG/BMP Pictavo V1.8"
effects_title="Enable/Disable effects"

# Two pictures of our own: an evening sky over the sea with its sun, and the
# same at night.
pictures="$WINEPREFIX/drive_c/Pictures"
rm -rf "$pictures"
mkdir "$pictures"
scene() {
  convert -size 1200x900 gradient:"$1" \
    -fill "$3" -draw "circle 820,560 820,470" \
    \( -size 1200x300 gradient:"$2" \) -geometry +0+600 -composite \
    -fill "#ffffff40" -draw "rectangle 640,640 1000,648 rectangle 700,680 940,686 rectangle 760,720 880,724" \
    -quality 90 "$4"
}
scene "#1b2a6b-#f28c38" "#0e3a5c-#051626" "#ffd27f" "$pictures/Evening sea.jpg"
scene "#02030f-#1b2a6b" "#07162b-#010409" "#e8e8f0" "$pictures/Night sea.jpg"
folder="C:\\Pictures"

# settings KEY=VALUE...
settings() { { printf '[pictavo]\r\n'; printf '%s\r\n' "$@"; } > "$ini"; }
wait_for() {
  local i
  for i in $(seq 100); do xdotool search --name "^$1\$" 2>/dev/null | head -n 1 && return; sleep 0.1; done
  echo "screenshots: no window \"$1\"" >&2
  return 1
}
no_effects=$(for n in $(seq 40); do echo "enable$n=0"; done)

# full_screen NAME SECONDS KEY=VALUE...: the saver with these settings,
# taken SECONDS after its window came, then ended with a key.
full_screen() {
  local name=$1 pause=$2 saver
  shift 2
  settings "$@"
  wine "$bin/Pictavo.scr" /s >/dev/null 2>&1 &
  saver=$!
  wait_for "Screen Saver" >/dev/null
  sleep "$pause"
  import -window root "$out/$name.png"
  xdotool key a
  wait "$saver"
}
# shellcheck disable=SC2086
full_screen slide 2 "dir=$folder" showfname=1 mousemove=0 speed=600000 random=0 $no_effects
full_screen no-pictures 1.5 "dir=C:\\no pictures here" mousemove=0
# The detailed caption ("caption" 1) of a picture last written on
# 14 July 2019, and the pause mark (P with "keys" 1).
touch -d '2019-07-14 10:30' "$pictures/Evening sea.jpg"
# shellcheck disable=SC2086
settings "dir=$folder" showfname=1 caption=1 keys=1 mousemove=0 speed=600000 random=0 $no_effects
wine "$bin/Pictavo.scr" /s >/dev/null 2>&1 &
saver=$!
wait_for "Screen Saver" >/dev/null
sleep 2
xdotool key p
sleep 0.5
import -window root "$out/caption.png"
xdotool key Escape
wait "$saver"

# The options dialog, then the effects dialog after "Show effect".
settings "dir=$folder" showfname=1
wine "$bin/Pictavo.scr" /c >/dev/null 2>&1 &
saver=$!
options=$(wait_for "$options_title")
sleep 2  # the first count of the pictures
import -window "$options" "$out/options.png"
wine "$bin/press_button.exe" "$options_title" 1000 >/dev/null 2>&1  # Enable/Disable effects
effects=$(wait_for "$effects_title")
wine "$bin/press_button.exe" "$effects_title" 1012 >/dev/null 2>&1  # Show effect
sleep 5
import -window "$effects" "$out/effects.png"
wine "$bin/press_button.exe" "$effects_title" 2 >/dev/null 2>&1      # Done
sleep 0.5
wine "$bin/press_button.exe" "$options_title" 2 >/dev/null 2>&1      # Cancel
wait "$saver"

# Two monitors, in a prefix of their own that has seen no other screen.
stop_wineserver
start_monitors 800x600 600x800 RightOf
use_prefix screenshots-monitors
ensure_prefix
start_wineserver
pictures="$WINEPREFIX/drive_c/Pictures"
rm -rf "$pictures"
mkdir "$pictures"
scene "#1b2a6b-#f28c38" "#0e3a5c-#051626" "#ffd27f" "$pictures/Evening sea.jpg"
scene "#02030f-#1b2a6b" "#07162b-#010409" "#e8e8f0" "$pictures/Night sea.jpg"
ini="$WINEPREFIX/drive_c/windows/ss_pictv.ini"
# shellcheck disable=SC2086
full_screen one-monitor 2 "dir=$folder" showfname=1 mousemove=0 speed=600000 random=0 $no_effects
# shellcheck disable=SC2086
full_screen two-monitors 2 "dir=$folder" showfname=1 mousemove=0 speed=600000 random=0 monitors=1 $no_effects
# Smaller pictures for the README.
for picture in "$out"/*.png; do
  mogrify -strip -define png:compression-level=9 "$picture"
done
ls -l "$out"
