#!/usr/bin/env bash
# with_orca.sh PROGRAM ARGS...: runs a test program while the screen reader Orca listens, on a
# virtual X display with a session bus and an accessibility bus of their own. Orca speaks
# through orca-customizations.py, which writes each line it would say to the file named by
# SOROBINA_SPEECH_LOG. Exits with 77 (skipped), saying why, where Orca cannot run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
for tool in dbus-run-session Xvfb orca xdotool "$launcher"; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool not installed (orca, xdotool, dbus, xvfb, at-spi2-core)"
    exit 77
  fi
done
# The lock below lives in the player's own runtime folder, before it is replaced by the test's.
lock=${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}/sorobina-orca-$(id -u).lock
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prefs" "$work/config" "$work/data" "$work/cache"
mkdir -m 700 "$work/run"
cp "$here/orca-customizations.py" "$work/prefs/"
# Nothing of the player's own: Orca's settings, the desktop settings it turns accessibility on
# in, and the runtime folder all live in the work folder.
export SOROBINA_SPEECH_LOG=$work/speech.log XDG_RUNTIME_DIR=$work/run \
  XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache \
  GSETTINGS_BACKEND=memory QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
touch "$SOROBINA_SPEECH_LOG"
# Orca runs once for each user: runs of this script take turns, and a user's own Orca, already
# running, makes the test skip.
exec 9>>"$lock"
if ! flock -w 120 9; then
  echo "SKIP: another run of Orca did not end in time"
  exit 77
fi
if pgrep -u "$(id -u)" -x orca >/dev/null; then
  echo "SKIP: Orca already runs for this user"
  exit 77
fi
dbus-run-session -- bash -c '
  work=$1; shift
  "'"$launcher"'" --launch-immediately >/dev/null 2>&1 &
  pids=$!
  orca=
  stop() {
    kill $pids $orca
    # The next run can start its Orca only once this one has gone.
    for _ in $(seq 20); do [ -z "$orca" ] || ! kill -0 $orca && break; sleep 0.1; done
    [ -z "$orca" ] || kill -KILL $orca
    wait
  } 2>/dev/null
  trap stop EXIT
  # The server picks a free display and names it.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  pids="$pids $!"
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ ! -s "$work/display" ]; then echo "SKIP: the virtual display did not start"; exit 77; fi
  export DISPLAY=:$(cat "$work/display")
  orca -u "$work/prefs" >"$work/orca.log" 2>&1 &
  orca=$!
  # Orca says so once it listens.
  for _ in $(seq 600); do grep -q "^speak: Screen reader on" "$SOROBINA_SPEECH_LOG" && break; sleep 0.1; done
  if ! grep -q "^speak: Screen reader on" "$SOROBINA_SPEECH_LOG"; then
    echo "SKIP: Orca did not start:"; tail -5 "$work/orca.log"; exit 77
  fi
  "$@"
' bash "$work" "$@"
