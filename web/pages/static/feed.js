// SPDX-License-Identifier: GPL-3.0-or-later
// The program's feed as the pages see it: one WebSocket, the snapshot first, then changes;
// reconnects by itself and estimates the offset of the program's clock from ping/pong.
"use strict";

const ZorvatFeed = (() => {
    const RETRY_FIRST_MS = 100;
    // A program that comes back is seen within a second.
    const RETRY_LAST_MS = 1000;
    const PING_EVERY_MS = 5000;
    // Pings sent right after connecting, so that the first estimate comes from several.
    const FIRST_PINGS = 5;
    const FIRST_PING_GAP_MS = 60;
    // A pong later than this means a dead link (e.g. Wi-Fi gone without a close).
    const PONG_DEADLINE_MS = 4000;
    // Samples kept; the one with the shortest round trip wins.
    const SAMPLES_KEPT = 12;

    function clientNowMs() {
        return performance.timeOrigin + performance.now();
    }

    function feedUrl() {
        const scheme = location.protocol === "https:" ? "wss:" : "ws:";
        return scheme + "//" + location.host + "/feed";
    }

    // handlers: board(board, message), results(list, message), connected(bool); any may be
    // missing.
    function connect(handlers) {
        const call = (name, ...args) => handlers[name] && handlers[name](...args);
        const samples = [];
        let socket = null;
        let retryMs = RETRY_FIRST_MS;
        let pingTimer = 0;
        let pongTimer = 0;
        let connected = false;

        function setConnected(on) {
            if (on !== connected) {
                connected = on;
                call("connected", on);
            }
        }

        function addSample(clientMs, serverMs) {
            const now = clientNowMs();
            const roundTrip = now - clientMs;
            if (roundTrip < 0)
                return;
            samples.push({roundTrip, offset: serverMs - (clientMs + now) / 2});
            if (samples.length > SAMPLES_KEPT)
                samples.shift();
        }

        function ping() {
            if (!socket || socket.readyState !== WebSocket.OPEN)
                return;
            socket.send(JSON.stringify({type: "ping", clientMs: clientNowMs()}));
            if (!pongTimer)
                pongTimer = setTimeout(() => socket && socket.close(), PONG_DEADLINE_MS);
        }

        function onMessage(event) {
            let m;
            try {
                m = JSON.parse(event.data);
            } catch (e) {
                return;
            }
            if (!m || typeof m !== "object")
                return;
            switch (m.type) {
            case "pong":
                clearTimeout(pongTimer);
                pongTimer = 0;
                if (typeof m.clientMs === "number" && typeof m.serverMs === "number")
                    addSample(m.clientMs, m.serverMs);
                break;
            case "snapshot":
                setConnected(true);
                if (m.board)
                    call("board", m.board, m);
                if (Array.isArray(m.results))
                    call("results", m.results, m);
                break;
            case "board":
                if (m.board)
                    call("board", m.board, m);
                break;
            case "results":
                if (Array.isArray(m.results))
                    call("results", m.results, m);
                break;
            }
        }

        function stopTimers() {
            clearInterval(pingTimer);
            clearTimeout(pongTimer);
            pingTimer = pongTimer = 0;
        }

        function open() {
            socket = new WebSocket(feedUrl());
            socket.onopen = () => {
                retryMs = RETRY_FIRST_MS;
                for (let i = 0; i < FIRST_PINGS; ++i)
                    setTimeout(ping, i * FIRST_PING_GAP_MS);
                pingTimer = setInterval(ping, PING_EVERY_MS);
            };
            socket.onmessage = onMessage;
            socket.onclose = () => {
                stopTimers();
                socket = null;
                setConnected(false);
                setTimeout(open, retryMs);
                retryMs = Math.min(retryMs * 2, RETRY_LAST_MS);
            };
        }

        open();
        return {
            // The program's wall clock now, as well as it is known; the page's own clock until
            // the first pong.
            serverNowMs() {
                let best = null;
                for (const s of samples) {
                    if (!best || s.roundTrip < best.roundTrip)
                        best = s;
                }
                return clientNowMs() + (best ? best.offset : 0);
            },
            isConnected: () => connected,
        };
    }

    return {connect};
})();
