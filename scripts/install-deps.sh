#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Sorobina need, when any is
# missing: through apt-get as root, through sudo otherwise. Extra package names may be given.
set -euo pipefail

packages=(g++ make cmake pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libcanberra-dev
          qt6-translations-l10n fonts-ipafont-gothic fonts-ipafont-mincho xdg-utils
          desktop-file-utils appstream strace
          # the bell heard through a sound server of the tests' own
          libcanberra-pulse sound-theme-freedesktop pulseaudio-utils
          # the Debian package made and checked
          dpkg-dev lintian
          # the screen readers' bus, on a virtual display
          dbus at-spi2-core xvfb xauth
          # the screen reader that the tests play a run with, and the keys they type to it
          orca xdotool "$@")
# The memory schedule's test holds it against ts-fsrs, which npm installs and node runs: Debian's
# own, unless a node and npm are there already.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi
# PulseAudio serves the beep test, but it would replace a desktop's PipeWire: there the test
# skips instead.
if ! dpkg-query -W -f='${Status}' pipewire-pulse 2>/dev/null | grep -q 'install ok installed'; then
  packages+=(pulseaudio)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Sorobina needs these Debian packages: ${missing[*]}" >&2
  echo "Install them as root (apt-get install ${missing[*]}) or install sudo, then run this again." >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
