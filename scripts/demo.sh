#!/usr/bin/env bash
# Starts the whole instrument on simulated hardware from a built tree:
#   scripts/demo.sh BUILD_DIR [program arguments...]
# Everything lives under BUILD_DIR/demo (or ZEV_DEMO_DIR): the path root root/
# that stands for "/", the program folder root/opt with a copy of the program
# and the settings the start screen needs (written by the program's own
# writers), and the simulated data box and control box on a pseudo-terminal
# linked as root/dev/ttyS1, where the program looks for "/dev/ttyS1".
#
# The instrument's system commands (date, hwclock, mount, cp, insmod, ...)
# never run on this machine: under the demo's root the program answers them
# itself and writes each one to commands.log in the demo folder. The USB stick
# is plugged in as root/dev/sda1 (remove that file to pull it) and its files
# are the folder root/mnt: exports land there, and sensor files or a program
# update put there can be imported.
#
# With a display (DISPLAY set) the program is interactive. Without one (or
# with ZEV_DEMO_HEADLESS=1) it walks through its screens by itself on the
# offscreen platform and writes the pictures, the saved test file and
# walk.txt into the walk folder it names at the end.
#
# Qt's VNC platform ("-platform vnc") would also show the program without a
# display, but it listens on every network interface without a password, so
# it is never chosen here; pass it yourself only on a machine you trust.
set -euo pipefail
build=$(cd "${1:?usage: demo.sh BUILD_DIR [program arguments...]}" && pwd)
shift
demo=${ZEV_DEMO_DIR:-"$build/demo"}
mkdir -p "$demo"
demo=$(cd "$demo" && pwd)
case "$demo" in
  "$build"/*) ;;
  *) echo "the demo folder must lie under the build folder $build" >&2; exit 2 ;;
esac
root="$demo/root"
app="$root/opt"
walk="$demo/walk"

for tool in app/ZEV tools/demoseed/zev-demoseed tools/simdevice/zev-simdevice; do
  [ -x "$build/$tool" ] || { echo "missing $build/$tool: build first" >&2; exit 1; }
done

rm -rf "$root" "$walk" "$demo/commands.log"
mkdir -p "$app" "$root/dev" "$root/mnt"
: >"$root/dev/sda1"
# A copy, not a link: the program finds its folder from its own executable.
cp "$build/app/ZEV" "$app/ZEV"
# The seeding's system commands go to the demo's command log as well.
ZEV_ROOT="$root" "$build/tools/demoseed/zev-demoseed" --app-dir "$app"

sim_log="$demo/simdevice.log"
"$build/tools/simdevice/zev-simdevice" --root "$root" --link /dev/ttyS1 --addr 3 --gauges 4 --speed 20 \
  </dev/null >"$sim_log" 2>&1 &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  grep -q '^SLAVE ' "$sim_log" 2>/dev/null && break
  kill -0 "$sim_pid" 2>/dev/null || { echo "the simulator did not start:" >&2; cat "$sim_log" >&2; exit 1; }
  sleep 0.1
done
grep -q '^SLAVE ' "$sim_log" || { echo "the simulator did not come up" >&2; exit 1; }
echo "simulated data box and control box: $(grep '^SLAVE ' "$sim_log") as $root/dev/ttyS1"

export ZEV_ROOT="$root"
if [ -n "${DISPLAY:-}" ] && [ "${ZEV_DEMO_HEADLESS:-0}" != 1 ]; then
  "$app/ZEV" "$@"
else
  set +e
  ZEV_DEMO_WALK="$walk" QT_QPA_PLATFORM=offscreen "$app/ZEV" "$@"
  code=$?
  set -e
  echo "pictures, test file and walk.txt of the walk: $walk"
  echo "system commands the instrument would have run: $demo/commands.log"
  exit $code
fi
