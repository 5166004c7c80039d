#!/usr/bin/env bash
# Runs tst_disk's row "an existing folder I may not write" under Wine as a second user (nobody),
# in a Wine prefix of that user's own, beside a folder of root's: Wine then refuses the writes
# there as the Unix permissions do, as Windows refuses them by a folder's access list. Skips
# (77) with the reason where no such user can be had. Argument: tst_disk.exe.
set -euo pipefail
test_program=$1
row="applicationFolder:an existing folder I may not write"
skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "only root can run the test as a second user"
guest=nobody
uid=$(id -u "$guest" 2>/dev/null) || skip "no user $guest here"
gid=$(id -g "$guest")
command -v setpriv >/dev/null || skip "no setpriv to run as $guest"

work=$(mktemp -d)
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
  setpriv --reuid="$uid" --regid="$gid" --clear-groups env HOME="$work/home" \
    WINEPREFIX="$work/home/wine" wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 0755 "$work"
mkdir "$work/game" "$work/home" "$work/bin"
chown "$uid:$gid" "$work/home"
# The program and the DLLs on WINEPATH, which may lie in root's home, where the guest cannot go.
cp "$test_program" "$work/bin/"
IFS=';' read -r -a folders <<<"${WINEPATH:-}"
for folder in "${folders[@]}"; do
  [ -n "$folder" ] || continue
  unix=${folder#Z:}
  unix=${unix//\\//}
  find "$unix" -maxdepth 1 -iname '*.dll' -exec cp {} "$work/bin/" \;
done
chmod -R a+rX "$work/bin"

status=0
setpriv --reuid="$uid" --regid="$gid" --clear-groups \
  env -u DISPLAY HOME="$work/home" USER="$guest" WINEPREFIX="$work/home/wine" WINEPATH= \
  WINEDEBUG="${WINEDEBUG:--all}" \
  SOROBINA_FOREIGN_FOLDER="Z:${work//\//\\}\\game" \
  "$(dirname "$0")/../../scripts/wine-run.sh" "$work/bin/$(basename "$test_program")" "$row" \
  >"$work/out.txt" 2>&1 || status=$?
cat "$work/out.txt"
grep -q "^PASS   : TestDisk::applicationFolder(an existing folder I may not write)" "$work/out.txt" ||
  { echo "the row did not pass as $guest" >&2; exit 1; }
[ -z "$(ls -A "$work/game")" ] || { echo "something was left in root's folder" >&2; exit 1; }
exit "$status"
