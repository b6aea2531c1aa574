#!/usr/bin/env bash
# The setup program end to end, as a user runs it: real clicks on the real
# window, then a look at what the run left in the test prefix. Each run
# starts from the prefix as a new one has it, so nothing can pass on an
# earlier run's state:
#   1. the default path: install, next, finish, with what reaches the X
#      screen read back on the way (captions' contrast, looks under the
#      pointer, a check mark off and on, the custom-install panel dragged
#      along, the progress fill);
#   2. a new nested folder typed in, the launch cleared on the finish page;
#   3. an emptied folder box: refused, nothing written to the drive root;
#   4. a folder that cannot be created: refused, nothing left behind;
#   5. cancel on the selection page: nothing installed;
#   6. a folder of the user's that holds a file named like setup's archive
#      and another maker's program named like the uninstaller: setup asks
#      before replacing, and afterwards the user's file is back, byte for byte;
#   7. the session ended on the finish page (a log-off's messages): the
#      installation completed and the user's file back;
#   8. two setups started together: one window;
#   9. the keyboard alone: Tab to the options, Space to clear the desktop
#      shortcut, a new folder typed, Enter, Enter on the finish page, with
#      the focus ring read back from the screen on every page;
#  10. a screen reader's walk from another process: every page's accessible
#      tree read, and the installation done by default actions alone.
# usage: setup_walkthrough_test.sh SOURCE BUILD
set -uo pipefail
root=$1
build=$(cd "$2" && pwd)
LIRVO_BUILD=$build . "$root/scripts/wine/env.sh"
. "$root/scripts/xvfb.sh"
start_xvfb || exit 1
reader_pid=
cleanup() {
    # The reader that setup started: ended by its id, never by its name.
    [ -z "$reader_pid" ] || kill "$reader_pid" 2>/dev/null || true
    stop_xvfb
}
trap cleanup EXIT

. "$root/tests/e2e/installation.sh"

. "$root/tests/e2e/checks.sh"
no_association() { [ -z "$(class_value '.pdf\Shell\Open\Command')" ] && [ -z "$(class_value '..pdf')" ]; }
# The reader's window, if setup started one.
reader_window() {
    local reader= _
    for _ in $(seq "${1:-50}"); do
        reader=$(xdotool search --all --onlyvisible --name '^LirvoPDF阅读器( - .*)?$' 2>/dev/null | head -n1 || true)
        [ -n "$reader" ] && break
        sleep 0.1
    done
    echo "$reader"
}
# usage: walk NAME [walkthrough options]: runs it from a fresh state; its
# output is in $log, its exit code in $status.
log= status=
walk() {
    local name=$1
    shift
    echo "--- $name"
    "$root/scripts/wine/reset-install"
    log="$build/e2e-screenshots/$name/walkthrough.log"
    mkdir -p "$(dirname "$log")"
    # Wine's helper processes and the reader outlive the walkthrough; they
    # get a file, not the pipe our caller waits on.
    "$root/scripts/walkthrough" "$build" "$build/e2e-screenshots/$name" "$@" >"$log" 2>&1 </dev/null
    status=$?
    sed 's/^/    /' "$log"
}

"$root/scripts/wine/reset-install"
check "the reset leaves no association" no_association
check "the reset leaves no reader" test ! -e "$folder"

walk default --drag --screen
check "setup ends with exit code 0 after the finish click" test "$status" -eq 0
for name in "welcome captions" "install button hot outline" "install button normal again" \
    "minimise button hot" "close button hot" "minimise button normal again" "close button normal again" \
    "selection captions" "check mark ticked" "check mark unticked shows the page" "check mark ticked again" \
    "toggle pressed captions" "toggle hot captions" "panel under the window" "panel moved with the window" \
    "panel gone from where it was" "panel hidden again" "progress fill" "install captions" "finish captions"; do
    check "on screen: $name" grep -qxF "screen: passed: $name" "$log"
done
check "no on-screen check failed" test -z "$(grep '^screen: FAILED' "$log")"
moved=$(sed -n 's/^window moved from \([0-9]*\),\([0-9]*\) to \([0-9]*\),\([0-9]*\)$/\1 \2 \3 \4/p' "$log")
read -r x0 y0 x1 y1 <<<"${moved:-0 0 0 0}"
check "dragging the caption moved the window by (60, 40), it was at $x0,$y0 and is at $x1,$y1" \
    test "$((x1 - x0))" -eq 60 -a "$((y1 - y0))" -eq 40
check "the walkthrough names the default folder as where the reader went" \
    grep -qF 'reader installed in: C:\Program Files\LirvoPDF阅读器\ (' "$log"
for file in "${payload_files[@]}"; do
    check "$file installed" test -s "$folder/$file"
done
check "ins.zip removed at the finish" test ! -e "$folder/ins.zip"
check "no moved-aside file stays" test -z "$(find "$folder" -name '*.lirvo-old*')"
check ".pdf's class text is empty" equals "$(class_value '.pdf')" ""
check ".pdf's EditFlags are 2" equals "$(class_value '.pdf' EditFlags)" "0x2"
check ".pdf opens with the installed reader" equals "$(class_value '.pdf\Shell\Open\Command')" "\"$reader_windows\" \"%1\""
check ".pdf's icon is the reader's first" equals "$(class_value '.pdf\DefaultIcon')" "$reader_windows,0"
check "..pdf names the class .pdf" equals "$(class_value '..pdf')" ".pdf"
check "the desktop shortcut points to the reader" equals "$(link_target "$desktop_link")" "$reader_windows"
check "the start-menu shortcut points to the reader" equals "$(link_target "$group/LirvoPDF阅读器.lnk")" "$reader_windows"
check "the uninstaller shortcut points to the uninstaller" \
    equals "$(link_target "$group/卸载.lnk")" 'C:\Program Files\LirvoPDF阅读器\卸载.exe'
check "no shortcut in the elevated account's own desktop" test ! -e "$own_desktop_link"
check "no group in the elevated account's own start menu" \
    test -z "$(find "$own_start_menu" -name 'LirvoPDF阅读器' 2>/dev/null)"
check "the reader's ProgID opens the reader" \
    equals "$(class_value 'LirvoPDF.Document\shell\open\command')" "\"$reader_windows\" \"%1\""
check "the reader is among the registered applications" \
    equals "$(reg_value 'HKEY_LOCAL_MACHINE\Software\RegisteredApplications' 'LirvoPDF阅读器')" \
    'Software\LirvoPDF阅读器\Capabilities'
check "its capabilities name the ProgID for .pdf" \
    equals "$(reg_value 'HKEY_LOCAL_MACHINE\Software\LirvoPDF阅读器\Capabilities\FileAssociations' .pdf)" \
    LirvoPDF.Document
# "Run the reader now" is ticked by default: the reader's window appears.
reader=$(reader_window)
check "the reader was started" test -n "$reader"
[ -z "$reader" ] || reader_pid=$(xdotool getwindowpid "$reader" 2>/dev/null || true)
check "the reader's window belongs to a running process" test -n "$reader_pid"
[ -z "$reader_pid" ] || kill "$reader_pid" 2>/dev/null
for _ in $(seq 50); do [ -z "$(reader_window 1)" ] && break; sleep 0.1; done
reader_pid=
# The installed uninstaller puts back what .pdf opened with before (a new
# prefix's "pdffile") instead of leaving it opening with nothing.
check ".pdf named the class pdffile before setup" \
    equals "$(reg_value 'HKEY_LOCAL_MACHINE\Software\LirvoPDF阅读器\PreviousAssociation' Class)" pdffile
wine "$folder/卸载.exe" /S >/dev/null 2>&1 </dev/null
for _ in $(seq 100); do [ ! -e "$folder" ] && break; sleep 0.2; done
check "the uninstaller removed the reader" test ! -e "$folder"
check "after uninstalling, .pdf names its earlier class again" equals "$(class_value '.pdf')" "pdffile"
check "after uninstalling, setup's open command is gone" equals "$(class_value '.pdf\Shell\Open\Command')" ""
check "after uninstalling, the reader's ProgID is gone" equals "$(class_value 'LirvoPDF.Document\shell\open\command')" ""
check "after uninstalling, the reader is no registered application" \
    equals "$(reg_value 'HKEY_LOCAL_MACHINE\Software\RegisteredApplications' 'LirvoPDF阅读器')" ""
check "after uninstalling, the desktop shortcut is gone" test ! -e "$desktop_link"
check "after uninstalling, the start-menu group is gone" test ! -e "$group"

nested='C:\Apps\PDF\Lirvo'
walk nested --folder "$nested" --untick 1 --untick 5
check "setup ends with exit code 0 after installing into a new nested folder" test "$status" -eq 0
check "the walkthrough names the typed folder" grep -qF "reader installed in: $nested\\ (" "$log"
check "the reader is in the new nested folder" test -s "$drive_c/Apps/PDF/Lirvo/LirvoPDF阅读器.exe"
check ".pdf opens the reader in the typed folder" \
    equals "$(class_value '.pdf\Shell\Open\Command')" "\"$nested\\LirvoPDF阅读器.exe\" \"%1\""
check "no desktop shortcut: its check mark was cleared" test ! -e "$desktop_link"
check "the start-menu shortcut points to the reader in the typed folder" \
    equals "$(link_target "$group/LirvoPDF阅读器.lnk")" "$nested\\LirvoPDF阅读器.exe"
check "no reader starts: its check mark was cleared" test -z "$(reader_window 30)"
rm -rf "$drive_c/Apps"

# The refusals are read off a message box. In a win64 prefix made where the
# 32-bit half of Wine also works, the twin's message box never shows (seen on
# every clean run; a win64 prefix made without the 32-bit half shows it). The
# refusals themselves are tested on both architectures by setup_tests; here
# they are walked on the shipped 32-bit program.
if [ "$LIRVO_TREE_ARCH" = i686 ]; then
    ls "$drive_c" >"$build/e2e-screenshots/drive-root-before"
    walk emptied-folder --folder "" --refused
    check "an emptied folder box is refused and setup ends with the cancel" test "$status" -eq 0
    check "nothing is written to the drive root" diff -q "$build/e2e-screenshots/drive-root-before" <(ls "$drive_c")
    check "no association after a refused folder" no_association

    walk unwritable-folder --folder 'C:\windows\win.ini\Lirvo' --refused
    check "a folder that cannot be created is told and setup ends with the cancel" test "$status" -eq 0
    check "nothing is left under the file's name" test -f "$drive_c/windows/win.ini"
    check "no association after a failed install" no_association
else
    echo "--- emptied-folder, unwritable-folder: walked on the 32-bit build only (see above)"
fi

walk cancel --cancel
check "cancel on the selection page ends setup with exit code 0" test "$status" -eq 0
check "cancel installs nothing" test ! -e "$folder"
check "cancel writes no association" no_association
check "cancel makes no shortcut" test ! -e "$desktop_link" -a ! -e "$group"

# A folder of the user's, as a downloads folder may be.
downloads="$drive_c/Downloads"
mkdir -p "$downloads"
head -c 40000 /dev/urandom >"$downloads/ins.zip"
printf 'MZ another maker' >"$downloads/卸载.exe"
printf 'notes' >"$downloads/notes.txt"
cp "$downloads/ins.zip" "$build/e2e-screenshots/users-ins.zip"
walk existing-folder --folder 'C:\Downloads' --agree --untick 5
check "setup ends with exit code 0 after installing into the user's folder" test "$status" -eq 0
check "setup asked before replacing the other program" grep -qF "asked before replacing files, and answered yes" "$log"
check "the question was saved as a screenshot" test -s "$build/e2e-screenshots/existing-folder/3-question.png"
check "the user's ins.zip is back, byte for byte" cmp -s "$downloads/ins.zip" "$build/e2e-screenshots/users-ins.zip"
check "the user's notes stay" test "$(cat "$downloads/notes.txt" 2>/dev/null)" = notes
check "the uninstaller replaced the other program, as agreed" cmp -s "$downloads/卸载.exe" "$build/payload/bin/lirvo_uninstaller.exe"
check "the reader is in the user's folder" test -s "$downloads/LirvoPDF阅读器.exe"
check "nothing moved aside stays in the user's folder" test -z "$(find "$downloads" -name '*.lirvo-old*')"
check ".pdf opens the reader in the user's folder" \
    equals "$(class_value '.pdf\Shell\Open\Command')" '"C:\Downloads\LirvoPDF阅读器.exe" "%1"'
rm -rf "$downloads"

# The session ends on the finish page (a log-off, a shut-down, a restart for
# updates): the installation is completed as closing completes it there, and
# the user's file named like setup's archive is back.
tools="$drive_c/Tools"
mkdir -p "$tools"
head -c 30000 /dev/urandom >"$tools/ins.zip"
printf 'notes' >"$tools/notes.txt"
cp "$tools/ins.zip" "$build/e2e-screenshots/tools-ins.zip"
walk end-session --folder 'C:\Tools' --untick 5 --end-session
check "setup ends with exit code 0 when the session ends" test "$status" -eq 0
check "the session's end is handled on the finish page" grep -qF "the session ended on the finish page" "$log"
for file in "${payload_files[@]}"; do
    check "end of session: $file installed" test -s "$tools/$file"
done
check "end of session: .pdf opens the reader" \
    equals "$(class_value '.pdf\Shell\Open\Command')" '"C:\Tools\LirvoPDF阅读器.exe" "%1"'
check "end of session: the desktop shortcut points to the reader" \
    equals "$(link_target "$desktop_link")" 'C:\Tools\LirvoPDF阅读器.exe'
check "end of session: the uninstaller shortcut is in the start-menu group" \
    equals "$(link_target "$group/卸载.lnk")" 'C:\Tools\卸载.exe'
check "end of session: the user's ins.zip is back, byte for byte" cmp -s "$tools/ins.zip" "$build/e2e-screenshots/tools-ins.zip"
check "end of session: the user's notes stay" test "$(cat "$tools/notes.txt" 2>/dev/null)" = notes
check "end of session: nothing stays under a temporary name" test -z "$(find "$tools" -name '*.lirvo-old*')"
no_journal() { ! wine reg query 'HKEY_LOCAL_MACHINE\Software\LirvoPDF阅读器\Unfinished' >/dev/null 2>&1 </dev/null; }
check "end of session: no unfinished installation is noted" no_journal
check "end of session: no reader starts, its check mark was cleared" test -z "$(reader_window 30)"
rm -rf "$tools"

# Two setups started together: one window; the second ends at once.
echo "--- two setups"
"$root/scripts/wine/reset-install"
wine "$build/setup/setup.exe" >/dev/null 2>&1 </dev/null &
first_pid=$!
wine "$build/setup/setup.exe" >/dev/null 2>&1 </dev/null &
second_pid=$!
ended=
for _ in $(seq 150); do
    kill -0 "$first_pid" 2>/dev/null || { ended=$first_pid; break; }
    kill -0 "$second_pid" 2>/dev/null || { ended=$second_pid; break; }
    sleep 0.1
done
check "one of two setups started together ends by itself" test -n "$ended"
ended_status=1
[ -z "$ended" ] || { wait "$ended"; ended_status=$?; }
check "the setup that gave way ends with exit code 0" test "$ended_status" -eq 0
sleep 2
windows=$(xdotool search --all --onlyvisible --name '^LirvoPDF阅读器 安装$' 2>/dev/null | wc -l)
check "two setups started together show one window (saw $windows)" test "$windows" -eq 1
for pid in "$first_pid" "$second_pid"; do
    [ "$pid" = "$ended" ] && continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
done

keys='C:\Keys\Lirvo'
walk keyboard --keyboard --folder "$keys" --screen
check "setup ends with exit code 0 after Enter on the finish page" test "$status" -eq 0
for name in install-button next-button desktop-option folder-box finish-button; do
    check "on screen: focus ring on $name" grep -qxF "screen: passed: focus ring on $name" "$log"
done
check "no on-screen check failed in the keyboard walk" test -z "$(grep '^screen: FAILED' "$log")"
check "the keyboard walk names the typed folder" grep -qF "reader installed in: $keys\\ (" "$log"
for file in "${payload_files[@]}"; do
    check "keyboard: $file installed" test -s "$drive_c/Keys/Lirvo/$file"
done
check "keyboard: ins.zip removed at the finish" test ! -e "$drive_c/Keys/Lirvo/ins.zip"
check "keyboard: .pdf opens the reader in the typed folder" \
    equals "$(class_value '.pdf\Shell\Open\Command')" "\"$keys\\LirvoPDF阅读器.exe\" \"%1\""
check "keyboard: no desktop shortcut, its check mark was cleared with Space" test ! -e "$desktop_link"
check "keyboard: the start-menu shortcut points to the reader in the typed folder" \
    equals "$(link_target "$group/LirvoPDF阅读器.lnk")" "$keys\\LirvoPDF阅读器.exe"
check "keyboard: the uninstaller shortcut is in the start-menu group" \
    equals "$(link_target "$group/卸载.lnk")" "$keys\\卸载.exe"
# "Run the reader now" stayed ticked: the reader's window appears.
reader=$(reader_window)
check "keyboard: the reader was started" test -n "$reader"
[ -z "$reader" ] || reader_pid=$(xdotool getwindowpid "$reader" 2>/dev/null || true)
[ -z "$reader_pid" ] || kill "$reader_pid" 2>/dev/null
for _ in $(seq 50); do [ -z "$(reader_window 1)" ] && break; sleep 0.1; done
reader_pid=
rm -rf "$drive_c/Keys"

echo "--- screen-reader"
"$root/scripts/wine/reset-install"
log="$build/e2e-screenshots/screen-reader/walk.log"
mkdir -p "$(dirname "$log")"
wine "$build/setup/setup.exe" >/dev/null 2>&1 </dev/null &
setup_pid=$!
wine "$build/tests/screen_reader_walk.exe" >"$log" 2>&1 </dev/null
status=$?
sed 's/^/    /' "$log"
for _ in $(seq 100); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$setup_pid" 2>/dev/null; then
    kill "$setup_pid" 2>/dev/null
    setup_status=ended-by-the-test
else
    setup_status=0
    wait "$setup_pid" || setup_status=$?
fi
check "the screen reader's walk passed every check" test "$status" -eq 0
check "no accessible check failed" test -z "$(grep '^accessible: FAILED' "$log")"
check "setup ends with exit code 0 after the default action of 完成" equals "$setup_status" 0
check "screen reader: the reader is installed in the default folder" test -s "$folder/LirvoPDF阅读器.exe"
check "screen reader: .pdf opens the installed reader" \
    equals "$(class_value '.pdf\Shell\Open\Command')" "\"$reader_windows\" \"%1\""
check "screen reader: the desktop shortcut points to the reader" equals "$(link_target "$desktop_link")" "$reader_windows"
check "screen reader: no reader starts, the launch was cleared" test -z "$(reader_window 30)"

finish_checks
