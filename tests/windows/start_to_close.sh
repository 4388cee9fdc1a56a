#!/usr/bin/env bash
# verbilon.exe from start to close under wine, with Qt's real windows platform on a virtual X
# server: an abbreviation typed and expanded, the list saved through the Windows file dialog, the
# window closed; then the list file and the settings file beside the program are checked.
# xdotool cannot type Cyrillic into wine, so the abbreviation and the file name are Latin.
# Usage: start_to_close.sh WINE VERBILON.EXE
set -euo pipefail
wine=$1
program=$2

folder=$(mktemp -d "${TMPDIR:-/tmp}/verbilon-window.XXXXXX")
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$folder"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
    local seconds=$1
    shift
    for ((i = 0; i < seconds * 4; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.25
    done
    return 1
}

# A child that has ended stays a zombie until it is waited for.
ended() {
    local state
    ! state=$(ps -o stat= -p "$1") || [[ $state == Z* ]]
}

# A dictionary of one word a letter, so that the phrase is known beforehand.
cp "$program" "$folder/verbilon.exe"
mkdir "$folder/Словари"
printf 'apple\r\n' >"$folder/Словари/A.txt"
printf 'bird\r\n' >"$folder/Словари/B.txt"
printf 'cat\r\n' >"$folder/Словари/C.txt"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>/dev/null &
xvfb_pid=$!
wait_for 20 test -s "$folder/display" || fail "the virtual X server did not start"
DISPLAY=":$(cat "$folder/display")"
export DISPLAY
unset QT_QPA_PLATFORM

(cd "$folder" && exec "$wine" verbilon.exe) &
program_pid=$!
wait_for 120 xdotool search --onlyvisible --name '^Вербилон$' || fail "no window appeared"
window=$(xdotool search --onlyvisible --name '^Вербилон$' | head -n 1)
sleep 2
xdotool windowfocus --sync "$window"

xdotool type --delay 100 abc
xdotool key Return
sleep 1
xdotool key ctrl+s
# The save dialog's file name field has the focus.
wait_for 60 xdotool search --onlyvisible --name '^Сохранить$' || fail "the save dialog did not open"
sleep 2
xdotool type --delay 50 "Z:${folder//\//\\}\\list.txt"
xdotool key Return
wait_for 30 test -s "$folder/list.txt" || fail "the list was not saved"

xdotool windowfocus --sync "$window"
xdotool key alt+F4
wait_for 30 ended "$program_pid" || fail "the window did not close"
wait "$program_pid" || fail "the program ended with status $?"
program_pid=

# A phrase is its words, each followed by a space.
printf 'apple bird cat \r\n' >"$folder/expected"
if ! tr '[:upper:]' '[:lower:]' <"$folder/list.txt" | cmp -s - "$folder/expected"; then
    od -c "$folder/list.txt" >&2
    fail "the list file is not the one phrase with CR LF"
fi
settings="$folder/Параметры.ini"
[ -s "$settings" ] || fail "no settings file beside the program"
grep -q $'\r$' "$settings" || fail "the settings file has no CR LF line ends"
echo "start to close: the phrase saved, the settings written beside the program"
