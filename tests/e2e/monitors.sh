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

# expect_points LABEL "X Y WANT"...: screenshots until every pixel X,Y is WANT
# ("R,G,B", or "coloured": anything but black), once the effect that brings
# the slide on has drawn it all (10 s at most); a failure for each that is
# not.
expect_points() {
  local label=$1 point x y want got deadline wrong
  shift
  deadline=$(($(now_ms) + 10000))
  while :; do
    import -window root "$work/shot.png" 2>/dev/null
    wrong=()
    for point in "$@"; do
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
  for got in "${wrong[@]}"; do fail "$label: $got"; done
}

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
  # The picture enlarged to 768 x 768 in the middle of the primary monitor.
  expect_points "$side" "$((primary + 128)) 0 255,0,0" "$((primary + 895)) 767 255,0,0" \
    "$((primary + 127)) 384 0,0,0" "$((primary + 896)) 384 0,0,0" "$((second + 400)) 300 0,0,0" \
    "$((second + 799)) 599 0,0,0"
  xdotool mousemove $((second + 400)) 300
  expect_exit 0 5 "$side: a pointer move onto the second monitor"
done

# watch_middles LABEL SHOTS X,Y...: screenshots, SHOTS at least, until each
# monitor (its middle at X,Y) has shown two pictures or more (an effect may
# take seconds; 20 s at most). The same picture on two monitors at once is
# a fault.
watch_middles() {
  local label=$1 shots_at_least=$2 shots=0 deadline i j doubled=""
  shift 2
  local middles=("$@") colours
  declare -A seen=()
  deadline=$(($(now_ms) + 20000))
  while :; do
    import -window root "$work/shot.png" 2>/dev/null
    colours=()
    for i in "${!middles[@]}"; do
      colours+=("$(colour "$work/shot.png" "${middles[$i]%,*}" "${middles[$i]#*,}")")
      seen["$i ${colours[$i]}"]=1
    done
    for i in "${!colours[@]}"; do
      for ((j = i + 1; j < ${#colours[@]}; ++j)); do
        [ "${colours[$i]}" = 0,0,0 ] || [ "${colours[$i]}" != "${colours[$j]}" ] ||
          doubled="${colours[$i]} on monitors $i and $j"
      done
    done
    shots=$((shots + 1))
    local waiting=0
    for i in "${!middles[@]}"; do
      [ "$(printf '%s\n' "${!seen[@]}" | grep "^$i " | grep -vc " 0,0,0$")" -ge 2 ] || waiting=1
    done
    { [ "$shots" -ge "$shots_at_least" ] && [ "$waiting" = 0 ]; } || [ "$(now_ms)" -ge "$deadline" ] && break
  done
  [ -z "$doubled" ] || fail "$label: $doubled"
  [ "$waiting" = 0 ] || fail "$label: a monitor showed one picture for 20 s"
}

# "monitors" 1: each monitor shows its own slide, the 64 x 64 picture
# enlarged to 768 x 768 in the middle of the primary (right of the second
# one) and to 600 x 600 in the middle of the second, with effects and
# without prefetch, and without effects with prefetch, as the worker then
# prepares each slide for the monitor whose turn is next, and with "motion"
# (and prefetch), each monitor's slide crossfading in over its own last one.
# The changes take turns.
convert -size 64x64 xc:lime "BMP3:$work/pictures/green.bmp"
convert -size 64x64 xc:blue "BMP3:$work/pictures/blue.bmp"
no_effects=$(for n in $(seq 40); do echo "enable$n=0"; done)
start_monitors 1024x768 800x600 LeftOf || fail "monitors 1: no X server with two monitors"
for run in "prefetch 0" "prefetch 1" "motion 1"; do
  private_prefix test
  # shellcheck disable=SC2046
  settings "dir=$(winepath -w "$work/pictures")" monitors=1 speed=300 random=1 \
    prefetch=$([ "$run" = "prefetch 0" ] && echo 0 || echo 1) $([ "$run" = "prefetch 1" ] && echo "$no_effects") \
    motion=$([ "$run" = "motion 1" ] && echo 1 || echo 0)
  start_saver "$SCR" /s
  wait_window "Screen Saver" > /dev/null || fail "$run: no window"
  expect_points "$run" "928 0 coloured" "1695 767 coloured" "927 384 0,0,0" "1696 384 0,0,0" \
    "100 0 coloured" "699 599 coloured" "99 300 0,0,0" "700 300 0,0,0"
  watch_middles "$run" 5 1312,384 400,300
  xdotool key a
  expect_exit 0 5 "$run: a key"
done

# Three monitors in a row and four pictures: the random order starts a new
# round every few changes, and only the picture shown last is kept from
# coming first in it, so the one on the third monitor back would come again
# unless the saver passes over pictures on other monitors. Changes every
# 100 ms without effects, for a few hundred changes.
convert -size 64x64 xc:yellow "BMP3:$work/pictures/yellow.bmp"
start_monitors 640x480 640x480 RightOf 640x480 RightOf || fail "monitors 1: no X server with three monitors"
private_prefix test
# shellcheck disable=SC2086
settings "dir=$(winepath -w "$work/pictures")" monitors=1 speed=100 random=1 prefetch=1 $no_effects
start_saver "$SCR" /s
wait_window "Screen Saver" > /dev/null || fail "three monitors: no window"
watch_middles "three monitors" 60 320,240 960,240 1600,240
xdotool key a
expect_exit 0 5 "three monitors: a key"

e2e_result
