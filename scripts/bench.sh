#!/usr/bin/env bash
# Builds the benchmarks in an optimised build and runs them. Extra arguments go
# to the benchmark program, e.g. --benchmark_filter=AddLive.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
build=${ZEV_BENCH_DIR:-"$top/build-bench"}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEV_BUILD_TESTS=OFF -DZEV_BUILD_BENCHMARKS=ON
cmake --build "$build" --target zev_bench_data --parallel "$(nproc)"
exec "$build/benchmarks/zev_bench_data" "$@"
