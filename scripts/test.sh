#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the full build with the GUI
# tests, then the core again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

scripts/build.sh build -DZ9K_WERROR=ON
(cd build && ctest --output-on-failure -j "$jobs")

scripts/build.sh build-sanitize -DZ9K_WERROR=ON -DZ9K_SANITIZE=ON -DZ9K_BUILD_GUI=OFF \
    -DCMAKE_BUILD_TYPE=Debug
(cd build-sanitize && ctest --output-on-failure -j "$jobs")
echo "All tests passed."
