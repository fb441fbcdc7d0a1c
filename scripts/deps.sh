#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs - only those that are missing, so a
# second run costs a few dpkg queries. This is the one place where dependencies are named.
# Usage: deps.sh [windows]   (windows: also what the Windows cross-build needs)
set -euo pipefail

PACKAGES=(
    # tool chain
    build-essential cmake ninja-build pkg-config git
    # the program: Qt 6 Widgets and Network, the offscreen and X11 platform plugins
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    # the cable schedule's spreadsheet export (.xlsx)
    libxlsxwriter-dev
    # the voltage profile window's charts: Qt Charts, whose CMake package needs Qt's OpenGL
    # one, which Debian's qt6-charts-dev does not pull in
    qt6-charts-dev libqt6opengl6-dev
    # the translations: lrelease and lupdate, and Qt's own German texts for its dialogs
    qt6-l10n-tools qt6-translations-l10n
    fonts-liberation2 fonts-wine fonts-dejavu-core fontconfig
    # the core: project file, checksums, update signatures
    libpugixml-dev libdeflate-dev libsodium-dev
    # the command-line tools: JSON output and options
    nlohmann-json3-dev libcli11-dev
    # tests and benchmarks (zlib: the reference CRC-32 the tests compare against)
    libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
    hyperfine libxml2-utils
    xvfb xauth x11-utils xdotool openbox
    python3 openssl minisign
    # the exact operating point is checked against an independent circuit simulator
    ngspice
    # the report's PDF files are read back: page count, text, pages as pictures
    poppler-utils
    # the Debian package and its desktop files: CPack's dpkg-shlibdeps, the validators,
    # the MIME and desktop databases and the look-ups a desktop makes in them
    dpkg-dev lintian desktop-file-utils appstream shared-mime-info
    xdg-utils libfile-mimeinfo-perl libglib2.0-bin
    # fuzzing (libFuzzer comes with clang's runtime)
    clang libclang-rt-14-dev
)
if [ "${1:-}" = windows ]; then
    PACKAGES+=(
        # the Windows cross-build (scripts/windows.sh): MinGW-w64, Wine to run its programs,
        # zlib for the target, and what builds the Debian source packages pugixml and
        # libsodium for it ("apt-get source" needs dpkg-dev)
        g++-mingw-w64-x86-64-posix wine64 wine libz-mingw-w64-dev
        autoconf automake libtool dpkg-dev
    )
fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
