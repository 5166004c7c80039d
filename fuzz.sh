#!/usr/bin/env bash
# Builds the fuzz targets with clang++ and libFuzzer, AddressSanitizer and UndefinedBehavior-
# Sanitizer (the libraries they test included) in build-fuzz, and runs them side by side for
# the given number of seconds each (default 60). Fails on any finding; a finding is left as
# build-fuzz/findings/<target>/crash-* (or leak-*, timeout-*, oom-*): put it into
# fuzz/corpus/<target>/ so the ordinary tests replay it from then on.
#
# usage: ./fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-60}
targets=(records settings number history)

scripts/install-deps.sh clang libclang-rt-14-dev
flags="-g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
flags+=" -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DSOROBINA_FUZZ=ON -DSOROBINA_TESTS=OFF -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

# The targets write their files in a folder of their own; on a RAM disk the saves they make
# cost no real disk writes.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Absolute paths: the targets change their current directory.
root=$PWD
pids=()
for t in "${targets[@]}"; do
  # The seeds stay as they are in the repository; what the run finds goes to its own corpus.
  rm -rf "build-fuzz/findings/$t"
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
  "$root/build-fuzz/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=70000 -print_final_stats=1 -artifact_prefix="$root/build-fuzz/findings/$t/" \
    "$root/build-fuzz/corpus/$t" "$root/fuzz/corpus/$t" >"build-fuzz/findings/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz_$t: no finding ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' \
      "build-fuzz/findings/$t.log" | grep -o '[0-9]*$') inputs in ${seconds} s)"
  else
    echo "fuzz_$t: FINDING, see build-fuzz/findings/$t.log and build-fuzz/findings/$t/"
    tail -n 30 "build-fuzz/findings/$t.log"
    status=1
  fi
done
exit $status
