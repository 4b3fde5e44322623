#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# zorvat-d.exe from the portable folder under Wine, started publishing to a mosquitto of this
# test's own on the loopback: a late subscriber gets the retained status, board and results,
# and the last will says "offline" once the program is killed.
# Usage: mqtt_end_to_end.sh PROGRAM_FOLDER
# Expects WINEPREFIX of an initialised prefix; scripts/windows.sh --test runs it.
set -euo pipefail
folder=$1
source "$(dirname "${BASH_SOURCE[0]}")/wine_script.sh"
logs=(program:"$work/program.out")

# The retained payload of topic, or nothing after a second.
retained() {
    mosquitto_sub -h 127.0.0.1 -p "$port" -t "$1" -C 1 -W 1 --retained-only 2>/dev/null || true
}

start_xvfb 1280x1024

port=$((20000 + RANDOM % 20000))
printf 'persistence false\nlog_dest none\nlistener %d 127.0.0.1\nallow_anonymous true\n' \
    "$port" >"$work/mosquitto.conf"
mosquitto -c "$work/mosquitto.conf" &
pids+=($!)

wineserver -k 2>/dev/null || true
(cd "$folder" && exec wine ./zorvat-d.exe --mqtt "mqtt://127.0.0.1:$port/zkouska/windows") \
    >"$work/program.out" 2>&1 &
pids+=($!)
online() { [ "$(retained zkouska/windows/status)" = online ]; }
wait_for 90 online || fail "no \"online\" from the program"

retained zkouska/windows/board >"$work/board.json"
retained zkouska/windows/results >"$work/results.json"
python3 - "$work/board.json" "$work/results.json" <<'PY' || fail "the retained state is wrong"
import json, sys
board = json.load(open(sys.argv[1]))
results = json.load(open(sys.argv[2]))
assert board["type"] == "board" and len(board["board"]["rows"]) == 4, board
assert results["type"] == "results" and results["results"] == [], results
PY

wineserver -k
offline() { [ "$(retained zkouska/windows/status)" = offline ]; }
wait_for 20 offline || fail "the last will did not say \"offline\""

echo "mqtt end-to-end passed (port $port)"
