# shellcheck shell=bash
# For sourcing inside a test's own session bus, after starting at-spi-bus-launcher: waits until
# the accessibility bus has its name on the session bus; fails after 60 s without it. A loaded
# machine can take seconds to start the launcher.
accessibility_bus_up() {
  local i
  for ((i = 0; i < 600; i++)); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
      grep -q "boolean true" && return 0
    sleep 0.1
  done
  return 1
}
