#!/usr/bin/env bash
# The slide show as a user sees it, on screenshots of the real saver: the
# first slide pixel for pixel as the native imgtool fits the picture, centred
# on black; the caption bar; the keys, clicks and pointer rules; and the
# animation when no picture is found, on two screen sizes.
source "$(dirname "$0")/lib.sh"
e2e_setup
IMGTOOL="$pictavo_top/build/native/bin/imgtool"
ARTWORK="$pictavo_top/build/win32/resources"
work=$(mktemp -d)
trap 'rm -rf "$work" "$WINEPREFIX/drive_c/windows/ss_pictv.ini"; e2e_teardown' EXIT
no_effects=$(for n in $(seq 40); do echo "enable$n=0"; done)

screen_size() { xdpyinfo | awk '/dimensions:/ {print $2}'; }

# shot FILE: the whole screen.
shot() { import -window root "$1" 2>/dev/null; }

# differing A B: the number of pixels in which two pictures differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1; }

# pixel FILE X Y: "R,G,B" of one pixel.
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

# folder NAME: a fresh picture folder; prints its Windows path.
folder() {
  rm -rf "${work:?}/$1"
  mkdir -p "$work/$1"
  winepath -w "$work/$1"
}

# expected_slide PICTURE OUT.png [FIT OPTIONS]: the screen the first slide
# should leave: the picture fitted by imgtool and centred on black, cut by
# the screen's edges.
expected_slide() {
  local picture=$1 out=$2 size w h sw sh
  shift 2
  "$IMGTOOL" fit "${screen%x*}" "${screen#*x}" "$picture" "$work/fitted.ppm" "$@" >/dev/null || return 1
  read -r w h < <(head -c 20 "$work/fitted.ppm" | sed -n 2p)
  sw=${screen%x*}
  sh=${screen#*x}
  # Integer division truncating toward zero, as the engine centres.
  local x=$(((sw - w) / 2)) y=$(((sh - h) / 2))
  convert -size "$screen" xc:black "$work/fitted.ppm" -geometry "$(printf '%+d%+d' "$x" "$y")" -composite "$out"
}

# wait_screen EXPECTED SECONDS: true once a screenshot equals EXPECTED.
wait_screen() {
  local deadline=$(($(now_ms) + $2 * 1000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    shot "$work/shot.png"
    [ "$(differing "$work/shot.png" "$1")" = 0 ] && return 0
    sleep 0.1
  done
  return 1
}

screen=$(screen_size)

# --- The first slide, without an effect, as imgtool fits the picture.
first_slide() {
  local what=$1 picture=$2 options=$3 dir
  shift 3
  dir=$(folder first)
  cp "$picture" "$work/first/"
  # shellcheck disable=SC2086
  settings "dir=$dir" speed=600000 mousemove=0 $no_effects "$@"
  # shellcheck disable=SC2086
  expected_slide "$picture" "$work/expected.png" $options || { fail "$what: imgtool could not fit the picture"; return; }
  start_saver "$SCR" /s
  wait_window "Screen Saver" >/dev/null || fail "$what: no window"
  wait_screen "$work/expected.png" 15 || fail "$what: the screen differs in $(differing "$work/shot.png" "$work/expected.png") pixels"
  xdotool key a
  expect_exit 0 5 "$what"
}

convert -size "$screen" -seed 1 plasma: "BMP3:$work/screen.bmp"
convert -size 800x600 -seed 2 plasma: -quality 90 "$work/small.jpg"
convert -size 2000x1000 -seed 3 plasma: "BMP3:$work/wide.bmp"
convert -size 600x1200 -seed 4 plasma: -quality 85 "$work/tall.jpg"
convert -size 3000x2000 -seed 5 plasma: -quality 80 "$work/large.jpg"
first_slide "a picture the screen's size, never resampled" "$work/screen.bmp" ""
first_slide "a smaller picture enlarged" "$work/small.jpg" ""
first_slide "a wider picture reduced" "$work/wide.bmp" ""
first_slide "a taller picture reduced" "$work/tall.jpg" ""
first_slide "a larger picture cut by the edges with reduce off" "$work/large.jpg" "--no-reduce" reduce=0
first_slide "a smaller picture left small with enlarge off" "$work/small.jpg" "--no-enlarge" enlarge=0

# --- The caption: a black bar of 20 rows with the name in white over the slide.
dir=$(folder caption)
cp "$work/screen.bmp" "$work/caption/"
# shellcheck disable=SC2086
settings "dir=$dir" speed=600000 mousemove=0 showfname=1 $no_effects
start_saver "$SCR" /s
wait_window "Screen Saver" >/dev/null || fail "caption: no window"
convert "$work/screen.bmp" -crop "x$((${screen#*x} - 20))+0+20" +repage "$work/below.png"
deadline=$(($(now_ms) + 15000))
while [ "$(now_ms)" -lt "$deadline" ]; do
  shot "$work/shot.png"
  convert "$work/shot.png" -crop "x$((${screen#*x} - 20))+0+20" +repage "$work/shot-below.png"
  [ "$(differing "$work/shot-below.png" "$work/below.png")" = 0 ] && break
  sleep 0.1
done
[ "$(differing "$work/shot-below.png" "$work/below.png")" = 0 ] || fail "caption: the slide under the bar differs"
convert "$work/shot.png" -crop "${screen%x*}x20+0+0" +repage "$work/bar.png"
# White letters on black, smoothed with greys: nothing of the slide's colours.
white=$(convert "$work/bar.png" -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:)
coloured=$(convert "$work/bar.png" -fx '(r == g && g == b) ? 0 : 1' -format '%[fx:int(mean*w*h)]' info:)
[ "$white" -gt 30 ] || fail "caption: $white white pixels in the bar"
[ "$coloured" = 0 ] || fail "caption: $coloured pixels of colour in the bar"
xdotool key a
expect_exit 0 5 "caption"

# --- Interactive: Enter, Space and a left click advance; the pointer does
# nothing; Escape, a right or a middle click end.
dir=$(folder interactive)
convert -size 64x64 xc:red "BMP3:$work/interactive/a.bmp"
convert -size 64x64 xc:lime "BMP3:$work/interactive/b.bmp"
convert -size 64x64 xc:blue "BMP3:$work/interactive/c.bmp"
middle="$((${screen%x*} / 2)) $((${screen#*x} / 2))"
# expect_colour RGB WHAT: the middle of the screen shows that colour.
expect_colour() {
  local deadline=$(($(now_ms) + 5000)) seen
  while [ "$(now_ms)" -lt "$deadline" ]; do
    shot "$work/shot.png"
    # shellcheck disable=SC2086
    seen=$(pixel "$work/shot.png" $middle)
    [ "$seen" = "$1" ] && return 0
    sleep 0.05
  done
  fail "$2: the slide is $seen, not $1"
}
for ending in "key Escape" "click 3" "click 2"; do
  # shellcheck disable=SC2086
  settings "dir=$dir" interactive=1 random=0 speed=600000 $no_effects
  start_saver "$SCR" /s
  wait_window "Screen Saver" >/dev/null || fail "interactive: no window"
  expect_colour 255,0,0 "the first slide by timer"
  # Keys that come while the change is still under way are consumed, and
  # nothing outside the saver shows when it has ended: a short wait.
  sleep 0.2
  xdotool key Return
  expect_colour 0,255,0 "Enter"
  xdotool key space
  expect_colour 0,0,255 "Space"
  xdotool click 1
  expect_colour 255,0,0 "a left click"
  xdotool mousemove_relative 40 40
  expect_running "a pointer move in interactive mode"
  expect_colour 255,0,0 "a pointer move in interactive mode"
  # shellcheck disable=SC2086
  xdotool $ending
  expect_exit 0 5 "$ending in interactive mode"
done

# --- "mousemove" 0: the pointer does not end the show; a key does.
# shellcheck disable=SC2086
settings "dir=$dir" mousemove=0 speed=600000 $no_effects
start_saver "$SCR" /s
window=$(wait_window "Screen Saver") || fail "mousemove 0: no window"
wait_focus "$window" || fail "mousemove 0: the saver has no focus"
xdotool mousemove_relative 60 60
expect_running "a pointer move with mousemove 0"
xdotool key a
expect_exit 0 5 "a key with mousemove 0"

# --- No pictures: the logo turns above the caption at their places.
# no_images: the caption and one of the ten logo frames where they belong,
# black everywhere else.
no_images() {
  local w=${screen%x*} h=${screen#*x} logo caption found=""
  logo="$((w / 2 - 75)) $((h / 3 - 26))"
  caption="$((w / 2 - 119)) $((h / 3 + 44))"
  settings "dir=$(winepath -w "$work")\\nothing-here"
  start_saver "$SCR" /s
  wait_window "Screen Saver" >/dev/null || fail "$screen without pictures: no window"
  # Screenshots until one shows the caption and a whole logo frame.
  local deadline=$(($(now_ms) + 10000)) captioned=
  while :; do
    found=
    shot "$work/shot.png"
    set -- $caption
    convert "$work/shot.png" -crop "238x17+$1+$2" +repage "$work/caption-shot.png"
    captioned=$(differing "$work/caption-shot.png" "$ARTWORK/caption.bmp")
    set -- $logo
    convert "$work/shot.png" -crop "150x53+$1+$2" +repage "$work/logo-shot.png"
    for frame in "$ARTWORK"/frame*.bmp; do
      [ "$(differing "$work/logo-shot.png" "$frame")" = 0 ] && found=$frame
    done
    [ "$captioned" = 0 ] && [ -n "$found" ] && break
    [ "$(now_ms)" -lt "$deadline" ] || break
    sleep 0.05
  done
  [ "$captioned" = 0 ] || fail "$screen: no caption at $caption"
  [ -n "$found" ] || fail "$screen: no logo frame at $logo"
  convert "$work/shot.png" -fill black -draw "rectangle $1,$2 $(($1 + 149)),$(($2 + 52))" \
    -draw "rectangle $((w / 2 - 119)),$((h / 3 + 44)) $((w / 2 + 118)),$((h / 3 + 60))" "$work/rest.png"
  [ "$(convert "$work/rest.png" -format '%[fx:maxima]' info:)" = 0 ] || fail "$screen: drawing outside the logo and caption"
  xdotool key a
  expect_exit 0 5 "$screen without pictures"
}
no_images
# A second screen size needs a display of its own, and a Wine prefix of its
# own that has never seen the first one.
stop_wineserver
start_xvfb 24 800x600
private_prefix
screen=$(screen_size)
no_images

e2e_result
