#!/usr/bin/env bash
# The program as a package installs it: `cmake --install` into a temporary prefix, the desktop entry and the
# AppStream metadata checked by the desktop's own validators, then the installed program started under Xvfb with
# an empty CHRONVALE_HOME. Its main window must appear, the shipped report templates and language files must be
# found (the data folder's Reports/ and Languages/ receive them) and nothing may change below the prefix.
# Arguments: the build folder and the source folder. Exit status 77 (skipped) when a tool is missing.
set -euo pipefail

if [ "${1:-}" = "--under-xvfb" ]; then
    # Started by xvfb-run below: run the installed program, wait for its data folder and its main window.
    prefix="$2" home="$3" source="$4"
    CHRONVALE_HOME="$home" "$prefix/bin/chronvale" >"$home/../program.out" 2>&1 &
    program=$!
    trap 'kill "$program" 2>/dev/null || true; wait "$program" 2>/dev/null || true' EXIT
    data="$home/Common/Tolvane/Chronv"
    shipped_reports="$(cd "$source/reports" && ls -1 -- *.fr3)"
    # The shipped files are copied into the data folder before the main window shows (the splash is gone by then).
    shipped_found() {
        [ "$(cd "$data/Reports" 2>/dev/null && ls -1 -- *.fr3 2>/dev/null)" = "$shipped_reports" ] || return 1
        for language in "$source"/languages/*.lng; do
            cmp -s "$language" "$data/Languages/$(basename "$language")" || return 1
        done
    }
    window=""
    for _ in $(seq 1 120); do
        if shipped_found; then
            window="$(xdotool search --onlyvisible --name '^Chronvale' 2>/dev/null | head -n 1 || true)"
            [ -n "$window" ] && break
        fi
        kill -0 "$program" 2>/dev/null || { echo "FAIL: the program ended"; cat "$home/../program.out"; exit 1; }
        sleep 0.5
    done
    if [ -z "$window" ]; then
        echo "FAIL: within a minute, no main window or not every shipped report and language file in $data:"
        find "$data" -maxdepth 2 | sort
        cat "$home/../program.out"
        exit 1
    fi
    echo "main window: $(xdotool getwindowname "$window")"
    exit 0
fi

build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
for tool in xvfb-run xdotool desktop-file-validate appstreamcli file; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/setup installs it)"; exit 77; }
done
fail() {
    echo "FAIL: $*"
    exit 1
}

work="$(mktemp -d /tmp/chv-install.XXXXXX)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

for file in bin/chronvale share/applications/chronvale.desktop \
    share/metainfo/example.chronvale.Chronvale.metainfo.xml share/icons/hicolor/scalable/apps/chronvale.svg \
    share/man/man1/chronvale.1.gz share/chronvale/help/index.html share/chronvale/languages/Deutsch.lng \
    share/chronvale/reports/Timesheet.fr3 share/chronvale/sql/postgresql.sql share/doc/chronvale/copyright \
    share/doc/chronvale/changelog.gz; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/chronvale" ] || fail "the program is not executable"
for size in 16 22 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/chronvale.png"
    file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "icon ${size}x${size}: $(file -b "$icon")"
done
gzip -t "$prefix/share/man/man1/chronvale.1.gz" || fail "the manual page is no gzip file"

desktop-file-validate "$prefix/share/applications/chronvale.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/example.chronvale.Chronvale.metainfo.xml" ||
    fail "appstreamcli validate"

# Every file below the prefix with its size, time and mode, to see that the running program changed nothing.
listing() { find "$prefix" -printf '%P %s %T@ %m\n' | sort; }
listing >"$work/before"
mkdir "$work/home"
# The widget tests run offscreen; this one needs the X server of xvfb-run.
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x900x24" "$0" --under-xvfb "$prefix" "$work/home" "$source"
listing >"$work/after"
diff "$work/before" "$work/after" || fail "the program changed files below the installation prefix"
echo "installed program: window shown, shipped reports and languages found"
