#!/usr/bin/env bash
# Renders every screen and message box of the game from the real widgets into docs/screens, or
# into the folder given, on a virtual desktop-sized screen (no display needed). Set
# QT_SCALE_FACTOR=2 for the pictures a high-dpi desktop shows.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screens}")
scripts/install-deps.sh
scripts/build.sh
QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/install/offscreen-screen.json" \
  build/bin/render_screens "$out" 2>/dev/null
