#!/usr/bin/env bash
# Configures and builds Sorobina in build/ (warnings are errors).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOROBINA_WERROR=ON >/dev/null
cmake --build build --parallel "$(nproc)"
