# Shared by the packaging tests: what the user's package installs, relative to /.
# Usage: expected_files APP_ID "TOOL..."
expected_files() {
    local id=$1 tools=$2 size tool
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
}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
