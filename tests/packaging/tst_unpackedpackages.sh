#!/usr/bin/env bash
# The packages' files at work outside the build: unpacked into a temporary root with
# dpkg-deb -x, the programs load the unpacked library and answer --version and --help,
# parvella-iodd shows the unpacked demo IODD, parvella-device lists the demo sensor that the
# unpacked parvella-demo plays with the unpacked mavrosim, and the example program builds
# against the unpacked -dev package and runs.
#   tst_unpackedpackages.sh SOURCE_DIR BUILD_DIR C_COMPILER
set -uo pipefail

source_dir="$1"
build="$2"
cc="$3"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
for deb in "$build"/packages/*.deb; do
    dpkg-deb -x "$deb" "$root" || fail "cannot unpack $deb"
done
bin="$root/usr/bin"
demo="$root/usr/share/parvella/demo"
libdir="$(dirname "$(find "$root" -name 'libmavrocomm.so.*' -type f)")"
export LD_LIBRARY_PATH="$libdir"
# Nothing of the user's or of the build: a home of its own, no extra ports or folders.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen PARVELLA_SYSTEM_PORTS=0
unset PARVELLA_EXTRA_PORTS PARVELLA_EXTRA_IODD_FOLDERS MAVROCOMM_TRACE
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

echo "== programs"
version="$(dpkg-deb -f "$build"/packages/parvella_*.deb Version)"
for program in parvellaapp parvella-iodd parvella-device mavrosim parvella-demo; do
    answer="$("$bin/$program" --version 2>&1)"
    echo "$answer" | head -1
    [[ "$(echo "$answer" | head -1)" == "$program $version" ]] ||
        fail "$program --version says \"$answer\""
    help="$("$bin/$program" --help 2>&1)" || fail "$program --help fails"
    [[ "$help" == "Usage: $program "* ]] || fail "$program --help begins \"${help:0:60}\""
    if [[ "$program" != parvella-demo ]]; then
        loaded="$(ldd "$bin/$program" | grep -E 'libmavrocomm|not found' || true)"
        if [[ "$program" == mavrosim ]]; then
            # The simulator checks the library's telegrams and must not use it.
            [[ -z "$loaded" ]] || fail "mavrosim links: $loaded"
        else
            [[ "$loaded" == *"$libdir/libmavrocomm.so.2"* ]] || fail "$program loads: $loaded"
        fi
    fi
done

echo "== parvella-iodd show"
iodd="$demo/Norvane-SmartSensor-20261222-IODD1.1.xml"
# The JSON without the blanks of its layout, so that the keys read the same in either form.
compact() { tr -d '\n' | sed 's/  *"/"/g; s/": /":/g'; }
shown="$("$bin/parvella-iodd" show "$iodd" --lang de 2>"$work/show.err" | compact)" || {
    fail "parvella-iodd show fails: $(cat "$work/show.err")"
}
for expected in '"version":"V1.0.0"' '"language":"de"' '"default":"SmartSensor NV-SS24"' \
    '"id":"P_SmartSensor"' '"code":6144'; do
    [[ "$shown" == *"$expected"* ]] || fail "parvella-iodd show lacks $expected"
done
echo "${shown:0:200}..."

echo "== parvella-device list beside the demo sensor of parvella-demo"
mkdir "$work/tmp"
listed="$(TMPDIR="$work/tmp" "$bin/parvella-demo" "$bin/parvella-device" list --iodd-folder "$demo" \
    2>"$work/demo.err" | compact)" ||
    fail "parvella-demo parvella-device list fails: $(cat "$work/demo.err")"
echo "$listed"
for expected in '"identified":true' '"productName":"SmartSensor NV-SS24"' "\"ioddPath\":\"$iodd\""; do
    [[ "$listed" == *"$expected"* ]] || fail "the list lacks $expected"
done
leftover="$(ls -A "$work/tmp")"
[[ -z "$leftover" ]] || fail "parvella-demo left behind: $leftover"

echo "== example.c against libmavrocomm-dev"
sh "$source_dir/tests/mavrocomm/installed/run-example.sh" "$root/usr" "$cc" "$bin/mavrosim" \
    "$source_dir/tests/mavrocomm/installed/example.c" || fail "the example does not build or run"

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks of the unpacked packages passed"
