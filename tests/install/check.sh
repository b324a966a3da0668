#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks what a desktop reads from it:
# the desktop entry, the AppStream metainfo, the icons and the pin-file type, which is known by
# content.
# usage: check.sh BUILD_DIR EXAMPLES_DIR
set -euo pipefail
build=$1
examples=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
[ -x "$prefix/bin/velkaro" ] || fail "no program in bin/"
desktop-file-validate "$share/applications/org.velkaro.velkaro.desktop" || fail "desktop entry"
appstreamcli validate --pedantic --no-net "$share/metainfo/org.velkaro.velkaro.metainfo.xml" \
    || fail "metainfo"
[ -f "$share/icons/hicolor/scalable/apps/org.velkaro.velkaro.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/org.velkaro.velkaro.png
    [ -f "$png" ] || fail "no ${size}px icon"
    # A PNG carries its width and height in bytes 17-24.
    [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ')" = " $size $size" ] \
        || fail "the ${size}px icon has another size"
done
grep -q '^Exec=velkaro %f$' "$share/applications/org.velkaro.velkaro.desktop" || fail "Exec"
grep -q '^MimeType=application/x-velkaro-pins;$' "$share/applications/org.velkaro.velkaro.desktop" \
    || fail "MimeType"

for page in man1/velkaro.1.gz it/man1/velkaro.1.gz; do
    [ -f "$share/man/$page" ] || fail "no manual page $page"
done
[ -f "$share/doc/velkaro/examples/demo.in" ] || fail "no examples"

grep -q "^StartupWMClass=Velkaro$" "$share/applications/org.velkaro.velkaro.desktop" || fail "StartupWMClass"

# The type database built from the installed package recognises a pin file by its first line.
update-mime-database "$share/mime" || fail "update-mime-database"
[ -f "$share/mime/application/x-velkaro-pins.xml" ] || fail "the pin-file type is not registered"
grep -q 'PIN P' "$share/mime/magic" || fail "no content rule for pin files"
head -c 5 "$examples/demo.in" | grep -q '^PIN P' || fail "the examples do not begin as the rule says"
echo "1 passed, 0 failed"
