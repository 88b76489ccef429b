#!/usr/bin/env bash
# Fuzzes an image reader with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer.
#
#   tools/fuzz.sh bmp|jpeg [SECONDS]      (default 900)
#
# The corpus grows in build/fuzz/corpus-NAME (seeded from the test data);
# inputs that crash are written to build/fuzz/crashes-NAME, to be kept as
# regression cases in tests/fuzz/crashers/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
name=${1:?usage: tools/fuzz.sh bmp|jpeg [SECONDS]}
seconds=${2:-900}
"$top/tools/setup.sh"

out="$top/build/fuzz"
mkdir -p "$out/corpus-$name" "$out/crashes-$name"
flags=(-std=c++17 -O1 -g -I"$top" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
sources=("$top"/imagelib/{thread_state,img_file,bmp_header,bmp_reader,jpeg_reader,platform_posix}.cpp)
case "$name" in
  bmp) seeds=("$top"/../shared/testdata/bmpsuite/*/*.bmp) ;;
  jpeg)
    # Small files of every kind the reader meets, made with cjpeg.
    mkdir -p "$out/seeds-jpeg"
    /usr/bin/convert -size 48x40 gradient:red-blue -swirl 90 "$out/seeds-jpeg/source.ppm"
    /usr/bin/convert -size 16x16 gradient:white-black -colorspace CMYK "$out/seeds-jpeg/cmyk.jpg"
    for options in "-sample 1x1" "-sample 2x1" "-sample 2x2" "-progressive" "-grayscale" "-restart 1" "-arithmetic"; do
      # shellcheck disable=SC2086
      cjpeg $options "$out/seeds-jpeg/source.ppm" > "$out/seeds-jpeg/seed${options// /}.jpg"
    done
    seeds=("$out"/seeds-jpeg/*.jpg) ;;
  *) echo "unknown fuzz target $name" >&2; exit 2 ;;
esac
clang++ "${flags[@]}" -DFUZZ_JPEG=$([ "$name" = jpeg ] && echo 1 || echo 0) "$top/tests/fuzz/reader_fuzzer.cpp" \
  "${sources[@]}" -ljpeg -lpthread -o "$out/${name}_fuzzer"
cp -n "${seeds[@]}" "$out/corpus-$name/" 2>/dev/null || true
cd "$out"
"./${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix="crashes-$name/" "corpus-$name" 2>&1 | tail -n 25
