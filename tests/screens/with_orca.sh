#!/usr/bin/env bash
# with_orca.sh PROGRAM ARGS...: runs a test program while the screen reader Orca listens, on a
# virtual X display with a session bus and an accessibility bus of their own. Orca speaks
# through orca-customizations.py, which writes each line it would say to the file named by
# SOROBINA_SPEECH_LOG. Exits with 77 (skipped), saying why, where Orca cannot run; under CI=true
# that is a failure, so that CI never passes without having heard the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher

skip() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $* (under CI the screen reader's test must run)"
    exit 1
  fi
  echo "SKIP: $*"
  exit 77
}

for tool in dbus-run-session dbus-send Xvfb orca xdotool "$launcher"; do
  command -v "$tool" >/dev/null || skip "$tool not installed (orca, xdotool, dbus, xvfb, at-spi2-core)"
done
orca=$(command -v orca)
# Orca's own interpreter, which has its modules, whatever python3 comes first on the PATH.
python=$(sed -n '1s/^#! *//p' "$orca")
[ -x "$python" ] || skip "$orca names no interpreter that runs"
# Every D-Bus client reads the machine's id; a root made by hand may have none.
[ -s /etc/machine-id ] || [ -s /var/lib/dbus/machine-id ] ||
  skip "no machine id for D-Bus (dbus-uuidgen --ensure makes one)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prefs" "$work/config" "$work/data" "$work/cache"
mkdir -m 700 "$work/run"
cp "$here/orca-customizations.py" "$work/prefs/"
# Nothing of the player's own: Orca's settings, the desktop settings it turns accessibility on
# in, and the runtime folder where the accessibility bus makes its socket all live in the work
# folder.
export SOROBINA_SPEECH_LOG=$work/speech.log XDG_RUNTIME_DIR=$work/run \
  XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache \
  GSETTINGS_BACKEND=memory QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
touch "$SOROBINA_SPEECH_LOG"
# Orca's launcher refuses to start while another Orca of this user runs, and its --replace
# would end that one: the player's, or another test's. This Orca has a display and buses of its
# own, so it starts beside any other, under a name of its own that no other Orca looks for.
cat >"$work/start-orca.py" <<'EOF'
import sys

# Orca's modules, not this folder.
sys.path.pop(0)

path = sys.argv[1]
launcher = {"__name__": "orca_launcher", "__file__": path}
with open(path) as source:
    exec(compile(source.read(), path, "exec"), launcher)
set_name = launcher["setProcessName"]
launcher["setProcessName"] = lambda name: set_name("orca-test")
launcher["otherOrcas"] = lambda: []
sys.argv = sys.argv[1:]
sys.exit(launcher["main"]())
EOF
set +e
# shellcheck disable=SC2016  # the inner shell expands them
dbus-run-session -- bash -c '
  work=$1; launcher=$2; orca_command=("$3" "$work/start-orca.py" "$4"); . "$5"; shift 5
  pids=
  orca=
  stop() {
    kill $pids $orca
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
  # The accessibility bus, named on this display alone. Asked for its address before it is up,
  # the session bus would start a second one that takes the first one'\''s socket: it is waited
  # for, and Orca is handed its address. The program asks the session bus, which has it by then
  # (Qt 6.4 would take the address from the environment but never turn its bridge on).
  "$launcher" --launch-immediately >/dev/null 2>&1 &
  pids="$pids $!"
  accessibility_bus_up
  address=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress 2>/dev/null | sed -n "s/^ *string \"\(.*\)\"$/\1/p")
  if [ -z "$address" ]; then echo "SKIP: the accessibility bus did not start"; exit 77; fi
  AT_SPI_BUS_ADDRESS=$address "${orca_command[@]}" -u "$work/prefs" >"$work/orca.log" 2>&1 &
  orca=$!
  # Orca says so once it listens.
  for _ in $(seq 600); do grep -q "^speak: Screen reader on" "$SOROBINA_SPEECH_LOG" && break; sleep 0.1; done
  if ! grep -q "^speak: Screen reader on" "$SOROBINA_SPEECH_LOG"; then
    echo "SKIP: Orca did not start:"; tail -5 "$work/orca.log"; exit 77
  fi
  "$@"
' bash "$work" "$launcher" "$python" "$orca" "$here/accessibility_bus.sh" "$@" 2>&1 |
  tee "$work/out"
status=${PIPESTATUS[0]}
set -e
# A program whose tests skip heard no run either.
if [ "$status" -eq 77 ] || { [ "$status" -eq 0 ] && grep -q "^SKIP   : " "$work/out"; }; then
  skip "the screen reader's test did not run"
fi
exit "$status"
