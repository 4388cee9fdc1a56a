#!/usr/bin/env bash
# Builds the core, verbilon-cli.exe and the core's tests for Windows with MinGW-w64 and runs the
# tests under wine. Installs what is missing (Debian packages).
# Usage: tools/windows-check.sh [build-dir]   (default: build-windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$root/build-windows}"

PACKAGES=(
    build-essential cmake python3 hunspell hunspell-ru mythes-ru wamerican-small wordnet-base
    g++-mingw-w64-x86-64 wine64 googletest
)
"$(dirname "${BASH_SOURCE[0]}")/install-packages.sh" "${PACKAGES[@]}"

# shellcheck disable=SC2086 # the extra arguments are meant to split
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DVERBILON_CORE_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo ${VERBILON_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# A wine prefix of its own, made afresh and removed afterwards; one wine server for every test.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/verbilon-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
cleanup() {
    "$wineserver" -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
"$wineserver" -p >/dev/null 2>&1 </dev/null &
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
"$wine" wineboot --init >/dev/null 2>&1 || true

cd "$build"
ctest --output-on-failure --parallel 4
