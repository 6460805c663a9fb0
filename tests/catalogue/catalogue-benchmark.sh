#!/usr/bin/env bash
# Lays out copies of the IODD corpus as a user's search folder does and times the catalogue scan
# there against a full DOM parse and a read of the same bytes (bench_catalogue), and the
# time, peak memory and output of `parvella-iodd scan`. Run by hand, not in CI:
#   tests/catalogue/catalogue-benchmark.sh [FLAT_SIZES...]     (default 1000 2000 4000)
# Layouts: about 1,000 files in vendor subfolders (26 copies of each vendor folder), and one
# flat folder of each given number of IODD files with the corpus pictures beside them.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${BUILD_DIR:-$root/build}"
corpus="${PARVELLA_SHARED_DIR:-$root/../shared}/iodd-corpus"
bench="$build/tests/catalogue/bench_catalogue"
tool="$build/tools/parvella-iodd/parvella-iodd"
sizes=("$@")
((${#sizes[@]} > 0)) || sizes=(1000 2000 4000)

for program in "$bench" "$tool"; do
    [[ -x "$program" ]] || { echo "missing $program: build first" >&2; exit 1; }
done
[[ -d "$corpus" ]] || { echo "benchmark input missing: no corpus at $corpus" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

vendors="$work/vendors"
mkdir -p "$vendors"
for ((copy = 1; copy <= 26; copy++)); do
    for vendor in "$corpus"/*/; do
        cp -r "$vendor" "$vendors/$(printf '%03d' "$copy")-$(basename "$vendor")"
    done
done

mapfile -t iodds < <(find "$corpus" -mindepth 2 -maxdepth 2 -type f -iname '*.xml' | sort)
folders=("$vendors")
for size in "${sizes[@]}"; do
    flat="$work/flat-$size"
    mkdir -p "$flat"
    find "$corpus" -mindepth 2 -maxdepth 2 -type f ! -iname '*.xml' -exec cp {} "$flat" \;
    for ((i = 0; i < size; i++)); do
        source="${iodds[i % ${#iodds[@]}]}"
        cp "$source" "$flat/$(printf '%05d' "$i")-$(basename "$source")"
    done
    folders+=("$flat")
done

"$bench" "${folders[@]}"
for folder in "${folders[@]}"; do
    /usr/bin/time -f "%e %M" -o "$work/time" "$tool" scan "$folder" 2>/dev/null >"$work/out"
    read -r seconds kb <"$work/time"
    awk -v f="$(basename "$folder")" -v o="$(wc -c <"$work/out")" -v s="$seconds" -v k="$kb" \
        'BEGIN { printf "parvella-iodd scan %s: %.2f s, peak %.1f MB, %.1f MB of output\n", f, s, k / 1024, o / 1e6 }'
done
