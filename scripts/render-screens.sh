#!/usr/bin/env bash
# render-screens.sh [DIR [FOCUS_DIR]]: renders every screen and message box of the game from the
# real widgets into docs/screens, or into DIR, and each kind of button with the focus into
# docs/focus, or into FOCUS_DIR (DIR/focus when only DIR is given), on a virtual desktop-sized
# screen (no display needed). Set QT_SCALE_FACTOR=2 for the pictures a high-dpi desktop shows.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screens}")
if [ $# -ge 2 ]; then
  focus=$(realpath -m "$2")
elif [ $# -eq 1 ]; then
  focus=$out/focus
else
  focus=$(realpath -m docs/focus)
fi
scripts/install-deps.sh
scripts/build.sh
QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/install/offscreen-screen.json" \
  build/bin/render_screens "$out" "$focus" 2>/dev/null
