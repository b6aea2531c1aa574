#!/usr/bin/env bash
# The setup program end to end on a Windows whose ANSI code page is not the
# program's own 936 (English Windows runs 1252): real clicks on the real
# window in a prefix of that code page, then a look at what the run left.
#   1. the default path: the default folder is in the box, the reader and its
#      files get their real names, the association and the shortcuts name
#      them, the pages are saved as screenshots;
#   2. a folder with Chinese in its name typed on another drive (D:\软件\...);
#   3. setup again into the default folder: the installation there is known
#      as the reader's own and replaced without a question;
#   4. the installed uninstaller, silent: it removes everything, says so with
#      exit code 0, and puts the association of before back.
# Registry values and shortcut targets are read in UTF-16 (reg export, the
# shell's item list): the console of such a prefix cannot print Chinese.
# usage: code_page_walkthrough_test.sh SOURCE BUILD CODE_PAGE
set -uo pipefail
root=$1
build=$(cd "$2" && pwd)
export LIRVO_CODE_PAGE=$3
"$root/scripts/wine/make-prefix" "$build" || exit 1
LIRVO_BUILD=$build . "$root/scripts/wine/env.sh" || exit 1
. "$root/scripts/xvfb.sh"
start_xvfb || exit 1
trap stop_xvfb EXIT

out="$build/e2e-screenshots-cp$LIRVO_CODE_PAGE"
rm -rf "$out"
. "$root/tests/e2e/installation.sh"
# A second drive, as a user's D: is.
d_drive="$build/wine/d-drive-cp$LIRVO_CODE_PAGE"
rm -rf "$d_drive"
mkdir -p "$d_drive"
ln -sfn "$d_drive" "$WINEPREFIX/dosdevices/d:"

. "$root/tests/e2e/checks.sh"
log= status=
walk() {
    local name=$1
    shift
    echo "--- $name"
    log="$out/$name/walkthrough.log"
    mkdir -p "$(dirname "$log")"
    "$root/scripts/walkthrough" "$build" "$out/$name" "$@" >"$log" 2>&1 </dev/null
    status=$?
    sed 's/^/    /' "$log"
}

check "the prefix runs code page $LIRVO_CODE_PAGE" \
    equals "$(reg_value 'HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Nls\CodePage' ACP)" "$LIRVO_CODE_PAGE"
"$root/scripts/wine/reset-install"

walk default --screen --untick 5
check "setup ends with exit code 0 after the finish click" test "$status" -eq 0
check "no on-screen check failed" test -z "$(grep '^screen: FAILED' "$log")"
check "the walkthrough names the default folder as where the reader went" \
    grep -qF 'reader installed in: C:\Program Files\LirvoPDF阅读器\ (' "$log"
for file in "${payload_files[@]}"; do
    check "$file installed under its own name" test -s "$folder/$file"
done
# The payload's files and the list of them the uninstaller reads.
check "no file of another name: $(ls "$folder" | tr '\n' ' ')" \
    equals "$(ls "$folder" | LC_ALL=C sort | tr '\n' ' ')" \
    "$(printf '%s\n' "${payload_files[@]}" 卸载.lst | LC_ALL=C sort | tr '\n' ' ')"
check ".pdf opens with the installed reader" equals "$(class_value '.pdf\Shell\Open\Command')" "\"$reader_windows\" \"%1\""
check ".pdf's icon is the reader's first" equals "$(class_value '.pdf\DefaultIcon')" "$reader_windows,0"
check "the desktop shortcut points to the reader" equals "$(link_target "$desktop_link")" "$reader_windows"
check "the start-menu shortcut points to the reader" equals "$(link_target "$group/LirvoPDF阅读器.lnk")" "$reader_windows"
check "the uninstaller shortcut points to the uninstaller" \
    equals "$(link_target "$group/卸载.lnk")" 'C:\Program Files\LirvoPDF阅读器\卸载.exe'
check "the selection page was saved" test -s "$out/default/2-selection.png"
check "the finish page was saved" test -s "$out/default/4-finish.png"

typed='D:\软件\LirvoPDF'
walk typed --folder "$typed" --untick 1 --untick 2 --untick 5
check "setup ends with exit code 0 after installing into a typed Chinese folder" test "$status" -eq 0
check "the walkthrough names the typed folder" grep -qF "reader installed in: $typed\\ (" "$log"
for file in "${payload_files[@]}"; do
    check "$file installed in the typed folder" test -s "$d_drive/软件/LirvoPDF/$file"
done
check ".pdf opens the reader in the typed folder" \
    equals "$(class_value '.pdf\Shell\Open\Command')" "\"$typed\\LirvoPDF阅读器.exe\" \"%1\""

# An installation of the reader is there: replaced without a question (the
# walk fails on a question it was not told to answer).
walk again --untick 5
check "setup ends with exit code 0 installing over the reader's own files" test "$status" -eq 0
check "no question about replacing the reader's own files" test -z "$(grep -i 'asked' "$log")"
check "the reader is back in the default folder" test -s "$folder/LirvoPDF阅读器.exe"

wine "$folder/卸载.exe" /S >/dev/null 2>&1 </dev/null
uninstalled=$?
check "the uninstaller says it removed everything (exit code 0, was $uninstalled)" test "$uninstalled" -eq 0
for _ in $(seq 100); do [ ! -e "$folder" ] && break; sleep 0.2; done
check "the uninstaller removed the reader's folder" test ! -e "$folder"
check "the uninstaller removed the desktop shortcut" test ! -e "$desktop_link"
check "the uninstaller removed the start-menu group" test ! -e "$group"
check "after uninstalling, .pdf names its earlier class again" equals "$(class_value '.pdf')" "pdffile"
check "after uninstalling, setup's open command is gone" equals "$(class_value '.pdf\Shell\Open\Command')" ""
check "the reader in the typed folder stays, as it is another installation" \
    test -s "$d_drive/软件/LirvoPDF/LirvoPDF阅读器.exe"

finish_checks
