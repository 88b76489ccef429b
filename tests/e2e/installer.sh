#!/usr/bin/env bash
# The installer as a user meets it, answering its message boxes with the
# keyboard, in the test prefix's Windows directory.
source "$(dirname "$0")/lib.sh"
e2e_setup
INSTALLER="$pictavo_top/build/win32/bin/installer.exe"
BUILT="$pictavo_top/build/win32/bin"
windows="$WINEPREFIX/drive_c/windows"
saver="$windows/Pictavo.scr"
help="$windows/pictavo.hlp"
clean() {
  rm -rf "$saver" "$help" "$windows"/pic*.tmp
  sed -i '/^SCRNSAVE.EXE=/d' "$windows/system.ini" 2>/dev/null || true
}
trap 'clean; e2e_teardown' EXIT
clean

# answer KEY...: waits for the next "Install" box and presses the keys.
answer() {
  local box
  box=$(wait_window Install 20) || { fail "no message box for: $*"; return; }
  sleep 0.3
  xdotool key "$@"
  # The box goes before the next one comes.
  while xdotool search --name '^Install$' 2>/dev/null | grep -qx "$box"; do sleep 0.05; done
}

# Cancel at the confirmation: nothing is written.
start_saver "$INSTALLER"
answer Escape
expect_exit 1 10 "cancel at the confirmation"
[ ! -e "$saver" ] && [ ! -e "$help" ] || fail "cancel wrote files"

# A fresh install: both files, byte for byte, and system.ini names the saver.
start_saver "$INSTALLER"
answer Return
answer Return
expect_exit 0 10 "a fresh install"
cmp -s "$saver" "$BUILT/Pictavo.scr" || fail "the installed saver differs from the built one"
cmp -s "$help" "$BUILT/pictavo.hlp" || fail "the installed help file differs from the built one"
registered=$(grep -i '^SCRNSAVE.EXE=' "$windows/system.ini" | tr -d '\r' | cut -d= -f2)
[ "${registered,,}" = 'c:\windows\pictavo.scr' ] || fail "system.ini names '$registered'"

# Present and the answer No: only the help file is written again.
printf 'old saver' > "$saver"
rm -f "$help"
start_saver "$INSTALLER"
answer Return
answer n
answer Return  # "Install aborted"
expect_exit 0 10 "declining to overwrite"
[ "$(cat "$saver")" = "old saver" ] || fail "a declined install changed the saver"
[ -e "$help" ] || fail "a declined install did not write the help file"

# Present and the answer Yes: replaced.
start_saver "$INSTALLER"
answer Return
answer Return
answer Return
expect_exit 0 10 "overwriting"
cmp -s "$saver" "$BUILT/Pictavo.scr" || fail "the saver was not replaced"

# A saver that cannot be written (its name is taken by a folder): "Write
# error", exit 1, and no temporary file left behind.
rm -f "$saver"
mkdir "$saver"
start_saver "$INSTALLER"
answer Return
answer Return  # "Write error"
expect_exit 1 10 "a write that fails"
[ -d "$saver" ] || fail "the folder in the saver's place was touched"
ls "$windows"/pic*.tmp >/dev/null 2>&1 && fail "a temporary file was left behind"

e2e_result
