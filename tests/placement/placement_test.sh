#!/usr/bin/env bash
# The window's placement on a real X server with a window manager (Xvfb and openbox), at several
# scale factors, started and closed as a user does: the stored placement does not creep, a
# maximised start restored keeps its normal size, and a placement out of reach opens on the screen.
set -euo pipefail
build=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY QT_QPA_PLATFORM=xcb
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.05; done

program="$work/program"
mkdir -p "$program/Словари"
cp "$build/bin/verbilon" "$program/"
settings="$program/Параметры.ini"

store() { # left top width height state
    printf '[Форма]\r\nLeft=%s\r\nTop=%s\r\nWidth=%s\r\nHeight=%s\r\nWS=%s\r\n' "$@" |
        iconv -f UTF-8 -t CP1251 >"$settings"
}
stored() {
    iconv -f CP1251 -t UTF-8 "$settings" | tr -d '\r' | sed -n '/^\[Форма\]/,/^\[/p' |
        sed -n 's/^\(Left\|Top\|Width\|Height\|WS\)=//p' | tr '\n' ' ' | sed 's/ $//'
}

# One run: start at the scale, let `during` act on the shown window, close it with Alt+F4.
run() { # scale [during]
    QT_SCALE_FACTOR=$1 "$program/verbilon" >/dev/null 2>&1 &
    local pid=$! window=""
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1) || true
        [ -n "$window" ] && break
        sleep 0.05
    done
    [ -n "$window" ] || fail "the window did not show at scale $1"
    sleep 0.5
    if [ $# -gt 1 ]; then "$2" "$window"; fi
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers alt+F4
    for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end at scale $1"
    # What it stored is the test; a sanitizer's report at the end is another test's business.
    wait "$pid" || true
}

# Start and close, again and again: the placement stays what it was.
for scale in 1 1.5 1.75; do
    store 60 50 500 300 0
    for cycle in 1 2 3 4 5; do
        run "$scale"
        [ "$(stored)" = "60 50 500 300 0" ] ||
            fail "at scale $scale, cycle $cycle stored $(stored) instead of 60 50 500 300 0"
    done
done

# Started maximised, restored, closed: the normal placement stays what it was.
restore() { wmctrl -i -r "$1" -b remove,maximized_vert,maximized_horz; sleep 0.5; }
for scale in 1 1.5; do
    for cycle in 1 2 3; do
        store 60 50 500 300 2
        run "$scale" restore
        [ "$(stored)" = "60 50 500 300 0" ] ||
            fail "at scale $scale, maximised and restored, cycle $cycle stored $(stored)"
    done
done

# A placement stored at scale 1 started at scale 2 (a 640 x 512 screen in its pixels), and one on
# a screen that is gone: the title bar comes onto the screen, and the window fits it.
onScreen() {
    # The client area in device pixels, the title bar above it.
    local info x y width height
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    width=$(sed -n 's/.*Width: *//p' <<<"$info")
    height=$(sed -n 's/.*Height: *//p' <<<"$info")
    if [ "$x" -lt 0 ] || [ "$y" -lt 10 ] || [ $((x + width)) -gt 1280 ] || [ $((y + height)) -gt 1024 ]; then
        fail "the window's client area is at $x,$y ${width}x$height, not on the 1280 x 1024 screen"
    fi
}
for placement in "700 300 1000 700" "2000 -500 700 400"; do
    # shellcheck disable=SC2086 # the four numbers are meant to split
    store $placement 0
    run 2 onScreen
    read -r left top width height state <<<"$(stored)"
    [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + width)) -le 640 ] &&
        [ $((top + height)) -le 512 ] || fail "stored $placement came back as $(stored) at scale 2"
    run 2
    [ "$(stored)" = "$left $top $width $height $state" ] || fail "the moved placement crept: $(stored)"
done
# A first start at scale 2 fits the screen, although the built-in size is wider than it.
rm -f "$settings"
run 2 onScreen
read -r left top width height state <<<"$(stored)"
[ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + width)) -le 640 ] &&
    [ $((top + height)) -le 512 ] || fail "a first start at scale 2 stored $(stored)"
echo "placement kept and reachable"
