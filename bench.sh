#!/usr/bin/env bash
# Benchmarks of the game, built in release mode in build-bench/: start-up time and peak memory
# against a minimal Qt program and against the title screen drawn by a bare Qt program (the
# floor), the quiz clock against real time (idle and with every core
# busy), the CPU an idle title screen and a running clock use, the latency of a typed key, and
# reading a history file of 1 and 10 million rows.
# Prints one table with each figure's goal. --quick takes fewer repetitions (about 4 minutes
# instead of about 10); --windows adds the start-up of the Windows build under Wine against the
# reference built for Windows (scripts/windows.sh bench, a few minutes more; the first time it
# also builds the benchmark programs for Windows).
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD

quick=0 windows=0
for argument in "$@"; do
  case $argument in
    --quick) quick=1 ;;
    --windows) windows=1 ;;
    *) echo "usage: $0 [--quick] [--windows]" >&2; exit 2 ;;
  esac
done
if [ "$quick" -eq 1 ]; then
  rounds=3 runs=10 memory_pairs=5 clock_runs=1 idle_runs=2 idle_seconds=10 keys=200
else
  rounds=5 runs=20 memory_pairs=10 clock_runs=3 idle_runs=3 idle_seconds=10 keys=400
fi

scripts/install-deps.sh hyperfine stress-ng time python3 xvfb
build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSOROBINA_BENCH=ON -DSOROBINA_TESTS=OFF \
  -DSOROBINA_WERROR=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" \
  --target sorobina_bench_startup sorobina_bench_reference sorobina_bench_floor \
  sorobina_bench_battle sorobina_bench_history >/dev/null
bin=$root/$build/bin
game=$bin/sorobina_bench_startup
reference=$bin/sorobina_bench_reference
floor=$bin/sorobina_bench_floor

# The programs run in an empty folder, so the game starts with neither of its files.
work=$(mktemp -d)
results=$work/results
mkdir -p "$results" "$work/run" "$work/xdg"
chmod 700 "$work/xdg"
export XDG_RUNTIME_DIR=$work/xdg
stress_pid=
xvfb_pid=
cleanup() {
  local pid
  for pid in $stress_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
cd "$work/run"

platforms=(offscreen)
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if [ -s "$work/display" ]; then
    xvfb_display=:$(tr -d '\n' <"$work/display")
    platforms+=(xcb)
  fi
fi
on() { # on PLATFORM COMMAND...: runs a command on that Qt platform
  local platform=$1
  shift
  if [ "$platform" = xcb ]; then
    env QT_QPA_PLATFORM=xcb DISPLAY="$xvfb_display" "$@"
  else
    env -u DISPLAY QT_QPA_PLATFORM=offscreen "$@"
  fi
}
step() { echo "bench: $*" >&2; }

for platform in "${platforms[@]}"; do
  step "start-up on $platform ($rounds rounds of $runs runs each)"
  for round in $(seq "$rounds"); do
    on "$platform" hyperfine -N --style none --warmup 3 --runs "$runs" \
      --export-json "$results/startup-$platform-$round.json" "$game" "$reference" "$floor" \
      >/dev/null
  done

  step "peak memory on $platform ($memory_pairs rounds)"
  for _ in $(seq "$memory_pairs"); do
    for program in game reference floor; do
      on "$platform" /usr/bin/time -f "%M" -a -o "$results/memory-$platform-$program.txt" \
        "${!program}"
    done
  done
done

step "idle title screen ($idle_runs runs of ${idle_seconds} s each)"
# Windows on one X server disturb each other as they appear, so only one at a time uses it.
# Each run appends its figures. The game takes one copy a folder, its own: the one on offscreen
# is a copy in a folder of its own beside the one on xcb.
mkdir -p "$work/idle"
cp "$game" "$work/idle/"
for _ in $(seq "$idle_runs"); do
  on offscreen "$work/idle/${game##*/}" --idle "$idle_seconds" \
    >>"$results/idle-offscreen-game.txt" &
  idle_pids=($!)
  on offscreen "$reference" --idle "$idle_seconds" >>"$results/idle-offscreen-reference.txt" &
  idle_pids+=($!)
  for platform in "${platforms[@]:1}"; do
    for program in game reference; do
      on "$platform" "${!program}" --idle "$idle_seconds" >>"$results/idle-$platform-$program.txt"
    done
  done
  wait "${idle_pids[@]}"
done

step "key latency ($keys keys)"
on offscreen "$bin/sorobina_bench_battle" keys "$keys" >"$results/keys.txt"

for load in idle loaded; do
  for run in $(seq "$clock_runs"); do
    step "clock, $load machine, run $run of $clock_runs (about 65 s)"
    if [ "$load" = loaded ]; then
      stress-ng --cpu 0 --timeout 150s --quiet &
      stress_pid=$!
      sleep 2
    fi
    # A bare 100 ms timer ticks beside the game's, in the same conditions.
    on offscreen "$reference" --ticks 600 >"$results/bare-$load-$run.txt" &
    bare_pid=$!
    on offscreen "$bin/sorobina_bench_battle" clock >"$results/clock-$load-$run.txt"
    wait "$bare_pid"
    if [ -n "$stress_pid" ]; then
      kill -INT "$stress_pid"
      wait "$stress_pid" || true
      stress_pid=
    fi
  done
done

for rows in 1000000 10000000; do
  step "history file of $rows rows"
  mkdir -p "$work/history-$rows"
  history=$work/history-$rows/Sorobina-history.csv
  on offscreen "$bin/sorobina_bench_history" write "$rows" "$history"
  for mode in bytes read screen; do
    on offscreen "$bin/sorobina_bench_history" "$mode" "$history" >"$results/history-$rows-$mode.txt"
  done
  if [ "$rows" -eq 1000000 ]; then
    # The history screen, the memory schedule of every pair included, and the bare read beside
    # it, each held to one core.
    for mode in bytes screen; do
      on offscreen taskset -c 0 "$bin/sorobina_bench_history" "$mode" "$history" \
        >"$results/history-$rows-one-core-$mode.txt"
    done
  fi
  echo "history_bytes $(stat -c %s "$history")" >>"$results/history-$rows-bytes.txt"
  rm -f "$history"
done

if [ "$windows" -eq 1 ]; then
  step "start-up of the Windows build under Wine ($rounds rounds of $runs runs each)"
  SOROBINA_BENCH_OUT=$results SOROBINA_BENCH_ROUNDS=$rounds SOROBINA_BENCH_RUNS=$runs \
    "$root/scripts/windows.sh" bench >"$work/windows.log" 2>&1 || {
    cat "$work/windows.log" >&2
    exit 1
  }
fi

python3 "$root/bench/report.py" "$results" "$(nproc)"
