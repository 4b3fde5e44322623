#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# zorvat-d.exe from the portable folder under Wine, started with the board on the network for
# this machine only: a page, the font, the state and the feed are fetched over the loopback,
# and a request that is not a GET is refused.
# Usage: web_end_to_end.sh PROGRAM_FOLDER
# Expects WINEPREFIX of an initialised prefix; scripts/windows.sh --test runs it.
set -euo pipefail
folder=$1
source "$(dirname "${BASH_SOURCE[0]}")/wine_script.sh"
logs=(program:"$work/program.out")

start_xvfb 1280x1024

port=$((20000 + RANDOM % 20000))
url=http://127.0.0.1:$port
wineserver -k 2>/dev/null || true
(cd "$folder" && exec wine ./zorvat-d.exe --web "$port" --web-local) >"$work/program.out" 2>&1 &
pids+=($!)
wait_for 90 curl -sf -o "$work/state.json" "$url/stav.json" || fail "nothing served on $port"

python3 - "$work/state.json" <<'PY' || fail "the state is no snapshot"
import json, sys
state = json.load(open(sys.argv[1]))
assert state["type"] == "snapshot" and len(state["board"]["rows"]) == 4, state
PY
curl -sf "$url/" | grep -q '/vysledky' || fail "the index does not link the results"
curl -sf -o "$work/font.ttf" "$url/static/LiberationSans-Bold.ttf" || fail "no font"
cmp -s "$work/font.ttf" /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf ||
    fail "the font is not the built-in one"
[ "$(curl -s --path-as-is -o /dev/null -w '%{http_code}' "$url/../../windows/win.ini")" = 404 ] ||
    fail "a path outside the pages was not refused"
[ "$(curl -s -o /dev/null -w '%{http_code}' -X POST -d x "$url/stav.json")" = 405 ] ||
    fail "a POST was not refused"

# The feed: the snapshot first, then a pong for a ping.
python3 - "$port" <<'PY' || fail "the feed did not answer"
import json, os, socket, struct, sys

s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
s.sendall(b"GET /feed HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
          b"Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n")
head = b""
while b"\r\n\r\n" not in head:
    head += s.recv(1)
assert head.startswith(b"HTTP/1.1 101"), head

def exactly(n):
    got = b""
    while len(got) < n:
        part = s.recv(n - len(got))
        assert part, "closed"
        got += part
    return got

def message():
    while True:
        b0, b1 = exactly(2)
        n = b1 & 0x7F
        if n == 126:
            n = struct.unpack(">H", exactly(2))[0]
        elif n == 127:
            n = struct.unpack(">Q", exactly(8))[0]
        payload = exactly(n)
        if b0 & 0x0F == 1:
            return json.loads(payload)

assert message()["type"] == "snapshot"
ping = b'{"type":"ping","clientMs":42}'
mask = os.urandom(4)
s.sendall(bytes([0x81, 0x80 | len(ping)]) + mask + bytes(c ^ mask[i % 4] for i, c in enumerate(ping)))
pong = message()
assert pong["type"] == "pong" and pong["clientMs"] == 42, pong
PY

echo "web end-to-end passed (port $port)"
