#!/usr/bin/env bash
# Interrupted system calls in a save and in the history append. The save or the append runs in
# its own process (save_child) under strace, which first lists every call it makes on files and
# descriptors; then each of those calls in turn, after the child has entered its folder, fails
# once with EINTR, as a call does when a signal arrives while it waits. Each must be tried
# again: the save ends as a save without a signal does, with the new content in place.
#
# usage: interrupted_calls.sh SAVE_CHILD records|settings|history
# Exit 77 (skipped) when strace is missing or cannot trace here.
set -uo pipefail

kinds="records settings history"
. "$(dirname "$0")/save_prelude.sh"

reset() {
  rm -rf "$app"
  mkdir -p "$app/tmp"
  cp "$work/old" "$app/$file"
}

mkdir -p "$app/tmp"
"$child" "$kind" OLD "$app" && cp "$app/$file" "$work/old" &&
  "$child" "$kind" NEW "$app" && cp "$app/$file" "$work/new" ||
  { echo "FAIL: the plain save does not work"; exit 1; }

failures=0
runs=0
reset
strace -f -qq -o "$work/trace" -e trace=%file,%desc "$child" "$kind" NEW "$app"
# Calls that are never tried again: close (the descriptor is gone whatever it says), and the
# memory mappings of the allocator and of the loader, which are no call of the save.
calls=$(sed -E 's/^[0-9]+ +//' "$work/trace" | grep -oE '^[a-z0-9_]+\(' | tr -d '(' |
  grep -v -x -e execve -e close -e mmap -e munmap -e exit_group | sort | uniq -c |
  awk '{ print $2, $1 }')
while read -r name count; do
  # The calls before the child enters its folder only start the program.
  before=$(sed -E 's/^[0-9]+ +//' "$work/trace" | sed -n '/^chdir(/{p;q};p' | grep -cE "^$name\(")
  for ((n = before + 1; n <= count; n++)); do
    reset
    (strace -f -qq -o /dev/null -e trace="$name" -e inject="$name:error=EINTR:when=$n" \
      "$child" "$kind" NEW "$app"; exit $?) >/dev/null 2>&1
    rc=$?
    runs=$((runs + 1))
    if [ $rc -ne 0 ]; then
      echo "FAIL: $name #$n interrupted: ended with $rc"
      failures=$((failures + 1))
    elif ! cmp -s "$app/$file" "$work/new"; then
      echo "FAIL: $name #$n interrupted: the new content is not in place"
      failures=$((failures + 1))
    fi
  done
done <<<"$calls"

echo "$kind: $runs interrupted calls"
if [ $failures -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
