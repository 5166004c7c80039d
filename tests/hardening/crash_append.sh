#!/usr/bin/env bash
# Crash and failure safety of the history append. The append runs in its own process
# (save_child history) under strace, which first lists every file and descriptor call it makes;
# then it is killed at each of those calls in turn, and then each call in turn is failed with an
# error: onto a history of earlier runs, and where there is none yet. After every run the
# folder holds either the old history (or none) or the old one and the whole new run, and
# nothing else; an append that reported success, or rows written but not confirmed on disk,
# holds the new run; one that reported a failure, the old history. Every write failing for want
# of space is a failure; every flush failing, an unconfirmed write. A new file's folder entry is
# flushed too.
#
# usage: crash_append.sh SAVE_CHILD
# Exit 77 (skipped) when strace is missing or cannot trace here.
set -uo pipefail

child=$1

. "$(dirname "$0")/needs_strace.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
app=$work/app
file=$app/Sorobina-history.csv
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The histories: "old" of one run; "new", the old one and the next run; "first", a new file of
# the next run alone.
mkdir -p "$app"
"$child" history OLD "$app" && cp "$file" "$work/old" &&
  "$child" history NEW "$app" && cp "$file" "$work/new" &&
  rm "$file" && "$child" history NEW "$app" && cp "$file" "$work/first" ||
  { echo "FAIL: the plain append does not work"; exit 1; }

# What the folder holds before each run: "old" the old history, "none" no history.
reset() {
  rm -rf "$app"
  mkdir -p "$app"
  [ "$base" = none ] || cp "$work/old" "$file"
}

# old or new, as the base of the run counts them, or broken. A kill between making a new file
# and writing into it leaves it empty, which reads as no history ("killed").
state() {
  local entries
  entries=$(ls -A "$app" | tr '\n' ' ')
  if [ -z "$entries" ]; then
    [ "$base" = none ] && echo old || echo broken
  elif [ "${1:-}" = killed ] && [ "$base" = none ] && [ "$entries" = "Sorobina-history.csv " ] &&
    [ ! -s "$file" ]; then
    echo old
  elif [ "$entries" != "Sorobina-history.csv " ]; then
    echo broken
  elif cmp -s "$file" "$work/$([ "$base" = none ] && echo first || echo new)"; then
    echo new
  elif [ "$base" = old ] && cmp -s "$file" "$work/old"; then
    echo old
  else
    echo broken
  fi
}

# 0 written, 2 not written, 3 written but not confirmed; anything else says nothing.
check_reported() { # label rc [killed]
  local s
  s=$(state "${3:-}")
  [ "$s" = broken ] && fail "$1: the folder holds $(ls -A "$app" | tr '\n' ' ')- neither the old nor the new history"
  case $2 in
  0 | 3) [ "$s" = new ] || fail "$1: reported the run written ($2), but it is not there" ;;
  2) [ "$s" = old ] || fail "$1: reported the run not written, but it is there" ;;
  esac
}

errno_for() {
  case $1 in
  write | pwrite64 | writev | openat | ftruncate) echo ENOSPC ;;
  *) echo EIO ;;
  esac
}

runs=0
for base in old none; do
  reset
  strace -f -qq -o "$work/trace" -e trace=%file,%desc "$child" history NEW "$app"
  [ "$(state)" = new ] || { fail "$base: the append under strace does not write the run"; continue; }
  calls=$(sed -E 's/^[0-9]+ +//' "$work/trace" | grep -oE '^[a-z0-9_]+\(' | tr -d '(' |
    grep -v -x execve | sort | uniq -c | awk '{ print $2, $1 }')
  # The calls before the child enters its folder only keep the program from starting.
  declare -A before_main=()
  while read -r name count; do
    before_main[$name]=$(sed -E 's/^[0-9]+ +//' "$work/trace" | sed -n '/^chdir(/{p;q};p' |
      grep -cE "^$name\(")
  done <<<"$calls"

  while read -r name count; do
    for ((n = 1; n <= count; n++)); do
      reset
      (strace -f -qq -o /dev/null -e trace="$name" -e inject="$name:signal=KILL:when=$n" \
        "$child" history NEW "$app"; exit $?) >/dev/null 2>&1
      rc=$?
      runs=$((runs + 1))
      label="$base: kill at $name #$n"
      [ $rc -eq 0 ] || [ $rc -eq 137 ] || fail "$label: ended with $rc, not killed"
      check_reported "$label" $rc killed
    done
  done <<<"$calls"

  while read -r name count; do
    e=$(errno_for "$name")
    for ((n = 1; n <= count; n++)); do
      reset
      (strace -f -qq -o /dev/null -e trace="$name" -e inject="$name:error=$e:when=$n" \
        "$child" history NEW "$app"; exit $?) >/dev/null 2>&1
      rc=$?
      runs=$((runs + 1))
      label="$base: $name #$n fails with $e"
      if [ "$n" -gt "${before_main[$name]}" ]; then
        [ $rc -eq 0 ] || [ $rc -eq 2 ] || [ $rc -eq 3 ] || fail "$label: ended with $rc"
      fi
      check_reported "$label" $rc
    done
  done <<<"$calls"

  # Every call of a kind fails: what the append must then say.
  for spec in write:error=ENOSPC:2 write:error=EIO:2 fsync:error=EIO:3; do
    reset
    strace -f -qq -o /dev/null -e trace="${spec%%:*}" -e inject="${spec%:*}:when=1+" \
      "$child" history NEW "$app" >/dev/null 2>&1
    rc=$?
    runs=$((runs + 1))
    [ $rc -eq "${spec##*:}" ] || fail "$base: every ${spec%:*}: ended with $rc, not ${spec##*:}"
    check_reported "$base: every ${spec%:*}" $rc
  done
done

# The new file's entry in its folder is flushed after the file is made.
base=none
reset
strace -f -qq -y -o "$work/durable" -e trace=openat,fsync "$child" history NEW "$app"
made=$(grep -n -E 'openat\(.*"Sorobina-history\.csv", [^)]*O_CREAT[^)]*O_EXCL.* = [0-9]' \
  "$work/durable" | head -1 | cut -d: -f1)
if [ -z "$made" ]; then
  fail "the new file was not made exclusively: $(cat "$work/durable")"
elif ! tail -n "+$made" "$work/durable" | grep -qE "fsync\([0-9]+<$app>\) += 0"; then
  fail "no fsync of $app after the history file was made"
fi
# That fsync, the last, failing: the rows are there, and the append says it could not confirm
# them.
last=$(grep -cE '^[0-9]+ +fsync\(' "$work/durable")
reset
strace -f -qq -o /dev/null -e trace=fsync -e inject="fsync:error=EIO:when=$last" \
  "$child" history NEW "$app" >/dev/null 2>&1
rc=$?
[ $rc -eq 3 ] || fail "the folder's fsync failing: ended with $rc, not 3"
check_reported "the folder's fsync failing" $rc

echo "history: $runs runs"
if [ $failures -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
