#!/usr/bin/env bash
# Installs what is missing, builds and starts Z9K System Check.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build -DZ9K_WERROR=ON
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/src/app/z9k-system-check "$@"
fi
echo "No display: neither DISPLAY nor WAYLAND_DISPLAY is set, so no window was opened."
echo "Try 'xvfb-run -a build/src/app/z9k-system-check' for a virtual one."
echo "Here is the check of the example networks from the command line (build/tools/z9k-check/z9k-check):"
echo
status=0
build/tools/z9k-check/z9k-check || status=$?
# 1 only says that an example has a value out of limits - it is meant to.
[ "$status" -le 1 ]
