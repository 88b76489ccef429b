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
  # The box takes keys only once it has set up its buttons, which nothing
  # outside it shows: a short wait.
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
clean

# The Windows 95 family, in a prefix where Wine reports Windows 98: there
# MoveFileExA is a stub that fails, so a file is replaced by DeleteFileA and
# MoveFileA. Wine's relay trace of the three calls shows which ran.
private_prefix win98
wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d 'MoveFileA;MoveFileExA;DeleteFileA' /f >/dev/null 2>&1
windows="$WINEPREFIX/drive_c/windows"
saver="$windows/Pictavo.scr"
help="$windows/pictavo.hlp"
clean
trace=$(mktemp)
# traced_install KEYS...: runs the installer with the relay trace, answering
# its boxes with Return (Escape for none).
traced_install() {
  WINEDEBUG=+relay wine "$INSTALLER" >/dev/null 2> "$trace" &
  SAVER_PID=$!
  for key in "$@"; do answer "$key"; done
}
calls() { grep -c "Call KERNEL32\.$1(" "$trace"; }
printf 'old saver' > "$saver"
traced_install Return Return Return  # install, overwrite, done
expect_exit 0 10 "an install over an old saver on Windows 98"
cmp -s "$saver" "$BUILT/Pictavo.scr" || fail "Windows 98: the saver was not replaced"
cmp -s "$help" "$BUILT/pictavo.hlp" || fail "Windows 98: the help file was not written"
[ "$(calls DeleteFileA)" = 2 ] && [ "$(calls MoveFileA)" = 2 ] && [ "$(calls MoveFileExA)" = 0 ] ||
  fail "Windows 98: DeleteFileA $(calls DeleteFileA), MoveFileA $(calls MoveFileA), MoveFileExA $(calls MoveFileExA) times"
# A saver that cannot be replaced: "Write error", the folder in its place
# untouched, no temporary file left.
rm -f "$saver"
mkdir "$saver"
traced_install Return Return  # install, "Write error"
expect_exit 1 10 "a write that fails on Windows 98"
[ -d "$saver" ] || fail "Windows 98: the folder in the saver's place was touched"
ls "$windows"/pic*.tmp >/dev/null 2>&1 && fail "Windows 98: a temporary file was left behind"
rm -f "$trace"

e2e_result
