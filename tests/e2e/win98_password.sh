#!/usr/bin/env bash
# The Windows 95 family's password check, in a prefix of its own where Wine
# reports Windows 98, with a PASSWORD.CPL double beside a copy of the saver.
source "$(dirname "$0")/lib.sh"
e2e_setup win98
dir=$(mktemp -d)
trap 'rm -rf "$dir"; e2e_teardown' EXIT
cp "$SCR" "$DOUBLES/PASSWORD.CPL" "$dir/"
log="$dir/verify.log"
calls() { [ -f "$log" ] && wc -l < "$log" || echo 0; }
use_password() {
  wine reg add 'HKCU\Control Panel\Desktop' /v ScreenSaveUsePassword /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}

# No password in force: a key ends the saver and nobody is asked.
use_password 0
start_saver "$dir/Pictavo.scr" /s
window=$(wait_window "Screen Saver") || fail "no window without a password"
wait_focus "$window" || fail "no focus without a password"
xdotool key a
expect_exit 0 5 "a key without a password"
[ "$(calls)" = 0 ] || fail "the verifier was asked without a password in force"

# With a password: a refusal keeps the saver; a second close within 200 ms is
# refused without asking; an acceptance ends it.
use_password 1
echo 0 > "$dir/verify.answer"
start_saver "$dir/Pictavo.scr" /s
window=$(wait_window "Screen Saver") || fail "no window with a password"
wait_focus "$window" || fail "no focus with a password"
xdotool key a
expect_running "a refused password"
[ "$(calls)" = 1 ] || fail "a key asked the verifier $(calls) times, not once"

xdotool key --delay 40 b c
expect_running "two keys and a refusal"
[ "$(calls)" = 2 ] || fail "a second close within 200 ms asked the verifier ($(calls) calls in all)"

echo 1 > "$dir/verify.answer"
sleep 0.3
xdotool key d
expect_exit 0 5 "an accepted password"
[ "$(calls)" = 3 ] || fail "the accepted close made $(calls) calls in all, not 3"

e2e_result
