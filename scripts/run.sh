#!/usr/bin/env bash
# Installs what is missing, builds the program and starts the whole instrument
# on simulated hardware (see demo.sh): interactive with a display, else a
# scripted walk through the screens whose pictures and test file land in
# build/demo/walk. Extra arguments go to the program.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/build.sh"
exec bash "$here/demo.sh" "$build" "$@"
