#!/usr/bin/env bash
# Makes C:\LirvoJunctionIntoWindows in the build tree's prefix lead into its
# Windows folder (usage: link_into_windows.sh ROOT BUILD). Windows keeps such
# a junction as a reparse point; Wine keeps it as a host link, and Wine 8
# cannot make one itself, so the setup tests' junction is made here.
set -euo pipefail
LIRVO_ROOT=$(cd "${1:?usage: link_into_windows.sh ROOT BUILD}" && pwd)
LIRVO_BUILD=$(cd "${2:?usage: link_into_windows.sh ROOT BUILD}" && pwd)
"$LIRVO_ROOT/scripts/wine/make-prefix" "$LIRVO_BUILD"
. "$LIRVO_ROOT/scripts/wine/env.sh"
ln -sfn windows "$WINEPREFIX/drive_c/LirvoJunctionIntoWindows"
[ -d "$WINEPREFIX/drive_c/LirvoJunctionIntoWindows/system32" ] || {
    echo "link_into_windows: $WINEPREFIX/drive_c/LirvoJunctionIntoWindows does not lead to the Windows folder" >&2
    exit 1
}
