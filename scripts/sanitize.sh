#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan and
# runs it. Any report fails the run: memory errors, undefined behaviour and leaks alike.
#
# Left out: the install checks (they test the installed files, not the code), the crash tests
# of the saves and the history append (they kill and fail the system calls of a child process,
# the sanitizer runtime's own calls included; the saves' code runs here in the records, settings
# and history tests) and the interrupted-call tests, which trace the game with strace, under
# which LeakSanitizer cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."

# g++ brings libasan and libubsan with it.
scripts/install-deps.sh --tests

flags="-O1 -g -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan --parallel "$(nproc)"

export LSAN_OPTIONS="suppressions=$PWD/scripts/leaks.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-asan
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error --parallel "$(nproc)" \
  -E '^(install_|crash_|interrupted_calls_)'
