#!/bin/sh
# Installs the library from the build into a folder outside the project, then builds a small
# C program against that copy and runs it against the simulated adapter (run-example.sh).
#   installed-library.sh BUILD_DIR C_COMPILER MAVROSIM EXAMPLE_SOURCE
set -eu
build=$1

work=$(mktemp -d "${TMPDIR:-/tmp}/mavrocomm-installed.XXXXXX")
trap 'rm -rf "$work"' EXIT

for component in mavrocomm mavrocomm-dev; do
    cmake --install "$build" --component "$component" --prefix "$work/prefix" >/dev/null
done
sh "$(dirname "$0")/run-example.sh" "$work/prefix" "$2" "$3" "$4"
