# shellcheck shell=bash
# The checks of the Windows packages, as check_install.sh checks the Linux install: the ZIP's
# files, the ZIP unpacked and the installer tried under Wine, the installer's pages. The step
# try of scripts/windows.sh, which sources this file and whose settings and Wine it uses.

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
# A text's words, one blank between each.
words() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }

# shellcheck disable=SC2317  # run through expect
# The installer's foot names Sorobina and its version, where NSIS would name itself.
branded() { # locale
  local controls
  controls=$(installer_controls "$1")
  grep -q "	Sorobina $(version)\$" <<<"$controls" && ! grep -q "Nullsoft" <<<"$controls" ||
    { echo "  the foot reads: $(grep -v '^Button' <<<"$controls" | tr '\n' ' ')" >&2; return 1; }
}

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
