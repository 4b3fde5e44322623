# SPDX-License-Identifier: GPL-3.0-or-later
# What the Wine scripts share, sourced by each: a work folder and the background processes of
# this run, cleaned up at exit with Wine's own; fail with the logs named in $logs; a private X
# server; waiting.
work=$(mktemp -d)
pids=()
# "prefix:file" pairs shown when the script fails.
logs=()

cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wineserver -k 2>/dev/null || true
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    local log
    echo "FAIL: $*" >&2
    for log in "${logs[@]}"; do
        [ -f "${log#*:}" ] && sed "s/^/${log%%:*}: /" "${log#*:}" >&2
    done
    exit 1
}

# A private X server of the size given (WIDTHxHEIGHT) on the first free display from :90,
# as DISPLAY.
start_xvfb() {
    local display=90
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
        display=$((display + 1))
    done
    Xvfb ":$display" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=:$display
    wait_for 10 xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
