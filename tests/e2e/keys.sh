#!/usr/bin/env bash
# With "keys", E ends the saver and asks the shell's explorer (a stand-in
# beside a copy of the saver that records its command line) to show the
# picture on screen in its folder; on the Windows 95 family only once the
# password check has let the saver end.
source "$(dirname "$0")/lib.sh"
e2e_setup
dir=$(mktemp -d)
trap 'rm -rf "$dir"; e2e_teardown' EXIT
cp "$SCR" "$DOUBLES/PASSWORD.CPL" "$dir/"
cp "$DOUBLES/explorer_recorder.exe" "$dir/explorer.exe"
mkdir "$dir/pictures"
convert -size 64x64 xc:red "BMP3:$dir/pictures/red one.bmp"
record="$dir/opened.txt"
PICTAVO_RECORD=$(winepath -w "$record")
export PICTAVO_RECORD
want="/select,\"$(winepath -w "$dir/pictures/red one.bmp")\""

# show_slide WHAT: the saver started, its slide on screen and the keys its.
show_slide() {
  start_saver "$dir/Pictavo.scr" /s
  window=$(wait_window "Screen Saver") || { fail "$1: no window"; return 1; }
  wait_focus "$window" || fail "$1: no focus"
  local deadline=$(($(now_ms) + 10000))
  until [ "$(convert x:root -format '%[fx:int(255*p{512,384}.r)]' info: 2>/dev/null)" = 255 ]; do
    [ "$(now_ms)" -lt "$deadline" ] || { fail "$1: no slide"; return 1; }
    sleep 0.1
  done
}

# opened: the command lines the stand-in recorded, once it has (5 s at most).
opened() {
  local deadline=$(($(now_ms) + 5000))
  until [ -s "$record" ] || [ "$(now_ms)" -ge "$deadline" ]; do sleep 0.05; done
  tr -d '\r' < "$record" 2>/dev/null
}

settings "dir=$(winepath -w "$dir/pictures")" keys=1 speed=600000
show_slide "E" && xdotool key e
expect_exit 0 5 "E"
recorded=$(opened)
case "$recorded" in
  *"$want"*) ;;
  *) fail "E: the explorer was asked '$recorded', not for $want" ;;
esac
rm -f "$record"

# With "allnames", a picture whose name the code page cannot hold is shown
# to the explorer by that name.
mkdir "$dir/pictures/日本"
mv "$dir/pictures/red one.bmp" "$dir/pictures/日本/Ωmega.bmp"
settings "dir=$(winepath -w "$dir/pictures")" keys=1 speed=600000 recurse=1 allnames=1
show_slide "E on a name in any script" && xdotool key e
expect_exit 0 5 "E on a name in any script"
recorded=$(opened)
case "$recorded" in
  *"/select,\"$(winepath -w "$dir/pictures/日本/Ωmega.bmp")\""*) ;;
  *) fail "E on a name in any script: the explorer was asked '$recorded'" ;;
esac
rm -f "$record"
mv "$dir/pictures/日本/Ωmega.bmp" "$dir/pictures/red one.bmp"

# Without "keys", E ends the saver as any key does, and nothing opens.
settings "dir=$(winepath -w "$dir/pictures")" speed=600000
show_slide "E without keys" && xdotool key e
expect_exit 0 5 "E without keys"
sleep 0.5
[ ! -e "$record" ] || fail "E without keys opened '$(opened)'"

# The Windows 95 family with a password: refused, the saver stays and
# nothing opens; accepted, the folder opens.
private_prefix win98
wine reg add 'HKCU\Control Panel\Desktop' /v ScreenSaveUsePassword /t REG_DWORD /d 1 /f >/dev/null 2>&1
settings "dir=$(winepath -w "$dir/pictures")" keys=1 speed=600000
echo 0 > "$dir/verify.answer"
show_slide "E with a password refused" && xdotool key e
expect_running "E with a password refused"
[ ! -e "$record" ] || fail "E with a password refused opened '$(opened)'"
echo 1 > "$dir/verify.answer"
sleep 0.3
xdotool key x
expect_exit 0 5 "another key, the password accepted"
sleep 0.5
[ ! -e "$record" ] || fail "a key after a refused E opened '$(opened)'"
show_slide "E with a password accepted" && xdotool key e
expect_exit 0 5 "E with a password accepted"
case "$(opened)" in
  *"$want"*) ;;
  *) fail "E with a password accepted: the explorer was asked '$(opened)'" ;;
esac

e2e_result
