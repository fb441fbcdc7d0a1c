#!/usr/bin/env bash
# Cross-builds the core, the command-line tools and every core test for 64-bit Windows with
# MinGW-w64 and runs them under Wine. Usage: windows.sh [BUILD_DIR] (default build-windows)
#
# Everything comes from Debian: the tool chain and Wine as packages (scripts/deps.sh
# windows), pugixml, libsodium and libdeflate as Debian source packages, GoogleTest from
# /usr/src/googletest, CLI11 and nlohmann/json (header-only) from their packages. Those three are built once into BUILD_DIR/deps; a second run finds
# them there and rebuilds only what changed in the project.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir=${1:-build-windows}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
deps=$dir/deps
prefix=$deps/prefix
toolchain=$root/cmake/mingw-w64-x86_64.cmake
host=x86_64-w64-mingw32
jobs=$(nproc)

scripts/deps.sh windows

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

# Only the libraries built for Windows, never the build machine's (the tool chain file
# says the same to CMake).
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:/usr/$host/lib/pkgconfig

# Wine: quiet, with a prefix of its own that nothing outside the build tree sees.
export WINEPREFIX=$dir/wine
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# A deb-src entry with the archive, suites, components and key of the system's own
# Debian list, so that "apt-get source" works with the ordinary client.
add_source_list() {
    local list=/etc/apt/sources.list.d/z9k-debian-src.sources
    if [ -f "$list" ] || grep -qs '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources ||
        grep -qs '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list; then
        return 0
    fi
    local entries=""
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        # Each deb822 stanza of Debian's own archive, with "deb" turned into "deb-src".
        entries+=$(awk '
            BEGIN { RS = ""; FS = "\n" }
            /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ {
                for (i = 1; i <= NF; i++) {
                    if ($i ~ /^Types:/) { print "Types: deb-src" } else if ($i !~ /^#/) { print $i }
                }
                print ""
            }' "$f")$'\n'
    done
    if [ -z "${entries//[[:space:]]/}" ] && [ -f /etc/apt/sources.list ]; then
        entries=$(awk '$1 == "deb" && $0 ~ /debian/ { $1 = "deb-src"; print }' /etc/apt/sources.list)
        list=/etc/apt/sources.list.d/z9k-debian-src.list
    fi
    if [ -z "${entries//[[:space:]]/}" ]; then
        echo "windows.sh: found no Debian entry in the apt sources to add deb-src to" >&2
        exit 1
    fi
    echo "Adding Debian source entries: $list"
    printf '%s\n' "$entries" | "${as_root[@]}" tee "$list" >/dev/null
    "${as_root[@]}" apt-get update -qq
}

# The Debian source packages, each once.
fetch_sources() {
    mkdir -p "$deps/src"
    local package
    for package in pugixml libsodium libdeflate; do
        compgen -G "$deps/src/$package-*/debian/control" >/dev/null && continue
        add_source_list
        (cd "$deps/src" && apt-get source -qq "$package")
    done
}

build_pugixml() {
    [ -f "$prefix/.pugixml.done" ] && return 0
    local src
    src=$(compgen -G "$deps/src/pugixml-*/CMakeLists.txt" | head -n1)
    cmake -S "$(dirname "$src")" -B "$deps/build/pugixml" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF \
        >/dev/null
    cmake --build "$deps/build/pugixml" -j "$jobs"
    cmake --install "$deps/build/pugixml" >/dev/null
    touch "$prefix/.pugixml.done"
}

build_libsodium() {
    [ -f "$prefix/.libsodium.done" ] && return 0
    local src
    src=$(dirname "$(compgen -G "$deps/src/libsodium-*/configure.ac" | head -n1)")
    (cd "$src" && autoreconf -fi >/dev/null 2>&1)
    rm -rf "$deps/build/libsodium"
    mkdir -p "$deps/build/libsodium"
    (cd "$deps/build/libsodium" &&
        "$src/configure" -q --host=$host --prefix="$prefix" --disable-shared --enable-static \
            --disable-dependency-tracking CC=$host-gcc-posix &&
        make -s -j "$jobs" >/dev/null && make -s install >/dev/null)
    touch "$prefix/.libsodium.done"
}

# libdeflate's own Makefile builds a DLL for Windows; its few C files make a static
# library just as well.
build_libdeflate() {
    [ -f "$prefix/.libdeflate.done" ] && return 0
    local src out
    src=$(dirname "$(compgen -G "$deps/src/libdeflate-*/libdeflate.h" | head -n1)")
    out=$deps/build/libdeflate
    rm -rf "$out"
    mkdir -p "$out" "$prefix/lib/pkgconfig" "$prefix/include"
    local c objects=()
    for c in "$src"/lib/*.c "$src"/lib/*/*.c; do
        $host-gcc-posix -O2 -I"$src" -c "$c" -o "$out/$(basename "${c%.c}").o"
        objects+=("$out/$(basename "${c%.c}").o")
    done
    $host-ar rcs "$prefix/lib/libdeflate.a" "${objects[@]}"
    cp "$src/libdeflate.h" "$prefix/include/"
    local version
    version=$(sed -n 's/^#define LIBDEFLATE_VERSION_STRING[[:space:]]*"\(.*\)"/\1/p' "$src/libdeflate.h")
    cat >"$prefix/lib/pkgconfig/libdeflate.pc" <<PC
prefix=$prefix
Name: libdeflate
Description: Fast implementation of DEFLATE, zlib and gzip
Version: $version
Libs: -L\${prefix}/lib -ldeflate
Cflags: -I\${prefix}/include
PC
    touch "$prefix/.libdeflate.done"
}

build_googletest() {
    [ -f "$prefix/.googletest.done" ] && return 0
    cmake -S /usr/src/googletest -B "$deps/build/googletest" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF >/dev/null
    cmake --build "$deps/build/googletest" -j "$jobs"
    cmake --install "$deps/build/googletest" >/dev/null
    touch "$prefix/.googletest.done"
}

# Header-only libraries serve any target: their Debian headers and CMake files are copied
# beside the libraries built here (the CMake files find the headers next to them).
stage_header_libraries() {
    local pair name include
    for pair in CLI11:CLI nlohmann_json:nlohmann; do
        name=${pair%%:*}
        include=${pair##*:}
        [ -d "$prefix/share/cmake/$name" ] && continue
        mkdir -p "$prefix/share/cmake" "$prefix/include"
        cp -a "/usr/include/$include" "$prefix/include/"
        cp -a "/usr/share/cmake/$name" "$prefix/share/cmake/"
    done
}

fetch_sources
stage_header_libraries
build_pugixml
build_libsodium
build_libdeflate
build_googletest

# The project: the core, the command-line tools and the core tests, no GUI (Debian has no
# Qt for MinGW) and no benchmarks. Programs built here run through Wine.
if [ ! -f "$dir/build.ninja" ]; then
    launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S . -B "$dir" -G Ninja "${launcher[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="env;WINEPREFIX=$WINEPREFIX;WINEDEBUG=-all;wine" \
        -DZ9K_BUILD_GUI=OFF -DZ9K_BUILD_BENCH=OFF -DZ9K_WERROR=ON >/dev/null
fi

# One Wine server for the whole run: each test starts a program, and a running server
# saves every one of them the start-up.
# (A server left running in this prefix by an earlier run does as well.)
# A new prefix is set up first, on its own: the server that sets it up ends once that is
# done, and a test that ran meanwhile would lose its connection to it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
fi
wineserver -p 2>/dev/null || true
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineboot -i >/dev/null 2>&1

cmake --build "$dir" -j "$jobs"
(cd "$dir" && ctest --output-on-failure -j "$jobs")

# The command-line checker on its examples and on a project file with a non-ASCII name.
echo "z9k-check.exe under Wine:"
status=0
wine "$dir/tools/z9k-check/z9k-check.exe" || status=$?
# 1 only says that an example has a value out of limits - it is meant to.
[ "$status" -le 1 ]
cp tests/files/data/example.z9k "$dir/Hallé.z9k"
status=0
(cd "$dir" && wine tools/z9k-check/z9k-check.exe --json Hallé.z9k) || status=$?
[ "$status" -le 1 ]
echo "Windows build: all tests passed under Wine."
