#!/usr/bin/env bash
# A release packaged and signed as a product team would: a throwaway root
# and code-signing certificate made with openssl, the payload's programs and
# setup.exe signed with them (Authenticode SHA-256, at a fixed signing time,
# since no timestamp authority can be reached from here), each accepted by
# osslsigncode against that root and a byte flipped after signing rejected.
# Under Wine, WinVerifyTrust finds the signed setup.exe's digest good and
# the flipped one's bad. The same folder packaged twice gives
# byte-identical setup.exe files, signed (same key and time) and unsigned.
# usage: package_signing_test.sh SOURCE BUILD
set -uo pipefail
root=$1
build=$(cd "$2" && pwd)
. "$root/scripts/arch.sh"
. "$root/tests/e2e/checks.sh"
. "$root/tests/packaging/release_folder.sh"
arch=$(lirvo_tree_arch "$build")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A tree of its own inside the build tree, kept between runs.
export LIRVO_PACKAGE_BUILD=${LIRVO_PACKAGE_BUILD:-$build/package-tree}

folder=$work/release
release_folder "$folder"
mkdir -p "$folder/plugins"
echo "notes" >"$folder/plugins/说明.txt"

# The root, and a code-signing certificate it issued.
certs=$work/certs
mkdir -p "$certs"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$certs/root.key" -out "$certs/root.pem" -days 30 \
    -subj "/CN=Lirvo Test Root" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout "$certs/signing.key" -out "$certs/signing.csr" \
    -subj "/CN=Lirvo Test Signing/O=Lirvo" 2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' \
    >"$certs/signing.ext"
openssl x509 -req -in "$certs/signing.csr" -CA "$certs/root.pem" -CAkey "$certs/root.key" -CAcreateserial \
    -out "$certs/signing-only.pem" -days 30 -extfile "$certs/signing.ext" 2>/dev/null
cat "$certs/signing-only.pem" "$certs/root.pem" >"$certs/signing.pem"
check "openssl made the throwaway certificates" test -s "$certs/signing-only.pem"

signing_time=1765000000
package() { "$root/scripts/package" "$folder" --version 1.0.0.0 --arch "$arch" --out "$1" "${@:2}" >"$1.log" 2>&1; }
signed=(--sign "$certs/signing.pem" "$certs/signing.key" --signing-time "$signing_time")

package "$work/unsigned-1.exe"
check "packaged unsigned ($(tail -n3 "$work/unsigned-1.exe.log" | tr '\n' ' '))" test -s "$work/unsigned-1.exe"
package "$work/unsigned-2.exe"
check "the same folder packaged twice unsigned gives the same setup.exe" cmp -s "$work/unsigned-1.exe" "$work/unsigned-2.exe"
for file in LirvoPDF阅读器.exe 卸载.exe plugins/说明.txt; do
    digest=$(sha256sum "$folder/$file" | cut -c1-64)
    check "the packaging prints $file's SHA-256" grep -qxF "$digest  $file" "$work/unsigned-1.exe.log"
done

package "$work/signed-1.exe" "${signed[@]}"
check "packaged signed ($(tail -n3 "$work/signed-1.exe.log" | tr '\n' ' '))" test -s "$work/signed-1.exe"
package "$work/signed-2.exe" "${signed[@]}"
check "the same folder signed twice with one key and time gives the same setup.exe" \
    cmp -s "$work/signed-1.exe" "$work/signed-2.exe"
differs() { ! cmp -s "$1" "$2"; }
check "signing changed setup.exe" differs "$work/signed-1.exe" "$work/unsigned-1.exe"

verified() { osslsigncode verify -CAfile "$certs/root.pem" -in "$1" >"$work/verify.log" 2>&1; }
check "setup.exe's signature verifies against the root" verified "$work/signed-1.exe"
grep -m1 -i 'Signature verification' "$work/verify.log"
# What was packed is what was signed: the signed copies the build packed.
staged=$LIRVO_PACKAGE_BUILD/resources/generated/signed-payload
for program in LirvoPDF阅读器.exe 卸载.exe LirvoCore.dll LirvoMenu.dll LirvoPanel.dll LirvoUi.dll LirvoView.dll; do
    check "$program's signature verifies against the root" verified "$staged/$program"
    check "the folder's own $program stays unsigned" differs "$staged/$program" "$folder/$program"
done
check "a file that is not a program is packed as it is" cmp -s "$staged/plugins/说明.txt" "$folder/plugins/说明.txt"

# One byte of the program's code changed after signing.
cp "$work/signed-1.exe" "$work/flipped.exe"
offset=$(( $(stat -c %s "$work/flipped.exe") / 3 ))
byte=$(od -An -tu1 -j "$offset" -N1 "$work/flipped.exe" | tr -d ' ')
printf "$(printf '\\%03o' $(( (byte + 1) % 256 )))" | dd of="$work/flipped.exe" bs=1 seek="$offset" conv=notrunc 2>/dev/null
rejected() { ! verified "$1"; }
check "a byte flipped after signing is rejected" rejected "$work/flipped.exe"
grep -m1 -iE 'mismatch|failed' "$work/verify.log"

# Windows' own check, as the UAC prompt makes it. Wine does not hold the
# throwaway root as untrusted the way Windows would (CERT_E_UNTRUSTEDROOT);
# either way the digest is good: not TRUST_E_BAD_DIGEST, not unsigned.
"$root/scripts/wine/make-prefix" "$build" || exit 1
LIRVO_BUILD=$build . "$root/scripts/wine/env.sh"
trust() { wine "$build/tests/verify_trust.exe" "$(winepath -w "$1")" 2>/dev/null </dev/null | tr -d '\r' | sed 's/.*: //'; }
signed_trust=$(trust "$work/signed-1.exe")
flipped_trust=$(trust "$work/flipped.exe")
unsigned_trust=$(trust "$work/unsigned-1.exe")
digest_good() { case "$1" in 0x00000000 | 0x800B0109 | 0x800B010A) return 0 ;; *) return 1 ;; esac; }
check "WinVerifyTrust finds the signed setup.exe's digest good ($signed_trust)" digest_good "$signed_trust"
check "WinVerifyTrust finds the flipped one's digest bad" equals "$flipped_trust" 0x80096010
check "WinVerifyTrust finds the unsigned one unsigned" equals "$unsigned_trust" 0x800B0100
finish_checks
