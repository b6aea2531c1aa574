# Sourced by the end-to-end tests, with the Wine settings of a build tree in
# effect and $root and $build set: where an installation puts things in the
# prefix, and how they are read back. The registry is exported to a file
# (UTF-16) and shortcuts are resolved by the shell, so both read the same
# whatever code page the prefix runs: "reg query" prints in the console's
# code page, and Wine keeps a shortcut's raw path in the ANSI one.
#   class_value KEY [VALUE]        a value under HKEY_CLASSES_ROOT, or nothing
#   reg_value ROOT\KEY [VALUE]     a value under any root, or nothing
#   link_target FILE.lnk           where a shortcut leads
drive_c="$WINEPREFIX/drive_c"
folder="$drive_c/Program Files/LirvoPDF阅读器"
# Setup runs with administrator rights: the shortcuts are every user's.
desktop_link="$drive_c/users/Public/Desktop/LirvoPDF阅读器.lnk"
group="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/LirvoPDF阅读器"
# The running account's own places, where nothing of setup's belongs.
own_desktop_link="$HOME/Desktop/LirvoPDF阅读器.lnk"
own_start_menu=$(find "$drive_c/users" -maxdepth 6 -type d -name 'Start Menu' -not -path '*/Public/*' | head -n1)
reader_windows='C:\Program Files\LirvoPDF阅读器\LirvoPDF阅读器.exe'
payload_files=(LirvoPDF阅读器.exe 卸载.exe LirvoCore.dll LirvoMenu.dll LirvoPanel.dll LirvoUi.dll LirvoView.dll)

reg_value() {
    local exported
    exported=$(mktemp --suffix=.reg)
    wine reg export "$1" "$(winepath -w "$exported")" /y >/dev/null 2>&1 </dev/null &&
        python3 "$root/scripts/wine/reg-value.py" "$exported" "$1" "${2-}"
    rm -f "$exported"
}
class_value() { reg_value "HKEY_CLASSES_ROOT\\$1" "${2-}"; }
link_target() { wine "$build/tests/link_target.exe" "$(winepath -w "$1")" 2>/dev/null </dev/null | tr -d '\r'; }
