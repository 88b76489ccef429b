#!/usr/bin/env bash
# Two monitors (Xorg's dummy driver, its screens joined by Xinerama, which
# Wine reports as monitors), the second left of the primary (at negative
# coordinates) and then right of it: the saver's window covers both, the
# slide sits on the primary monitor exactly where one monitor alone would
# show it, the other monitor stays black, and a pointer move on the other
# monitor ends the saver.
source "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"; e2e_teardown' EXIT
mkdir -p "$work/pictures"
convert -size 64x64 xc:red "BMP3:$work/pictures/red.bmp"

# colour FILE X Y: "R,G,B" of one pixel of a screenshot.
colour() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

# SIDE, then where X places the primary (1024 x 768) and the second monitor
# (800 x 600) on its root window.
for layout in "LeftOf 800 0" "RightOf 0 1024"; do
  read -r side primary second <<< "$layout"
  start_monitors 1024x768 800x600 "$side" || { fail "$side: no X server with two monitors"; continue; }
  private_prefix test
  settings "dir=$(winepath -w "$work/pictures")" speed=600000
  start_saver "$SCR" /s
  window=$(wait_window "Screen Saver") || { fail "$side: no window"; continue; }
  geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | tr -s ' ')
  case "$geometry" in
    *"Position: 0,0"*"Geometry: 1824x768"*) ;;
    *) fail "$side: the window's geometry '$geometry' is not both monitors' 1824x768 at 0,0" ;;
  esac
  # The picture enlarged to 768 x 768 in the middle of the primary monitor,
  # once the effect that brings it on has drawn it all.
  points=("$((primary + 128)) 0 255,0,0" "$((primary + 895)) 767 255,0,0" "$((primary + 127)) 384 0,0,0"
    "$((primary + 896)) 384 0,0,0" "$((second + 400)) 300 0,0,0" "$((second + 799)) 599 0,0,0")
  deadline=$(($(now_ms) + 10000))
  while :; do
    import -window root "$work/shot.png" 2>/dev/null
    wrong=()
    for point in "${points[@]}"; do
      read -r x y want <<< "$point"
      got=$(colour "$work/shot.png" "$x" "$y")
      [ "$got" = "$want" ] || wrong+=("pixel $x,$y is $got, expected $want")
    done
    [ ${#wrong[@]} = 0 ] || [ "$(now_ms)" -ge "$deadline" ] && break
    sleep 0.1
  done
  for message in "${wrong[@]}"; do fail "$side: $message"; done
  xdotool mousemove $((second + 400)) 300
  expect_exit 0 5 "$side: a pointer move onto the second monitor"
done

e2e_result
