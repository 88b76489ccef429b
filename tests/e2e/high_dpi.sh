#!/usr/bin/env bash
# A display scaled to 150 % (144 dots per inch), in a prefix of its own: the
# saver's window covers the screen in real pixels and a picture of the
# screen's size shows pixel for pixel, never stretched. (Wine 8 treats every
# program as DPI-aware; that the system reads the saver's declaration is
# checked by manifest_tests.)
source "$(dirname "$0")/lib.sh"
e2e_setup high-dpi
work=$(mktemp -d)
trap 'rm -rf "$work"; e2e_teardown' EXIT

screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')
mkdir "$work/pictures"
convert -size "$screen" -seed 7 plasma: "BMP3:$work/pictures/screen.bmp"
convert "$work/pictures/screen.bmp" "$work/expected.png"
settings "dir=$(winepath -w "$work/pictures")" speed=600000 mousemove=0 \
  $(for n in $(seq 40); do echo "enable$n=0"; done)

start_saver "$SCR" /s
wait_window "Screen Saver" >/dev/null || fail "no window at 144 dots per inch"
differ=
deadline=$(($(now_ms) + 15000))
while [ "$(now_ms)" -lt "$deadline" ]; do
  import -window root "$work/shot.png" 2>/dev/null
  differ=$(compare -metric AE "$work/shot.png" "$work/expected.png" null: 2>&1)
  [ "$differ" = 0 ] && break
  sleep 0.1
done
[ "$differ" = 0 ] || fail "at 144 dots per inch the slide differs from the picture in $differ pixels"
xdotool key a
expect_exit 0 5 "a key at 144 dots per inch"
e2e_result
