#!/usr/bin/env bash
# Fuzzes an image reader with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer.
#
#   tools/fuzz.sh bmp [SECONDS]      (default 900)
#
# The corpus grows in build/fuzz/corpus-NAME (seeded from the test data);
# inputs that crash are written to build/fuzz/crashes-NAME, to be kept as
# regression cases in tests/fuzz/crashers/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
name=${1:?usage: tools/fuzz.sh bmp [SECONDS]}
seconds=${2:-900}
"$top/tools/setup.sh"

out="$top/build/fuzz"
mkdir -p "$out/corpus-$name" "$out/crashes-$name"
flags=(-std=c++17 -O1 -g -I"$top" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
sources=("$top"/imagelib/{thread_state,img_file,bmp_reader,platform_posix}.cpp)
case "$name" in
  bmp) seeds=("$top"/../shared/testdata/bmpsuite/*/*.bmp) ;;
  *) echo "unknown fuzz target $name" >&2; exit 2 ;;
esac
clang++ "${flags[@]}" "$top/tests/fuzz/${name}_fuzzer.cpp" "${sources[@]}" -lpthread -o "$out/${name}_fuzzer"
cp -n "${seeds[@]}" "$out/corpus-$name/" 2>/dev/null || true
cd "$out"
"./${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix="crashes-$name/" "corpus-$name" 2>&1 | tail -n 25
