# shellcheck shell=bash
# Qt for Windows, built once from Debian's own qt6-base source into a cache outside the build
# tree, and the game and its tests cross-built with it into build-windows/: the steps qt and
# build of scripts/windows.sh, which sources this file and whose settings it uses.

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
