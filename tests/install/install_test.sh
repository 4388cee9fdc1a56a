#!/usr/bin/env bash
# Installs the build into a temporary root (DESTDIR) and runs the installed programs there with a
# temporary home: the user's dictionary and settings land in the XDG folders, nothing beside the
# programs, and the starter dictionary stays as installed.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
prefix="$work/root/usr"
bin="$prefix/bin"
share="$prefix/share"

for file in "$bin/verbilon" "$bin/verbilon-cli" "$share/verbilon/Словари/ATTRIBUTION.md" \
    "$share/verbilon/morphology/words.dawg" "$share/verbilon/morphology/ATTRIBUTION.md" \
    "$share/applications/verbilon.desktop" "$share/metainfo/org.example.verbilon.metainfo.xml" \
    "$share/icons/hicolor/scalable/apps/verbilon.svg" "$share/man/man1/verbilon-cli.1.gz" \
    "$share/man/man1/verbilon.1.gz" "$share/doc/verbilon/copyright" "$share/doc/verbilon/changelog.gz"; do
    [ -f "$file" ] || fail "not installed: ${file#"$work/root"}"
done
for size in 16 22 24 32 48 64 128 256; do
    [ -f "$share/icons/hicolor/${size}x${size}/apps/verbilon.png" ] || fail "no ${size}px icon"
done
if find "$share/verbilon" -perm /022 | grep -q .; then
    fail "the starter dictionary is installed writable by others than its owner"
fi
zcat "$share/man/man1/verbilon-cli.1.gz" | grep -q "^\.B 130" || fail "the manual page lacks exit status 130"
# The manual pages name the starter dictionary under the prefix they were installed to.
DESTDIR="$work/local" cmake --install "$build" --prefix /usr/local >/dev/null
for page in verbilon verbilon-cli; do
    zcat "$work/local/usr/local/share/man/man1/$page.1.gz" | grep -q "/usr/local/share/verbilon/Словари" ||
        fail "$page.1 does not name /usr/local/share/verbilon"
    ! zcat "$work/local/usr/local/share/man/man1/$page.1.gz" | grep -q "/usr/share" ||
        fail "$page.1 names /usr/share when installed to /usr/local"
done
if grep -rl "example\.org" "$work/root" | grep -q .; then
    fail "an invented address is installed: $(grep -rl "example\.org" "$work/root" | head -1)"
fi
desktop-file-validate "$share/applications/verbilon.desktop"
appstreamcli validate --no-net "$share/metainfo/org.example.verbilon.metainfo.xml" >/dev/null
starter_sum=$(cd "$share/verbilon" && find . -type f -exec sha256sum {} + | sort)

# The command line in a fresh home.
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME"
data="$HOME/.local/share/verbilon/Словари"
config="$HOME/.config/verbilon"
phrase=$("$bin/verbilon-cli" --seed 1 expand НИИ)
[ -n "$phrase" ] || fail "the installed CLI expanded nothing"
[ -f "$data/ATTRIBUTION.md" ] || fail "the starter dictionary was not copied to $data"
[ -d "$config" ] || fail "no settings folder $config"
"$bin/verbilon-cli" add Ъъъ || fail "a word could not be added to the user's copy"
grep -q . "$data/Ъ.txt" 2>/dev/null || grep -q . "$data/ъ.txt" || fail "the word is not in the user's copy"
"$bin/verbilon-cli" --help | grep -q "XDG_DATA_HOME" || fail "--help does not say where the files are"

# The window, offscreen, in another fresh home with XDG folders of its own.
export HOME="$work/home2" XDG_DATA_HOME="$work/data2" XDG_CONFIG_HOME="$work/config2"
mkdir -p "$HOME"
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$bin/verbilon" || status=$?
[ "$status" -eq 124 ] || fail "the installed window ended with $status instead of running"
[ -f "$XDG_DATA_HOME/verbilon/Словари/ATTRIBUTION.md" ] || fail "the window did not copy the dictionary"
[ -d "$XDG_CONFIG_HOME/verbilon" ] || fail "the window made no settings folder"

# Nothing beside the programs; the template as installed.
[ ! -e "$bin/Словари" ] && [ ! -e "$bin/Параметры.ini" ] || fail "files written beside the programs"
[ "$(cd "$share/verbilon" && find . -type f -exec sha256sum {} + | sort)" = "$starter_sum" ] ||
    fail "the starter dictionary was changed"
echo "installed layout as expected"
