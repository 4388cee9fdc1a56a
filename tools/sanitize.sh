#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in its own build folder and
# runs every test there, the windows offscreen. The first finding ends the test that made it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VERBILON_SANITIZE_BUILD_DIR:-$root/build-sanitize}"

# Also for the test programs that the build runs to list their tests.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

# shellcheck disable=SC2086 # the extra arguments are meant to split
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVERBILON_SANITIZE=ON -DVERBILON_BENCH=OFF \
    ${VERBILON_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
# The tests on a real X server are left to the plain build: libxkbcommon-x11 reads past a string
# of libxcb's in its own strndup, which strict_string_checks reports as ours, and the window
# manager's timing does not hold under the sanitizers' slowdown.
ctest --output-on-failure --parallel "$(nproc)" -E '^(window_placement|HarvestingWindowProcess\.ALostXServerLosesNoWord)$'
