#!/usr/bin/env bash
# z9k-check against xmllint --noout on the same 1,000 project files: the checker loads and
# checks every file and should take at most half the time xmllint needs to parse them.
#
#   bench/z9k_check_vs_xmllint.sh [BUILD_DIR] [WORK_DIR]
#
# The files are variants of tests/files/data/example.z9k (each with its own cable length,
# gain and speaker name). Uses hyperfine when it is installed, else bash's time.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=${2:-/tmp/z9k-bench-files}
check="$build/tools/z9k-check/z9k-check"
[ -x "$check" ] || { echo "no $check: build the tools first" >&2; exit 2; }
command -v xmllint >/dev/null || { echo "xmllint is missing (Debian: libxml2-utils)" >&2; exit 2; }

mkdir -p "$work"
for n in $(seq 1000); do
    sed -e "0,/<laenge>25000</s//<laenge>$((1000 + n))</" \
        -e "s|<gain>-300</gain>|<gain>-$((n % 900))</gain>|" \
        -e "s|<ls_name>Telvar 30</ls_name>|<ls_name>Telvar 30 #$n</ls_name>|" \
        tests/files/data/example.z9k >"$work/project-$n.z9k"
done
files=("$work"/project-*.z9k)
echo "${#files[@]} files in $work"

# z9k-check's exit status says whether the networks are within limits; only the time counts.
if command -v hyperfine >/dev/null; then
    hyperfine --warmup 3 --min-runs 20 -N -i \
        "$check ${files[*]}" "xmllint --noout ${files[*]}" \
        --command-name z9k-check --command-name "xmllint --noout"
else
    time "$check" "${files[@]}" >/dev/null || true
    time xmllint --noout "${files[@]}"
fi
