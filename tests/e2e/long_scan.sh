#!/usr/bin/env bash
# The saver and its options dialog while the catalogue's scan takes long, as
# in a huge collection or on a slow network share: 60,000 pictures with the
# minimum-size filter, whose scan takes seconds under Wine. The window is up
# and black at once and ends on input; the dialog answers, shows the running
# count, gives the count up for a new folder, and Cancel ends it at once.
source "$(dirname "$0")/lib.sh"
e2e_setup
TEXT="$DOUBLES/dialog_text.exe"
PRESS="$pictavo_top/build/win32/bin/press_button.exe"
OPTIONS="JPG/BMP Pictavo V1.8"
work=$(mktemp -d)
trap 'rm -rf "$work"; e2e_teardown' EXIT
mkdir -p "$work/plain" "$work/huge/seed"
for n in 1 2 3; do convert -size 120x90 xc:navy "BMP3:$work/plain/picture$n.bmp"; done
# 240 folders of 250 links to one picture.
for n in $(seq 250); do ln "$work/plain/picture1.bmp" "$work/huge/seed/picture$n.bmp"; done
for n in $(seq 239); do cp -al "$work/huge/seed" "$work/huge/folder$n"; done
huge=$(winepath -w "$work/huge")

settings "dir=$huge" minsize=1 minsizex=1 minsizey=1 mousemove=0
start=$(now_ms)
start_saver "$SCR" /s
window=$(wait_window "Screen Saver" 5) || fail "no window during the long scan"
wait_viewable "$window" 2 || fail "the window is not on screen within 2 s"
echo "window on screen after $(($(now_ms) - start)) ms"
shot=$(mktemp --suffix=.png)
deadline=$(($(now_ms) + 5000))
while :; do
  import -window root "$shot"
  brightest=$(convert "$shot" -format '%[fx:maxima]' info:)
  [ "$brightest" = 0 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || { fail "the screen is not black during the long scan ($brightest)"; break; }
  sleep 0.05
done
rm -f "$shot"
wait_focus "$window" || fail "the saver has no focus during the long scan"
xdotool key a
expect_exit 0 1 "a key during the long scan"

# Interactive: keys that would advance are consumed while there is no
# catalogue yet; Escape ends.
settings "dir=$huge" minsize=1 minsizex=1 minsizey=1 mousemove=0 interactive=1
start_saver "$SCR" /s
window=$(wait_window "Screen Saver" 5) || fail "interactive: no window during the long scan"
wait_viewable "$window" 2 || fail "interactive: the window is not on screen within 2 s"
wait_focus "$window" || fail "interactive: no focus"
xdotool key space
expect_running "Space in interactive mode during the long scan"
xdotool key Escape
expect_exit 0 1 "Escape in interactive mode during the long scan"

# The options dialog: the running count during the long scan, a new folder
# counted although the first scan never ends, Cancel at once.
settings "dir=$huge" minsize=1 minsizex=1 minsizey=1
start_saver "$SCR" /c
wait_window "$OPTIONS" 10 >/dev/null || fail "no options dialog"
# The first count starts once the dialog is up.
deadline=$(($(now_ms) + 5000))
while :; do
  label=$(wine "$TEXT" "$OPTIONS" 1028 | tr -d '\r')
  [ "$label" = "Searching..." ] && break
  [ "$label" = "" ] && [ "$(now_ms)" -lt "$deadline" ] || { fail "the label reads '$label' during the long scan"; break; }
  sleep 0.05
done
deadline=$(($(now_ms) + 5000))
while :; do
  count=$(wine "$TEXT" "$OPTIONS" 126 | tr -d '\r')
  [[ "$count" =~ ^[0-9]+\.\.\.$ ]] && break
  [ "$(now_ms)" -lt "$deadline" ] || { fail "the count reads '$count' during the long scan"; break; }
  sleep 0.1
done
wine "$TEXT" "$OPTIONS" 125 "$(winepath -w "$work/plain")"
deadline=$(($(now_ms) + 10000))
while :; do
  count=$(wine "$TEXT" "$OPTIONS" 126 | tr -d '\r')
  [ "$count" = 3 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || { fail "a new folder counted '$count'"; break; }
  sleep 0.1
done
wine "$TEXT" "$OPTIONS" 125 "$huge"
deadline=$(($(now_ms) + 10000))
until [ "$(wine "$TEXT" "$OPTIONS" 1028 | tr -d '\r')" = "Searching..." ]; do
  [ "$(now_ms)" -lt "$deadline" ] || { fail "no second count of the huge folder"; break; }
  sleep 0.1
done
start=$(now_ms)
wine "$PRESS" "$OPTIONS" 2 || fail "no Cancel button"
expect_exit 0 1 "Cancel during the long scan"
echo "Cancel to the end of the dialog: $(($(now_ms) - start)) ms"
e2e_result
