#!/usr/bin/env bash
# with_atspi.sh PROGRAM ARGS...: runs a test program on a virtual X display with a session bus
# and the accessibility bus that screen readers use, so that Qt's bridge to them is active and
# tells of changes. Exits with 77 (skipped) when a tool it needs is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
for tool in dbus-run-session xvfb-run "$launcher"; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool not installed (dbus, xvfb, at-spi2-core)"
    exit 77
  fi
done
export SOROBINA_ATSPI=1 QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Under AddressSanitizer (scripts/sanitize.sh): libxkbcommon-x11 copies the X server's atom
# names with strndup from buffers that hold no terminating zero, which the strict check takes
# for an overflow; the copy itself stays inside the buffer.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
# The launcher makes the bus's socket at one name in the runtime folder (or ~/.cache without
# one), removing whatever is there: runs side by side would take each other's bus. Each run has
# folders of its own.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run" "$work/cache"
export XDG_RUNTIME_DIR=$work/run XDG_CACHE_HOME=$work/cache
# A display number of its own: other suites start virtual displays at the same time.
# shellcheck disable=SC2016  # the inner shell expands them
# The launcher names its bus on the display it is given: on none here, as the test's display is
# not up yet and any other one is not the test's; Qt asks the session bus.
dbus-run-session -- bash -c '
  . "$1"
  shift
  env -u DISPLAY "$0" --launch-immediately >/dev/null 2>&1 &
  bus=$!
  trap "kill $bus 2>/dev/null" EXIT
  # The program starts once the bus is up.
  if ! accessibility_bus_up; then
    echo "the accessibility bus did not come up within 60 s" >&2
    exit 1
  fi
  xvfb-run --auto-servernum --server-num=$((200 + RANDOM % 600)) "$@"
' "$launcher" "$here/accessibility_bus.sh" "$@"
