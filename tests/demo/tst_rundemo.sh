#!/usr/bin/env bash
# The start-up of ./dev run: demo/run-demo starts the simulated demo sensor and the program, and
# whichever way the run ends (a signal to the script, the program quitting), both are gone
# afterwards, the run folder is removed and the user's settings are as they were.
#   tst_rundemo.sh SOURCE_DIR BUILD_DIR
set -uo pipefail

source_dir="$1"
build="$2"
if [[ -z "${DISPLAY:-}" ]]; then
    echo "SKIP: no display (./dev test provides one)"
    exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The program's settings and log live in this home, which holds a user's stored settings.
export HOME="$work/home"
export TMPDIR="$work/tmp"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export PARVELLA_SYSTEM_PORTS=0
unset PARVELLA_EXTRA_PORTS PARVELLA_EXTRA_IODD_FOLDERS
settings="$XDG_CONFIG_HOME/Norvane Messtechnik GmbH/parvellaapp.conf"
log="$XDG_DATA_HOME/Norvane Messtechnik GmbH/parvellaapp/parvella.log"
mkdir -p "$TMPDIR" "$HOME/IODDs" "$(dirname "$settings")"
printf '[iodd]\nsearchPath=%s\n' "$HOME/IODDs" >"$settings"
cp "$settings" "$work/settings.before"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Waits up to 30 s (a loaded machine) for a condition.
wait_for() {
    local i
    for i in $(seq 300); do
        if eval "$1"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

child_pid() {
    ps -o pid=,comm= --ppid "$1" | awk -v name="$2" '$2 == name { print $1 }'
}

launcher=""
simulator=""
program=""
start() {
    rm -f "$log"
    env --default-signal=INT "$source_dir/demo/run-demo" --build "$build" "$build/parvellaapp" \
        >"$work/run.log" 2>&1 &
    launcher=$!
    wait_for '[[ -n "$(child_pid "$launcher" mavrosim)" && -n "$(child_pid "$launcher" parvellaapp)" ]]' ||
        {
            fail "the simulator and the program did not both start"
            cat "$work/run.log"
            return 1
        }
    simulator="$(child_pid "$launcher" mavrosim)"
    program="$(child_pid "$launcher" parvellaapp)"
    # The program's catalogue has read the demo IODD folder besides the empty user folder.
    wait_for 'grep -q "IODDS found: 1" "$log" 2>/dev/null' ||
        fail "the program's catalogue did not find the demo IODD"
    local environment
    environment="$(tr '\0' '\n' <"/proc/$program/environ")"
    local link
    link="$(sed -n 's/^PARVELLA_EXTRA_PORTS=//p' <<<"$environment")"
    [[ -L "$link" && "$(readlink "$link")" == /dev/pts/* ]] ||
        fail "PARVELLA_EXTRA_PORTS does not name the simulator's terminal: '$link'"
    grep -qx "PARVELLA_EXTRA_IODD_FOLDERS=$build/demo" <<<"$environment" ||
        fail "the demo IODD folder is not offered to the program"
    # The simulator takes commands through the run folder's pipe, from one writer after another.
    local run_folder="${link%/*}"
    echo "event 0xE4 0x1800" >"$run_folder/control"
    echo "status" >"$run_folder/control"
    wait_for 'grep -q "^requests" "$run_folder/mavrosim.log"' &&
        grep -q "^event queued" "$run_folder/mavrosim.log" ||
        fail "the simulator did not answer the commands sent through the run folder"
}

# The launcher ends with the expected code, and nothing it started is left.
check_end() {
    local expected="$1" how="$2" code=0
    local i
    for i in $(seq 300); do
        kill -0 "$launcher" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$launcher" 2>/dev/null; then
        fail "$how: the script still runs"
        kill -KILL "$launcher"
    fi
    wait "$launcher" || code=$?
    [[ "$code" == "$expected" ]] || fail "$how: exit code $code, not $expected"
    kill -0 "$simulator" 2>/dev/null && fail "$how: the simulator still runs"
    kill -0 "$program" 2>/dev/null && fail "$how: the program still runs"
    compgen -G "$TMPDIR/parvella-demo.*" >/dev/null && fail "$how: the run folder is left"
    cmp -s "$settings" "$work/settings.before" || fail "$how: the user's settings changed"
    # Whatever failed, nothing of this run may outlive the test.
    kill -TERM "$program" "$simulator" 2>/dev/null
}

if start; then
    kill -TERM "$launcher"
    check_end 143 "SIGTERM to the script"
fi
if start; then
    kill -INT "$launcher"
    check_end 130 "SIGINT to the script"
fi
# The program ends on its own (its Exit and the window's close end the event loop as the
# program's own signal handling does).
if start; then
    kill -TERM "$program"
    check_end 0 "the program quits"
fi

if ((failures > 0)); then
    exit 1
fi
echo "PASS: the simulator and the program end together"
