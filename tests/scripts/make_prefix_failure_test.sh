#!/usr/bin/env bash
# A Wine prefix that cannot be made stops make-prefix with Wine's own words,
# and leaves nothing marked as ready. The tree's prefix folder belongs to
# another user, which Wine refuses whatever the architecture. A prefix whose
# locales the C library cannot load is refused before Wine runs at all: an
# empty LOCPATH hides every locale from the programs, and one with the user's
# locale alone still lacks the one the UTF-8 prefix takes its code page from.
# usage: make_prefix_failure_test.sh SOURCE ARCH
set -uo pipefail
root=$1 arch=$2
if [ "$(id -u)" -ne 0 ]; then
    echo "needs root to hand a folder to another user"
    exit 77
fi
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
echo "$arch" >"$tree/target-arch"
mkdir -p "$tree/wine"
chown nobody "$tree/wine"

output=$("$root/scripts/wine/make-prefix" "$tree" 2>&1)
status=$?
echo "$output"
failed=0
[ $status -ne 0 ] || { echo "FAILED: make-prefix succeeded"; failed=1; }
grep -q "is not owned by you" <<<"$output" || { echo "FAILED: Wine's own message is not shown"; failed=1; }
[ ! -e "$tree/wine/prefix/.lirvo-ready" ] || { echo "FAILED: the prefix is marked as ready"; failed=1; }

locales=$(mktemp -d)
trap 'rm -rf "$tree" "$locales"' EXIT
mkdir "$locales/none" "$locales/chinese"
localedef -i zh_CN -f UTF-8 "$locales/chinese/zh_CN.UTF-8" || { echo "FAILED: localedef"; failed=1; }
# code page, what LOCPATH holds, the locale make-prefix must name
for run in "936 none zh_CN.UTF-8" "1252 none en_US.UTF-8" "65001 chinese ka_GE.UTF-8"; do
    read -r code_page held missing <<<"$run"
    tree2="$tree/cp$code_page"
    mkdir -p "$tree2"
    echo "$arch" >"$tree2/target-arch"
    output=$(LOCPATH=$locales/$held LIRVO_CODE_PAGE=$code_page "$root/scripts/wine/make-prefix" "$tree2" 2>&1)
    status=$?
    echo "$output"
    [ $status -ne 0 ] || { echo "FAILED: make-prefix succeeded without $missing for $code_page"; failed=1; }
    grep -q "locale $missing of code page $code_page is missing" <<<"$output" ||
        { echo "FAILED: the missing $missing of $code_page is not told"; failed=1; }
    [ ! -e "$tree2/wine" ] || { echo "FAILED: Wine ran without $missing for $code_page"; failed=1; }
done
[ $failed -eq 0 ] && echo "4 passed, 0 failed"
exit $failed
