#!/usr/bin/env bash
# Crash and failure safety of a save. The save runs in its own process (save_child) under
# strace, which first lists every file and descriptor call it makes; then the save is killed at
# each of those calls in turn, and then each call in turn is failed with an error. After every
# run the file must hold either its complete old content or the complete new one, and a save
# that reported success must have written the new one, one that reported a failure must have
# left the old one. A few failures are also injected into every call of a kind at once.
#
# usage: crash_save.sh SAVE_CHILD records|settings
# Exit 77 (skipped) when strace is missing or cannot trace here.
set -uo pipefail

kinds="records settings"
. "$(dirname "$0")/save_prelude.sh"

# The player's own files whose names look like a temporary one; no save may touch them.
own="$file.backup $file.201226"

# The app folder with the old file and the player's own in place: every run starts from this.
reset() {
  rm -rf "$app"
  mkdir -p "$app/tmp"
  cp "$work/old" "$app/$file"
  local mine
  for mine in $own; do echo "the player's $mine" >"$app/$mine"; done
}

# What is in the folders beside the file, the tmp folder and the player's own files.
others() {
  (cd "$app" && ls -A | grep -v -x -e "$file" -e tmp $(printf -- '-e %s ' $own))
}

# Both contents are made in the same folder as every run, as the settings file names it.
mkdir -p "$app/tmp"
"$child" "$kind" NEW "$app" && cp "$app/$file" "$work/new" || { echo "FAIL: the plain save does not work"; exit 1; }
rm -rf "$app" && mkdir -p "$app/tmp"
"$child" "$kind" OLD "$app" && cp "$app/$file" "$work/old" || { echo "FAIL: the plain save does not work"; exit 1; }
if cmp -s "$work/old" "$work/new"; then
  echo "FAIL: the old and the new content are the same"
  exit 1
fi

failures=0
runs=0
lost=0
strays=0

# A file its owner may not read and write is lost to the player even when its bytes are right
# (root, who runs CI, reads it all the same).
usable() {
  [ -f "$app/$file" ] && [ "$(stat -c %A "$app/$file" | cut -c2-3)" = rw ]
}

state() {
  if ! usable; then
    echo broken
  elif cmp -s "$app/$file" "$work/new"; then
    echo new
  elif cmp -s "$app/$file" "$work/old"; then
    echo old
  else
    echo broken
  fi
}

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# After any run, an ordinary save must work again: nothing left behind may block it.
recover() {
  local label=$1
  local extra
  # Beside the backup a killed save may leave only files of the form the next save removes.
  extra=$({ others; ls -A "$app/tmp" | grep -v -x Sorobina.bak; } |
    grep -v -x -E ".*\.sorobina-new-[A-Za-z0-9]{6}" | tr '\n' ' ')
  [ -n "$extra" ] && fail "$label: left a file that is not a save's new file: $extra"
  extra=$(others | wc -l)
  strays=$((strays + extra))
  if ! "$child" "$kind" NEW "$app" || [ "$(state)" != new ]; then
    fail "$label: the next save after it does not work"
  fi
  # That save takes away what an interrupted one left in the folders it writes, and only that.
  local left
  left=$({ others; ls -A "$app/tmp"; } | tr '\n' ' ')
  [ -n "$left" ] && fail "$label: the next save left behind: $left"
  local mine
  for mine in $own; do
    [ "$(cat "$app/$mine" 2>/dev/null)" = "the player's $mine" ] ||
      fail "$label: the player's own $mine was changed or removed"
  done
}

# The list of calls: "name count", in the order strace reports them.
reset
strace -f -qq -o "$work/trace" -e trace=%file,%desc "$child" "$kind" NEW "$app"
if [ "$(state)" != new ]; then
  echo "FAIL: the save under strace does not write the new content"
  exit 1
fi
calls=$(sed -E 's/^[0-9]+ +//' "$work/trace" | grep -oE '^[a-z0-9_]+\(' | tr -d '(' |
  grep -v -x execve | sort | uniq -c | awk '{ print $2, $1 }')
# How many calls of each kind come before the save itself, up to the child entering its folder:
# failing those only keeps the program from starting.
declare -A before_main
while read -r name count; do
  before_main[$name]=$(sed -E 's/^[0-9]+ +//' "$work/trace" | sed -n '/^chdir(/{p;q};p' |
    grep -cE "^$name\(")
done <<<"$calls"

# Each rename is put on disk: an fsync of its folder follows it before the save ends.
reset
strace -f -qq -y -o "$work/durable" -e trace=renameat,renameat2,fsync "$child" "$kind" NEW "$app"
declare -A unsynced=()
renames=0
while IFS= read -r line; do
  if [[ $line =~ ^[0-9]+\ +renameat2?\([0-9]+\<([^>]*)\> ]]; then
    unsynced[${BASH_REMATCH[1]}]=1
    renames=$((renames + 1))
  elif [[ $line =~ ^[0-9]+\ +fsync\([0-9]+\<([^>]*)\>\)\ +=\ 0 ]]; then
    unset "unsynced[${BASH_REMATCH[1]}]"
  fi
done <"$work/durable"
[ "$renames" -gt 0 ] || fail "the save renamed nothing: $(cat "$work/durable")"
for folder in "${!unsynced[@]}"; do
  fail "no fsync of $folder after the rename in it"
done
# The last of them, the records file's folder's, failing: the records file is new, and the save
# says it could not confirm it.
if [ "$kind" = records ]; then
  last=$(grep -cE '^[0-9]+ +fsync\(' "$work/durable")
  reset
  strace -f -qq -o /dev/null -e trace=fsync -e inject="fsync:error=EIO:when=$last" \
    "$child" "$kind" NEW "$app" >/dev/null 2>&1
  rc=$?
  [ $rc -eq 3 ] || fail "the folder's fsync failing: ended with $rc, not 3"
  [ "$(state)" = new ] || fail "the folder's fsync failing: the records file is not the new one"
fi

kills=0
in_save=0
while read -r name count; do
  for ((n = 1; n <= count; n++)); do
    reset
    # In a subshell that waits for it, so the shell's notice of the kill stays out of the log.
    (strace -f -qq -o /dev/null -e trace="$name" -e inject="$name:signal=KILL:when=$n" \
      "$child" "$kind" NEW "$app"; exit $?) >/dev/null 2>&1
    rc=$?
    runs=$((runs + 1))
    kills=$((kills + 1))
    [ "$n" -gt "${before_main[$name]}" ] && in_save=$((in_save + 1))
    s=$(state)
    label="kill at $name #$n"
    [ "$s" = broken ] && { lost=$((lost + 1)); fail "$label: $file is neither the old nor the new content"; }
    [ $rc -eq 0 ] && [ "$s" != new ] && fail "$label: finished without writing the new content"
    [ $rc -ne 0 ] && [ $rc -ne 137 ] && fail "$label: ended with $rc, not killed"
    recover "$label"
  done
done <<<"$calls"

errno_for() {
  case $1 in
  write | pwrite64 | writev | linkat | openat | ftruncate) echo ENOSPC ;;
  rename | renameat | renameat2 | unlink | chdir | fchmod) echo EACCES ;;
  *) echo EIO ;;
  esac
}

# A save that ends with code 0 reported success, 2 a write failure (records only), 3 a write
# failure after the file was replaced (records only).
check_reported() {
  local label=$1 rc=$2 strict=$3
  local s
  s=$(state)
  [ "$s" = broken ] && { lost=$((lost + 1)); fail "$label: $file is neither the old nor the new content"; }
  if [ $rc -eq 0 ]; then
    # The settings are written silently: a failed write leaves the old file and says nothing.
    [ "$s" != new ] && [ "$kind" = records ] && fail "$label: reported success but kept the old content"
    [ "$strict" = yes ] && [ "$kind" = records ] && fail "$label: the failure was not reported"
  elif [ $rc -eq 2 ]; then
    [ "$s" != old ] && fail "$label: reported a failure but replaced the file"
  elif [ $rc -eq 3 ]; then
    [ "$s" != new ] && fail "$label: reported the file replaced but kept the old one"
  else
    [ "$strict" = yes ] && fail "$label: ended with $rc"
  fi
}

errors=0
while read -r name count; do
  e=$(errno_for "$name")
  for ((n = 1; n <= count; n++)); do
    reset
    (strace -f -qq -o /dev/null -e trace="$name" -e inject="$name:error=$e:when=$n" \
      "$child" "$kind" NEW "$app"; exit $?) >/dev/null 2>&1
    rc=$?
    runs=$((runs + 1))
    errors=$((errors + 1))
    label="$name #$n fails with $e"
    if [ "$n" -gt "${before_main[$name]}" ] && [ $rc -ne 0 ] && [ $rc -ne 2 ] && [ $rc -ne 3 ]; then
      fail "$label: ended with $rc"
    fi
    check_reported "$label" $rc no
    recover "$label"
  done
done <<<"$calls"

# Every call of a kind fails: the save cannot have worked, and must say so.
for spec in write:error=ENOSPC write:error=EIO fsync,fdatasync:error=EIO \
  rename,renameat,renameat2:error=EACCES rename,renameat,renameat2:error=EXDEV \
  rename,renameat,renameat2:error=ENOSPC fchmod:error=EPERM; do
  names=${spec%%:*}
  reset
  strace -f -qq -o /dev/null -e trace="$names" -e inject="$spec:when=1+" \
    "$child" "$kind" NEW "$app" >/dev/null 2>&1
  rc=$?
  runs=$((runs + 1))
  errors=$((errors + 1))
  check_reported "every $spec" $rc yes
  [ "$kind" = settings ] && [ "$(state)" != old ] && fail "every $spec: the settings file changed"
  recover "every $spec"
done

echo "$kind: $runs runs, $kills kills ($in_save of them in the save itself), $errors failed" \
  "calls, $lost times $file lost, $strays stray files left beside it for the next save to remove"
if [ $failures -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
