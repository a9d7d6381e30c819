#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Extra arguments go
# to the program, e.g. "-platform offscreen" or "-platform vnc".
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/build.sh"
if [ ! -x "$build/app/ZEV" ]; then
  echo "The program has no screen yet: only the test suite can be run (scripts/test.sh)." >&2
  exit 1
fi
exec "$build/app/ZEV" "$@"
