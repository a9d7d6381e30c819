#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# The tests run with the stand-ins for the instrument's system tools (ifconfig,
# insmod, mount, date, hwclock, reboot, ...) in front of the search path: a
# test that starts one fails, named, and nothing reaches the machine. The build
# itself runs with the search path as it was.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/build.sh"
cd "$build"
net="$build/tests/hostnet/bin"
[ -x "$net/ifconfig" ] || { echo "missing $net: the build did not make the tests' stand-in tools" >&2; exit 1; }
PATH="$net:$PATH" QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
