#!/usr/bin/env bash
# Fuzzes an image reader, the catalogue cache's decoder or the stream the
# system's codecs read through (with a fake codec), with libFuzzer
# under AddressSanitizer and UndefinedBehaviorSanitizer, in a 64-bit or a
# 32-bit build.
#
#   tools/fuzz.sh bmp|jpeg|cache|stream [SECONDS] [--m32]   (default 900 seconds, 64 bits)
#
# libjpeg-turbo is built from Debian's source with the fuzzer's coverage
# instrumentation (and without its SIMD code, which the fuzzer cannot see
# into), so the fuzzer explores libjpeg as well as our reader. On corrupt
# data libjpeg's inverse DCT overflows a 32-bit long and its Huffman decoder
# shifts by a negative count, by design (the products wrap, the shift counts
# are masked on x86); libjpeg alone is built without those two checks, which
# would otherwise stop every run within minutes. The corpus
# grows in build/fuzz/corpus-NAME (seeded from the test data); inputs that
# crash are written to build/fuzz/crashes-NAME-BITS, to be kept as regression
# cases in tests/fuzz/crashers/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
name=${1:?usage: tools/fuzz.sh bmp|jpeg|cache|stream [SECONDS] [--m32]}
seconds=${2:-900}
bits=64
arch=()
if [ "${3:-}" = --m32 ]; then
  bits=32
  arch=(-m32 -msse2 -mfpmath=sse)
fi
"$top/tools/setup.sh"

out="$top/build/fuzz"
mkdir -p "$out/corpus-$name" "$out/crashes-$name-$bits"
sanitizers=(-fsanitize=address,undefined -fno-sanitize-recover=undefined)

# Debian's libjpeg-turbo (its source is unpacked by the set-up), instrumented.
libjpeg="$out/libjpeg-$bits"
if [ ! -f "$libjpeg/lib/libjpeg.a" ]; then
  cmake -S "$top/build/deps/src/libjpeg/tree" -B "$libjpeg/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang \
    -DCMAKE_C_FLAGS="${arch[*]} ${sanitizers[*]} -fno-sanitize=signed-integer-overflow,shift -fsanitize=fuzzer-no-link" \
    -DCMAKE_INSTALL_PREFIX="$libjpeg" -DCMAKE_INSTALL_LIBDIR="$libjpeg/lib" -DENABLE_SHARED=OFF \
    -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF >/dev/null
  cmake --build "$libjpeg/build" >/dev/null
  cmake --install "$libjpeg/build" >/dev/null
fi

flags=(-std=c++17 -O1 -g -I"$top" -I"$libjpeg/include" "${arch[@]}" -fsanitize=fuzzer "${sanitizers[@]}")
sources=("$top"/imagelib/{thread_state,platform_memory,img_file,bmp_header,bmp_reader,jpeg_reader,exif_orientation,crop,resampler,platform_posix}.cpp)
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
    # Exif orientations in both byte orders, for the upright reader.
    "$top/tools/with_exif_orientation.sh" "$out/seeds-jpeg/seed-sample2x2.jpg" 6 "$out/seeds-jpeg/exif-II-6.jpg" II
    "$top/tools/with_exif_orientation.sh" "$out/seeds-jpeg/seed-sample2x2.jpg" 8 "$out/seeds-jpeg/exif-MM-8.jpg" MM
    seeds=("$out"/seeds-jpeg/*.jpg) ;;
  cache)
    # No seeds: the target seals every input with a right checksum, and the
    # fuzzer finds the signature and the fields from the comparisons.
    seeds=() ;;
  stream) seeds=() ;;
  *) echo "unknown fuzz target $name" >&2; exit 2 ;;
esac
if [ "$name" = stream ]; then
  clang++ "${flags[@]}" "$top/tests/fuzz/stream_fuzzer.cpp" "$top"/imagelib/{file_stream,img_file,thread_state,platform_memory,platform_posix}.cpp \
    -lpthread -o "$out/${name}_fuzzer_$bits"
elif [ "$name" = cache ]; then
  clang++ "${flags[@]}" "$top/tests/fuzz/cache_fuzzer.cpp" "$top"/saver/{catalogue_cache,catalogue,settings}.cpp \
    "$top/effects/random15.cpp" -o "$out/${name}_fuzzer_$bits"
else
  clang++ "${flags[@]}" -DFUZZ_JPEG=$([ "$name" = jpeg ] && echo 1 || echo 0) "$top/tests/fuzz/reader_fuzzer.cpp" \
    "${sources[@]}" "$libjpeg/lib/libjpeg.a" -lpthread -o "$out/${name}_fuzzer_$bits"
fi
cp -n "${seeds[@]}" "$top/tests/fuzz/crashers/"* "$out/corpus-$name/" 2>/dev/null || true
cd "$out"
# The library asks for buffers of up to 2 GB, which a 32-bit process often
# cannot have: the allocation must fail with null, as it does without the
# sanitizer, so that the readers' out-of-memory paths run.
export ASAN_OPTIONS=allocator_may_return_null=1
"./${name}_fuzzer_$bits" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
  -artifact_prefix="crashes-$name-$bits/" "corpus-$name" 2>&1 | tail -n 25
