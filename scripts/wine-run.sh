#!/usr/bin/env bash
# Runs a Windows program under Wine, as ctest's emulator for the Windows build. Wine keeps the
# QT_ variables of the environment from Windows programs unless they are spelled WINEQT_, so
# they are passed on in that spelling: the tests' QT_QPA_PLATFORM and the like then hold.
set -euo pipefail
while IFS= read -r name; do
  export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
exec wine "$@"
