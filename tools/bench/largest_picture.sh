#!/usr/bin/env bash
# The largest picture a Windows build of imgtool can decode under Wine: a
# run-length BMP of 10000 pixels per row and a growing number of rows (the
# file is a few hundred bytes; the decoder needs one buffer of 3 bytes per
# pixel), searched by halving: the build linked large-address-aware and the
# same program without the flag.
#   tools/bench/largest_picture.sh [IMGTOOL.exe...]
source "$(dirname "$0")/common.sh"
"$bench_top/compile" >/dev/null
bench_wine
picture="$BENCH_DATA/claim.bmp"
# claim ROWS: an RLE8 picture of 10000 x ROWS that ends at once.
claim() {
  perl -e 'my ($file, $rows) = @ARGV; my $data = "\x00\x01"; my $offset = 14 + 40 + 1024;
    open my $out, ">:raw", $file or die;
    print $out "BM", pack("VvvV", $offset + length $data, 0, 0, $offset),
      pack("VllvvVVllVV", 40, 10000, $rows, 1, 8, 1, length $data, 0, 0, 256, 0), "\0" x 1024, $data;' \
    "$picture" "$1"
}
# Without arguments: the built imgtool.exe beside a copy of it whose
# large-address-aware flag (0x20 in the PE characteristics) is cleared.
if [ $# = 0 ]; then
  built="$bench_top/build/win32/bin/imgtool.exe"
  plain="$BENCH_DATA/imgtool-2gb.exe"
  cp "$built" "$plain"
  perl -e 'open my $f, "+<:raw", $ARGV[0] or die; seek $f, 0x3c, 0; read $f, my $pe, 4;
    my $at = unpack("V", $pe) + 22; seek $f, $at, 0; read $f, my $c, 2;
    seek $f, $at, 0; print $f pack("v", unpack("v", $c) & ~0x20);' "$plain"
  set -- "$plain" "$built"
fi
for tool in "$@"; do
  low=1 high=71582  # 3 x 10000 x 71582 is the library's limit of 2^31 - 1 bytes
  while [ $((high - low)) -gt 100 ]; do
    middle=$(((low + high) / 2))
    claim "$middle"
    if wine "$tool" decode "$(winepath -w "$picture")" NUL 2>/dev/null | tr -d '\r' | grep -qx 'error 0'; then
      low=$middle
    else
      high=$middle
    fi
  done
  echo "$(basename "$tool"): 10000 x $low decodes ($((10000 * low / 1000000)) megapixels, $((30000 * low / 1048576)) MiB)"
done

# A real photo of 225 megapixels (Debian's Kleiber wallpaper enlarged to
# 19998 x 11250; 644 MiB decoded, more than any block below 2 GB): each
# program fits it to 1024 x 768 under Wine; a result must equal the native one.
photo=$(baseline_photo)
large="$BENCH_DATA/kleiber-225mp.jpg"
if [ ! -f "$large" ]; then
  "$IMGTOOL" fit 20000 11250 "$photo" "$BENCH_DATA/large.ppm" >/dev/null
  cjpeg -quality 90 "$BENCH_DATA/large.ppm" > "$large"
  rm -f "$BENCH_DATA/large.ppm"
fi
"$IMGTOOL" fit 1024 768 "$large" "$BENCH_DATA/large-native.ppm" >/dev/null
for tool in "$@"; do
  result=$(wine "$tool" fit 1024 768 "$(winepath -w "$large")" "$(winepath -w "$BENCH_DATA/large-wine.ppm")" | tr -d '\r' || true)
  if [ "$result" = "error 0" ]; then
    cmp -s "$BENCH_DATA/large-native.ppm" "$BENCH_DATA/large-wine.ppm" && result="$result, equal to the native fit" ||
      result="$result, DIFFERENT from the native fit"
  fi
  echo "$(basename "$tool"): the 225-megapixel photo fitted: $result"
  rm -f "$BENCH_DATA/large-wine.ppm"
done
