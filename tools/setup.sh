#!/usr/bin/env bash
# Shared by run.sh and test.sh: install what is missing, configure and build.
set -euo pipefail

PACKAGES=(
    build-essential cmake git python3 clang-format
    qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
    hunspell hunspell-ru mythes-ru wamerican-small wordnet-base
    qt6-translations-l10n desktop-file-utils appstream
    clang libclang-rt-dev
)

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "These Debian packages are missing: ${missing[*]}" >&2
            echo "Install them as root (apt-get install ${missing[*]}) or install sudo, then run again." >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${VERBILON_BUILD_DIR:-$root/build}"
# shellcheck disable=SC2086 # the extra arguments are meant to split
# Warnings are errors only where asked for (CI), also in a build folder that CI used before.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERBILON_WERROR=OFF ${VERBILON_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)"
