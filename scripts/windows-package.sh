# shellcheck shell=bash
# The Windows packages, build-windows/Sorobina-<version>-windows-x64.zip and the installer: the
# steps zip and installer of scripts/windows.sh, which sources this file and whose settings it
# uses.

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
