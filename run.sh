#!/usr/bin/env bash
# Installs what is missing, builds, and starts Вербилон.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh"
bin="${VERBILON_BUILD_DIR:-$root/build}/bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found. Use the command-line front end instead, for example: $bin/verbilon-cli expand НИИ"
    exit 0
fi
exec "$bin/verbilon" "$@"
