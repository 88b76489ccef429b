# Shared by the benchmarks: an optimised native build without sanitizers in
# build/bench, and a scratch folder for the pictures they make or fetch.
# shellcheck shell=bash
set -euo pipefail
bench_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
"$bench_top/tools/setup.sh"
cmake -S "$bench_top" -B "$bench_top/build/bench" -G Ninja -DPICTAVO_SANITIZE=OFF >/dev/null
cmake --build "$bench_top/build/bench" --target imgtool >/dev/null
IMGTOOL="$bench_top/build/bench/bin/imgtool"
BENCH_DATA="$bench_top/build/bench/data"
mkdir -p "$BENCH_DATA"
