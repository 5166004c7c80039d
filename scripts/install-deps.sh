#!/usr/bin/env bash
# install-deps.sh [--tests] [PACKAGE...]: installs the Debian packages that building and playing
# Sorobina need, with --tests also those its test suite needs, when any is missing: through
# apt-get as root, through sudo otherwise. Extra package names may be given.
set -euo pipefail

tests=false
if [ "${1:-}" = --tests ]; then
  tests=true
  shift
fi

# Building the game and playing it: the compiler and Qt, Qt's own Japanese texts, the fonts, the
# bell (libcanberra, which a desktop's sound server plays through, and its sound) and the opener
# of the help page.
packages=(g++ make cmake pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libcanberra-dev
          qt6-translations-l10n fonts-ipafont-gothic fonts-ipafont-mincho xdg-utils
          sound-theme-freedesktop "$@")
if $tests; then
  packages+=(desktop-file-utils appstream strace
             # the bell heard through a sound server of the tests' own
             libcanberra-pulse pulseaudio-utils
             # the Debian package made and checked
             dpkg-dev lintian
             # the screen readers' bus, on a virtual display
             dbus at-spi2-core xvfb xauth
             # the screen reader that the tests play a run with, and the keys they type to it
             orca xdotool)
  # The memory schedule's test holds it against ts-fsrs, which npm installs and node runs:
  # Debian's own, unless a node and npm are there already.
  if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    packages+=(nodejs npm)
  fi
  # PulseAudio serves the beep test, but it would replace a desktop's PipeWire: there the test
  # skips instead.
  if ! dpkg-query -W -f='${Status}' pipewire-pulse 2>/dev/null | grep -q 'install ok installed'; then
    packages+=(pulseaudio)
  fi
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
