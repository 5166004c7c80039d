#!/usr/bin/env bash
# Builds Sorobina and starts it, with its own folder as the current directory so that what
# one run writes, the next one reads.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh sorobina

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # The virtual X server is no part of playing: it is named for installing only where it is not
  # there yet.
  hint="start it under a virtual X server: xvfb-run -a ./run.sh"
  command -v xvfb-run >/dev/null || hint="$hint (after apt-get install xvfb)"
  echo "No display found. To play without one, $hint." >&2
  exit 1
fi
cd build/bin
exec ./sorobina
