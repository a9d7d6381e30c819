#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Extra arguments go
# to the program, e.g. "-platform offscreen" or "-platform vnc".
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
"$here/install-deps.sh"
build=${ZEV_BUILD_DIR:-"$top/build"}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"
if [ ! -x "$build/app/ZEV" ]; then
  echo "The program has no screen yet: only the test suite can be run (scripts/test.sh)." >&2
  exit 1
fi
exec "$build/app/ZEV" "$@"
