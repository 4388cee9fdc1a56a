#!/usr/bin/env bash
# Screenshots of the Windows installer's pages for the README: the installer of a Windows build
# (tools/windows-check.sh makes it) run under wine on a virtual X server, one
# page after the other by its default button, each page saved as docs/installer-N-PAGE.png. The
# installation goes into a wine prefix of its own, removed afterwards.
# Usage: tools/installer_screenshots.sh [BUILD-DIR]   (default: build-windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$root/build-windows}"
"$root/tools/install-packages.sh" wine64 fonts-wine xvfb xdotool imagemagick

installers=("$build"/verbilon-*-windows-x64-setup.exe)
[ -f "${installers[0]}" ] || {
    echo "No installer in $build: tools/windows-check.sh makes it." >&2
    exit 1
}
installer=${installers[0]}

folder=$(mktemp -d "${TMPDIR:-/tmp}/verbilon-screenshots.XXXXXX")
export WINEPREFIX="$folder/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
xvfb_pid=
cleanup() {
    "$wineserver" -k >/dev/null 2>&1 || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$folder"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" 2>/dev/null &
xvfb_pid=$!
for ((i = 0; i < 80; i++)); do
    [ -s "$folder/display" ] && break
    sleep 0.25
done
DISPLAY=":$(cat "$folder/display")"
export DISPLAY
"$wine" wineboot --init >/dev/null 2>&1

# No window manager: the screenshots hold the installer's window without a frame.
"$wine" "$installer" >/dev/null 2>&1 &
window=
for ((i = 0; i < 240; i++)); do
    window=$(xdotool search --onlyvisible --name '^Установка Вербилон$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.5
done
[ -n "$window" ] || {
    echo "The installer did not start." >&2
    exit 1
}

# Waits until the window has looked the same for two seconds, then saves it.
shoot() {
    local name=$1 previous='' current
    for ((i = 0; i < 60; i++)); do
        sleep 1
        current=$(import -window "$window" png:- | md5sum)
        [ "$current" = "$previous" ] && break
        previous=$current
    done
    import -window "$window" "$root/docs/installer-$name.png"
    echo "docs/installer-$name.png"
}

sleep 5
pages=(1-welcome 2-licence 3-options 4-folder 5-start-menu 6-finish)
for page in "${pages[@]}"; do
    shoot "$page"
    [ "$page" = 6-finish ] && break
    xdotool windowfocus --sync "$window"
    xdotool key Return
done
