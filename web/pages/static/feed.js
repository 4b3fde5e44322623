// SPDX-License-Identifier: GPL-3.0-or-later
// The program's feed as the pages see it: the board and the results list, the link's state and
// an estimate of the program's clock. Two ways in, one set of callbacks: the program's own
// WebSocket (the snapshot first, then changes, pings for the clock), or, when the query string
// names one (?mqtt=ws[s]://host:port/path&topic=prefix), an MQTT broker the program publishes
// to, for a copy of the pages hosted anywhere. Both reconnect by themselves.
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
    // The broker's keep-alive, in seconds: a dead link to it is noticed within a few.
    const BROKER_KEEPALIVE_S = 3;
    // The MQTT client lies beside this script, loaded only when a broker is asked for.
    const here = document.currentScript ? document.currentScript.src : location.href;

    function clientNowMs() {
        return performance.timeOrigin + performance.now();
    }

    function feedUrl() {
        const scheme = location.protocol === "https:" ? "wss:" : "ws:";
        return scheme + "//" + location.host + "/feed";
    }

    function parse(text) {
        try {
            const m = JSON.parse(text);
            return m && typeof m === "object" ? m : null;
        } catch (e) {
            return null;
        }
    }

    // The broker the query string names, or null when it names none. A broker asked for but
    // unusable (not ws: or wss:, no topic, a wildcard in it) gives {url: null}: the page then
    // stays disconnected rather than follow something else.
    function brokerOf(search) {
        const q = new URLSearchParams(search);
        if (!q.has("mqtt"))
            return null;
        let url = null;
        try {
            url = new URL(q.get("mqtt"));
        } catch (e) {
        }
        const topic = (q.get("topic") || "").replace(/^\/+|\/+$/g, "");
        const usable = url && (url.protocol === "ws:" || url.protocol === "wss:") && topic &&
                       !/[+#]/.test(topic);
        return {url: usable ? url.href : null, topic};
    }

    // What both ways in share: the callbacks and the link's state.
    function pageLink(handlers) {
        const call = (name, ...args) => handlers[name] && handlers[name](...args);
        let connected = false;
        return {
            setConnected(on) {
                if (on !== connected) {
                    connected = on;
                    call("connected", on);
                }
            },
            isConnected: () => connected,
            board(m) {
                if (m.board && typeof m.board === "object")
                    call("board", m.board, m);
            },
            results(m) {
                if (Array.isArray(m.results))
                    call("results", m.results, m);
            },
        };
    }

    function followProgram(link) {
        const samples = [];
        let socket = null;
        let retryMs = RETRY_FIRST_MS;
        let pingTimer = 0;
        let pongTimer = 0;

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
            const m = parse(event.data);
            if (!m)
                return;
            switch (m.type) {
            case "pong":
                clearTimeout(pongTimer);
                pongTimer = 0;
                if (typeof m.clientMs === "number" && typeof m.serverMs === "number")
                    addSample(m.clientMs, m.serverMs);
                break;
            case "snapshot":
                link.setConnected(true);
                link.board(m);
                link.results(m);
                break;
            case "board":
                link.board(m);
                break;
            case "results":
                link.results(m);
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
                link.setConnected(false);
                setTimeout(open, retryMs);
                retryMs = Math.min(retryMs * 2, RETRY_LAST_MS);
            };
        }

        open();
        // The program's wall clock now, as well as it is known; the page's own clock until the
        // first pong.
        return () => {
            let best = null;
            for (const s of samples) {
                if (!best || s.roundTrip < best.roundTrip)
                    best = s;
            }
            return clientNowMs() + (best ? best.offset : 0);
        };
    }

    // Retained board and results come at once on subscribing, the status says whether the
    // program is there. Nothing goes back to the program, so its clock is judged from the
    // messages alone: one that comes live (not retained) was made serverMs at the program and
    // took some latency to arrive, so serverMs - arrival is the offset less that latency; the
    // largest of the recent ones is the closest. Until one comes, the page's own clock.
    function followBroker(broker, link) {
        const offsets = [];
        let brokerUp = false;
        let programUp = false;
        const update = () => link.setConnected(brokerUp && programUp);
        const topics = {
            board: broker.topic + "/board",
            results: broker.topic + "/results",
            status: broker.topic + "/status",
        };
        const decoder = new TextDecoder();

        function onMessage(topic, payload, packet) {
            const text = decoder.decode(payload);
            if (topic === topics.status) {
                programUp = text === "online";
                update();
                return;
            }
            const m = parse(text);
            if (!m)
                return;
            if (!packet.retain && typeof m.serverMs === "number") {
                offsets.push(m.serverMs - clientNowMs());
                if (offsets.length > SAMPLES_KEPT)
                    offsets.shift();
            }
            if (topic === topics.board && m.type === "board")
                link.board(m);
            else if (topic === topics.results && m.type === "results")
                link.results(m);
        }

        function start() {
            const client = mqtt.connect(broker.url, {
                reconnectPeriod: RETRY_LAST_MS,
                connectTimeout: PONG_DEADLINE_MS,
                keepalive: BROKER_KEEPALIVE_S,
                resubscribe: false,
            });
            // Subscribed anew on every connection, so the retained state comes again.
            client.on("connect", () => {
                brokerUp = true;
                client.subscribe(Object.values(topics), {qos: 0});
                update();
            });
            client.on("close", () => {
                brokerUp = programUp = false;
                update();
            });
            client.on("message", onMessage);
        }

        if (broker.url) {
            const script = document.createElement("script");
            script.src = new URL("mqtt.min.js", here).href;
            script.onload = start;
            document.head.append(script);
        }
        return () => clientNowMs() + (offsets.length ? Math.max(...offsets) : 0);
    }

    // handlers: board(board, message), results(list, message), connected(bool); any may be
    // missing.
    function connect(handlers) {
        const link = pageLink(handlers);
        const broker = brokerOf(location.search);
        const serverNowMs = broker ? followBroker(broker, link) : followProgram(link);
        // A broker that cannot be asked is a link that is down from the start.
        if (broker && !broker.url && handlers.connected)
            handlers.connected(false);
        return {serverNowMs, isConnected: link.isConnected};
    }

    return {connect};
})();
