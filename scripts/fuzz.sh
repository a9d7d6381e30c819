#!/usr/bin/env bash
# Builds the fuzz targets (libFuzzer, ASan+UBSan, clang) in build-fuzz/ and
# runs each for a given time on a corpus seeded from the program's own writers
# and the golden frames (zev_fuzz_seeds). Not part of the normal test pass.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target ...]
#   targets: full quick presence ad judge radio terminal gps framer settings
#            addressbook testfile sensorfile qianfile biaodingfile softini
#            publicini recover inspection inspectionreply uploadreply assistant
#            wifiscan wifiini passwords (default: all)
# Leak detection is on, with the sanitizer run's file of Qt's own allocations
# (scripts/sanitize/lsan.supp): memory an input leaves unreachable is a finding.
# The inspection, inspection-reply and assistant targets keep their state from
# input to input, as the program does; an input may carry several texts cut
# at "\xff\xff\xff" (tests/fuzz/FuzzTargets.cpp).
# Findings are kept in build-fuzz/findings/<target>/ (crash-*, leak-*, ...);
# inputs that found something before are in tests/fuzz/corpus/<target>/;
# the corpus grows in build-fuzz/corpus/<target>/. Exit status 1 when any
# target found something.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/.." && pwd)
seconds=${1:-60}
shift || true
jobs=${ZEV_FUZZ_JOBS:-6}
dir="$top/build-fuzz"
all="full quick presence ad judge radio terminal gps framer settings addressbook testfile sensorfile qianfile
 biaodingfile softini publicini recover inspection inspectionreply uploadreply assistant wifiscan wifiini
 passwords"
targets=${*:-$all}

"$here/sanitize/ensure-clang.sh"
"$here/install-deps.sh"

flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DZEV_BUILD_TESTS=OFF -DZEV_BUILD_BENCHMARKS=OFF -DZEV_BUILD_FUZZ=ON >/dev/null
build_targets="zev_fuzz_seeds"
for t in $targets; do build_targets="$build_targets fuzz_$t"; done
# shellcheck disable=SC2086
cmake --build "$dir" --parallel "$jobs" --target $build_targets

seeds="$dir/seeds"
rm -rf "$seeds"
QT_QPA_PLATFORM=offscreen "$dir/tests/fuzz/zev_fuzz_seeds" "$seeds"

status=0
for t in $targets; do
  corpus="$dir/corpus/$t"
  findings="$dir/findings/$t"
  mkdir -p "$corpus" "$findings" "$seeds/$t"
  # Inputs that once found something stay in the corpus (tests/fuzz/corpus/<target>/).
  [ -d "$top/tests/fuzz/corpus/$t" ] && cp "$top/tests/fuzz/corpus/$t"/* "$seeds/$t"/
  echo "== fuzz_$t for ${seconds}s"
  if ! (cd "$findings" && QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$here/sanitize/lsan.supp" \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$dir/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=70000 -timeout=10 -rss_limit_mb=2048 \
          -print_final_stats=1 "$corpus" "$seeds/$t" >/dev/null 2>"$findings/log.txt"); then
    echo "   fuzz_$t found something: $findings (see log.txt)"
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$findings/log.txt" | sed 's/^/   /' || true
done
exit $status
