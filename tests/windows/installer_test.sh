#!/usr/bin/env bash
# The Windows installer under wine: installed silently, the programs and the starter dictionary
# where they belong, the command-line program filing a word into the user's own copy of the
# dictionary under %APPDATA%\Вербилон (the template stays as it was), then uninstalled silently,
# leaving the user's words. Usage: installer_test.sh WINE BUILD-DIR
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

prefix=${WINEPREFIX:?the test runs in a wine prefix of its own}
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
appdata=$(unix_path "$("$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")
target="C:\\verbilon-installer-test"
installed="$prefix/drive_c/verbilon-installer-test"
rm -rf "$installed" "$appdata/Вербилон"

"$wine" "$installer" /S "/D=$target" || fail "the installer ended with status $?"
for file in bin/verbilon.exe bin/verbilon-cli.exe share/verbilon/Словари/А.txt Uninstall.exe \
    licences/Qt/LGPL-3.0-only.txt; do
    [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ ! -e "$installed/bin/Словари" ] || fail "a dictionary beside the installed programs"
shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Вербилон/Вербилон.lnk"
[ -f "$shortcut" ] || fail "no Start menu entry"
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
    [ -e "$installed/bin/verbilon.exe" ] || [ -e "$shortcut" ] || break
    sleep 0.5
done
[ ! -e "$installed/bin/verbilon.exe" ] || fail "the uninstaller left the program"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start menu entry"
[ -f "$user_dictionary/Z.txt" ] || fail "the uninstaller removed the user's dictionary"
rm -rf "$appdata/Вербилон"
echo "installer: installed, used and uninstalled silently"
