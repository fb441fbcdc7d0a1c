#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the full build with the GUI
# tests, the core again under AddressSanitizer and UndefinedBehaviorSanitizer, then the
# core, the command-line tools and their tests built for Windows and run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

scripts/build.sh build -DZ9K_WERROR=ON
(cd build && ctest --output-on-failure -j "$jobs")

scripts/build.sh build-sanitize -DZ9K_WERROR=ON -DZ9K_SANITIZE=ON -DZ9K_BUILD_GUI=OFF \
    -DCMAKE_BUILD_TYPE=Debug
(cd build-sanitize && ctest --output-on-failure -j "$jobs")

scripts/windows.sh build-windows
echo "All tests passed."
