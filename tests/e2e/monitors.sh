#!/usr/bin/env bash
# Two monitors (Xorg's dummy driver, its screens joined by Xinerama, which
# Wine reports as monitors), the second left of the primary (at negative
# coordinates) and then right of it: the saver's window covers both, the
# slide sits on the primary monitor exactly where one monitor alone would
# show it, the other monitor stays black, and a pointer move on the other
# monitor ends the saver. With "monitors" 1, each monitor shows its own
# slide fitted to its size, and no picture is on both at once.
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

# "monitors" 1: each monitor shows its own slide, the 64 x 64 picture
# enlarged to 768 x 768 in the middle of the primary (right of the second
# one) and to 600 x 600 in the middle of the second; with "prefetch" too, as
# the worker then prepares each slide for the monitor whose turn is next.
# The changes take turns, and the two monitors never show the same picture.
convert -size 64x64 xc:lime "BMP3:$work/pictures/green.bmp"
convert -size 64x64 xc:blue "BMP3:$work/pictures/blue.bmp"
start_monitors 1024x768 800x600 LeftOf || fail "monitors 1: no X server with two monitors"
for prefetch in 0 1; do
  private_prefix test
  settings "dir=$(winepath -w "$work/pictures")" monitors=1 speed=300 random=1 prefetch=$prefetch
  start_saver "$SCR" /s
  wait_window "Screen Saver" > /dev/null || fail "prefetch $prefetch: no window"
  points=("928 0 coloured" "1695 767 coloured" "927 384 0,0,0" "1696 384 0,0,0"
    "100 0 coloured" "699 599 coloured" "99 300 0,0,0" "700 300 0,0,0")
  deadline=$(($(now_ms) + 10000))
  while :; do
    import -window root "$work/shot.png" 2>/dev/null
    wrong=()
    for point in "${points[@]}"; do
      read -r x y want <<< "$point"
      got=$(colour "$work/shot.png" "$x" "$y")
      if [ "$want" = coloured ]; then
        [ "$got" != 0,0,0 ] || wrong+=("pixel $x,$y is black, expected a picture")
      else
        [ "$got" = "$want" ] || wrong+=("pixel $x,$y is $got, expected $want")
      fi
    done
    [ ${#wrong[@]} = 0 ] || [ "$(now_ms)" -ge "$deadline" ] && break
    sleep 0.1
  done
  for message in "${wrong[@]}"; do fail "prefetch $prefetch: $message"; done
  # Both middles for a few seconds: the same picture on both is a fault.
  declare -A seen=()
  for _ in $(seq 20); do
    import -window root "$work/shot.png" 2>/dev/null
    primary=$(colour "$work/shot.png" 1312 384)
    second=$(colour "$work/shot.png" 400 300)
    seen["primary $primary"]=1
    seen["second $second"]=1
    [ "$primary" = 0,0,0 ] || [ "$primary" != "$second" ] || fail "prefetch $prefetch: $primary on both monitors"
  done
  for monitor in primary second; do
    shown=$(printf '%s\n' "${!seen[@]}" | grep "^$monitor " | grep -vc " 0,0,0$" || true)
    [ "$shown" -ge 2 ] || fail "prefetch $prefetch: the $monitor monitor showed $shown pictures in a few seconds"
  done
  unset seen
  xdotool key a
  expect_exit 0 5 "prefetch $prefetch: a key"
done

e2e_result
