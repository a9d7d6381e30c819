#!/usr/bin/env bash
# Installs clang (with its sanitizer and libFuzzer runtimes) when clang++ is
# missing; used by scripts/sanitize.sh and scripts/fuzz.sh.
set -euo pipefail
if ! command -v clang++ >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang
fi
