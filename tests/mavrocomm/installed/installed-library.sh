#!/bin/sh
# Installs the library from the build into a folder outside the project, builds a small C
# program against that copy with pkg-config only, and runs it against the simulated adapter.
#   installed-library.sh BUILD_DIR C_COMPILER MAVROSIM EXAMPLE_SOURCE
set -eu
build=$1
cc=$2
mavrosim=$3
example=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/mavrocomm-installed.XXXXXX")
simulator=
finish() {
    # Only the simulator this script started, by its process id.
    [ -n "$simulator" ] && kill "$simulator" 2>/dev/null && wait "$simulator" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT

cmake --install "$build" --component mavrocomm --prefix "$work/prefix" >/dev/null
export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
flags=$(pkg-config --cflags --libs mavrocomm)
libdir=$(pkg-config --variable=libdir mavrocomm)
echo "pkg-config: $flags (version $(pkg-config --modversion mavrocomm))"

cp "$example" "$work/example.c"
cd "$work"
# shellcheck disable=SC2086 # the flags are words
"$cc" -std=c11 -Wall -Wextra -Werror -o example example.c $flags

# The program must load the installed copy, not the one in the build tree.
loaded=$(LD_LIBRARY_PATH="$libdir" ldd ./example | grep libmavrocomm)
case "$loaded" in
*"$work/prefix/"*) echo "loads: $loaded" ;;
*) echo "loads the wrong library: $loaded" >&2; exit 1 ;;
esac

"$mavrosim" --link "$work/adapter" --port-delay 20 >"$work/simulator.log" 2>&1 </dev/null &
simulator=$!
tries=0
until [ -L "$work/adapter" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 250 ] || { echo "the simulator did not start" >&2; cat "$work/simulator.log" >&2; exit 1; }
    sleep 0.02
done

output=$(LD_LIBRARY_PATH="$libdir" ./example "$work/adapter")
echo "$output"
case "$output" in
"mavrocomm 2.0, adapter 4d56534d00000001, vendor Norvane Messtechnik GmbH") ;;
*) echo "unexpected output" >&2; exit 1 ;;
esac
