# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154  # kinds is set by, and the rest are for, the caller
# For sourcing by the save tests, which set kinds to the kinds of save they take: reads their
# arguments SAVE_CHILD KIND into child and kind, and sets file to the name that kind of save
# writes (exits with 2, saying how to call, for any other kind); skips as needs_strace.sh does;
# and makes work, a folder removed at the exit, with app, the application folder's name in it.
child=$1
kind=$2
case " $kinds " in
*" $kind "*) ;;
*) echo "usage: $0 SAVE_CHILD ${kinds// /|}" >&2; exit 2 ;;
esac
case $kind in
records) file=Sorobina.dat ;;
settings) file=Sorobina.ini ;;
history) file=Sorobina-history.csv ;;
esac

. "$(dirname "${BASH_SOURCE[0]}")/needs_strace.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
app=$work/app
