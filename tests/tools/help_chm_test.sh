#!/usr/bin/env bash
# The help file lists the help page, and the page it holds names Windows' places, not Linux's.
set -euo pipefail
chmls=$1
chm=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$chmls" list "$chm" | grep -q ' /help.html$' || { echo "FAILED: no /help.html in $chm" >&2; exit 1; }
"$chmls" extract "$chm" /help.html "$work/help.html" >/dev/null
grep -q '%APPDATA%\\Вербилон' "$work/help.html" || { echo "FAILED: no %APPDATA% in the page" >&2; exit 1; }
if grep -q 'XDG\|~/.local\|<!--' "$work/help.html"; then
    echo "FAILED: the page speaks of Linux" >&2
    exit 1
fi
echo "the help file holds the Windows page"
