#!/usr/bin/env bash
# Libraries planted beside the programs under the names of the system
# libraries they load, as a web page could save one into Downloads beside
# setup.exe: none of them is loaded, by setup (run elevated from that
# folder), by the installed reader or by the uninstaller and its clean-up
# copy. Each planted library leaves a mark when loaded.
#
# Wine takes its own builtin libraries first; WINEDLLOVERRIDES=NAME=n,b
# makes it look for each name as Windows looks for a library that is not
# one of its known ones, the program's own folder first. A probe that loads
# every name by its bare name, as a program that never restricts its search
# would, shows first that each planted library is found that way at all.
#
# version.dll and uxtheme.dll are planted but not imitated: Wine's own
# user32 imports the first, and its comctl32 (which its shell32 and comdlg32
# import) the second, and Wine resolves its own libraries' imports with the
# program's search order, so it would load those copies beside any program
# before the program's first line. Windows takes a known library's
# dependencies from System32, with the known library.
# usage: planted_libraries_test.sh SOURCE BUILD
set -uo pipefail
root=$1
build=$(cd "$2" && pwd)
"$root/scripts/wine/make-prefix" "$build" || exit 1
LIRVO_BUILD=$build . "$root/scripts/wine/env.sh"
. "$root/scripts/xvfb.sh"
start_xvfb || exit 1
pids=()
cleanup() {
    # What the test started, by its id.
    local pid
    for pid in "${pids[@]}" ${window_pid:-}; do kill "$pid" 2>/dev/null || true; done
    stop_xvfb
}
trap cleanup EXIT
. "$root/tests/e2e/installation.sh"
. "$root/tests/e2e/checks.sh"

planted_names=(gdiplus msimg32 winmm oleacc dwmapi)
all_names=("${planted_names[@]}" version uxtheme)
imitated=$(IFS=,; echo "${planted_names[*]}")
with_search_order() { WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$imitated=n,b" "$@"; }
# usage: plant FOLDER: the libraries beside whatever is in FOLDER.
plant() {
    local name
    mkdir -p "$1"
    for name in "${all_names[@]}"; do cp "$build/tests/planted/$name.dll" "$1/"; done
}
# The marks left in FOLDER, one name per line.
marks() { find "$1" -maxdepth 1 -name '*.dll.loaded' -printf '%f\n' 2>/dev/null | sort; }
none_loaded() {
    local found
    found=$(marks "$1")
    [ -z "$found" ] || { echo "    loaded from $1: $(tr '\n' ' ' <<<"$found")"; return 1; }
}

"$root/scripts/wine/reset-install"
downloads="$build/planted-downloads"
rm -rf "$downloads"
plant "$downloads"

echo "--- the probe finds every planted library"
cp "$build/tests/planted_library_probe.exe" "$downloads/"
with_search_order wine "$downloads/planted_library_probe.exe" "${planted_names[@]/%/.dll}" >/dev/null 2>&1 </dev/null
for name in "${planted_names[@]}"; do
    check "a program that loads $name.dll by its bare name gets the planted one" test -e "$downloads/$name.dll.loaded"
done
rm -f "$downloads"/*.loaded "$downloads/planted_library_probe.exe"

echo "--- setup run from a folder of planted libraries"
# A reinstall over a reader that is there already: setup then reads its
# version too.
mkdir -p "$folder"
cp "$build/payload/bin/lirvo_reader.exe" "$folder/LirvoPDF阅读器.exe"
cp "$build/setup/setup.exe" "$downloads/"
with_search_order wine "$downloads/setup.exe" >/dev/null 2>&1 </dev/null &
setup_pid=$!
pids+=("$setup_pid")
# A screen reader's walk installs by default actions alone, so that setup
# also serves the accessibility interfaces from its own process.
log="$build/e2e-screenshots/planted/walk.log"
mkdir -p "$(dirname "$log")"
wine "$build/tests/screen_reader_walk.exe" >"$log" 2>&1 </dev/null
walk_status=$?
for _ in $(seq 100); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.1; done
setup_status=ended-by-the-test
if kill -0 "$setup_pid" 2>/dev/null; then
    kill "$setup_pid" 2>/dev/null
else
    setup_status=0
    wait "$setup_pid" || setup_status=$?
fi
check "setup installed by the screen reader's walk" test "$walk_status" -eq 0
check "setup ends with exit code 0" equals "$setup_status" 0
check "the reader is installed" test -s "$folder/LirvoPDF阅读器.exe"
check "setup loaded no planted library" none_loaded "$downloads"

echo "--- the installed reader and uninstaller beside planted libraries"
plant "$folder"
with_search_order wine "$folder/LirvoPDF阅读器.exe" >/dev/null 2>&1 </dev/null &
reader_pid=$!
pids+=("$reader_pid")
shown=
for _ in $(seq 100); do
    shown=$(xdotool search --all --onlyvisible --name '^LirvoPDF阅读器( - .*)?$' 2>/dev/null | head -n1 || true)
    [ -n "$shown" ] && break
    sleep 0.1
done
check "the reader shows its window" test -n "$shown"
# The reader's own process, by the id its window gives (wine's starter
# process may have ended already), then the starter.
window_pid=
[ -z "$shown" ] || window_pid=$(xdotool getwindowpid "$shown" 2>/dev/null || true)
[ -z "$window_pid" ] || kill "$window_pid" 2>/dev/null
kill "$reader_pid" 2>/dev/null
wait "$reader_pid" 2>/dev/null
for _ in $(seq 50); do
    [ -z "$(xdotool search --all --onlyvisible --name '^LirvoPDF阅读器( - .*)?$' 2>/dev/null)" ] && break
    sleep 0.1
done
check "the reader loaded no planted library" none_loaded "$folder"

# The clean-up copy's folder is made new; the temporary folders it could
# otherwise have used get planted libraries too.
system_temp="$drive_c/windows/temp"
plant "$system_temp"
user_temp=$(winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null </dev/null | tr -d '\r')" 2>/dev/null)
[ -z "$user_temp" ] || plant "$user_temp"
with_search_order wine "$folder/卸载.exe" /S >/dev/null 2>&1 </dev/null
uninstall_status=$?
check "the uninstaller ends with exit code 0 (it ended with $uninstall_status)" test "$uninstall_status" -eq 0
for _ in $(seq 150); do [ -e "$folder/卸载.exe" ] || break; sleep 0.1; done
check "the clean-up copy removed the uninstaller" test ! -e "$folder/卸载.exe"
check "the reader is uninstalled" test ! -e "$folder/LirvoPDF阅读器.exe"
check "the uninstaller loaded no planted library" none_loaded "$folder"
check "the clean-up copy loaded no planted library from the system's temporary folder" none_loaded "$system_temp"
[ -z "$user_temp" ] || check "nothing loaded from the user's temporary folder" none_loaded "$user_temp"
copies=$(find "$system_temp" -maxdepth 2 -path '*LirvoUninstall-*' -name '*.dll.loaded' | wc -l)
check "nothing loaded beside the clean-up copy" test "$copies" -eq 0

for name in "${all_names[@]}"; do
    rm -f "$system_temp/$name.dll" "$system_temp/$name.dll.loaded"
    [ -z "$user_temp" ] || rm -f "$user_temp/$name.dll" "$user_temp/$name.dll.loaded"
done
[ "${LIRVO_KEEP:-}" ] || rm -rf "$downloads" "$folder"
finish_checks
