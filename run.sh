#!/usr/bin/env bash
# Builds Sorobina and starts it, with its own folder as the current directory so that what
# one run writes, the next one reads.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh sorobina

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. To play without one, start it under a virtual X server: xvfb-run -a ./run.sh (apt-get install xvfb)." >&2
  exit 1
fi
cd build/bin
exec ./sorobina
