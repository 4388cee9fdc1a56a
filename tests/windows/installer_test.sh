#!/usr/bin/env bash
# The Windows installer under wine: installed silently, the programs and the starter dictionary
# where they belong, its entry in Add/Remove Programs (name, publisher, version, size), the
# command-line program filing a word into the user's own copy of the dictionary under
# %APPDATA%\Вербилон (the template stays as it was), then uninstalled silently, leaving the user's
# words and nothing else: no file, no Start menu entry, no registry key. A build without the window
# packs the command line alone; the rest is checked alike.
# Usage: installer_test.sh WINE BUILD-DIR
set -euo pipefail
wine=$1
build=$2

fail() {
    echo "FAILED: $*" >&2
    exit 1
}
installers=("$build"/verbilon-*-windows-x64-setup.exe)
[ -f "${installers[0]}" ] || fail "no installer in $build (cpack -G NSIS makes it)"
installer=${installers[0]}
version=${installer##*/verbilon-}
version=${version%-windows-x64-setup.exe}

prefix=${WINEPREFIX:?the test runs in a wine prefix of its own}
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
appdata=$(unix_path "$("$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")
target="C:\\verbilon-installer-test"
installed="$prefix/drive_c/verbilon-installer-test"
rm -rf "$installed" "$appdata/Вербилон"
exported=$(mktemp "${TMPDIR:-/tmp}/verbilon-registry.XXXXXX")
trap 'rm -f "$exported"' EXIT
# The machine's software keys as regedit exports them (UTF-16), in UTF-8 with LF line ends.
software_keys() {
    "$wine" regedit /E "$(winepath_of "$exported")" 'HKEY_LOCAL_MACHINE\Software' >/dev/null 2>&1 ||
        fail "regedit could not export the registry"
    iconv -f UTF-16 -t UTF-8 "$exported" | tr -d '\r'
}
winepath_of() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
# The values of one key in that export, "name"=value a line.
key_values() {
    awk -v key="[HKEY_LOCAL_MACHINE\\Software\\$1]" '
        $0 == key { inside = 1; next }
        /^\[/ { inside = 0 }
        inside && NF' <<<"$2"
}

"$wine" "$installer" /S "/D=$target" || fail "the installer ended with status $?"
files=(bin/verbilon-cli.exe share/verbilon/Словари/А.txt share/verbilon/Словари/ATTRIBUTION.md
    share/verbilon/morphology/ATTRIBUTION.md Uninstall.exe licences/Вербилон.txt)
if [ -f "$build/bin/verbilon.exe" ]; then
    files+=(bin/verbilon.exe licences/Qt/LGPL-3.0-only.txt)
fi
for file in "${files[@]}"; do
    [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ ! -e "$installed/bin/Словари" ] || fail "a dictionary beside the installed programs"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Вербилон"
[ -f "$menu/Вербилон.lnk" ] || fail "no Start menu entry"
[ -f "$menu/Удалить Вербилон.lnk" ] || fail "no Start menu entry that uninstalls"

registry=$(software_keys)
uninstall_key='Microsoft\Windows\CurrentVersion\Uninstall\Вербилон'
entry=$(key_values "$uninstall_key" "$registry")
for value in '"DisplayName"="Вербилон"' '"Publisher"="Кронис"' "\"DisplayVersion\"=\"$version\""; do
    grep -qxF "$value" <<<"$entry" || fail "Add/Remove Programs lacks $value: $entry"
done
size=$(sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p' <<<"$entry")
[ -n "$size" ] || fail "Add/Remove Programs is given no size: $entry"
size=$((16#$size))
actual=$(du -sk "$installed" | cut -f1)
((size > actual * 9 / 10 && size < actual * 11 / 10)) ||
    fail "the size given, $size KiB, is not the $actual KiB installed"
key_values 'Кронис\Вербилон' "$registry" | grep -qF '@="C:\\verbilon-installer-test"' ||
    fail "the installation folder is not kept under the publisher's key"
if grep -q 'Kronis' <<<"$registry"; then
    fail "the publisher named in Latin letters"
fi
starter_before=$(md5sum <"$installed/share/verbilon/Словари/Z.txt")

"$wine" "$installed/bin/verbilon-cli.exe" add Zzyzx >/dev/null 2>&1 ||
    fail "verbilon-cli could not add a word"
user_dictionary="$appdata/Вербилон/Словари"
[ -f "$user_dictionary/А.txt" ] || fail "the starter was not copied to %APPDATA%\\Вербилон"
grep -q $'^Zzyzx\r$' "$user_dictionary/Z.txt" || fail "the word is not in the user's dictionary"
[ "$(md5sum <"$installed/share/verbilon/Словари/Z.txt")" = "$starter_before" ] ||
    fail "the template was changed"

"$wine" "$installed/Uninstall.exe" /S || fail "the uninstaller ended with status $?"
# The uninstaller copies itself away and goes on in the background.
for ((i = 0; i < 120; i++)); do
    [ -e "$installed" ] || [ -e "$menu" ] || break
    sleep 0.5
done
left=$(find "$installed" "$menu" 2>/dev/null || true)
[ -z "$left" ] || fail "the uninstaller left: $left"
registry=$(software_keys)
left=$(grep -F -e '\Кронис' -e "$uninstall_key" <<<"$registry" || true)
[ -z "$left" ] || fail "the uninstaller left registry keys: $left"
[ -f "$user_dictionary/Z.txt" ] || fail "the uninstaller removed the user's dictionary"
rm -rf "$appdata/Вербилон"
echo "installer: installed, used and uninstalled silently; nothing left but the user's words"
