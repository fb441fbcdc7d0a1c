#!/usr/bin/env bash
# Installs the user's component into a temporary DESTDIR as the package would (prefix
# /usr), then checks the installed files with Debian's validators, the .z9k file type and
# its default program as a desktop would look them up, the installed z9k-check and
# z9k-report on the installed example, the user manual's pages and pictures, and the installed
# program opening that example under Xvfb.
# Usage: test_install.sh BUILD_DIR APP_ID "TOOL..."
set -uo pipefail
build=$1
id=$2
tools=$3
here=$(dirname "$0")
. "$here/common.sh"

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

root=$work/root
if ! DESTDIR=$root cmake --install "$build" --prefix /usr --component program >"$work/install.log"; then
    cat "$work/install.log"
    echo "FAIL: cmake --install" >&2
    exit 1
fi
share=$root/usr/share

# Every file of the package and nothing of the maker's.
while read -r file; do
    [ -f "$root/$file" ] || fail "not installed: /$file"
done < <(expected_files "$id" "$tools")
[ ! -e "$root/usr/bin/z9k-publish" ] || fail "z9k-publish belongs to the maker, not the user"
# The maker's component is z9k-publish alone.
DESTDIR=$work/maker cmake --install "$build" --prefix /usr --component publish >/dev/null ||
    fail "cmake --install --component publish"
maker=$(cd "$work/maker" 2>/dev/null && find . -type f | sort | tr '\n' ' ')
[ "$maker" = "./usr/bin/z9k-publish " ] || fail "component publish installs: $maker"

# The user manual: an index page in each language, and every link and picture of the
# installed pages resolves among the installed files.
manual=$share/doc/z9k-system-check/manual
for language in en de; do
    grep -q "<html lang=\"$language\">" "$manual/$language/index.html" ||
        fail "no manual index in $language: $manual/$language/index.html"
done
python3 "$here/../../scripts/check_manual_links.py" "$manual" || fail "the installed manual has broken links"

desktop=$share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli validate $share/metainfo/$id.metainfo.xml"
xmllint --noout "$share/mime/packages/z9k-system-check.xml" || fail "MIME XML is not well-formed"

# The type of .z9k files and the program that opens them, as xdg-mime and GIO find them
# through the freedesktop caches - here only ours, in an otherwise empty home.
# (update-mime-database says where it would search; that is no failure.)
update-mime-database "$share/mime" 2>/dev/null || fail "update-mime-database"
update-desktop-database "$share/applications" || fail "update-desktop-database"
mkdir -p "$work/home" "$work/config"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/home/data \
    XDG_DATA_DIRS=$share:/usr/share
example=$share/doc/z9k-system-check/examples/example.z9k
cp "$example" "$work/Network.z9k"
cp "$example" "$work/renamed-project"
printf '<?xml version="1.0" encoding="utf-8"?>\n<other><XML/></other>\n' >"$work/other.z9k.txt"
for file in Network.z9k renamed-project; do
    type=$(mimetype -b "$work/$file")
    [ "$type" = application/x-z9k-project ] || fail "mimetype $file: '$type'"
    type=$(gio info -a standard::content-type "$work/$file" | sed -n 's/^ *standard::content-type: //p')
    [ "$type" = application/x-z9k-project ] || fail "gio $file: '$type'"
done
type=$(mimetype -b "$work/other.z9k.txt")
[ "$type" != application/x-z9k-project ] || fail "other XML taken for a project file"
default=$(xdg-mime query default application/x-z9k-project)
[ "$default" = "$id.desktop" ] || fail "default for application/x-z9k-project: '$default'"
grep -qx 'MimeType=application/x-z9k-project;' "$desktop" || fail "desktop entry lacks the MIME type"
grep -qx 'Exec=z9k-system-check %f' "$desktop" || fail "desktop entry's Exec"

# The installed z9k-check on the installed example: one loudspeaker at 39.9 V, 0.243 A
# from the CCU, all within limits; the same as one JSON line.
"$root/usr/bin/z9k-check" "$example" >"$work/check.txt"
status=$?
[ "$status" -eq 0 ] || fail "z9k-check example.z9k: exit status $status"
for text in 'I(max) = 0.243 A' 'slot 1 Telvar 30' 'U(in,min) = 39.9 V'; do
    grep -qF "$text" "$work/check.txt" || fail "z9k-check printed no '$text': $(cat "$work/check.txt")"
done
"$root/usr/bin/z9k-check" --json "$example" >"$work/check.json"
python3 -c 'import json, sys
lines = open(sys.argv[1]).read().splitlines()
assert len(lines) == 1, lines
result = json.loads(lines[0])
assert abs(result["imax"] - 0.2427) < 0.0001, result' "$work/check.json" ||
    fail "z9k-check --json: $(cat "$work/check.json")"

# The installed z9k-report on the installed example, without a display: a PDF with the
# example's figures.
if [[ " $tools " == *" z9k-report "* ]]; then
    env -u DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/z9k-report" "$example" -o "$work/report.pdf" \
        2>"$work/report.err" || fail "z9k-report example.z9k: $(cat "$work/report.err")"
    pdftotext "$work/report.pdf" - 2>/dev/null | grep -qF '0.243 A' ||
        fail "z9k-report wrote no report of example.z9k"
fi

# Every option that --help names has its place in the manual page.
for program in z9k-system-check $tools; do
    page=$(zcat "$share/man/man1/$program.1.gz" | sed 's/\\-/-/g')
    options=$("$root/usr/bin/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
    [ -n "$options" ] || fail "$program --help names no option"
    for option in $options; do
        grep -qF -- "$option" <<<"$page" || fail "$program.1 lacks $option"
    done
done

# The installed program with the example as its argument: the main window maps with the
# file's name in its title.
coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null; }
xvfb_pid=$XVFB_PID
display=
read -r -t 20 display <&"${XVFB[0]}" || true
if [ -z "$display" ]; then
    fail "Xvfb did not start"
else
    export DISPLAY=:$display QT_QPA_PLATFORM=xcb
    "$root/usr/bin/z9k-system-check" "$work/Network.z9k" >"$work/program.log" 2>&1 &
    program_pid=$!
    title='Z9K System Check   [ Network.z9k ]'
    mapped=
    for _ in $(seq 200); do
        kill -0 "$program_pid" 2>/dev/null || break
        window=$(xwininfo -root -tree | grep -F "\"$title\":" | awk '{print $1}')
        for w in $window; do
            if xwininfo -id "$w" | grep -q 'Map State: IsViewable'; then
                mapped=$w
            fi
        done
        [ -n "$mapped" ] && break
        sleep 0.2
    done
    [ -n "$mapped" ] || fail "no window titled '$title' was mapped: $(cat "$work/program.log")"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "Installed files, file type, z9k-check and the program: all well."
