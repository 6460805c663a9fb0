#!/usr/bin/env bash
# Fails when a C or C++ file of the tree differs from what clang-format makes of it (.clang-format
# at the root), and names each such file.
#   checkformat.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -co --exclude-standard '*.c' '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print)
fi
((${#files[@]} > 0)) || { echo "no sources found in $1"; exit 1; }
bad=0
for file in "${files[@]}"; do
    [[ -f "$file" ]] || continue
    if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
        echo "not formatted: $file (clang-format -i $file)"
        bad=$((bad + 1))
    fi
done
echo "${#files[@]} files checked, $bad not formatted"
((bad == 0))
