#!/usr/bin/env bash
# The compiled help file opens in Wine's WinHelp viewer at its contents.
source "$(dirname "$0")/lib.sh"
e2e_setup
start_saver winhlp32 "$pictavo_top/build/win32/bin/pictavo.hlp"
window=$(wait_window "Pictavo Screen Saver Help.*" 20) || fail "the viewer shows no window with the help file's title"
shot=$(mktemp --suffix=.png)
# The contents topic's heading and paragraphs put dark text on the page,
# once the viewer has drawn it.
deadline=$(($(now_ms) + 10000))
while :; do
  import -window root "$shot"
  dark=$(convert "$shot" -crop 700x200+0+60 -threshold 50% -format '%[fx:1-mean]' info:)
  awk -v d="$dark" 'BEGIN { exit !(d > 0.01) }' && break
  [ "$(now_ms)" -lt "$deadline" ] || { fail "no text on the viewer's page ($dark)"; break; }
  sleep 0.05
done
rm -f "$shot"
end_saver
e2e_result
