#!/usr/bin/env bash
# The catalogue as the saver builds it, from a real ss_pictv.ini in the Windows
# directory and real folders, through imgtool.exe catalogue under Wine.
source "$(dirname "$0")/lib.sh"
e2e_setup
IMGTOOL="$pictavo_top/build/win32/bin/imgtool.exe"
SUITE="$pictavo_top/../shared/testdata/bmpsuite"
[ -d "$SUITE" ] || { echo "FAIL: no BMP suite at $SUITE"; exit 1; }
ini="$WINEPREFIX/drive_c/windows/ss_pictv.ini"
drive="$WINEPREFIX/dosdevices/q:"
tree=$(mktemp -d)
trap 'rm -rf "$tree" "$ini" "$drive"; e2e_teardown' EXIT

# catalogue [ARGS]: imgtool's output with the tree's Windows path as "T".
catalogue() {
  wine "$IMGTOOL" catalogue "$@" 2>/dev/null | tr -d '\r' | sed "s|$(winepath -w "$tree" | sed 's/\\/\\\\/g')|T|"
}
expect_catalogue() {
  local what=$1 expected=$2 actual
  shift 2
  actual=$(catalogue "$@")
  [ "$actual" = "$expected" ] || fail "$what: got
$actual
expected
$expected"
}

mkdir -p "$tree/pics/Sub/deeper" "$tree/pics/.hidden" "$tree/pics/two.dots.dir"
cp "$SUITE/g/rgb24.bmp" "$tree/pics/b.bmp"                 # 127 x 64
cp "$SUITE/g/pal8topdown.bmp" "$tree/pics/topdown.bmp"     # 127 x -64
/usr/bin/convert -size 100x64 xc:red "$tree/pics/A.JPG"
/usr/bin/convert -size 99x64 xc:red "$tree/pics/Sub/narrow.jpg"
touch "$tree/pics/a.jpeg" "$tree/pics/a.jpg.txt" "$tree/pics/.jpg" "$tree/pics/Sub/deeper/c.jpg" \
  "$tree/pics/.hidden/hidden.jpg" "$tree/pics/two.dots.dir/d.bmp"
ln -s .. "$tree/pics/Sub/loop"  # leads back up: must not recurse without end
dir=$(winepath -w "$tree/pics")

settings "dir=$dir"
expect_catalogue "recursive scan" "count 6
T\\pics\\A.JPG
T\\pics\\b.bmp
T\\pics\\Sub\\deeper\\c.jpg
T\\pics\\Sub\\narrow.jpg
T\\pics\\topdown.bmp
T\\pics\\two.dots.dir\\d.bmp"

settings "dir=$dir" recurse=2
expect_catalogue "recursion off (2 is not 1)" "count 3
T\\pics\\A.JPG
T\\pics\\b.bmp
T\\pics\\topdown.bmp"

settings "dir=$dir" recurse=0 jpg=0
expect_catalogue "no JPEG files" "count 2
T\\pics\\b.bmp
T\\pics\\topdown.bmp"

settings "dir=$dir" minsize=1 minsizex=100 minsizey=64
expect_catalogue "minimum size: at the limit passes, below, empty and top-down do not" "count 2
T\\pics\\A.JPG
T\\pics\\b.bmp"

settings "dir=Q:\\" recurse=0
ln -sfn "$tree/pics/Sub" "$drive"
expect_catalogue "a drive root" "count 1
Q:\\narrow.jpg"

# A network share as the folder: Wine finds \\SERVER\SHARE under the
# prefix's dosdevices/unc. The share is Sub, whose link "loop" leads to
# pics, and from there every folder but Sub itself is new.
mkdir -p "$WINEPREFIX/dosdevices/unc/server"
ln -sfn "$tree/pics/Sub" "$WINEPREFIX/dosdevices/unc/server/photos"
settings 'dir=\\server\photos'
expect_catalogue "a UNC path" "count 6
\\\\server\\photos\\deeper\\c.jpg
\\\\server\\photos\\loop\\A.JPG
\\\\server\\photos\\loop\\b.bmp
\\\\server\\photos\\loop\\topdown.bmp
\\\\server\\photos\\loop\\two.dots.dir\\d.bmp
\\\\server\\photos\\narrow.jpg"

printf 'c:\\one.jpg\r\nx.jp\r\nrelative.bmp\r\n\r\nlast without end.jpg' > "$tree/pics/crlf.txt"
printf 'lf\\one.jpg\nlast.jpg\n' > "$tree/pics/lf.txt"
settings "dir=$dir" useimagelist=1 imagelist=crlf.txt
expect_catalogue "a list file with CR LF, relative to dir" "count 3
c:\\one.jpg
last without end.jpg
relative.bmp"
settings "dir=$dir" useimagelist=1 "imagelist=$(winepath -w "$tree/pics/lf.txt")"
expect_catalogue "a list file with LF" "count 2
last.jpg
lf\\one.jpg"

settings "dir=$dir" recurse=0 jpg=0
expect_catalogue "two pictures in random order alternate" "count 2
T\\pics\\b.bmp
T\\pics\\topdown.bmp
T\\pics\\topdown.bmp
T\\pics\\b.bmp
T\\pics\\topdown.bmp
T\\pics\\b.bmp
T\\pics\\topdown.bmp" --picks 5 --seed 1
settings "dir=$dir" recurse=0 random=0
expect_catalogue "catalogue order wraps" "count 3
T\\pics\\A.JPG
T\\pics\\b.bmp
T\\pics\\topdown.bmp
T\\pics\\A.JPG
T\\pics\\b.bmp
T\\pics\\topdown.bmp
T\\pics\\A.JPG" --picks 4

# Names that Windows gives to devices: the size probe must not open the
# serial port or the printer and wait on it; they are not pictures on a disk.
mkdir -p "$tree/devices"
for name in aux.bmp com1.jpg nul.jpg lpt1.bmp con.bmp prn.jpg; do cp "$tree/pics/b.bmp" "$tree/devices/$name"; done
cp "$tree/pics/b.bmp" "$tree/devices/real.bmp"
settings "dir=$(winepath -w "$tree/devices")" minsize=1 minsizex=1 minsizey=1
expected="count 1
T\\devices\\real.bmp"
actual=$(timeout 60 wine "$IMGTOOL" catalogue 2>/dev/null | tr -d '\r' | sed "s|$(winepath -w "$tree" | sed 's/\\/\\\\/g')|T|")
[ "$actual" = "$expected" ] || fail "device names with the minimum size: got
$actual"

# A list file named like a device is never opened: its reads would wait for
# ever on the serial port or the console.
for list in COM1.txt aux 'NUL.txt' '\\.\COM1'; do
  settings "dir=$dir" useimagelist=1 "imagelist=$list"
  actual=$(timeout 20 wine "$IMGTOOL" catalogue 2>/dev/null | tr -d '\r' | head -n 1)
  [ "$actual" = "count 0" ] || fail "a list file named $list: '$actual'"
done

# Links that lead down along two paths at every level: 2 x 30 links, 2^30
# ways through, and every folder entered once (the scan used to walk every
# way). Each level holds one picture of its own; the store's name begins
# with a dot, so only the links lead into it. (Linux follows at most 40
# links in one path.)
links="$tree/links"
mkdir -p "$links/.store"
previous="$links"
for level in $(seq 30); do
  mkdir "$links/.store/$level"
  cp "$tree/pics/b.bmp" "$links/.store/$level/level$level.bmp"
  ln -s "$links/.store/$level" "$previous/a"
  ln -s "$links/.store/$level" "$previous/b"
  previous="$links/.store/$level"
done
cp "$tree/pics/b.bmp" "$links/level0.bmp"
settings "dir=$(winepath -w "$links")"
listed=$(timeout 60 wine "$IMGTOOL" catalogue 2>/dev/null | tr -d '\r')
[ "$(head -n 1 <<< "$listed")" = "count 31" ] || fail "a tree of links: $(head -n 1 <<< "$listed")"
[ "$(tail -n +2 <<< "$listed" | sed 's/.*\\//' | sort -u | wc -l)" = 31 ] || fail "a tree of links: a picture listed twice"

# Names the ANSI code page cannot hold: each is listed once, never under a
# best-fit name that opens another file or a name with "?" that opens none.
# Every picture has a width of its own to tell them apart.
unicode="$tree/unicode"
deep="$unicode/$(printf 'a%.0s' {1..100})/$(printf 'b%.0s' {1..100})/$(printf 'c%.0s' {1..100})"
mkdir -p "$unicode/Ünïcode ☃" "$deep"
/usr/bin/convert -size 101x10 xc:red "$unicode/Omega.jpg"
/usr/bin/convert -size 102x10 xc:red "$unicode/Ωmega.jpg"
/usr/bin/convert -size 103x10 xc:red "$unicode/日本.jpg"
/usr/bin/convert -size 104x10 xc:red "$unicode/smile 😀.jpg"
/usr/bin/convert -size 105x10 xc:red "$unicode/Ünïcode ☃/inside.jpg"
/usr/bin/convert -size 106x10 xc:red "$deep/café.jpg"
long="T\\unicode\\$(printf 'a%.0s' {1..100})\\$(printf 'b%.0s' {1..100})\\$(printf 'c%.0s' {1..100})\\café.jpg"
# Without "allnames": under a name that opens that very file (its 8.3 name),
# and no path of 264 characters or more.
settings "dir=$(winepath -w "$unicode")"
widths=""
listed=$(timeout 60 wine "$IMGTOOL" catalogue 2>/dev/null | tr -d '\r' | tail -n +2)
while IFS= read -r path; do
  case "$path" in *'?'*) fail "a name with a question mark: $path" ;; esac
  widths="$widths $(wine "$IMGTOOL" info "$path" 2>/dev/null | tr -d '\r' | cut -d' ' -f1)"
done <<< "$listed"
[ "$(echo $widths | tr ' ' '\n' | sort -n | tr '\n' ' ')" = "101 102 103 104 105 " ] ||
  fail "names the code page lacks: the listed paths open pictures of widths$widths
$listed"
# With it: under its real name (printed in UTF-8), and the path of more than
# 300 characters too. With the minimum size at 102 the probe opens each
# listed path and drops the one 101 wide.
settings "dir=$(winepath -w "$unicode")" allnames=1 minsize=1 minsizex=102 minsizey=1
expect_catalogue "names the code page lacks, and a path of 300 characters" "count 5
$long
T\\unicode\\smile 😀.jpg
T\\unicode\\Ünïcode ☃\\inside.jpg
T\\unicode\\Ωmega.jpg
T\\unicode\\日本.jpg"

# List files with "allnames": UTF-8 with a byte-order mark and without one
# (its names in any script, a path of 300 characters whole), and an ANSI one
# (code page 1252, "caf\xe9"), which reads as it always has; without it the
# UTF-8 file reads as ANSI, its long line as two.
printf '\xef\xbb\xbfT\\unicode\\\xe6\x97\xa5\xe6\x9c\xac.jpg\r\nT\\unicode\\Omega.jpg\r\n' > "$unicode/bom.txt"
printf '%s\nT\\unicode\\\xce\xa9mega.jpg\n' "${long//\\\\/\\}" > "$unicode/plain.txt"
printf 'T\\caf\xe9.jpg\n' > "$unicode/ansi.txt"
for list in bom plain ansi; do sed -i "s|T|$(winepath -w "$tree" | sed 's/\\/\\\\/g')|" "$unicode/$list.txt"; done
settings "dir=$(winepath -w "$unicode")" allnames=1 useimagelist=1 imagelist=bom.txt
expect_catalogue "a UTF-8 list file with a byte-order mark" "count 2
T\\unicode\\Omega.jpg
T\\unicode\\日本.jpg"
settings "dir=$(winepath -w "$unicode")" allnames=1 useimagelist=1 imagelist=plain.txt
expect_catalogue "a UTF-8 list file without one" "count 2
$long
T\\unicode\\Ωmega.jpg"
settings "dir=$(winepath -w "$unicode")" allnames=1 useimagelist=1 imagelist=ansi.txt
expect_catalogue "an ANSI list file" "count 1
T\\café.jpg"
settings "dir=$(winepath -w "$unicode")" useimagelist=1 imagelist=plain.txt
[ "$(catalogue | head -n 1)" = "count 3" ] || fail "without allnames a UTF-8 list file: $(catalogue | head -n 1)"

rm -f "$ini"
expect_catalogue "no settings file: no folder, no pictures" "count 0"

# Which scan ran, from Wine's relay trace of the two listing calls: the
# wide-character one on Windows NT, the ANSI one on the Windows 95 family
# (a prefix where Wine reports Windows 98), whose wide functions are stubs.
# scan_calls: prints "A W", the counts of FindFirstFileA and FindFirstFileW.
scan_calls() {
  wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d 'FindFirstFileA;FindFirstFileW' /f >/dev/null 2>&1
  local trace
  trace=$(WINEDEBUG=+relay wine "$IMGTOOL" catalogue 2>&1 >/dev/null)
  echo "$(grep -c 'Call KERNEL32\.FindFirstFileA(' <<< "$trace") $(grep -c 'Call KERNEL32\.FindFirstFileW(' <<< "$trace")"
}
plain="$tree/plain"
mkdir -p "$plain/inner"
cp "$tree/pics/b.bmp" "$plain/a.bmp"
cp "$tree/pics/b.bmp" "$plain/inner/b.bmp"
settings "dir=$(winepath -w "$plain")"
read -r ansi wide < <(scan_calls)
[ "$ansi" = 0 ] && [ "$wide" -ge 2 ] || fail "Windows NT: FindFirstFileA $ansi, FindFirstFileW $wide times"
rm -f "$ini"
private_prefix win98
ini="$WINEPREFIX/drive_c/windows/ss_pictv.ini"
settings "dir=$(winepath -w "$plain")"
[ "$(wine "$IMGTOOL" catalogue 2>/dev/null | tr -d '\r' | head -n 1)" = "count 2" ] ||
  fail "Windows 98: the ANSI scan did not find both pictures"
read -r ansi wide < <(scan_calls)
[ "$ansi" -ge 2 ] && [ "$wide" = 0 ] || fail "Windows 98: FindFirstFileA $ansi, FindFirstFileW $wide times"
# There "allnames" changes nothing: the same names as the ANSI functions
# give them, and a UTF-8 list file read as ANSI.
settings "dir=$(winepath -w "$unicode")"
without=$(catalogue)
settings "dir=$(winepath -w "$unicode")" allnames=1
[ "$(catalogue)" = "$without" ] || fail "Windows 98: allnames changed the scan: $(catalogue)"
settings "dir=$(winepath -w "$unicode")" allnames=1 useimagelist=1 imagelist=plain.txt
[ "$(catalogue | head -n 1)" = "count 3" ] || fail "Windows 98 with allnames: a UTF-8 list file: $(catalogue | head -n 1)"
rm -f "$ini"

e2e_result
