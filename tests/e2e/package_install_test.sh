#!/usr/bin/env bash
# A release made from a folder, installed and uninstalled as a user would:
# the folder holds a new version of the reader's programs (1.2.0.0) and an
# extra file in a sub-folder; scripts/package turns it into setup.exe, the
# walkthrough clicks that setup through its pages, every file lands as it
# was in the folder, and the installed programs and setup carry the new
# version. The user then adds files of their own; the installed uninstaller
# removes every file and folder the installation wrote, and leaves theirs.
# usage: package_install_test.sh SOURCE BUILD
set -uo pipefail
root=$1
build=$(cd "$2" && pwd)
. "$root/scripts/arch.sh"
arch=$(lirvo_tree_arch "$build")
"$root/scripts/wine/make-prefix" "$build" || exit 1
LIRVO_BUILD=$build . "$root/scripts/wine/env.sh"
. "$root/scripts/xvfb.sh"
start_xvfb || exit 1
work=$(mktemp -d)
reader_pid=
cleanup() {
    [ -z "$reader_pid" ] || kill "$reader_pid" 2>/dev/null || true
    rm -rf "$work"
    stop_xvfb
}
trap cleanup EXIT
. "$root/tests/e2e/installation.sh"
. "$root/tests/e2e/checks.sh"
. "$root/tests/packaging/release_folder.sh"
export LIRVO_PACKAGE_BUILD=${LIRVO_PACKAGE_BUILD:-$build/package-tree}

release=$work/release
release_folder "$release"
mkdir -p "$release/plugins/viewer"
printf 'plugins\r\n' >"$release/plugins/说明.txt"
printf 'viewer\r\n' >"$release/plugins/viewer/settings.ini"
/usr/bin/python3 "$root/tests/packaging/set_version.py" 1.0.0.0 1.2.0.0 "$release"/*.exe "$release"/*.dll
installed_files=(LirvoPDF阅读器.exe 卸载.exe LirvoCore.dll LirvoMenu.dll LirvoPanel.dll LirvoUi.dll LirvoView.dll
    plugins/说明.txt plugins/viewer/settings.ini)

echo "--- packaging"
"$root/scripts/package" "$release" --version 1.2.0.0 --arch "$arch" --out "$work/setup.exe" >"$work/package.log" 2>&1
status=$?
sed 's/^/    /' "$work/package.log" | tail -n 12
check "the folder is packaged" test "$status" -eq 0 -a -s "$work/setup.exe"
version_of() {
    /usr/bin/python3 - "$1" <<'PYTHON'
import sys
import pefile
pe = pefile.PE(sys.argv[1], fast_load=True)
pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
info = pe.VS_FIXEDFILEINFO[0]
strings = {}
for block in pe.FileInfo[0]:
    for table in getattr(block, "StringTable", []):
        strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
print(f"{info.FileVersionMS >> 16}.{info.FileVersionMS & 0xFFFF}.{info.FileVersionLS >> 16}."
      f"{info.FileVersionLS & 0xFFFF} {strings.get('FileVersion')} {strings.get('ProductVersion')}")
PYTHON
}
check "setup.exe carries the release's version" equals "$(version_of "$work/setup.exe")" "1.2.0.0 1.2.0.0 1.2"

echo "--- installing"
"$root/scripts/wine/reset-install"
log=$build/e2e-screenshots/package/walkthrough.log
mkdir -p "$(dirname "$log")"
LIRVO_SETUP_PROGRAM=$work/setup.exe "$root/scripts/walkthrough" "$build" "$build/e2e-screenshots/package" \
    --untick 5 >"$log" 2>&1 </dev/null
status=$?
sed 's/^/    /' "$log"
check "the packaged setup installs and ends with exit code 0" test "$status" -eq 0
for file in "${installed_files[@]}"; do
    check "$file installed as it was in the folder" cmp -s "$release/$file" "$folder/$file"
done
check "the installed reader carries the new version" \
    equals "$(version_of "$folder/LirvoPDF阅读器.exe")" "1.2.0.0 1.2.0.0 1.0"
check "the list of what was installed is there" test -s "$folder/卸载.lst"
# The launch was cleared; a reader window would be a stray one.
reader=$(xdotool search --all --onlyvisible --name '^LirvoPDF阅读器( - .*)?$' 2>/dev/null | head -n1 || true)
[ -z "$reader" ] || reader_pid=$(xdotool getwindowpid "$reader" 2>/dev/null || true)
[ -z "$reader_pid" ] || kill "$reader_pid" 2>/dev/null

echo "--- the user's files, then uninstalling"
printf 'mine\r\n' >"$folder/我的笔记.txt"
printf 'mine\r\n' >"$folder/plugins/我的插件.txt"
wine "$folder/卸载.exe" /S >/dev/null 2>&1 </dev/null
status=$?
check "the uninstaller ends with exit code 0 (it ended with $status)" test "$status" -eq 0
for _ in $(seq 150); do [ -e "$folder/卸载.exe" ] || break; sleep 0.1; done
for file in "${installed_files[@]}" 卸载.lst; do
    check "$file is gone" test ! -e "$folder/$file"
done
check "the emptied plugins/viewer folder is gone" test ! -e "$folder/plugins/viewer"
check "the user's note stays" test -s "$folder/我的笔记.txt"
check "the user's file in the plugins folder stays, and the folder with it" test -s "$folder/plugins/我的插件.txt"
check "nothing else is left in the folder" \
    equals "$(cd "$folder" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')" "./plugins ./plugins/我的插件.txt ./我的笔记.txt "
check "the start-menu group is gone" test ! -e "$group"
check "the desktop shortcut is gone" test ! -e "$desktop_link"
rm -rf "$folder"
finish_checks
