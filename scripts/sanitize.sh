#!/usr/bin/env bash
# Runs the test suite under the sanitizers, each in a build folder of its own
# (never the normal build/):
#   build-asan/  clang, AddressSanitizer + UndefinedBehaviorSanitizer, whole suite
#   build-tsan/  clang, ThreadSanitizer, whole suite: so every test that starts
#                a thread (acquisition, bus, sockets, warning player, virtual
#                clock, upload thread, assistant link, calibration screen,
#                window and end-to-end runs) runs under it
# Usage: scripts/sanitize.sh [asan|tsan|all]   (default all)
# Environment: ZEV_SAN_JOBS parallel jobs (default 6), ZEV_SAN_TESTS a ctest -R
# pattern to narrow either run.
#
# Needs clang++ and its sanitizer runtimes (Debian: clang, libclang-rt-dev or
# the libclang-common-<n>-dev that ships with clang 14); the script installs
# "clang" when it is missing.
#
# Qt is Debian's binary build, not instrumented:
# - ASan/UBSan: leak detection stays on; scripts/sanitize/lsan.supp names, by
#   Qt's and fontconfig's own function names, the allocations they keep until
#   exit (plugin loaders, the offscreen platform's screen, the font cache) and
#   the gesture recognizer Qt loses when a pane's scroller ends. No library or
#   plugin is suppressed as a whole: a leak made in a test function, a slot or
#   an event loop of ours is reported. scripts/sanitize/asan.supp names
#   the one system library call the strict string check misjudges.
# - TSan: Qt's locks synchronise inside libQt5Core where TSan cannot look;
#   scripts/sanitize/TsanQtSync.cpp (linked into every test executable, the
#   program and the simulated peers of the TSan build) wraps QMutex,
#   QBasicMutex's slow path, QWaitCondition, QSemaphore and a thread's end
#   (QThread::wait and isFinished) and tells TSan of each acquire and release.
#   What Qt's own code does to its own data under its private locks (the posted
#   events, the thread pool, the tr() tables) reaches TSan only through the
#   memory functions Qt calls (malloc, memcpy, ...); ignore_noninstrumented_modules
#   tells TSan to take no access of those calls as a race, while every lock and
#   thread interceptor stays on for Qt's calls too and every access made in our
#   own code is checked. Qt's templates compiled into our code that carry a
#   queued call's data over are suppressed by name in scripts/sanitize/tsan.supp;
#   no module is suppressed.
# - Both runs first check themselves (scripts/sanitize/NetProbe.cpp, built and
#   run with the same options and files): a race between two threads of ours,
#   the same race inside a functor Qt runs directly, and leaks made in a GUI
#   application's event loop on the offscreen platform, in a thread and by a
#   window of ours as it is shown, a leaked QObject of ours and the buffer it
#   owns among them, must be reported, the leaks also with each stack unwound
#   fully (every Qt and plugin frame below ours in it); the same data handed
#   over through Qt's locks must not. A blind net fails the run.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/.." && pwd)
what=${1:-all}
jobs=${ZEV_SAN_JOBS:-6}
pattern=${ZEV_SAN_TESTS:-}

"$here/sanitize/ensure-clang.sh"
"$here/install-deps.sh"

configure() { # folder, flags, extra cmake args...
  local dir=$1 flags=$2
  shift 2
  cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$flags -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    -DZEV_BUILD_BENCHMARKS=OFF "$@" >/dev/null
}

# Each process writes its reports and the suppressions it used to
# <build>/san-logs/<kind>.<pid>; summary() counts them after the run.
summary() { # folder
  local logs=$1/san-logs
  local files reports
  files=$(find "$logs" -type f 2>/dev/null | wc -l)
  reports=$(cat "$logs"/* 2>/dev/null |
    grep -cE "^WARNING: ThreadSanitizer|^==[0-9]+==ERROR: (Address|Leak)Sanitizer|runtime error:" || true)
  echo "== $(basename "$1"): $files process logs, $reports reports; suppressions used (count, pattern):"
  # Each process lists them under a heading: TSan as "<count> <type>:<pattern>",
  # LSan as "<count> <bytes> <pattern>".
  { cat "$logs"/* 2>/dev/null || true; } |
    awk '/^Suppressions used:|^ThreadSanitizer: Matched/ {on = 1; next}
         on && /^ *[0-9]+ +[0-9]+ +[^ ]/ {n["leak:" $3] += $1; next}
         on && /^ *[0-9]+ +[a-z_]+:/ {n[$2] += $1; next}
         on && !/^ *count/ {on = 0}
         END {for (k in n) printf "   %8d %s\n", n[k], k}' | sort -rn
}

# The net probe, built like the suite's executables of that kind.
probe_build() { # folder, flags, extra sources...
  local dir=$1 flags=$2
  shift 2
  # shellcheck disable=SC2046
  clang++ -std=c++17 -fPIC -g -O1 -fno-omit-frame-pointer $flags $(pkg-config --cflags Qt5Gui) \
    "$here/sanitize/NetProbe.cpp" "$@" $(pkg-config --libs Qt5Gui) -ldl -o "$dir/net-probe"
}
blind() {
  echo "== the sanitizer run is blind: $*" >&2
  exit 1
}

status=0
if [ "$what" = asan ] || [ "$what" = all ]; then
  dir="$top/build-asan"
  configure "$dir" "-fsanitize=address,undefined -fno-sanitize-recover=undefined"
  cmake --build "$dir" --parallel "$jobs"
  asan_options=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:suppressions="$here/sanitize/asan.supp":print_suppressions=1
  lsan_options=suppressions="$here/sanitize/lsan.supp":print_suppressions=1
  probe_build "$dir" "-fsanitize=address,undefined"
  echo "== ASan+UBSan: the net's own check"
  # As the suite runs it, and with each stack unwound fully: then every frame
  # of Qt's and of the platform plugin below ours is in it, so a line naming a
  # caller of ours (Qt's event loop, the plugin that runs it) hides the leak.
  for unwind in fast full; do
    opts=$asan_options
    [ "$unwind" = full ] && opts=$opts:fast_unwind_on_malloc=0
    report=$(QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=$opts LSAN_OPTIONS=$lsan_options "$dir/net-probe" leak 2>&1 || true)
    # Each block by the function of ours that allocated it (frame 1, above malloc or new).
    for made in LeakInEventLoop LeakInThread LeakObjectInEventLoop COwner::COwner LeakInExpose; do
      grep -qE "^ *#1 0x[0-9a-f]+ in \(anonymous namespace\)::$made\(\)" <<<"$report" ||
        blind "LeakSanitizer did not report the probe's leak made in $made() (stacks unwound $unwind)"
    done
  done
  echo "   the probe's 5 leaks reported (malloc in an event loop, a thread and a shown window, a QObject of ours and its buffer)," \
    "with stacks unwound as the suite does and fully"
  echo "== ASan+UBSan: whole suite"
  rm -rf "$dir/san-logs"
  mkdir -p "$dir/san-logs"
  (cd "$dir" && QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS=$asan_options:log_path="$dir/san-logs/asan" \
    LSAN_OPTIONS=$lsan_options \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path="$dir/san-logs/ubsan" \
    ctest --output-on-failure --parallel "$jobs" ${pattern:+-R "$pattern"}) || status=1
  summary "$dir"
fi
if [ "$what" = tsan ] || [ "$what" = all ]; then
  dir="$top/build-tsan"
  configure "$dir" "-fsanitize=thread" -DZEV_TSAN_QT_SYNC=ON
  cmake --build "$dir" --parallel "$jobs"
  tsan_options="suppressions=$here/sanitize/tsan.supp:ignore_noninstrumented_modules=1:halt_on_error=0:exitcode=66:second_deadlock_stack=1:history_size=4:print_suppressions=1"
  probe_build "$dir" "-fsanitize=thread" "$here/sanitize/TsanQtSync.cpp"
  echo "== TSan: the net's own check"
  races=$(TSAN_OPTIONS=$tsan_options "$dir/net-probe" race 2>&1 | grep -c "^WARNING: ThreadSanitizer" || true)
  [ "$races" -ge 1 ] || blind "TSan did not report the probe's race between two threads of ours"
  races=$(TSAN_OPTIONS=$tsan_options "$dir/net-probe" race-direct 2>&1 | grep -c "^WARNING: ThreadSanitizer" || true)
  [ "$races" -ge 1 ] || blind "TSan did not report the probe's race inside a functor run through invokeMethod"
  false_reports=$(TSAN_OPTIONS=$tsan_options "$dir/net-probe" synced 2>&1 | grep -c "^WARNING: ThreadSanitizer" || true)
  [ "$false_reports" -eq 0 ] || blind "TSan reported $false_reports races in data handed over through Qt's locks"
  echo "   the probe's races reported (plain and inside a directly invoked functor), its synchronised hand-overs not"
  echo "== TSan: whole suite"
  rm -rf "$dir/san-logs"
  mkdir -p "$dir/san-logs"
  # Under TSan a whole end-to-end test runs longer than QtTest's 300 s per function.
  (cd "$dir" && QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=900000 \
    TSAN_OPTIONS="$tsan_options:log_path=$dir/san-logs/tsan" \
    ctest --output-on-failure --parallel "$jobs" --timeout 900 ${pattern:+-R "$pattern"}) || status=1
  summary "$dir"
fi
exit $status
