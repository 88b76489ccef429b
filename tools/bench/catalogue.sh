#!/usr/bin/env bash
# Building the catalogue of a tree of 100,000 files (400 folders of 250 files:
# JPEG and BMP files with small valid headers, and text files) under Wine,
# without and with the minimum-size filter, beside `cmd /c dir /s /b` listing
# the same tree.
source "$(dirname "$0")/common.sh"
"$bench_top/compile" >/dev/null
tree=$(catalogue_tree)

bench_wine
windows_tree=$(winepath -w "$tree")
ini="$WINEPREFIX/drive_c/windows/ss_pictv.ini"
printf '[pictavo]\r\ndir=%s\r\n' "$windows_tree" > "$BENCH_DATA/plain.ini"
printf '[pictavo]\r\ndir=%s\r\nminsize=1\r\nminsizex=100\r\nminsizey=100\r\n' "$windows_tree" > "$BENCH_DATA/minsize.ini"
imgtool="$bench_top/build/win32/bin/imgtool.exe"
cp "$BENCH_DATA/plain.ini" "$ini"
echo "catalogue: $(wine "$imgtool" catalogue | head -n 1)"
cp "$BENCH_DATA/minsize.ini" "$ini"
echo "with the filter: $(wine "$imgtool" catalogue | head -n 1)"

# Each command names its settings file in --prepare (true for the listing).
hyperfine --warmup 1 --runs 5 \
  --prepare true --prepare "cp $BENCH_DATA/plain.ini $ini" --prepare "cp $BENCH_DATA/minsize.ini $ini" \
  --command-name "cmd /c dir /s /b" "wine cmd /c dir /s /b '$windows_tree' > /dev/null" \
  --command-name "BuildCatalogue" "wine $imgtool catalogue > /dev/null" \
  --command-name "BuildCatalogue, minsize" "wine $imgtool catalogue > /dev/null"
rm -f "$ini"
