#!/usr/bin/env bash
# Builds Вербилон for 64-bit Windows with MinGW-w64 and runs every test under wine: the core,
# verbilon-cli.exe and, with the Qt that tools/windows-qt.sh builds, the window verbilon.exe, its
# tests (offscreen), a session with the real windows platform on a virtual X server; then the zip and
# the installer (installed and removed silently, checked for what it leaves) and each program's
# icon, version information and manifest. Installs what is missing (Debian packages).
# Without --window it builds the core and the command line only, and packs that.
#
# Usage: tools/windows-check.sh [--window] [BUILD-DIR]   (default: build-windows)
#   --window   the window too, with the Qt of tools/windows-qt.sh (one line says when it is missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
core_only=true
if [ "${1:-}" = --window ]; then
    core_only=false
    shift
fi
build="${1:-$root/build-windows}"

PACKAGES=(
    build-essential cmake ninja-build python3 hunspell hunspell-ru mythes-ru wamerican-small
    wordnet-base g++-mingw-w64-x86-64-posix wine64 googletest libdawgdic-dev icoutils nsis
    fp-utils-3.2.2
)
WINDOW_PACKAGES=(qt6-base-dev qt6-translations-l10n fonts-dejavu-core xvfb xdotool)

step_started=$SECONDS
step() {
    echo "== $*"
    step_started=$SECONDS
}
step_done() {
    echo "   took $((SECONDS - step_started)) s"
}

"$root/tools/install-packages.sh" "${PACKAGES[@]}"
qt=
if ! $core_only; then
    "$root/tools/install-packages.sh" qt6-base-dev-tools
    qt=$("$root/tools/windows-qt.sh" --print-prefix)
    if [ -f "$qt/verbilon-qt-complete" ]; then
        "$root/tools/install-packages.sh" "${WINDOW_PACKAGES[@]}"
    else
        echo "The window for Windows was not built: no Qt for Windows in $qt" \
            "(tools/windows-qt.sh builds it, in about 30 minutes on two cores)."
        qt=
    fi
fi

toolchain="$root/cmake/mingw-w64-x86_64.cmake"
if [ -n "$qt" ]; then
    layout=(-DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake"
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain")
else
    layout=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVERBILON_CORE_ONLY=ON)
fi
# A build folder configured for the other layout starts afresh: its compilers and options are cached.
mkdir -p "$build"
if [ -f "$build/CMakeCache.txt" ] && [ "$(cat "$build/verbilon-layout" 2>/dev/null)" != "${layout[*]}" ]; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
echo "${layout[*]}" >"$build/verbilon-layout"

step "Building for Windows${qt:+ with the window}"
# shellcheck disable=SC2086 # the extra arguments are meant to split
cmake -S "$root" -B "$build" -G Ninja "${layout[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    ${VERBILON_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)"
step_done

step "Packing the zip and the installer${qt:+ with the window}"
(cd "$build" && cpack -G "ZIP;NSIS" >/dev/null)
for file in "$build"/bin/verbilon*.exe "$build"/verbilon-*-windows-x64*.{zip,exe}; do
    echo "   $(basename "$file"): $(du -k "$file" | cut -f1) KiB"
done
step_done

# A wine prefix of its own, made afresh and removed afterwards; one wine server for every test.
step "Running the tests under wine"
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/verbilon-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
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

(cd "$build" && ctest --output-on-failure --parallel 4)
step_done

# verbilon-cli.exe speaks Russian where the user asks for it (the catalogue is in the program), to
# a pipe as UTF-8 bytes and to a console (wine makes one of a terminal) as characters.
step "verbilon-cli.exe in Russian, into a pipe and on a console"
cli="$build/bin/verbilon-cli.exe"
# The console's own control sequences and line ends come along on a terminal: look for the line.
expect_russian_help() {
    if ! grep -q "^[^:]*Использование:" <<<"$2"; then
        echo "verbilon-cli.exe $1 does not show the Russian help:"
        head -n 3 <<<"$2"
        exit 1
    fi
}
expect_russian_help "into a pipe" "$(LANGUAGE=ru "$wine" "$cli" --help)"
if command -v script >/dev/null; then
    expect_russian_help "on a console" \
        "$(LANG=C.UTF-8 LANGUAGE=ru script -qfec "'$wine' '$cli' --help" /dev/null)"
fi
step_done
