#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything in the build
# folder: ZEV_BUILD_DIR, else build/ at the top of the tree. Run on its own it
# only builds; run.sh and test.sh source it and go on with $build.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/.." && pwd)
"$here/install-deps.sh"
build=${ZEV_BUILD_DIR:-"$top/build"}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"
