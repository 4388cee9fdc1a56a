#!/usr/bin/env bash
# For CI: builds the Qt for Windows (tools/windows-qt.sh) when it is not built yet, within the time
# the run has left. When the Qt cannot be had (too little time, its build ran out of time, Debian's
# source unreachable) one line says that the window for Windows is not built and why, and the run
# goes on; a Qt that fails to build fails the run.
# Usage: tools/ci-windows-qt.sh SECONDS-LEFT
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds_left=$1

# What the window's build and its tests under wine take after the Qt, and the least time worth
# giving the Qt's build (it took about 30 minutes on two idle cores).
WINDOW_CHECK_SECONDS=${VERBILON_WINDOW_CHECK_SECONDS:-900}
QT_LEAST_SECONDS=${VERBILON_QT_LEAST_SECONDS:-1200}

not_built() {
    echo "The window for Windows was not built: $*; tools/windows-qt.sh builds its Qt by hand."
    exit 0
}

"$root/tools/install-packages.sh" qt6-base-dev-tools
if [ -f "$("$root/tools/windows-qt.sh" --print-prefix)/verbilon-qt-complete" ]; then
    echo "Qt for Windows is already built."
    exit 0
fi
budget=$((seconds_left - WINDOW_CHECK_SECONDS))
if ((budget < QT_LEAST_SECONDS)); then
    not_built "$((seconds_left / 60)) minutes were left and building its Qt takes about 30"
fi

log=$(mktemp "${TMPDIR:-/tmp}/verbilon-windows-qt.XXXXXX")
echo "Building Qt for Windows within $((budget / 60)) minutes (log: $log)"
status=0
timeout --kill-after=30 "$budget" "$root/tools/windows-qt.sh" >"$log" 2>&1 || status=$?
grep -E '^(==|   )' "$log" || true
case $status in
0) ;;
3) not_built "Debian's source of qt6-base could not be fetched" ;;
124 | 137) not_built "building its Qt took more than the $((budget / 60)) minutes left for it" ;;
*)
    tail -n 40 "$log"
    echo "Building Qt for Windows failed (status $status)." >&2
    exit "$status"
    ;;
esac
