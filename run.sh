#!/usr/bin/env bash
# Installs what is missing, builds, and starts Вербилон.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh"
bin="${VERBILON_BUILD_DIR:-$root/build}/bin"

display=no
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    display=yes
fi
case "${QT_QPA_PLATFORM:-}" in
    offscreen* | minimal*) display=no ;;
    ?*) display=yes ;;
esac

if [ "$display" = no ]; then
    echo "No display found, so here is Вербилон's command-line front end on the starter dictionary:"
    echo "\$ $bin/verbilon-cli expand НИИ"
    "$bin/verbilon-cli" expand НИИ
    echo "See $bin/verbilon-cli --help for adding words and harvesting text files."
    exit 0
fi
exec "$bin/verbilon" "$@"
