# Sourced with LIRVO_BUILD set to a build tree: the Wine settings every run of
# the project's programs uses. The prefix and the HOME that Wine maps the
# desktop to both live in the build tree, so nothing leaks into the host. A
# 32-bit tree gets a win32 prefix and Wine's 32-bit loader; the 64-bit twin a
# win64 prefix and the 64-bit loader, which needs no 32-bit support at all.
#
# LIRVO_CODE_PAGE chooses the prefix's ANSI code page (see code-pages.sh).
# Unset it is 936, with the prefix and HOME as they always were; any other
# has a prefix and a HOME of its own beside them, so that runs under
# different code pages never share a registry, a user profile or a desktop.
: "${LIRVO_BUILD:?LIRVO_BUILD must name the build tree}"
. "$(dirname "${BASH_SOURCE[0]}")/../arch.sh"
. "$(dirname "${BASH_SOURCE[0]}")/code-pages.sh"
export LIRVO_CODE_PAGE=${LIRVO_CODE_PAGE:-936}
LIRVO_LOCALE=$(lirvo_code_page_locale "$LIRVO_CODE_PAGE") || return 1
LIRVO_CTYPE=$(lirvo_code_page_ctype "$LIRVO_CODE_PAGE")
case "$LIRVO_CODE_PAGE" in
936) LIRVO_WINE_SUFFIX= ;;
*) LIRVO_WINE_SUFFIX=-cp$LIRVO_CODE_PAGE ;;
esac
LIRVO_TREE_ARCH=$(lirvo_tree_arch "$LIRVO_BUILD")
export LIRVO_WINE_LOADER
LIRVO_WINE_LOADER=$(lirvo_wine_loader "$LIRVO_TREE_ARCH")
case "$LIRVO_TREE_ARCH" in
i686) export WINEARCH=win32 ;;
x86_64) export WINEARCH=win64 WINELOADER=$LIRVO_WINE_LOADER ;;
esac
case ":$PATH:" in
*":$LIRVO_ROOT/scripts/wine/bin:"*) ;;
*) export PATH="$LIRVO_ROOT/scripts/wine/bin:$PATH" ;;
esac
export WINEPREFIX="$LIRVO_BUILD/wine/prefix$LIRVO_WINE_SUFFIX"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME="$LIRVO_BUILD/wine/home$LIRVO_WINE_SUFFIX"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
# Wine takes the ANSI code page from the locale (LC_CTYPE). A test program
# compares what it gets with LIRVO_EXPECTED_ACP, so a prefix that quietly
# runs another code page than it was made for is caught.
if [ "$LIRVO_CTYPE" = "$LIRVO_LOCALE" ]; then
    export LANG=$LIRVO_LOCALE LC_ALL=$LIRVO_LOCALE
else
    # LC_ALL would hide LC_CTYPE, and the caller's own LC_ settings must not
    # leak into the user's locale either.
    export LANG=$LIRVO_LOCALE
    for variable in $(compgen -e); do
        case "$variable" in LC_*) unset "$variable" ;; esac
    done
    export LC_CTYPE=$LIRVO_CTYPE
fi
export LIRVO_EXPECTED_ACP=$LIRVO_CODE_PAGE
