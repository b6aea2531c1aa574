# Sourced: the ANSI code pages the programs are run under and the locales
# Wine takes each from. 936 is the default: the program's own texts are GBK.
# The others prove that nothing depends on the system's code page being that
# one. Every locale is a UTF-8 one, so that Wine keeps host file names in
# UTF-8 whatever code page the programs see.
#
#   LIRVO_CODE_PAGES                 every code page a prefix can be made for
#   lirvo_code_page_locale CP        the user's locale (LANG) of CP's prefix
#   lirvo_code_page_ctype CP         the locale whose LC_CTYPE gives CP
#   lirvo_locale_usable LOCALE       true when programs can switch to LOCALE
LIRVO_CODE_PAGES="936 1252 950 932 65001"

lirvo_code_page_locale() {
    case "$1" in
    936 | 65001) echo zh_CN.UTF-8 ;;
    1252) echo en_US.UTF-8 ;;
    950) echo zh_TW.UTF-8 ;;
    932) echo ja_JP.UTF-8 ;;
    *)
        echo "unknown code page '$1' in LIRVO_CODE_PAGE (known: $LIRVO_CODE_PAGES)" >&2
        return 1
        ;;
    esac
}

# Wine takes the system's code pages from LC_CTYPE alone and has no switch
# like Windows' "use Unicode UTF-8 for worldwide language support"; but a
# system locale that Windows gives no ANSI code page, such as Georgian, gets
# UTF-8 for both. The user's locale stays Chinese, as on the Windows of a
# user who ticked that box, so that only the code page differs from 936.
lirvo_code_page_ctype() {
    case "$1" in
    65001) echo ka_GE.UTF-8 ;;
    *) lirvo_code_page_locale "$1" ;;
    esac
}

# Asks the C library itself, as Wine will: locale -a lists the host's
# locales even where LOCPATH hides them from every program.
lirvo_locale_usable() {
    [ "$(env LC_ALL="$1" locale charmap 2>/dev/null)" = UTF-8 ]
}
