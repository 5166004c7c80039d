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
  scripts/install-deps.sh ninja-build g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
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

# Qt for Windows must be the version of Debian's own Qt, whose moc, rcc and uic it uses.
# The flags and cmake/mingw-w64-x86_64.cmake make the key in the prefix's name: changing either
# misses the prebuilt Qt for CI (prebuilt_dirs) and brings back the whole Qt build, about 35
# minutes on 2 cores.
qt_version=
qt_flags=()
qt_prefix=
qt_setup() {
  qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
  qt_flags=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_HOST_PATH=/usr
    -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo
    # Debian's source lacks the tablet header.
    -DFEATURE_tabletevent=OFF
    # The windows platform plugin does not build without OpenGL; dynamic needs no GL at build.
    -DINPUT_opengl=dynamic
    # What the game does not use; of Qt Network it needs the local sockets only, no TLS.
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_ssl=OFF -DFEATURE_openssl=OFF -DFEATURE_schannel=OFF
    # Qt's own copies, so that the package needs no DLL from the build machine's sysroot.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
  )
  local key
  key=$( (printf '%s\n' "${qt_flags[@]}"; cat cmake/mingw-w64-x86_64.cmake) | sha256sum | cut -c1-12)
  qt_prefix=$cache/qt6-windows-$qt_version-$key
}

# The source entry lives in a private apt configuration: the system's sources stay as they were.
fetch_qt_source() {
  local apt=$cache/apt-src src=$1
  mkdir -p "$apt/lists/partial" "$apt/sources.list.d"
  cat >"$apt/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
  cat >"$apt/apt.conf" <<EOF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d";
Dir::State::Lists "$apt/lists";
APT::Sandbox::User "root";
EOF
  APT_CONFIG=$apt/apt.conf apt-get update -qq
  rm -rf "$src" && mkdir -p "$src"
  (cd "$src" && APT_CONFIG=$apt/apt.conf apt-get source -qq "qt6-base=$qt_version")
}

# The notices that Qt's LGPL and the code bundled into Qt ask for where its DLLs are shipped.
qt_licenses() {
  local src=$1 out=$2 dir name
  mkdir -p "$out/3rdparty"
  cp "$src/LICENSES/LGPL-3.0-only.txt" "$src/LICENSES/GPL-3.0-only.txt" "$out/"
  cp "$src/debian/copyright" "$out/debian-copyright.txt"
  for dir in "$src"/src/3rdparty/*/; do
    name=$(basename "$dir")
    [ -f "$dir/qt_attribution.json" ] || continue
    mkdir -p "$out/3rdparty/$name"
    find "$dir" -maxdepth 1 -type f \( -iname '*licen[cs]e*' -o -iname 'copying*' \
      -o -name qt_attribution.json \) -exec cp {} "$out/3rdparty/$name/" \;
  done
  cat >"$out/README.txt" <<EOF
The Qt libraries and plugins shipped with Sorobina (Qt6*.dll, platforms, styles) are Qt
${qt_version%%+*}, used unchanged under the GNU Lesser General Public License version 3
(LGPL-3.0-only.txt, which adds its permissions to the GNU General Public License version 3,
GPL-3.0-only.txt). You may replace them with your own build of the same Qt version.

Their source code is Debian 12's source package qt6-base, version $qt_version, with
Debian's patches ("apt-get source qt6-base=$qt_version" on Debian, or the Debian archive's
pool/main/q/qt6-base/ folder). Sorobina's scripts/windows.sh cross-compiles it with
mingw-w64 and names every configure option.

The code of other projects built into the Qt libraries and its licences are in 3rdparty/
(one folder each, with its qt_attribution.json) and in debian-copyright.txt.
EOF
}

# Folders that may hold a Qt for Windows that this script built, as <prefix name>.tar.xz with
# SHA256SUMS beside it: a cache for CI machines. SOROBINA_PREBUILT names the one folder to look
# in; without it, ../shared/cache beside this project, beside its main working tree (for a git
# worktree) and beside the local repository it was cloned from.
prebuilt_dirs() {
  if [ -n "${SOROBINA_PREBUILT+set}" ]; then
    [ -z "$SOROBINA_PREBUILT" ] || echo "$SOROBINA_PREBUILT"
    return
  fi
  local origin repo common
  origin=$(git -C "$root" remote get-url origin 2>/dev/null) || origin=
  for repo in "$root" "${origin#file://}"; do
    [ -d "$repo" ] || continue
    echo "$repo/../shared/cache"
    common=$(git -C "$repo" rev-parse --path-format=absolute --git-common-dir 2>/dev/null) || continue
    [ "$(basename "$common")" != .git ] || echo "$(dirname "$common")/../shared/cache"
  done
}

# Qt's files name the cache it was built in: its prefix, and its source and build folders
# (removed after the build). Unpacked into another cache, they must name this one, or the game's
# build would chain to a toolchain file that is not there.
relocate_qt() {
  local tree=$1 old
  old=$(sed -n 's|^set(__qt_initially_configured_toolchain_file "\(.*\)/[^/]*/mingw-w64-x86_64\.cmake")$|\1|p' \
    "$tree/lib/cmake/Qt6/qt.toolchain.cmake")
  [ -n "$old" ] || { echo "$tree: no prefix in qt.toolchain.cmake" >&2; return 1; }
  if [ "$old" != "$(dirname "$qt_prefix")" ]; then
    # shellcheck disable=SC2016  # perl expands them
    grep -rlIZF -- "$old/" "$tree" |
      OLD=$old/ NEW=$(dirname "$qt_prefix")/ xargs -0 perl -pi -e 's/\Q$ENV{OLD}\E/$ENV{NEW}/g' ||
      return 1
  fi
  # Relative to the file's folder and to the host prefix, which differ with the depth.
  sed -i -e "s|^HostPrefix=.*|HostPrefix=$(realpath -m --relative-to="$qt_prefix/bin" /usr)|" \
    -e "s|^HostData=.*|HostData=$(realpath -m --relative-to=/usr "$qt_prefix")|" \
    "$tree/bin/target_qt.conf"
}

# Unpacks the first prebuilt Qt whose name is the prefix's and whose checksum matches into the
# cache, under build_qt's lock: into a folder of its own, renamed into place and marked complete
# only when whole. Fails when there is none.
unpack_prebuilt_qt() {
  local name dir tarball tmp
  name=$(basename "$qt_prefix")
  while IFS= read -r dir; do
    tarball=$dir/$name.tar.xz
    [ -f "$tarball" ] || continue
    if ! (cd "$dir" && awk -v f="$name.tar.xz" '$2 == f || $2 == "*" f' SHA256SUMS 2>/dev/null |
      sha256sum -c --status 2>/dev/null); then
      echo "$tarball does not match its SHA256SUMS: not used" >&2
      continue
    fi
    echo "Unpacking Qt $qt_version for Windows from $tarball into $qt_prefix"
    tmp=$cache/unpack-$name
    rm -rf "$tmp" && mkdir -p "$tmp"
    if ! tar -xJf "$tarball" -C "$tmp" || [ ! -d "$tmp/$name" ]; then
      echo "$tarball could not be unpacked, or does not hold $name/: not used" >&2
      rm -rf "$tmp"
      continue
    fi
    rm -f "$tmp/$name/.complete"
    relocate_qt "$tmp/$name" || { rm -rf "$tmp"; continue; }
    rm -rf "$qt_prefix"
    mv "$tmp/$name" "$qt_prefix"
    rm -rf "$tmp"
    touch "$qt_prefix/.complete"
    return 0
  done < <(prebuilt_dirs)
  return 1
}

build_qt() {
  qt_setup
  # One build at a time in a cache; a second run waits and then finds it done.
  mkdir -p "$cache"
  exec 9>"$cache/qt.lock"
  flock 9
  if [ -f "$qt_prefix/.complete" ]; then
    echo "Qt for Windows: $qt_prefix"
    exec 9>&-
    return
  fi
  if unpack_prebuilt_qt; then
    exec 9>&-
    return
  fi
  echo "Building Qt $qt_version for Windows into $qt_prefix"
  local work=$cache/work-$qt_version
  rm -rf "$work"
  fetch_qt_source "$work/src"
  local src
  src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
  rm -rf "$qt_prefix"
  mkdir -p "$qt_prefix"
  # Qt's toolchain file chains to this one, so it stays beside the prefix.
  cp cmake/mingw-w64-x86_64.cmake "$qt_prefix/"
  cmake -S "$src" -B "$work/build" "${qt_flags[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$qt_prefix" >"$work/configure.log"
  cmake --build "$work/build" --parallel "$jobs"
  cmake --install "$work/build" >/dev/null
  mkdir -p "$qt_prefix/translations"
  cp /usr/share/qt6/translations/qtbase_ja.qm "$qt_prefix/translations/"
  qt_licenses "$src" "$qt_prefix/licenses"
  touch "$qt_prefix/.complete"
  rm -rf "$work"
  exec 9>&-
}

build_game() {
  qt_setup
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOROBINA_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine-run.sh" >/dev/null
  cmake --build "$build" --parallel "$jobs"
}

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

version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt"
}

zip_name() { echo "$build/Sorobina-$(version)-windows-x64.zip"; }

pack_zip() {
  (cd "$build" && cpack -G ZIP >/dev/null)
  local zip top missing=() f
  zip=$(zip_name)
  top=$(basename "$zip" .zip)
  for f in sorobina.exe Readme.htm LICENSE Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
           platforms/qwindows.dll translations/qtbase_ja.qm libstdc++-6.dll libgcc_s_seh-1.dll \
           libwinpthread-1.dll licenses/README.txt licenses/LGPL-3.0.txt; do
    unzip -l "$zip" "$top/$f" >/dev/null 2>&1 || missing+=("$f")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "$zip lacks: ${missing[*]}" >&2
    return 1
  fi
  echo "Packed $zip"
}

pack_installer() {
  (cd "$build" && cpack -G NSIS >/dev/null)
  echo "Packed $build/Sorobina-$(version)-setup.exe"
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

# shellcheck disable=SC2317  # run through expect
holds() { # file expected-file
  within 10 "$1 to be written whole" cmp -s "$1" "$2"
}

check=0
expect() {
  if "${@:2}"; then echo "  ok: $1"; else echo "  FAILED: $1"; check=1; fi
}

# shellcheck disable=SC2317  # run through expect
size_is() {
  local geometry
  [ -n "$1" ] || return 1
  geometry=$(xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
  [ "$geometry" = "$2" ] || { echo "  the window is $geometry" >&2; return 1; }
}

# What every try does with the game: starts it by the command in the folder given, with its
# error output into the log, looks for its title screen, closes it with 終了 and looks for the
# records that 終了 writes.
try_game() { # title-check records-check records-folder log folder command...
  local pid id
  (cd "$5" && exec "${@:6}") >/dev/null 2>"$4" &
  pid=$!
  id=$(title_window) || true
  expect "$1" size_is "$id" 441x393
  expect "the game ends on 終了" close_game "$pid"
  expect "$2" holds "$3/Sorobina.dat" fuzz/corpus/records/built-in
}

# The ZIP unpacked into an empty folder: the title screen, and the records that the first
# close writes, once plain and once with the backup in the marker's temporary folder.
try_zip() {
  wine_up
  local zip app temp log
  zip=$(zip_name)
  rm -rf "$build/try-zip" && mkdir -p "$build/try-zip"
  unzip -q "$zip" -d "$build/try-zip"
  app=$build/try-zip/$(basename "$zip" .zip)
  echo "The ZIP, unpacked into $app:"
  try_game "the title screen is 441x393" "終了 writes the built-in records" "$app" /dev/null \
    "$app" wine sorobina.exe

  rm -f "$app/Sorobina.dat"
  printf 'temp=>>\r\n' >"$app/Sorobina.ini"
  temp=$WINEPREFIX/drive_c/windows/temp
  rm -f "$temp"/[Ss]orobina.bak
  log=$build/try-zip/file-calls.log
  try_game "with temp=>> the title screen is 441x393 too" "the records are written" "$app" "$log" \
    "$app" env WINEDEBUG=trace+file wine sorobina.exe
  expect "with temp=>> the backup goes through c:\\windows\\temp" \
    grep -qi 'c:\\\\windows\\\\temp\\\\sorobina\.bak' "$log"
  expect "nothing is left in c:\\windows\\temp" \
    test -z "$(find "$temp" -maxdepth 1 -iname 'sorobina*')"
}

# A Windows path of this prefix as a path here.
unix_path() { winepath -u "$1" 2>/dev/null; }
wine_env() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }

# The installer: a silent install for the current user, a start from the Start menu, 終了,
# a silent uninstall that keeps the records.
try_installer() {
  wine_up
  local setup dir menu uninstall name
  setup=$build/Sorobina-$(version)-setup.exe
  echo "The installer $setup:"
  expect "has the game's icon" exe_has_icon "$setup"
  expect "and version information as sorobina.exe's" exe_has_version "$setup"
  wine "$setup" /S >/dev/null 2>&1
  expect "the installer ends" \
    within 60 "the installer to end" no_wine_process -f -- "$(basename "$setup")"
  dir=$(unix_path "$(wine_env LOCALAPPDATA)\\Programs\\Sorobina")
  menu=$(unix_path "$(wine_env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Sorobina")
  expect "installs into the user's programs folder" test -f "$dir/sorobina.exe"
  expect "with the Qt platform plugin" test -f "$dir/platforms/qwindows.dll"
  expect "makes a Start menu entry" test -f "$menu/Sorobina.lnk"
  rm -f "$dir/Sorobina.dat"
  try_game "the Start menu entry shows the title screen" \
    "終了 writes the records into the install folder" "$dir" /dev/null \
    /tmp wine start /wait /unix "$menu/Sorobina.lnk"
  uninstall=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sorobina' \
    /v UninstallString 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p' | tr -d '"')
  expect "registers its uninstaller for the user" test -n "$uninstall"
  wine "$uninstall" /S >/dev/null 2>&1 || true
  # It runs on from a copy of itself in the temporary folder (~nsu*.tmp).
  name=${uninstall##*\\}
  expect "the uninstaller ends" within 60 "the uninstaller and its copy to end" \
    no_wine_process -f -- "${name//./\\.}|~nsu"
  expect "the uninstaller removes the game" test ! -e "$dir/sorobina.exe"
  expect "and its Qt files" test ! -e "$dir/platforms/qwindows.dll"
  expect "and the Start menu entry" test ! -e "$menu/Sorobina.lnk"
  expect "and keeps the records" cmp -s "$dir/Sorobina.dat" fuzz/corpus/records/built-in
  rm -rf "$dir"
}

# shellcheck disable=SC2317  # run through expect
# Every file of the unpacked ZIP in folder, but the licence texts, has a line of its own in
# licenses/README.txt.
notices_name_every_file() {
  local f missing=()
  while IFS= read -r f; do
    grep -qxF "$f" "$1/licenses/README.txt" || missing+=("$f")
  done < <(cd "$1" && find . -type f ! -path './licenses/*/*' | sed 's|^\./||' | sort)
  [ ${#missing[@]} -eq 0 ] || { echo "  not named: ${missing[*]}" >&2; return 1; }
}

# shellcheck disable=SC2317  # run through expect
# Every licences/ path that licenses/README.txt names is in folder.
named_notices_shipped() {
  local p missing=()
  while IFS= read -r p; do
    [ -e "$1/$p" ] || missing+=("$p")
  done < <(grep -o 'licenses/[A-Za-z0-9._/+-]*' "$1/licenses/README.txt" | sed 's/[.]$//' | sort -u)
  [ ${#missing[@]} -eq 0 ] || { echo "  missing: ${missing[*]}" >&2; return 1; }
}

# shellcheck disable=SC2317  # run through expect
# Every folder of notices in licenses/Qt is named in licenses/README.txt: none is of code that
# is not shipped.
only_shipped_notices() {
  local d unnamed=()
  for d in "$1"/licenses/Qt/*/; do
    d=licenses/Qt/$(basename "$d")
    grep -qF "($d)" "$1/licenses/README.txt" || grep -qF "($d/" "$1/licenses/README.txt" ||
      unnamed+=("$d")
  done
  [ ${#unnamed[@]} -eq 0 ] || { echo "  not named: ${unnamed[*]}" >&2; return 1; }
}

# shellcheck disable=SC2317  # run through expect
# The icon group of exe, as an .ico, holds the game's sizes.
exe_has_icon() {
  local ico=$build/check-zip/sorobina.ico sizes
  wrestool -x --type=14 "$1" -o "$ico" 2>/dev/null || return 1
  sizes=$(icotool -l "$ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | tr '\n' ' ')
  [ "$sizes" = "16 24 32 48 64 128 256 " ] || { echo "  sizes: $sizes" >&2; return 1; }
}

# shellcheck disable=SC2317  # run through expect
# The version information of exe names the version, the product and the company.
exe_has_version() {
  local info field
  info=$(wrestool -x --type=16 --raw "$1" | tr -d '\0')
  for field in "CompanyNameSorobina developers" "ProductNameSorobina" \
               "FileVersion$(version)" "ProductVersion$(version)"; do
    grep -qaF "$field" <<<"$info" || { echo "  no $field" >&2; return 1; }
  done
}

# shellcheck disable=SC2317  # run through expect
# The manifest of exe: per-monitor v2 DPI awareness, Windows 10 and 11, the ANSI code page kept.
exe_has_manifest() {
  local manifest
  manifest=$(wrestool -x --type=24 --raw "$1")
  grep -q '<dpiAwareness[^>]*>PerMonitorV2<' <<<"$manifest" &&
    grep -q 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' <<<"$manifest" &&
    ! grep -q '<activeCodePage' <<<"$manifest"
}

# shellcheck disable=SC2317  # run through expect
# Every program and DLL in folder: no debugging sections, and stripping again takes nothing off.
all_stripped() {
  local f copy=$build/check-zip/stripped fat=()
  while IFS= read -r f; do
    cp "$f" "$copy"
    "${triple}-strip" --strip-unneeded "$copy"
    if "${triple}-objdump" -h "$f" | grep -q ' \.debug' ||
       [ "$(stat -c %s "$f")" -ne "$(stat -c %s "$copy")" ]; then
      fat+=("${f#"$1"/}")
    fi
  done < <(find "$1" -type f \( -name '*.exe' -o -name '*.dll' \))
  [ ${#fat[@]} -eq 0 ] || { echo "  not stripped: ${fat[*]}" >&2; return 1; }
}

# The files of the ZIP: their notices, the resources of the game's program, every program and
# DLL stripped (the ZIP that try_zip starts), and the help page that speaks of Windows.
check_zip() {
  local zip dir
  zip=$(zip_name)
  rm -rf "$build/check-zip" && mkdir -p "$build/check-zip"
  unzip -q "$zip" -d "$build/check-zip"
  dir=$build/check-zip/$(basename "$zip" .zip)
  echo "The ZIP's files:"
  expect "licenses/README.txt names every file" notices_name_every_file "$dir"
  expect "every notice that it names is there" named_notices_shipped "$dir"
  expect "no notice of Qt's is of code not shipped" only_shipped_notices "$dir"
  expect "sorobina.exe has the game's icon" exe_has_icon "$dir/sorobina.exe"
  expect "and its version information" exe_has_version "$dir/sorobina.exe"
  expect "and its manifest" exe_has_manifest "$dir/sorobina.exe"
  expect "every program and DLL is stripped" all_stripped "$dir"
  expect "Readme.htm is the page for Windows" \
    sh tests/install/check_help_page.sh "$dir/Readme.htm" windows
}

# shellcheck disable=SC2317  # run through expect
# The controls of the installer's windows, "class<TAB>text" each; with a button's text, clicks it.
installer_controls() { # locale [button]
  LC_ALL=$1 wine "$build/bin/dialog_texts.exe" Sorobina "${@:2}" 2>/dev/null
}

# shellcheck disable=SC2317  # run through expect
# Waits until the installer shows a button whose text begins with the given one.
installer_shows() { # locale button
  for _ in $(seq 60); do
    installer_controls "$1" | tr -d '&' | grep -q "^Button	$2" && return 0
    sleep 0.5
  done
  echo "  no button '$2'" >&2
  return 1
}

# shellcheck disable=SC2317  # run through expect
# The installer's foot names Sorobina and its version, where NSIS would name itself.
branded() { # locale
  local controls
  controls=$(installer_controls "$1")
  grep -q "	Sorobina $(version)\$" <<<"$controls" && ! grep -q "Nullsoft" <<<"$controls" ||
    { echo "  the foot reads: $(grep -v '^Button' <<<"$controls" | tr '\n' ' ')" >&2; return 1; }
}

# shellcheck disable=SC2317  # run through expect
# A text's words, one blank between each.
words() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }

# shellcheck disable=SC2317  # run through expect
# The installer started in the given locale: its first page speaks that language, and its next
# one names Sorobina at its foot and shows LICENSE, word for word, with the answers of that
# language; cancelled there.
licence_page() { # locale next agree cancel yes
  local pid text ok=0
  (cd /tmp && LC_ALL=$1 exec wine "$build/Sorobina-$(version)-setup.exe") >/dev/null 2>&1 &
  pid=$!
  if installer_shows "$1" "$2" && installer_controls "$1" "$2" && installer_shows "$1" "$3" &&
     branded "$1"; then
    text=$(installer_controls "$1" | sed -n 's/^RichEdit20W\t//p' | sed 's/\\n/ /g')
    if [ "$(words <<<"$text")" = "$(words <LICENSE)" ]; then
      ok=1
    else
      echo "  the page shows: $text" >&2
    fi
  fi
  installer_controls "$1" "$4" && installer_shows "$1" "$5" && installer_controls "$1" "$5"
  for _ in $(seq 60); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "  the installer did not end on $4" >&2
    kill "$pid"
    ok=0
  fi
  wait "$pid" 2>/dev/null || true
  [ "$ok" -eq 1 ]
}

# The installer's pages as a player sees them, in Japanese and in English.
try_installer_pages() {
  wine_up
  echo "The installer's pages:"
  expect "on a Japanese system, in Japanese, branded Sorobina, with LICENSE on its licence page" \
    licence_page ja_JP.UTF-8 次へ 同意する キャンセル はい
  # A German system, to which CPack's installer would speak German; Wine's own message boxes
  # speak German there.
  expect "elsewhere, in English, branded Sorobina, with LICENSE on its licence page" \
    licence_page de_DE.UTF-8 Next "I Agree" Cancel Ja
}

# shellcheck disable=SC2317  # run through expect
no_vendor_key() { ! wine reg query 'HKCU\Software\Sorobina developers' >/dev/null 2>&1; }

try_packages() {
  check=0
  check_zip
  try_zip
  try_installer
  expect "the uninstaller leaves no registry key of Sorobina's" no_vendor_key
  try_installer_pages
  [ "$check" -eq 0 ] || { echo "The packages failed some checks" >&2; return 1; }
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

# The whole file is read before anything runs, so that editing it cannot upset a running build.
main "$@"; exit
