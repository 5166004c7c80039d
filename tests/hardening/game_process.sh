#!/usr/bin/env bash
# The running game as the host sees it: a copy of the built program in an application folder of
# its own, on the offscreen platform. A signal that closes it (SIGTERM, SIGHUP, SIGINT) saves
# its records, unless it was ignored when the game started (nohup); a second start in the same
# folder leaves both files alone and ends, the first copy running on; a lock left by a killed
# copy is taken over.
#
# usage: game_process.sh GAME SAVE_CHILD
set -uo pipefail
# Job control, so that background copies get SIGINT as a program started from a terminal does.
set -m

game=$1
save_child=$2
. "$(dirname "$0")/../support/game_lock.sh"
work=$(mktemp -d)
trap 'kill -KILL $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Marks the start of a case; ok reports it passed only when no check failed since.
begin() {
  case_failures=$failures
}

ok() {
  [ "$failures" -eq "$case_failures" ] && echo "ok: $*"
}

export QT_QPA_PLATFORM=offscreen HOME=$work/home XDG_DATA_HOME=$work/home/data
unset XDG_RUNTIME_DIR
mkdir -p "$HOME"

# The records file that a first start leaves when it saves: the built-in records.
mkdir -p "$work/expected/tmp"
"$save_child" records OLD "$work/expected" || { echo "FAIL: save_child does not work"; exit 1; }

# A fresh application folder with the program and nothing else.
new_app() {
  app=$work/app-$1
  rm -rf "$app"
  mkdir -p "$app"
  cp "$game" "$app/sorobina"
}

# Starts the game in the background in $app, through the launcher named after the label if
# any, and waits until it holds the folder's lock, which it takes only after it watches for the
# close signals; sets pid.
start_game() { # label [launcher...]
  local label=$1
  shift
  (cd "$app" && exec "$@" ./sorobina) >"$work/log-$label" 2>&1 &
  pid=$!
  wait_for_lock "$pid" "$app/Sorobina.lock" && return 0
  fail "$label: the game did not start: $(cat "$work/log-$label")"
  return 1
}

# Whether signal number is in the mask that key (SigIgn, SigCgt) names in the status of pid.
signal_in() { # pid key number
  local mask
  mask=$(awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status")
  [ -n "$mask" ] && (((16#$mask >> ($3 - 1)) & 1))
}

# Waits for pid to end; sets rc.
finish() {
  for ((i = 0; i < 300; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$1: the game did not end"
    kill -KILL "$pid"
  fi
  wait "$pid"
  rc=$?
}

saved() { # label
  if ! cmp -s "$app/Sorobina.dat" "$work/expected/Sorobina.dat"; then
    fail "$1: the records were not saved"
  fi
  left=$(cd "$app" && ls -A | grep -v -x -e sorobina -e Sorobina.dat -e Sorobina.ini -e Sorobina.lock |
    tr '\n' ' ')
  [ -z "$left" ] || fail "$1: left behind: $left"
}

for signal in TERM HUP INT; do
  begin
  new_app "$signal"
  start_game "SIG$signal" || continue
  kill "-$signal" "$pid"
  finish "SIG$signal"
  [ "$rc" -eq 0 ] || fail "SIG$signal: the game ended with $rc"
  saved "SIG$signal"
  ok "SIG$signal saves the records and ends"
done

# Under nohup, SIGHUP stays ignored, as the system shows it; SIGTERM still closes the game.
begin
new_app nohup
if start_game nohup nohup; then
  signal_in "$pid" SigIgn 1 || fail "nohup: SIGHUP is no longer ignored"
  ! signal_in "$pid" SigCgt 1 || fail "nohup: SIGHUP is caught"
  signal_in "$pid" SigCgt 15 || fail "nohup: SIGTERM is not caught"
  kill -HUP "$pid"
  kill -TERM "$pid"
  finish nohup
  [ "$rc" -eq 0 ] || fail "nohup: the game ended with $rc"
  saved nohup
  ok "under nohup, SIGHUP stays ignored"
fi

# Two copies in one folder: the second ends at once, without reading or writing either file.
begin
new_app second
printf 'normal=3\r\nsurvival=2\r\ncontest=1\r\nrange=1\r\ntemp=<<\r\n' >"$app/Sorobina.ini"
cp "$work/expected/Sorobina.dat" "$app/Sorobina.dat"
if start_game first; then
  first=$pid
  if command -v strace >/dev/null && strace -qq -o /dev/null true 2>/dev/null; then
    # LeakSanitizer cannot work under ptrace (scripts/sanitize.sh).
    trace=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
      strace -f -qq -o "$work/second.trace" -e trace=%file,%desc)
  else
    echo "strace is not installed: the second copy's reads are not traced"
    trace=()
  fi
  # Reads must show in the access times.
  touch -a -d '2000-01-01' "$app/Sorobina.ini" "$app/Sorobina.dat"
  before=$(cd "$app" && stat -c '%n %s %Y %X' Sorobina.ini Sorobina.dat)
  (cd "$app" && exec "${trace[@]}" ./sorobina) >"$work/log-second" 2>&1 &
  pid=$!
  finish "second copy"
  [ "$rc" -eq 0 ] || fail "second copy: ended with $rc: $(cat "$work/log-second")"
  after=$(cd "$app" && stat -c '%n %s %Y %X' Sorobina.ini Sorobina.dat)
  [ "$before" = "$after" ] || fail "second copy: the files changed: $before -> $after"
  if [ ${#trace[@]} -gt 0 ] && grep -E 'Sorobina\.(ini|dat)' "$work/second.trace"; then
    fail "second copy: it opened the game's files"
  fi
  kill -0 "$first" 2>/dev/null || fail "second copy: the first copy has gone"
  pid=$first
  kill -TERM "$pid"
  finish "first copy"
  [ "$rc" -eq 0 ] || fail "first copy: ended with $rc"
  saved "first copy"
  ok "a second copy leaves the files alone and ends"
fi

# A close by the host whose save fails (a logout, the records file something the game may not
# write) keeps the records in the per-user folder; the next start takes them and saves them.
begin
new_app unsaved
mkdir "$app/Sorobina.dat"
unsaved=$XDG_DATA_HOME/Sorobina/Sorobina-unsaved.dat
if start_game "failing save"; then
  kill -TERM "$pid"
  finish "failing save"
  [ "$rc" -eq 0 ] || fail "failing save: the game ended with $rc"
  if [ "$(head -c 1620 "$unsaved" 2>/dev/null | cmp - "$work/expected/Sorobina.dat" && tail -c +1621 "$unsaved")" != \
    "$(printf '%s\r' "$app")" ]; then
    fail "failing save: the records were not kept in $unsaved"
  fi
  rmdir "$app/Sorobina.dat"
  if start_game "after a failing save"; then
    kill -TERM "$pid"
    finish "after a failing save"
    saved "after a failing save"
    [ ! -e "$unsaved" ] || fail "after a failing save: $unsaved is still there"
    ok "a close whose save fails keeps the records for the next start"
  fi
fi

# A copy killed outright leaves its lock behind; the next start takes it over.
begin
new_app stale
if start_game killed; then
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  [ -e "$app/Sorobina.lock" ] || fail "stale lock: the killed copy left no lock to take over"
  if start_game "after a kill"; then
    kill -TERM "$pid"
    finish "after a kill"
    saved "after a kill"
    ok "a stale lock is taken over"
  fi
fi

if [ $failures -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
