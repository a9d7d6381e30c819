#!/usr/bin/env bash
# Runs the test suite under the sanitizers, each in a build folder of its own
# (never the normal build/):
#   build-asan/  clang, AddressSanitizer + UndefinedBehaviorSanitizer, whole suite
#   build-tsan/  clang, ThreadSanitizer, the acquisition and worker-thread tests
#                (threads, bus lock, sockets, warning player, virtual clock,
#                upload thread, and the window tests that run those threads)
# Usage: scripts/sanitize.sh [asan|tsan|all]   (default all)
# Environment: ZEV_SAN_JOBS parallel jobs (default 6), ZEV_SAN_TESTS a ctest -R
# pattern to narrow either run.
#
# Needs clang++ and its sanitizer runtimes (Debian: clang, libclang-rt-dev or
# the libclang-common-<n>-dev that ships with clang 14); the script installs
# "clang" when it is missing.
#
# Qt is Debian's binary build, not instrumented:
# - ASan/UBSan: leak detection stays on; scripts/sanitize/lsan.supp names the
#   allocations Qt and fontconfig keep until exit (plugin loaders, font cache),
#   which are not leaks of ours.
# - TSan: Qt's locks synchronise inside libQt5Core where TSan cannot look;
#   scripts/sanitize/TsanQtSync.cpp (linked into every test executable of the
#   TSan build) wraps QMutex, QBasicMutex's slow path, QWaitCondition and
#   QSemaphore and tells TSan of each acquire and release. What remains in Qt's
#   own internals (its event queues and thread data, guarded by its private
#   locks) is suppressed by module in scripts/sanitize/tsan.supp; nothing of
#   ours is suppressed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/.." && pwd)
what=${1:-all}
jobs=${ZEV_SAN_JOBS:-6}
pattern=${ZEV_SAN_TESTS:-}

"$here/sanitize/ensure-clang.sh"
"$here/install-deps.sh"

tsan_tests="test_querythread test_loading test_cyclic test_unloading test_wholetest test_wholetest_interrupted
 test_wholetest_twotests test_threadstates test_biaoding test_sense test_yuya test_bus test_bus_pty test_setid
 test_searchid test_connect test_gps test_warn test_mysock test_upload test_datalock test_virtualclock
 test_simdevice zev-simdevice test_gprsthread test_gprswholetest test_gprsresume test_terminalupload test_dlgsense
 test_dlgmain_threads test_dlgmain_tick test_dlgmain_start test_dlgmain_controls_run test_dlgmain_slots_run
 test_dlgmain_dataup"

configure() { # folder, flags, extra cmake args...
  local dir=$1 flags=$2
  shift 2
  cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$flags -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    -DZEV_BUILD_BENCHMARKS=OFF "$@" >/dev/null
}

status=0
if [ "$what" = asan ] || [ "$what" = all ]; then
  dir="$top/build-asan"
  configure "$dir" "-fsanitize=address,undefined -fno-sanitize-recover=undefined"
  cmake --build "$dir" --parallel "$jobs"
  echo "== ASan+UBSan: whole suite"
  (cd "$dir" && QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1 \
    LSAN_OPTIONS=suppressions="$here/sanitize/lsan.supp":print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure --parallel "$jobs" ${pattern:+-R "$pattern"}) || status=1
fi
if [ "$what" = tsan ] || [ "$what" = all ]; then
  dir="$top/build-tsan"
  configure "$dir" "-fsanitize=thread" -DZEV_TSAN_QT_SYNC=ON
  # shellcheck disable=SC2086
  cmake --build "$dir" --parallel "$jobs" --target $tsan_tests
  echo "== TSan: acquisition and worker-thread tests"
  regex="^($(echo $tsan_tests | tr ' ' '|'))\$"
  (cd "$dir" && QT_QPA_PLATFORM=offscreen \
    TSAN_OPTIONS="suppressions=$here/sanitize/tsan.supp:halt_on_error=0:exitcode=66:second_deadlock_stack=1:history_size=4" \
    ctest --output-on-failure --parallel "$jobs" --timeout 900 -R "${pattern:-$regex}") || status=1
fi
exit $status
