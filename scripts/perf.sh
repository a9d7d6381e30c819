#!/usr/bin/env bash
# The performance figures, outside the test pass, from an optimised build in
# build-perf/ (or ZEV_PERF_DIR):
#   1. one second of the GUI thread with three tests of 10 000 readings
#      (Google Benchmark, zev_bench_guisecond);
#   2. the time from the program's start to the start screen shown: the real
#      program on the offscreen platform in a demo folder, timed from its
#      launch to the demo walk's first line, which it prints once the start
#      screen is shown and its picture taken (so a little over the time);
#      and the resident memory of three running tests of 10 000 readings;
#   3. the CPU of three tests over a virtual hour as a fraction of one core
#      (zev_perf_hour, with fresh tests and with stores of 10 000 readings).
# Extra arguments go to the benchmark, e.g. --benchmark_repetitions=5.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
build=${ZEV_PERF_DIR:-"$top/build-perf"}
runs=${ZEV_PERF_STARTS:-10}

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEV_BUILD_TESTS=ON -DZEV_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --parallel "${ZEV_PERF_JOBS:-4}" --target ZEV zev-demoseed zev_bench_guisecond zev_perf_hour

echo "== 1. one second of the GUI thread, three tests of 10 000 readings"
QT_QPA_PLATFORM=offscreen "$build/benchmarks/zev_bench_guisecond" "$@" 2>/dev/null

echo "== 2. start to start screen shown ($runs starts)"
demo="$build/perf-start"
rm -rf "$demo"
mkdir -p "$demo/root/opt" "$demo/root/dev"
cp "$build/app/ZEV" "$demo/root/opt/ZEV"
ZEV_ROOT="$demo/root" "$build/tools/demoseed/zev-demoseed" --app-dir "$demo/root/opt" >/dev/null
python3 - "$demo" "$runs" <<'PY'
import os, signal, statistics, subprocess, sys, time
demo, runs = sys.argv[1], int(sys.argv[2])
env = dict(os.environ, ZEV_ROOT=demo + "/root", ZEV_DEMO_WALK=demo + "/walk", QT_QPA_PLATFORM="offscreen")
times = []
for _ in range(runs):
    start = time.monotonic()
    p = subprocess.Popen([demo + "/root/opt/ZEV"], env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    shown = None
    for line in p.stdout:
        if line.startswith(b"WALK start screen"):
            shown = time.monotonic() - start
            break
    p.send_signal(signal.SIGKILL)
    p.wait()
    if shown is None:
        sys.exit("the program ended before its start screen was shown")
    times.append(shown * 1000)
print("start screen shown after %.0f ms (median; min %.0f, max %.0f)"
      % (statistics.median(times), min(times), max(times)))
PY

echo "== 3. three tests through a virtual hour"
echo "-- fresh tests"
QT_QPA_PLATFORM=offscreen "$build/benchmarks/zev_perf_hour" --minutes 60 2>/dev/null | grep -E '^[a-zA-Z]+ .*  '
echo "-- stores of 10 000 readings each (the memory figure)"
QT_QPA_PLATFORM=offscreen "$build/benchmarks/zev_perf_hour" --minutes 60 --preload 10000 2>/dev/null |
  grep -E '^[a-zA-Z]+ .*  '
