# Sourced by ./run, ./test and the end-to-end tests: a private Wine prefix
# under build/wine and an Xvfb display. The user's own ~/.wine is never used.
# shellcheck shell=bash

pictavo_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# use_prefix NAME: the prefix build/wine/NAME for every later wine call.
use_prefix() {
  export WINEPREFIX="$pictavo_top/build/wine/$1"
  export WINEARCH=win32
  export WINEDEBUG=${WINEDEBUG:--all}
  # No Mono or Gecko: the prefix must not try to download them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
}

# ensure_prefix: creates the current prefix once; later calls cost nothing.
ensure_prefix() {
  [ -f "$WINEPREFIX/.pictavo-ready" ] && return
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot -i >/dev/null 2>&1
  # A crash must end the process, not wait for someone to close a dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  # Without a window manager, managed windows wait two seconds for one to
  # acknowledge every unmap; unmanaged windows do not.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.pictavo-ready"
}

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

# start_xvfb [DEPTH] [SIZE]: an Xvfb on the first free display number from 90.
start_xvfb() {
  local depth=${1:-24} size=${2:-1024x768} n
  for n in $(seq 90 190); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${size}x$depth" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 50); do
      # The lock names the server that won the display: another script
      # starting an Xvfb at the same moment may have taken this number.
      if xdpyinfo -display ":$n" >/dev/null 2>&1 &&
        [ "$(tr -d ' ' < "/tmp/.X$n-lock" 2>/dev/null)" = "$XVFB_PID" ]; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  done
  echo "no free display for Xvfb" >&2
  return 1
}

stop_xvfb() {
  [ -n "${XVFB_PID:-}" ] || return 0
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
}
