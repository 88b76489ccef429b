#!/usr/bin/env bash
# The full-screen saver as a user meets it: it covers the screen in black,
# survives a jitter of the pointer, and ends on a real move, key or button.
source "$(dirname "$0")/lib.sh"
e2e_setup

# Moves are measured from where the pointer is when the saver starts.
eval "$(xdotool getmouselocation --shell)"
start=$(now_ms)
start_saver "$SCR" -S
window=$(wait_window "Screen Saver") || fail "no full-screen window"
echo "window on screen after $(($(now_ms) - start)) ms"

geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | tr -s ' ')
screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')
case "$geometry" in
  *"Geometry: $screen"*) ;;
  *) fail "window geometry '$geometry' is not the screen's $screen" ;;
esac

# Without a picture folder the idle animation plays a third of the way
# down; the screen above it is black.
shot=$(mktemp --suffix=.png)
height=${screen#*x}
deadline=$(($(now_ms) + 5000))
while [ "$(now_ms)" -lt "$deadline" ]; do
  import -window root "$shot"
  brightest=$(convert "$shot" -crop "${screen%x*}x$((height / 3 - 26))+0+0" -format '%[fx:maxima]' info:)
  [ "$brightest" = 0 ] && break
  sleep 0.05
done
[ "$brightest" = 0 ] || fail "the screen above the animation is not black (brightest $brightest)"
rm -f "$shot"

# 2 + 2 pixels in total is jitter; one more pixel ends the saver.
xdotool mousemove $((X + 2)) $((Y + 2))
expect_running "a pointer jitter of 4 pixels"
xdotool mousemove $((X + 3)) $((Y + 2))
expect_exit 0 5 "a pointer move of 5 pixels"

for input in "key a" "key Return" "click 1" "click 2" "click 3"; do
  start_saver "$SCR" /s
  window=$(wait_window "Screen Saver") || fail "$input: no window"
  wait_focus "$window" || fail "$input: the saver has no focus"
  # shellcheck disable=SC2086
  xdotool $input
  expect_exit 0 5 "$input"
done

e2e_result
