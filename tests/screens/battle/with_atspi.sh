#!/usr/bin/env bash
# with_atspi.sh PROGRAM ARGS...: runs a test program on a virtual X display with a session bus
# and the accessibility bus that screen readers use, so that Qt's bridge to them is active and
# tells of changes. Exits with 77 (skipped) when a tool it needs is missing.
set -euo pipefail
launcher=/usr/libexec/at-spi-bus-launcher
for tool in dbus-run-session xvfb-run "$launcher"; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool not installed (dbus, xvfb, at-spi2-core)"
    exit 77
  fi
done
# A display number of its own: other suites start virtual displays at the same time.
export SOROBINA_ATSPI=1 QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec dbus-run-session -- bash -c '
  "$0" --launch-immediately >/dev/null 2>&1 &
  bus=$!
  trap "kill $bus 2>/dev/null" EXIT
  xvfb-run --auto-servernum --server-num=$((200 + RANDOM % 600)) "$@"
' "$launcher" "$@"
