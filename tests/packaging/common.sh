# Shared by the packaging tests: what the user's package installs, relative to /.
# Usage: expected_files APP_ID "TOOL..."
expected_files() {
    local id=$1 tools=$2 size tool language page picture
    echo usr/bin/z9k-system-check
    for tool in $tools; do
        echo "usr/bin/$tool"
        echo "usr/share/man/man1/$tool.1.gz"
    done
    echo "usr/share/applications/$id.desktop"
    echo usr/share/mime/packages/z9k-system-check.xml
    echo "usr/share/metainfo/$id.metainfo.xml"
    for size in 16 22 24 32 48 64 128 256; do
        echo "usr/share/icons/hicolor/${size}x$size/apps/z9k-system-check.png"
        echo "usr/share/icons/hicolor/${size}x$size/mimetypes/application-x-z9k-project.png"
    done
    echo usr/share/icons/hicolor/scalable/apps/z9k-system-check.svg
    echo usr/share/icons/hicolor/scalable/mimetypes/application-x-z9k-project.svg
    echo usr/share/man/man1/z9k-system-check.1.gz
    echo usr/share/doc/z9k-system-check/copyright
    echo usr/share/doc/z9k-system-check/changelog.gz
    echo usr/share/doc/z9k-system-check/examples/example.z9k
    # The user manual: a style sheet and, per language, the pages and the pictures the
    # build took from the program's windows.
    echo usr/share/doc/z9k-system-check/manual/manual.css
    for language in en de; do
        for page in index drawing dialogs check planning files keyboard command-line update; do
            echo "usr/share/doc/z9k-system-check/manual/$language/$page.html"
        done
        for picture in main-window check-results cable-dialog speaker-dialog system-details \
            voltage-profile \
            exact-marker; do
            echo "usr/share/doc/z9k-system-check/manual/$language/pictures/$picture.png"
        done
    done
}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
