#!/usr/bin/env bash
# Builds Sorobina and runs the whole test suite; fails on any failure or when no test ran.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --tests
scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error --parallel "$(nproc)"
