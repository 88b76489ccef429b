# Sourced by ./run, ./test, the tests and the benchmarks: Wine prefixes under
# build/wine and Xvfb displays. The user's own ~/.wine is never used.
#
# Two kinds of prefix:
# - named prefixes (use_prefix NAME; ensure_prefix) that live on between runs,
#   for ./run, the screenshots and the benchmarks;
# - private prefixes (isolate, private_prefix) for the tests: each test gets
#   a copy of a template prefix, its own wineserver and its own Xvfb, so that
#   tests run side by side without sharing a display, a registry or an
#   ss_pictv.ini. The copy goes when the test ends.
# shellcheck shell=bash

pictavo_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
wine_root="$pictavo_top/build/wine"

# use_prefix NAME: the prefix build/wine/NAME for every later wine call.
use_prefix() {
  export WINEPREFIX="$wine_root/$1"
  wine_settings
}

wine_settings() {
  export WINEARCH=win32
  export WINEDEBUG=${WINEDEBUG:--all}
  # No Mono or Gecko: the prefix must not try to download them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
}

# ensure_prefix [KIND]: creates the current prefix once; later calls cost
# nothing. Callers may race: the first makes the prefix under a lock, beside
# it, and renames it into place; the others wait for the lock and find it.
# KIND adds its registry settings: win98 (Wine reports Windows 98) or
# high-dpi (150 %, 144 dots per inch).
ensure_prefix() {
  [ -f "$WINEPREFIX/.pictavo-ready" ] && return
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ -f "$WINEPREFIX/.pictavo-ready" ] && exit 0
    make_prefix "$WINEPREFIX" "${1:-}"
  ) 9> "$WINEPREFIX.lock"
}

make_prefix() {
  local target=$1 kind=$2
  local WINEPREFIX="$target.new"
  export WINEPREFIX
  rm -rf "$WINEPREFIX" "$target"
  wineboot -i >/dev/null 2>&1
  # A crash must end the process, not wait for someone to close a dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  # Without a window manager, managed windows wait two seconds for one to
  # acknowledge every unmap; unmanaged windows do not.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  case "$kind" in
    win98) wine reg add 'HKCU\Software\Wine' /v Version /d win98 /f >/dev/null 2>&1 ;;
    high-dpi) wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ;;
  esac
  wineserver -w
  touch "$WINEPREFIX/.pictavo-ready"
  mv "$WINEPREFIX" "$target"
}

# private_prefix [KIND]: a prefix of the caller's own, copied from the
# template of KIND (test unless told; see ensure_prefix), with its own
# wineserver; every later wine call uses it. A second call ends the first
# prefix's server and moves on to a new copy.
#
# The templates are made without a display, so that no copy remembers a
# screen it has not seen. A copy shares the template's program files (hard
# links: nothing writes them); every other file is copied, since Wine and the
# tests write some in place (system.ini, win.ini, the registry).
private_prefix() {
  local kind=${1:-test} copy
  stop_wineserver
  template_prefix "$kind"
  mkdir -p "$wine_root/private"
  copy=$(mktemp -d "$wine_root/private/$kind.XXXXXX")
  PRIVATE_PREFIXES+=("$copy")
  cp -al "$wine_root/templates/$kind/." "$copy/"
  find "$copy" -type f -links +1 ! -iregex '.*\.\(dll\|exe\|drv\|sys\|ocx\|acm\|cpl\|ax\|tlb\|nls\|ttf\|ttc\|fon\|msstyles\|mui\|ds\|tsp\|vxd\|com\)' \
    -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv "$f.copy" "$f"; done' sh {} +
  export WINEPREFIX=$copy
  wine_settings
  start_wineserver
}

# template_prefix KIND: makes the template of KIND once, without a display.
template_prefix() {
  (
    export WINEPREFIX="$wine_root/templates/$1"
    unset DISPLAY
    wine_settings
    ensure_prefix "$1"
  )
}

# isolate [KIND [DEPTH [SIZE]]]: an Xvfb of the caller's own (24 bits,
# 1024 x 768 unless told) and a private prefix of KIND, both ended by
# end_isolation, which an EXIT trap set here calls.
isolate() {
  start_xvfb "${2:-24}" "${3:-1024x768}" || exit 1
  private_prefix "${1:-test}"
  trap end_isolation EXIT
}

end_isolation() {
  stop_wineserver
  local copy
  for copy in "${PRIVATE_PREFIXES[@]}"; do rm -rf "$copy"; done
  PRIVATE_PREFIXES=()
  stop_xvfb
}

PRIVATE_PREFIXES=()

# start_wineserver / stop_wineserver: one persistent server for the current
# prefix, ended by its process id.
start_wineserver() {
  wineserver -f -p &
  WINESERVER_PID=$!
  # The first program of a server session starts Wine's background services,
  # which inherit its output; start them here, away from any pipe that a
  # test runner waits on.
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}

stop_wineserver() {
  [ -n "${WINESERVER_PID:-}" ] || return 0
  wineserver -k 2>/dev/null || true
  kill "$WINESERVER_PID" 2>/dev/null || true
  wait "$WINESERVER_PID" 2>/dev/null || true
  WINESERVER_PID=
}

# start_x_server PROGRAM ARGS...: PROGRAM (an X server) on the first free
# display number from 90, with ARGS after the display; stop_xvfb ends it.
start_x_server() {
  local program=$1 n
  shift
  for n in $(seq 90 390); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    "$program" ":$n" "$@" >/dev/null 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 100); do
      # The lock names the server that won the display: another script
      # starting a server at the same moment may have taken this number.
      if xdpyinfo -display ":$n" >/dev/null 2>&1 &&
        [ "$(tr -d ' ' < "/tmp/.X$n-lock" 2>/dev/null)" = "$XVFB_PID" ]; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.05
    done
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  done
  XVFB_PID=
  echo "no free display for $program" >&2
  return 1
}

# start_xvfb [DEPTH] [SIZE]: an Xvfb (one screen, one monitor) in place of
# the X server this shell started before, if any.
start_xvfb() {
  stop_xvfb
  start_x_server Xvfb -screen 0 "${2:-1024x768}x${1:-24}" -nolisten tcp
}

# start_monitors PRIMARY [SIZE SIDE]...: monitors for Wine, of 24 bits: Xorg
# with its dummy driver, one screen per monitor joined by Xinerama (which
# Wine reports as monitors), the primary of PRIMARY (WxH) and each further
# one of SIZE left of, right of, above or below the one before it (SIDE:
# LeftOf, RightOf, Above, Below). Xorg runs as root, with a configuration of
# its own.
start_monitors() {
  local sizes=("$1") sides=("") screen config
  shift
  while [ $# -ge 2 ]; do
    sizes+=("$1")
    sides+=("$2")
    shift 2
  done
  stop_xvfb
  X_CONFIG=$(mktemp -d)
  config="$X_CONFIG/xorg.conf"
  printf 'Section "ServerFlags"\n  Option "Xinerama" "true"\n  Option "AutoAddDevices" "false"\n' > "$config"
  printf '  Option "DontVTSwitch" "true"\nEndSection\n' >> "$config"
  for screen in "${!sizes[@]}"; do
    local w=${sizes[$screen]%x*} h=${sizes[$screen]#*x}
    # Any timing the driver accepts: about 60 frames a second.
    local clock=$(((w + 32) * (h + 3) * 60 / 10000))
    cat >> "$config" <<CONF
Section "Device"
  Identifier "card$screen"
  Driver "dummy"
  VideoRam $((w * h * 4 / 1024 + 1024))
EndSection
Section "Monitor"
  Identifier "monitor$screen"
  HorizSync 1.0 - 1000.0
  VertRefresh 1.0 - 200.0
  Modeline "${w}x$h" $((clock / 100)).$(printf '%02d' $((clock % 100))) $w $((w + 8)) $((w + 16)) $((w + 32)) $h $((h + 1)) $((h + 2)) $((h + 3))
EndSection
Section "Screen"
  Identifier "screen$screen"
  Device "card$screen"
  Monitor "monitor$screen"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "${w}x$h"
  EndSubSection
EndSection
CONF
  done
  {
    echo 'Section "ServerLayout"'
    echo '  Identifier "layout"'
    echo '  Screen 0 "screen0" 0 0'
    for screen in "${!sizes[@]}"; do
      [ "$screen" -gt 0 ] && echo "  Screen $screen \"screen$screen\" ${sides[$screen]} \"screen$((screen - 1))\""
    done
    echo 'EndSection'
  } >> "$config"
  start_x_server Xorg -config "$config" -logfile "$X_CONFIG/log" -noreset -nolisten tcp
}

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
  [ -n "${X_CONFIG:-}" ] && rm -rf "$X_CONFIG"
  X_CONFIG=
}
