#!/bin/sh
# Builds example.c against the library installed in PREFIX, once with pkg-config only and once
# as a CMake project with find_package(mavrocomm), checks that each program loads PREFIX's
# library, and runs both against the simulated adapter.
#   run-example.sh PREFIX C_COMPILER MAVROSIM EXAMPLE_SOURCE
set -eu
prefix=$1
cc=$2
mavrosim=$3
example=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/mavrocomm-example.XXXXXX")
simulator=
finish() {
    # Only the simulator this script started, by its process id.
    [ -n "$simulator" ] && kill "$simulator" 2>/dev/null && wait "$simulator" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT

pc_file=$(find "$prefix" -name mavrocomm.pc)
[ -n "$pc_file" ] || { echo "no mavrocomm.pc below $prefix" >&2; exit 1; }
export PKG_CONFIG_PATH="$(dirname "$pc_file")"
flags=$(pkg-config --cflags --libs mavrocomm)
libdir=$(pkg-config --variable=libdir mavrocomm)
echo "pkg-config: $flags (version $(pkg-config --modversion mavrocomm))"

mkdir "$work/pkg-config" "$work/cmake"
cp "$example" "$work/pkg-config/example.c"
# shellcheck disable=SC2086 # the flags are words
(cd "$work/pkg-config" && "$cc" -std=c11 -Wall -Wextra -Werror -o example example.c $flags)

cp "$example" "$work/cmake/example.c"
cat >"$work/cmake/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.16)
project(example C)
find_package(mavrocomm 2 REQUIRED)
add_executable(example example.c)
target_compile_options(example PRIVATE -Wall -Wextra -Werror)
target_link_libraries(example PRIVATE mavrocomm::mavrocomm)
PROJECT
cmake -S "$work/cmake" -B "$work/cmake/build" -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_PREFIX_PATH="$prefix" >"$work/cmake.log" 2>&1 ||
    { cat "$work/cmake.log" >&2; exit 1; }
cmake --build "$work/cmake/build" >>"$work/cmake.log" 2>&1 || { cat "$work/cmake.log" >&2; exit 1; }
echo "cmake: found $(sed -n 's/^mavrocomm_DIR:PATH=//p' "$work/cmake/build/CMakeCache.txt")"

"$mavrosim" --link "$work/adapter" --port-delay 20 >"$work/simulator.log" 2>&1 </dev/null &
simulator=$!
tries=0
until [ -L "$work/adapter" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 250 ] || { echo "the simulator did not start" >&2; cat "$work/simulator.log" >&2; exit 1; }
    sleep 0.02
done

for program in "$work/pkg-config/example" "$work/cmake/build/example"; do
    # The program must load the copy in PREFIX, not the one in the build tree.
    loaded=$(LD_LIBRARY_PATH="$libdir" ldd "$program" | grep libmavrocomm)
    case "$loaded" in
    *"$prefix/"*) echo "loads: $loaded" ;;
    *) echo "$program loads the wrong library: $loaded" >&2; exit 1 ;;
    esac
    output=$(LD_LIBRARY_PATH="$libdir" "$program" "$work/adapter")
    echo "$output"
    case "$output" in
    "mavrocomm 2.0, adapter 4d56534d00000001, vendor Norvane Messtechnik GmbH") ;;
    *) echo "unexpected output" >&2; exit 1 ;;
    esac
done
