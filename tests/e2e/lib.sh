# Shared by the end-to-end tests: start the built saver under Wine, find its
# window with xdotool, feed it input, and check how it ends.
# shellcheck shell=bash
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../wine/wine-env.sh"

SCR="$pictavo_top/build/win32/bin/Pictavo.scr"
DOUBLES="$pictavo_top/build/win32/tests/bin"
failures=0
SAVER_PID=

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# e2e_setup [KIND [DEPTH [SIZE]]]: a display and a private prefix of the
# test's own (see isolate in wine-env.sh).
e2e_setup() {
  isolate "$@"
  trap e2e_teardown EXIT
}

e2e_teardown() {
  end_saver
  end_isolation
}

now_ms() { date +%s%3N; }

# settings KEY=VALUE...: a fresh ss_pictv.ini in the prefix's Windows
# directory, with CR LF line ends.
settings() {
  { printf '[pictavo]\r\n'; for pair in "$@"; do printf '%s\r\n' "$pair"; done; } > "$WINEPREFIX/drive_c/windows/ss_pictv.ini"
}

start_saver() {
  wine "$@" >/dev/null 2>&1 &
  SAVER_PID=$!
}

# wait_window TITLE [SECONDS]: prints the X window id once a window with
# exactly this title exists.
wait_window() {
  local title=$1 deadline=$(($(now_ms) + ${2:-20} * 1000)) id
  while [ "$(now_ms)" -lt "$deadline" ]; do
    id=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$SAVER_PID" 2>/dev/null || return 1
    sleep 0.02
  done
  return 1
}

# wait_viewable ID [SECONDS]: waits until the X window ID is mapped and
# shows on the screen.
wait_viewable() {
  local deadline=$(($(now_ms) + ${2:-10} * 1000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
    sleep 0.02
  done
  return 1
}

# wait_focus ID [SECONDS]: waits until the X window ID has the keyboard
# focus, so that keys pressed next reach it.
wait_focus() {
  local deadline=$(($(now_ms) + ${2:-10} * 1000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.02
  done
  return 1
}

# saver_exit SECONDS: sets EXIT_CODE to the saver's exit code, or to
# "running" when it has not ended in time. Not for a subshell: only this
# shell can wait for the saver.
saver_exit() {
  local deadline=$(($(now_ms) + $1 * 1000))
  while kill -0 "$SAVER_PID" 2>/dev/null; do
    if [ "$(now_ms)" -ge "$deadline" ]; then
      EXIT_CODE=running
      return
    fi
    sleep 0.02
  done
  wait "$SAVER_PID"
  EXIT_CODE=$?
  SAVER_PID=
}

end_saver() {
  [ -n "$SAVER_PID" ] || return 0
  kill "$SAVER_PID" 2>/dev/null || true
  wait "$SAVER_PID" 2>/dev/null || true
  SAVER_PID=
}

# expect_exit CODE SECONDS WHAT
expect_exit() {
  saver_exit "$2"
  [ "$EXIT_CODE" = "$1" ] || fail "$3: expected exit $1, got $EXIT_CODE"
  end_saver
}

# expect_running WHAT: the saver is still there half a second later.
expect_running() {
  sleep 0.5
  kill -0 "$SAVER_PID" 2>/dev/null || fail "$1: the saver ended"
}

e2e_result() {
  if [ "$failures" -eq 0 ]; then
    echo "all checks passed"
    exit 0
  fi
  echo "$failures check(s) failed"
  exit 1
}
