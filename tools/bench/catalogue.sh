#!/usr/bin/env bash
# Building the catalogue of a tree of 100,000 files (400 folders of 250 files:
# JPEG and BMP files with small valid headers, and text files) under Wine,
# without and with the minimum-size filter, beside `cmd /c dir /s /b` listing
# the same tree; with "allnames" too, and beside an older build when its
# folder of programs is given (build/win32/bin of another checkout).
#   tools/bench/catalogue.sh [OLD-BIN]
source "$(dirname "$0")/common.sh"
"$bench_top/compile" >/dev/null
tree=$(catalogue_tree)
old=${1:+$(cd "$1" && pwd)/imgtool.exe}

bench_wine
windows_tree=$(winepath -w "$tree")
ini="$WINEPREFIX/drive_c/windows/ss_pictv.ini"
printf '[pictavo]\r\ndir=%s\r\n' "$windows_tree" > "$BENCH_DATA/plain.ini"
printf '[pictavo]\r\ndir=%s\r\nminsize=1\r\nminsizex=100\r\nminsizey=100\r\n' "$windows_tree" > "$BENCH_DATA/minsize.ini"
printf '[pictavo]\r\ndir=%s\r\nallnames=1\r\n' "$windows_tree" > "$BENCH_DATA/allnames.ini"
printf '[pictavo]\r\ndir=%s\r\nallnames=1\r\nminsize=1\r\nminsizex=100\r\nminsizey=100\r\n' "$windows_tree" \
  > "$BENCH_DATA/allnames-minsize.ini"
imgtool="$bench_top/build/win32/bin/imgtool.exe"
for settings in plain minsize allnames allnames-minsize; do
  cp "$BENCH_DATA/$settings.ini" "$ini"
  echo "$settings: $(wine "$imgtool" catalogue | head -n 1)"
done

# Each command names its settings file in --prepare (true for the listing).
commands=(--prepare true --command-name "cmd /c dir /s /b" "wine cmd /c dir /s /b '$windows_tree' > /dev/null")
run() { commands+=(--prepare "cp $BENCH_DATA/$3.ini $ini" --command-name "$1" "wine $2 catalogue > /dev/null"); }
run "BuildCatalogue" "$imgtool" plain
[ -n "$old" ] && run "BuildCatalogue, old build" "$old" plain
run "BuildCatalogue, allnames" "$imgtool" allnames
run "BuildCatalogue, minsize" "$imgtool" minsize
[ -n "$old" ] && run "BuildCatalogue, minsize, old build" "$old" minsize
run "BuildCatalogue, minsize, allnames" "$imgtool" allnames-minsize
hyperfine --warmup 1 --runs 5 "${commands[@]}"
rm -f "$ini"
