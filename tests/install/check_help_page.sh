#!/bin/sh
# check_help_page.sh PAGE SYSTEM: the help page PAGE names every file that the game keeps, and
# speaks of SYSTEM (posix or windows) alone: the folder of the player's files, the default
# temporary folder and the file manager of that system, none of the other's.
set -eu

page=$1
fail() {
    echo "FAIL: $page: $*" >&2
    exit 1
}
has() { grep -qF -- "$1" "$page"; }

[ -s "$page" ] || fail "no help page"
for name in Sorobina.dat Sorobina.ini Sorobina-history.csv Sorobina.lock Sorobina.bak \
    Sorobina-unsaved.dat; do
    has "<code>$name</code>" || fail "names no $name"
done
! grep -q '@[A-Z_]*@' "$page" || fail "a part left out: $(grep -o '@[A-Z_]*@' "$page" | head -n 1)"

posix='~/.local/share/Sorobina
$XDG_DATA_HOME/Sorobina
$XDG_RUNTIME_DIR
/tmp/sorobina-
ファイルマネージャ'
windows='%LOCALAPPDATA%\Sorobina
c:\windows\temp
エクスプローラ'
case $2 in
posix) own=$posix other=$windows ;;
windows) own=$windows other=$posix ;;
*) fail "no system $2" ;;
esac
# One fact a line, read as it stands (backslashes included).
while IFS= read -r fact; do
    has "$fact" || fail "says nothing of $fact"
done <<EOF_FACTS
$own
EOF_FACTS
while IFS= read -r fact; do
    ! has "$fact" || fail "speaks of $fact, which is not of $2"
done <<EOF_FACTS
$other
EOF_FACTS
