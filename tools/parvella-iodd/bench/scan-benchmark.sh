#!/usr/bin/env bash
# Times `parvella-iodd scan` over many copies of the IODD corpus against a full DOM parse of
# the same files, and reports files per second and peak memory of both. Run by hand, not in CI:
#   tools/parvella-iodd/bench/scan-benchmark.sh [COPIES]     (default 26 copies, ~1000 files)
# Needs a build (./dev build); PARVELLA_SHARED_DIR points elsewhere than ../shared if needed.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="${BUILD_DIR:-$root/build}"
corpus="${PARVELLA_SHARED_DIR:-$root/../shared}/iodd-corpus"
copies="${1:-26}"
scan="$build/tools/parvella-iodd/parvella-iodd"
dom="$build/tools/parvella-iodd/parvella-iodd-domparse"

for program in "$scan" "$dom"; do
    [[ -x "$program" ]] || { echo "missing $program: run ./dev build" >&2; exit 1; }
done
[[ -d "$corpus" ]] || { echo "no corpus at $corpus" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The catalogue reads the search folder and its immediate subfolders, so every vendor folder
# of every copy becomes one subfolder.
for ((copy = 1; copy <= copies; copy++)); do
    for vendor in "$corpus"/*/; do
        cp -r "$vendor" "$work/$(printf '%03d' "$copy")-$(basename "$vendor")"
    done
done
files="$(find "$work" -mindepth 1 -maxdepth 2 -type f -iname '*.xml' | wc -l)"
bytes="$(find "$work" -mindepth 1 -maxdepth 2 -type f -iname '*.xml' -printf '%s\n' |
    awk '{ s += $1 } END { print s }')"

# Both runs read from the page cache: one untimed pass first.
"$scan" scan "$work" >/dev/null
"$dom" "$work" >/dev/null

measure() {
    local log="$work/time.log"
    /usr/bin/time -v "$@" >"$work/out" 2>"$log"
    local seconds kb
    seconds="$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0;
        for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$log")"
    kb="$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$log")"
    echo "$seconds $kb"
}

read -r scan_s scan_kb < <(measure "$scan" scan "$work")
lines="$(wc -l <"$work/out")"
read -r dom_s dom_kb < <(measure "$dom" "$work")
dom_result="$(cat "$work/out")"

awk -v files="$files" -v bytes="$bytes" -v lines="$lines" -v dom_result="$dom_result" \
    -v ss="$scan_s" -v sk="$scan_kb" -v ds="$dom_s" -v dk="$dom_kb" 'BEGIN {
    printf "IODD files: %d (%.1f MB), catalogue lines printed: %d, DOM: %s\n",
        files, bytes / 1e6, lines, dom_result
    printf "parvella-iodd scan: %.2f s, %.0f files/s, peak %.1f MB\n", ss, files / ss, sk / 1024
    printf "QDomDocument parse: %.2f s, %.0f files/s, peak %.1f MB\n", ds, files / ds, dk / 1024
    printf "scan is %.1f times as fast, with %.2f of the peak memory\n", ds / ss, sk / dk
}'
