# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154  # kinds is set by, and child, kind and file are for, the caller
# For sourcing by the save tests, which set kinds to the kinds of save they take: reads their
# arguments SAVE_CHILD KIND into child and kind, and sets file to the name that kind of save
# writes; exits with 2, saying how to call, for any other kind.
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
