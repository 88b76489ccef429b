#!/usr/bin/env bash
# Building the catalogue of a tree of 100,000 files (400 folders of 250 files:
# JPEG and BMP files with small valid headers, and text files) under Wine,
# without and with the minimum-size filter, beside `cmd /c dir /s /b` listing
# the same tree; with "allnames" too, and beside an older build when its
# folder of programs is given (build/win32/bin of another checkout), then
# also with the builds taking turns, as the wall times of a slow or busy
# disk drift from one command's runs to the next.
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

# Each command names its settings file in --prepare. The system may drop
# the tree's folders from its caches between runs (this machine's memory
# reclaim does within seconds): every run starts with them read, so that
# runs differ by the scan's own work, not by the disk's.
warm="find '$tree' > /dev/null"
commands=(--prepare "$warm" --command-name "cmd /c dir /s /b" "wine cmd /c dir /s /b '$windows_tree' > /dev/null")
run() { commands+=(--prepare "$warm; cp $BENCH_DATA/$3.ini $ini" --command-name "$1" "wine $2 catalogue > /dev/null"); }
run "BuildCatalogue" "$imgtool" plain
[ -n "$old" ] && run "BuildCatalogue, old build" "$old" plain
run "BuildCatalogue, allnames" "$imgtool" allnames
run "BuildCatalogue, minsize" "$imgtool" minsize
[ -n "$old" ] && run "BuildCatalogue, minsize, old build" "$old" minsize
run "BuildCatalogue, minsize, allnames" "$imgtool" allnames-minsize
hyperfine --warmup 1 --runs 5 "${commands[@]}"

# The old build's catalogue, this build's and this build's with allnames,
# taking turns (10 runs each), each timed by perf: the processor time of the
# whole run and its wall time.
if [ -n "$old" ]; then
  command -v perf >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q linux-perf >/dev/null
  for _ in $(seq 10); do
    for run in "old build:$old:plain" "this build:$imgtool:plain" "this build, allnames:$imgtool:allnames"; do
      IFS=: read -r name program settings <<< "$run"
      cp "$BENCH_DATA/$settings.ini" "$ini"
      eval "$warm"
      { perf stat -x, -e task-clock,duration_time wine "$program" catalogue > /dev/null; } 2>&1 |
        awk -F, -v name="$name" '/task-clock/ { t = $1 } /duration_time/ { d = $1 / 1e6 } END { print name ":" t ":" d }'
    done
  done | awk -F: '{ t[$1] += $2; d[$1] += $3; n[$1]++ }
    END { for (b in t) printf "%s: %.0f ms of processor time, %.0f ms of wall time a catalogue (mean of %d)\n",
          b, t[b] / n[b], d[b] / n[b], n[b] }'
fi
rm -f "$ini"
