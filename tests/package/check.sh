#!/usr/bin/env bash
# Builds the Debian package from a build tree into a temporary directory and checks it as the
# archive would: lintian, the files it holds, its fields and its manual pages. It never installs
# the package.
# usage: check.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack=$1
build=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack"; }
deb=$work/out/velkaro_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb")"

# Every file with its mode; directories are left to lintian.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort >"$work/files"
icons=""
for size in 16 22 24 32 48 64 128 256; do
    icons+="-rw-r--r-- root/root ./usr/share/icons/hicolor/${size}x${size}/apps/org.velkaro.velkaro.png"$'\n'
done
doc="-rw-r--r-- root/root ./usr/share/doc/velkaro"
sort >"$work/expected" <<LIST
-rwxr-xr-x root/root ./usr/bin/velkaro
-rw-r--r-- root/root ./usr/share/applications/org.velkaro.velkaro.desktop
-rw-r--r-- root/root ./usr/share/metainfo/org.velkaro.velkaro.metainfo.xml
-rw-r--r-- root/root ./usr/share/mime/packages/org.velkaro.velkaro.xml
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/org.velkaro.velkaro.svg
${icons%$'\n'}
-rw-r--r-- root/root ./usr/share/man/man1/velkaro.1.gz
-rw-r--r-- root/root ./usr/share/man/it/man1/velkaro.1.gz
$doc/copyright
$doc/changelog.gz
$doc/examples/clock.in
$doc/examples/demo.in
$doc/examples/pattern.in
$doc/examples/response.out
$doc/examples/sine.in
LIST
diff -u "$work/expected" "$work/files" || fail "the package holds other files than listed"

[ "$(dpkg-deb -f "$deb" Package)" = velkaro ] || fail "Package"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version"
# The package names without versions; newer Debian releases add "t64" to some library names.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//; s/t64$//')
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-translations-l10n; do
    grep -qxF "$needed" <<<"$depends" || fail "Depends lacks $needed: $(echo $depends)"
done
# The caches are refreshed by Debian's triggers: the package brings no scripts of its own.
dpkg-deb -e "$deb" "$work/control"
[ "$(ls "$work/control")" = "$(printf 'control\nmd5sums')" ] \
    || fail "control files: $(ls "$work/control" | tr '\n' ' ')"

dpkg-deb -x "$deb" "$work/root"
zcat "$work/root/usr/share/doc/velkaro/changelog.gz" | head -1 | grep -q "^velkaro ($version) " \
    || fail "the changelog's latest entry is not version $version"
for page in man1/velkaro.1.gz it/man1/velkaro.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
               man --warnings -l "$work/root/usr/share/man/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done

# Warnings accepted, one tag a line with its reason. None is needed: the package is clean of
# errors and warnings (lintian's informational notes do not fail the test).
accepted=(
)
suppress=()
[ ${#accepted[@]} -eq 0 ] || suppress=(--suppress-tags "$(IFS=,; echo "${accepted[*]}")")
lintian --fail-on error,warning "${suppress[@]}" "$deb" || fail "lintian"
echo "1 passed, 0 failed"
