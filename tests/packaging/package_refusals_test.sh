#!/usr/bin/env bash
# scripts/package refuses a folder that would make a broken setup, each case
# with its own message, and writes nothing for it: no build tree, no
# setup.exe. The folders are made from this build's own payload programs.
# usage: package_refusals_test.sh SOURCE BUILD
set -uo pipefail
root=$1
build=$(cd "$2" && pwd)
. "$root/tests/e2e/checks.sh"
. "$root/tests/packaging/release_folder.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LIRVO_PACKAGE_BUILD="$work/package-build"

# A folder as a release has it: the seven programs under their shipped names.
good() {
    release_folder "$work/$1"
    echo "$work/$1"
}

# usage: refused WHAT MESSAGE-PART VERSION FOLDER: package refuses FOLDER,
# saying MESSAGE-PART, and leaves nothing behind.
refused() {
    local what=$1 says=$2 version=$3 folder=$4 output status
    output=$("$root/scripts/package" "$folder" --version "$version" --out "$work/out/setup.exe" 2>&1)
    status=$?
    check "$what: refused" test "$status" -ne 0
    check "$what: says so ($output)" grep -qF -- "$says" <<<"$output"
    check "$what: no setup.exe written" test ! -e "$work/out"
    check "$what: no build tree made" test ! -e "$LIRVO_PACKAGE_BUILD"
}

folder=$(good korean)
echo x >"$folder/한국어.txt"
refused "a name GBK cannot hold" "GBK 编码无法表示" 1.0.0.0 "$folder"

folder=$(good case)
mkdir -p "$folder/Docs" && echo a >"$folder/Docs/Readme.txt" && echo b >"$folder/Docs/README.TXT"
refused "two names that differ only in case" "只有大小写不同" 1.0.0.0 "$folder"

folder=$(good no-reader)
rm "$folder/LirvoPDF阅读器.exe"
refused "no reader" "没有阅读器“LirvoPDF阅读器.exe”" 1.0.0.0 "$folder"

folder=$(good no-uninstaller)
rm "$folder/卸载.exe"
refused "no uninstaller" "没有卸载程序“卸载.exe”" 1.0.0.0 "$folder"

folder=$(good foreign-program)
mkdir -p "$folder/plugins"
cp "$build/tests/planted_library_probe.exe" "$folder/plugins/probe.exe"
refused "a program without the product's version strings" "“plugins/probe.exe”的版本信息中没有本产品的公司名" \
    1.0.0.0 "$folder"

folder=$(good other-version)
refused "programs of another version" "不是要打包的版本 1.2.0.0" 1.2.0.0 "$folder"

folder=$(good bad-version)
refused "a version not of the form A.B.C.D" "不是 A.B.C.D 形式" 1.0 "$folder"

folder=$(good too-big)
# Sparse: over the limit without the disk space.
truncate -s 1100M "$folder/big.bin"
refused "more than the size limit" "超过了上限" 1.0.0.0 "$folder"

refused "no folder at all" "no folder" 1.0.0.0 "$work/missing"

# The same checks pass a good folder.
folder=$(good fine)
mkdir -p "$folder/plugins" && echo notes >"$folder/plugins/说明.txt"
check "a release's folder passes the checks" /usr/bin/python3 "$root/tools/package_folder.py" check "$folder" 1.0.0.0
finish_checks
