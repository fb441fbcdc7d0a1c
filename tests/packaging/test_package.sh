#!/usr/bin/env bash
# Builds the Debian package from the build tree with CPack into a temporary folder, then
# asks lintian for errors and checks the package's fields and file list.
# Usage: test_package.sh BUILD_DIR VERSION APP_ID "TOOL..."
set -uo pipefail
build=$1
version=$2
id=$3
tools=$4
here=$(dirname "$0")
. "$here/common.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack" >&2
    exit 1
fi
deb=$work/z9k-system-check_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
    ls "$work"
    echo "FAIL: no $deb" >&2
    exit 1
fi

# Errors fail; warnings are shown, the README's list says why those that stay do.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
cat "$work/lintian.txt"
if grep -q '^E: ' "$work/lintian.txt"; then
    fail "lintian reports errors"
fi

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$work/files.txt"
expected_files "$id" "$tools" | sort >"$work/expected.txt"
grep -v '/$' "$work/files.txt" | sort >"$work/packed.txt"
while read -r file; do
    fail "not in the package: /$file"
done < <(comm -23 "$work/expected.txt" "$work/packed.txt")
while read -r file; do
    fail "in the package, but not meant for it: /$file"
done < <(comm -13 "$work/expected.txt" "$work/packed.txt")
if grep -q 'z9k-publish' "$work/files.txt"; then
    fail "z9k-publish is in the user's package"
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = z9k-system-check ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
# dpkg-shlibdeps found the libraries the program links (libxlsxwriter4: the schedule's
# spreadsheet export; Qt Charts for the voltage profile); Qt's German texts come with it.
for lib in libqt6widgets6 libqt6network6 libqt6charts6 libsodium23 libxlsxwriter4 libc6 qt6-translations-l10n; do
    field Depends | grep -q "$lib" || fail "Depends lacks $lib: $(field Depends)"
done
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Description | wc -l)" -gt 3 ] || fail "Description has no long text: $(field Description)"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "Package $(basename "$deb"): built, lintian without errors, every file in it."
