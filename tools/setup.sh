#!/usr/bin/env bash
# Shared by run.sh and test.sh: install what is missing, configure and build.
set -euo pipefail

PACKAGES=(
    build-essential cmake git python3 clang-format
    qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
    hunspell hunspell-ru mythes-ru wamerican-small wordnet-base
    qt6-translations-l10n desktop-file-utils appstream lintian
    xvfb openbox xdotool wmctrl x11-utils
    clang libclang-rt-dev gettext libdawgdic-dev fp-utils-3.2.2
)

"$(dirname "${BASH_SOURCE[0]}")/install-packages.sh" "${PACKAGES[@]}"

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${VERBILON_BUILD_DIR:-$root/build}"
# shellcheck disable=SC2086 # the extra arguments are meant to split
# Warnings are errors only where asked for (CI), also in a build folder that CI used before.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERBILON_WERROR=OFF ${VERBILON_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)"
