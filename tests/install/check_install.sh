#!/bin/sh
# Checks of an installed Sorobina. check_install.sh STEP ARGS...
#   install CMAKE BUILD PREFIX   installs BUILD afresh into PREFIX
#   files PREFIX                 program folder and its help page for Linux, launcher, desktop
#                                entry, AppStream data, icons
#   desktop PREFIX               desktop-file-validate on the desktop entry
#   appstream PREFIX             appstreamcli on the AppStream data and what it names
#   launcher CMAKE BUILD         the folder the launcher starts the game in, with a stand-in
#                                for the game installed in a prefix of its own
#   lintian CPACK BUILD          the Debian package of BUILD, made afresh, through lintian
#   deb-qt-japanese CPACK BUILD PROBE
#                                the Debian package of BUILD, made afresh, installed with
#                                --no-install-recommends into a copy of this system without
#                                Qt's translations; PROBE run in its program folder there
#                                gives Qt's texts in Japanese (as root, where a copy can be
#                                made: an overlay of / in a mount namespace of its own, or
#                                without one, as in a chroot, a copy with the files linked)
#   runs PREFIX                  the installed game run through its launcher, closed by SIGTERM
# Exits with 77 (skipped) when a tool it needs is missing.
set -eu
. "$(dirname "$0")/../support/game_lock.sh"

app_id=io.github.sorobina.Sorobina
icon_sizes="16 22 24 32 48 64 128 256"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

skip() {
    echo "SKIP: $*"
    exit 77
}

install_into() { # cmake build prefix
    rm -rf "$3"
    env -u DESTDIR "$1" --install "$2" --prefix "$3" >/dev/null || fail "cmake --install into $3"
}

# Width and height of a PNG, from its IHDR chunk.
png_size() {
    od -An -tu1 -j12 -N12 "$1" | awk '{
        if ($1 != 73 || $2 != 72 || $3 != 68 || $4 != 82) { print "not-a-png"; exit }
        printf "%dx%d\n", (($5 * 256 + $6) * 256 + $7) * 256 + $8, (($9 * 256 + $10) * 256 + $11) * 256 + $12
    }'
}

check_files() {
    prefix=$1
    program=$prefix/lib/sorobina
    [ -x "$program/sorobina" ] && [ -f "$program/sorobina" ] || fail "no program in $program"
    [ -s "$program/Readme.htm" ] || fail "no Readme.htm beside the program"
    sh "$(dirname "$0")/check_help_page.sh" "$program/Readme.htm" posix ||
        fail "Readme.htm is not the page for Linux"
    launcher=$prefix/bin/sorobina
    [ -x "$launcher" ] || fail "no launcher $launcher"
    [ "$(head -n 1 "$launcher")" = "#!/bin/sh" ] || fail "the launcher is not a sh script"
    entry=$prefix/share/applications/$app_id.desktop
    [ -f "$entry" ] || fail "no desktop entry $entry"
    grep -qx "Exec=\"$launcher\"" "$entry" || fail "the desktop entry does not start $launcher"
    grep -qx "Icon=sorobina" "$entry" || fail "the desktop entry names another icon"
    [ -f "$prefix/share/metainfo/$app_id.metainfo.xml" ] || fail "no AppStream data"
    doc=$prefix/share/doc/sorobina
    [ -s "$program/translations/qtbase_ja.qm" ] || fail "no Qt translation beside the program"
    grep -q "^License: Expat" "$doc/copyright" || fail "no licence in $doc/copyright"
    gzip -t "$doc/changelog.gz" || fail "no changelog in $doc"
    gzip -dc "$prefix/share/man/man6/sorobina.6.gz" | grep -q "^\.TH SOROBINA 6" ||
        fail "no manual page for the launcher"
    icons=$prefix/share/icons/hicolor
    grep -q "<svg" "$icons/scalable/apps/sorobina.svg" || fail "no scalable icon"
    for size in $icon_sizes; do
        png=$icons/${size}x${size}/apps/sorobina.png
        [ -f "$png" ] || fail "no icon $png"
        [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png")"
    done
    echo "installed files in place"
}

check_desktop() {
    command -v desktop-file-validate >/dev/null || skip "desktop-file-validate not installed"
    entry=$1/share/applications/$app_id.desktop
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
    # Hints are advice; errors and warnings are not accepted.
    if printf '%s\n' "$report" | grep -E '(error|warning):'; then
        fail "desktop-file-validate complains"
    fi
    echo "desktop entry valid"
}

check_appstream() {
    command -v appstreamcli >/dev/null || skip "appstreamcli not installed"
    appstreamcli validate --no-net --strict "$1/share/metainfo/$app_id.metainfo.xml" ||
        fail "appstreamcli validate"
    # The tree check also finds the desktop entry and the icon that the data names.
    appstreamcli validate-tree --no-net --strict "$1" || fail "appstreamcli validate-tree"
}

# Runs the launcher from an unrelated folder as the given user ("" for this one); the stand-in
# game prints the folder it was started in, then its arguments and XDG_DATA_HOME.
run_launcher() { # as_user launcher env-assignments...
    as=$1
    shift
    launcher=$1
    shift
    if [ -n "$as" ]; then
        (cd "$work/elsewhere" && setpriv --reuid="$as" --regid="$as" --clear-groups \
            env -u XDG_DATA_HOME "$@" "$launcher" "two words" "" "-x")
    else
        (cd "$work/elsewhere" && env -u XDG_DATA_HOME "$@" "$launcher" "two words" "" "-x")
    fi
}

expect_run() { # what expected-folder expected-xdg output
    expected="$(cd "$2" && pwd -P)
[two words]
[]
[-x]
XDG_DATA_HOME=$3"
    [ "$4" = "$expected" ] || fail "$1: the game got
$4
instead of
$expected"
    echo "ok: $1"
}

# The copy of the help page that the launcher keeps in the per-user folder, after a start with
# each of these in its place beforehand:
#   none         nothing                               a copy of the installed page
#   dangling     a link to a page that is gone         a copy of the installed page
#   link         a link to the installed page          a copy of the installed page
#   stale        an older copy                         a copy of the installed page
#   current      a copy as new as the installed page   that copy, left as it was
check_help_page() { # program folder launcher env-assignments...
    installed=$1/Readme.htm
    page=$2/Readme.htm
    shift 2
    for case in none dangling link stale current; do
        rm -f "$page"
        case $case in
        dangling) ln -s "$work/gone/Readme.htm" "$page" ;;
        link) ln -s "$installed" "$page" ;;
        stale) echo "an older page" >"$page" && touch -d 2000-01-01 "$page" ;;
        current) echo "the current page" >"$page" && touch -r "$installed" "$page" ;;
        esac
        run_launcher "" "$@" >/dev/null || fail "the launcher failed"
        [ -f "$page" ] && [ ! -L "$page" ] || fail "help page ($case): no copy in $page"
        if [ "$case" = current ]; then
            [ "$(cat "$page")" = "the current page" ] || fail "help page ($case): replaced"
        else
            cmp -s "$page" "$installed" || fail "help page ($case): not the installed page"
        fi
        echo "ok: help page ($case)"
    done
    [ -z "$(find "$2" -name 'Readme.htm.*')" ] || fail "the launcher left files behind in $2"
}

check_launcher() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/sorobina-launcher.XXXXXX")
    trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
    chmod 755 "$work"
    prefix=$work/prefix
    install_into "$1" "$2" "$prefix"
    program=$prefix/lib/sorobina
    cat >"$program/sorobina" <<'EOF'
#!/bin/sh
pwd -P
for a in "$@"; do echo "[$a]"; done
echo "XDG_DATA_HOME=${XDG_DATA_HOME-unset}"
EOF
    home=$work/home
    mkdir -p "$home" "$work/elsewhere"
    launcher=$prefix/bin/sorobina

    # An installed copy's program folder is the system's, even where the player may write.
    out=$(run_launcher "" "$launcher" HOME="$home" XDG_DATA_HOME="$home/data") || fail "the launcher failed: $out"
    expect_run "writable program folder" "$home/data/Sorobina" "$home/data" "$out"
    check_help_page "$program" "$home/data/Sorobina" "$launcher" HOME="$home" XDG_DATA_HOME="$home/data"
    rm -rf "$home/data"

    # A program folder the player may not write to: as root, the check runs as nobody.
    if [ "$(id -u)" -eq 0 ]; then
        command -v setpriv >/dev/null || skip "setpriv not installed; cannot run as another user"
        as=65534
        chown -R "$as:$as" "$home"
        setpriv --reuid="$as" --regid="$as" --clear-groups test -x "$launcher" ||
            skip "nobody cannot reach $work"
    else
        as=
        chmod a-w "$program"
    fi
    out=$(run_launcher "$as" "$launcher" HOME="$home" XDG_DATA_HOME="$home/data") || fail "the launcher failed: $out"
    expect_run "read-only program folder" "$home/data/Sorobina" "$home/data" "$out"
    out=$(run_launcher "$as" "$launcher" HOME="$home") || fail "the launcher failed: $out"
    expect_run "no XDG_DATA_HOME" "$home/.local/share/Sorobina" unset "$out"
    out=$(run_launcher "$as" "$launcher" HOME="$home" XDG_DATA_HOME=relative/data) || fail "the launcher failed: $out"
    expect_run "relative XDG_DATA_HOME" "$home/.local/share/Sorobina" unset "$out"
    [ ! -e "$work/elsewhere/relative" ] || fail "a folder was made under a relative XDG_DATA_HOME"
}

# Makes the Debian package of build in $work and names it in $deb.
make_deb() { # cpack build
    command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps (dpkg-dev) not installed"
    "$1" -G DEB --config "$2/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
        fail "cpack: $(cat "$work/cpack.log")"
    set -- "$work"/sorobina_*.deb
    [ -f "$1" ] || fail "cpack made no package"
    deb=$1
}

check_lintian() {
    command -v lintian >/dev/null || skip "lintian not installed"
    work=$(mktemp -d "${TMPDIR:-/tmp}/sorobina-deb.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    make_deb "$1" "$2"
    set -- "$deb"
    # Informational tags are shown but pass; any error or warning fails.
    report=$(lintian --display-info --tag-display-limit 0 --fail-on error,warning "$1" 2>&1) || {
        printf '%s\n' "$report" >&2
        fail "lintian complains about $(basename "$1")"
    }
    printf '%s\n' "$report"
    if printf '%s\n' "$report" | grep -E '^[EW]: '; then
        fail "lintian complains about $(basename "$1")"
    fi
    echo "lintian: no error, no warning"
}

# Qt's texts that the probe prints with the Japanese translation: the buttons OK, Abort, Retry
# and Ignore, and the context menu of a text box.
qt_japanese='OK
中止
再試行
無視
元に戻す(&U)	Ctrl+Z
やり直す(&R)	Ctrl+Y
切り取り(&T)	Ctrl+X
コピー(&C)	Ctrl+C
貼り付け(&P)	Ctrl+V
削除
すべてを選択	Ctrl+A'

# Run in the copy of the system: takes Qt's translations away, installs the package as a
# player does, without its recommendations, and runs the probe in the program folder.
install_without_recommends='set -e
export DEBIAN_FRONTEND=noninteractive
if dpkg-query -W -f="\${Status}" qt6-translations-l10n 2>/dev/null | grep -q "install ok"; then
    dpkg --purge --force-depends qt6-translations-l10n >/dev/null 2>&1
fi
if ls /usr/share/qt6/translations/qtbase_*.qm >/dev/null 2>&1; then
    echo "Qt'\''s translations are still there" >&2
    exit 1
fi
# The triggers of the package (manual pages, menus, icons) are not what is checked.
apt-get install -y -qq --no-install-recommends -o DPkg::NoTriggers=true \
    -o DPkg::ConfigurePending=false /sorobina-test/sorobina.deb >/sorobina-test/apt.log 2>&1 ||
    { cat /sorobina-test/apt.log >&2; exit 1; }
cp /sorobina-test/qt_texts /usr/lib/sorobina/
cd /
QT_QPA_PLATFORM=offscreen /usr/lib/sorobina/qt_texts 2>/dev/null'

# A copy of / in root, made without a mount namespace, for where none can be had (a chroot,
# whose / is no mount point, or a container without the privilege): the system's configuration
# and dpkg's and apt's state copied, its files linked. dpkg replaces a file by renaming a new one
# into its place and removes one by unlinking it, and the triggers do not run, so no file that
# the system's own links name is written. Fails, saying why, where no copy can be made.
copy_root() { # root
    mkdir -p "$1/proc" "$1/sys" "$1/dev" "$1/run" "$1/var" && chmod 1777 "$1/run" || return 1
    mkdir -m 1777 "$1/tmp" || return 1
    for name in bin sbin lib lib32 lib64 libx32 usr opt etc var; do
        [ -e "/$name" ] || continue
        if [ -L "/$name" ] || [ $name = etc ]; then
            cp -a "/$name" "$1/$name" || return 1
        elif [ $name = var ]; then
            for entry in /var/*; do
                case $entry in
                /var/cache) cp -al "$entry" "$1$entry" 2>/dev/null || return 1 ;;
                *) cp -a "$entry" "$1$entry" || return 1 ;;
                esac
            done
        else
            # Links cannot be made into another file system.
            cp -al "/$name" "$1/$name" 2>/dev/null || return 1
        fi
    done
    # apt makes its caches afresh.
    rm -f "$1"/var/cache/apt/*.bin
    # The device files that apt, dpkg and the shell open.
    for node in null zero random urandom; do
        cp -a "/dev/$node" "$1/dev/$node" 2>/dev/null || return 1
    done
}

check_deb_qt_japanese() { # cpack build probe
    [ "$(id -u)" -eq 0 ] || skip "not root: no copy of the system to install into"
    for tool in chroot apt-get; do
        command -v "$tool" >/dev/null || skip "$tool not installed"
    done
    work=$(mktemp -d "${TMPDIR:-/tmp}/sorobina-deb-qt.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    make_deb "$1" "$2"
    # What is put in the upper layer shows in the copy.
    mkdir -p "$work/upper/sorobina-test" "$work/layer-work" "$work/root"
    cp "$deb" "$work/upper/sorobina-test/sorobina.deb"
    cp "$3" "$work/upper/sorobina-test/qt_texts"
    printf '%s\n' "$install_without_recommends" >"$work/upper/sorobina-test/install"
    status=0
    # An overlay of / in a mount namespace of its own, where one can be had; a copy otherwise.
    if command -v unshare >/dev/null && unshare --mount --propagation private true 2>/dev/null; then
        how="an overlay of /"
        out=$(unshare --mount --propagation private sh -c '
            mount -t overlay overlay -o "lowerdir=/,upperdir=$1/upper,workdir=$1/layer-work" \
                "$1/root" 2>/dev/null || exit 77
            mount -t proc proc "$1/root/proc" && mount --rbind /dev "$1/root/dev" &&
                chroot "$1/root" sh /sorobina-test/install' sh "$work" 2>"$work/errors") || status=$?
    else
        status=77
    fi
    if [ $status -eq 77 ]; then
        how="a copy of / (no mount namespace or overlay here)"
        status=0
        rm -rf "$work/root"
        copy_root "$work/root" ||
            skip "no copy of / can be made in ${TMPDIR:-/tmp}: neither a mount namespace nor links to /usr from there, or no device files"
        cp -a "$work/upper/sorobina-test" "$work/root/"
        out=$(chroot "$work/root" sh /sorobina-test/install 2>"$work/errors") || status=$?
    fi
    [ $status -eq 0 ] ||
        fail "the package did not install with --no-install-recommends into $how: $(cat "$work/errors")"
    [ "$out" = "$qt_japanese" ] || fail "Qt's texts of the installed package are
$out
instead of
$qt_japanese"
    echo "ok: installed with --no-install-recommends into $how and no Qt translations, Qt's texts are Japanese"
}

# Whether a child process has ended: gone, or left for sh to reap.
ended() { # pid
    case $(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null) in
    "" | Z*) return 0 ;;
    esac
    return 1
}

# Starts the installed game in folder with the given command, waits until it holds its lock in
# the per-user folder, closes it with SIGTERM, which saves its records, and waits for its end.
run_and_close() { # folder command
    (cd "$1" && exec env QT_QPA_PLATFORM=offscreen HOME="$home" XDG_DATA_HOME="$home/data" \
        "$2") >"$work/log" 2>&1 &
    pid=$!
    wait_for_lock "$pid" "$home/data/Sorobina/Sorobina.lock" ||
        fail "the game did not start: $(cat "$work/log")"
    kill -TERM "$pid"
    i=0
    until ended "$pid"; do
        i=$((i + 1))
        [ $i -lt 300 ] || fail "the game did not end within 30 s of SIGTERM: $(cat "$work/log")"
        sleep 0.1
    done
    wait "$pid" || fail "the game ended with $?: $(cat "$work/log")"
    pid=
    changed=$(find "$prefix" -newer "$work/start" -o -name Sorobina.dat -o -name Sorobina.lock)
    [ -z "$changed" ] || fail "written under the prefix: $changed"
}

# The installed game, run as root when the tests run as root: its records go to the per-user
# folder, and nothing under the prefix changes.
check_runs() { # prefix
    prefix=$1
    program=$prefix/lib/sorobina
    [ -f "$program/sorobina.installed" ] || fail "no install marker beside the program"
    work=$(mktemp -d "${TMPDIR:-/tmp}/sorobina-runs.XXXXXX")
    pid=
    trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
    home=$work/home
    mkdir -p "$home"
    touch "$work/start"
    sleep 1

    run_and_close "$program" "$prefix/bin/sorobina"
    records=$home/data/Sorobina/Sorobina.dat
    [ "$(wc -c <"$records")" -eq 1620 ] || fail "no records in the per-user folder"
    echo "ok: the installed copy run as $(id -un) keeps its records in the per-user folder"

    # Started straight from its own folder, as a double-click does, it reads the records from
    # the per-user folder too: a changed name byte there survives the next save.
    printf 'Z' | dd of="$records" bs=1 seek=4 conv=notrunc 2>/dev/null
    cp "$records" "$work/changed"
    run_and_close "$program" ./sorobina
    cmp -s "$records" "$work/changed" || fail "started in its own folder, it did not read its records"
    echo "ok: started in its own folder, the installed copy reads the per-user folder"
}

step=$1
shift
case $step in
install) install_into "$@" ;;
files) check_files "$@" ;;
desktop) check_desktop "$@" ;;
appstream) check_appstream "$@" ;;
launcher) check_launcher "$@" ;;
lintian) check_lintian "$@" ;;
deb-qt-japanese) check_deb_qt_japanese "$@" ;;
runs) check_runs "$@" ;;
*) fail "unknown step $step" ;;
esac
