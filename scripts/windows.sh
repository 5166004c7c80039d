#!/usr/bin/env bash
# The Windows x64 game, built on Debian 12: installs the cross tools, builds Qt for Windows from
# Debian's own qt6-base source once (kept in a cache outside the build tree), cross-builds
# Sorobina and its tests into build-windows/, runs the whole test suite under Wine on a virtual
# X server, packs build-windows/Sorobina-<version>-windows-x64.zip and the installer, and tries
# both under Wine. Fails on any failure.
#
# Steps may be named to run only those: qt build test zip installer try (the default), and
# screens, which takes the README's pictures of the Windows game, and bench, the start-up
# benchmark under Wine that bench.sh --windows runs. Environment:
#   SOROBINA_CACHE     where the Qt build is kept (default ${XDG_CACHE_HOME:-~/.cache}/sorobina)
#   SOROBINA_PREBUILT  the one folder to look in for a Qt for Windows built before (see
#                      prebuilt_dirs; empty: build Qt from source)
#   SOROBINA_JOBS      build parallelism (default: all cores)
#   SOROBINA_BENCH_OUT the folder for bench's results (startup-windows-ROUND.json, hyperfine's);
#                      SOROBINA_BENCH_ROUNDS and SOROBINA_BENCH_RUNS its rounds and their runs
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-windows
cache=${SOROBINA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sorobina}
jobs=${SOROBINA_JOBS:-$(nproc)}
triple=x86_64-w64-mingw32

# As root, or through sudo.
install_packages() {
  scripts/install-deps.sh --tests ninja-build g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
    wine64 wine xvfb xauth x11-utils nsis zip unzip dpkg-dev xz-utils qt6-translations-l10n \
    xdotool locales icoutils
  # Wine takes the ANSI code page from the locale; tests of the settings file's code page run
  # again under Japanese Windows' one (932).
  if ! locale -a | grep -qix 'ja_JP\.utf-\?8'; then
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
  fi
}

# The jobs, a file each: building Qt and the game, packing, and checking the packages.
# shellcheck source=scripts/windows-build.sh
source "$root/scripts/windows-build.sh"
# shellcheck source=scripts/windows-package.sh
source "$root/scripts/windows-package.sh"
# shellcheck source=tests/install/check_windows_packages.sh
source "$root/tests/install/check_windows_packages.sh"

# Wine with its own prefix in the build tree, on a virtual X server of its own. Windows paths
# of the DLL folders go to WINEPATH; Qt finds its plugins beside its own DLLs.
xvfb_pid=
wine_up() {
  [ -z "$xvfb_pid" ] || return 0
  qt_setup
  export WINEPREFIX=$build/wine WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
  # No menu entries or file associations on the host, no Mono or Gecko download prompts.
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
  local dirs=("$qt_prefix/bin") d dll path=
  for dll in libstdc++-6.dll libwinpthread-1.dll; do
    dirs+=("$(dirname "$(${triple}-g++-posix -print-file-name=$dll)")")
  done
  for d in "${dirs[@]}"; do path+="Z:${d//\//\\};"; done
  export WINEPATH=$path
  # Without a console window, QtTest and qDebug would write to the debugger only.
  export QT_FORCE_STDERR_LOGGING=1
  local display_file=$build/xvfb-display
  # The Wine prefix and these files live in the build tree, which bench may not have made yet.
  mkdir -p "$build"
  rm -f "$display_file"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$display_file" 2>"$build/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
  done
  [ -s "$display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
  DISPLAY=:$(cat "$display_file")
  export DISPLAY
  unset WAYLAND_DISPLAY
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the Wine prefix $WINEPREFIX"
    wineboot --init >/dev/null 2>&1
    wineserver -w
  fi
  # One server and its services for the whole run, up before the tests start: programs that
  # start a server together can stall for minutes.
  wineserver -p
  # No window manager runs on the virtual X server, and a window that Wine leaves to one waits
  # 2 s for it each time it is shown or hidden: the tests' windows Wine frames itself, as
  # Windows does. The game's own stay the window manager's, X windows of the size of their
  # client area, which the tries measure.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\AppDefaults\sorobina.exe\X11 Driver' /v Managed /d Y /f \
    >/dev/null 2>&1
  # The desktop's process (explorer.exe /desktop) keeps the error output of the program that
  # started it, and lives until the last program on the desktop has ended: started by a test,
  # it would hold that test's output open, and ctest would wait for it for minutes. So it is
  # started here, and a program that only waits for a line that never comes keeps it up.
  local fifo=$build/wine-desktop.fifo
  rm -f "$fifo" && mkfifo "$fifo"
  exec 8<>"$fifo"
  rm "$fifo"
  wine cmd /c "set /p line=" <&8 >/dev/null 2>&1 &
  exec 8<&-
  wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1
}

# shellcheck disable=SC2317  # run by the EXIT trap
wine_down() {
  if [ -n "$xvfb_pid" ]; then
    wineserver -k 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  fi
}

# ctest arguments may be added through SOROBINA_CTEST_ARGS, e.g. "-R tst_disk".
case_totals=
run_tests() {
  wine_up
  local status=0
  # In the locale of the Japanese Windows that the game is made for: its ANSI code page (932)
  # is the settings file's, and its texts are the system's own descriptions of failures.
  # shellcheck disable=SC2086
  LC_ALL=ja_JP.UTF-8 ctest --test-dir "$build" --output-on-failure --no-tests=error \
    --parallel "$jobs" ${SOROBINA_CTEST_ARGS:-} || status=$?
  # QtTest's own totals of every program that ran, added up.
  local log=$build/Testing/Temporary/LastTest.log
  read -r passed failed skipped < <(awk '/^Totals: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped/ {
      p += $2; f += $4; s += $6 } END { print p + 0, f + 0, s + 0 }' "$log")
  case_totals="Windows: $passed passed, $failed failed, $skipped skipped"
  echo "$case_totals"
  if [ "$status" -ne 0 ] || [ "$failed" -ne 0 ]; then
    echo "Windows tests failed" >&2
    return 1
  fi
}

# Waits for the game's title window and prints its X window id.
title_window() {
  game_window 'Sorobina For Windows' 60
}

# Retries a check until it holds, for at most the seconds given; says what it waited for when it
# gives up.
within() { # seconds what command...
  local deadline=$((SECONDS + $1))
  until "${@:3}"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "  gave up after $1 s waiting for $2" >&2
      return 1
    fi
    sleep 0.25
  done
}

# Whether no process of this Wine prefix matches pgrep's arguments; the other Wine prefixes of
# the machine run programs of the same names.
no_wine_process() {
  local pid
  for pid in $(pgrep "$@"); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 1
  done
  return 0
}

# shellcheck disable=SC2317  # run through within
gone() { ! kill -0 "$1" 2>/dev/null; }

# Closes the game as a player's close button does and waits for the game's own process to end,
# and then for the launcher's: a launcher may return before the game is done (start /wait
# does at once for a Start menu entry).
close_game() { # launcher-pid
  if no_wine_process -x sorobina.exe; then
    echo "  no sorobina.exe runs in $WINEPREFIX" >&2
    return 1
  fi
  wine taskkill /im sorobina.exe >/dev/null 2>&1 || true
  within 60 "sorobina.exe to end on a close request" no_wine_process -x sorobina.exe &&
    within 30 "the game's launcher to end" gone "$1" || return 1
  wait "$1" 2>/dev/null || true
}

# A visible window of the game by its title, the newest one; waits for it (30 s unless told).
game_window() { # title [seconds]
  local id
  for _ in $(seq $((${2:-30} * 2))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  echo "no window '$1'" >&2
  return 1
}

# Clicks at x,y inside a window, as a player's mouse does.
click_in() {
  # shellcheck disable=SC2034  # all are set by the eval, X and Y used
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}

# Pictures of the ZIP's game under Wine for the README: docs/screens/windows-*.png. Not part
# of the default steps.
take_screens() {
  scripts/install-deps.sh imagemagick
  wine_up
  local zip app pid id out=$root/docs/screens
  zip=$(zip_name)
  rm -rf "$build/screens" && mkdir -p "$build/screens"
  unzip -q "$zip" -d "$build/screens"
  app=$build/screens/$(basename "$zip" .zip)
  (cd "$app" && exec wine sorobina.exe) >/dev/null 2>&1 &
  pid=$!
  id=$(title_window)
  sleep 1
  import -window "$id" "$out/windows-title.png"
  # ノーマル: the count-down of a Normal run, then its first question.
  click_in "$id" 112 136
  sleep 6
  id=$(xdotool search --onlyvisible --name '^Sorobina For Windows$' | grep -vx "$id" | tail -1)
  import -window "$id" "$out/windows-quiz.png"
  close_game "$pid"

  (cd "$app" && exec wine sorobina.exe) >/dev/null 2>&1 &
  pid=$!
  id=$(title_window)
  sleep 1
  click_in "$id" 328 304
  id=$(game_window 'Sorobina 設定')
  sleep 1
  import -window "$id" "$out/windows-settings.png"
  # キャンセル
  click_in "$id" 222 380
  close_game "$pid"
  echo "Pictures in $out/windows-*.png"
}

# The start-up harness and its reference (bench/), built for Windows in release mode in
# build-windows-bench/, each started through Wine to its first paint: hyperfine times them side
# by side, as bench.sh does on Linux.
bench_startup() {
  local out=${SOROBINA_BENCH_OUT:?bench needs SOROBINA_BENCH_OUT} bench=$root/build-windows-bench
  qt_setup
  scripts/install-deps.sh hyperfine
  cmake -S . -B "$bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOROBINA_BENCH=ON \
    -DSOROBINA_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    >/dev/null
  cmake --build "$bench" --parallel "$jobs" --target sorobina_bench_startup \
    sorobina_bench_reference >/dev/null
  wine_up
  mkdir -p "$out"
  local round
  for round in $(seq "${SOROBINA_BENCH_ROUNDS:-3}"); do
    hyperfine -N --style none --warmup 3 --runs "${SOROBINA_BENCH_RUNS:-10}" \
      --export-json "$out/startup-windows-$round.json" \
      "wine $bench/bin/sorobina_bench_startup.exe" "wine $bench/bin/sorobina_bench_reference.exe" \
      >/dev/null
  done
}

main() {
  steps=("$@")
  [ ${#steps[@]} -gt 0 ] || steps=(qt build test zip installer try)
  trap wine_down EXIT
  install_packages
  # Failed tests or checks do not stop the packing; they fail the run at the end.
  local failed=0 start
  for step in "${steps[@]}"; do
    start=$SECONDS
    case $step in
      qt) build_qt ;;
      build) build_game ;;
      test) run_tests || failed=1 ;;
      zip) pack_zip ;;
      installer) pack_installer ;;
      try) try_packages || failed=1 ;;
      screens) take_screens ;;
      bench) bench_startup ;;
      *) echo "unknown step: $step" >&2; exit 2 ;;
    esac
    echo "== windows.sh $step: $((SECONDS - start)) s"
  done
  [ -z "$case_totals" ] || echo "$case_totals"
  return "$failed"
}

# Each file is read whole before anything runs (source reads its file whole), so that editing
# one cannot upset a running build.
main "$@"; exit
