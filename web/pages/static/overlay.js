// SPDX-License-Identifier: GPL-3.0-or-later
// The stream overlay: a lower third with the team, the running time, the splits and the final
// time. What it shows and where comes from the query string.
"use strict";

(() => {
    const PARTS = ["team", "time", "splits", "final"];
    const PLACES = ["bottom-left", "bottom-center", "bottom-right", "top-left", "top-center",
                    "top-right"];

    function options() {
        const q = new URLSearchParams(location.search);
        const asked = (q.get("show") || PARTS.join(",")).split(",").map(s => s.trim());
        const show = new Set(asked.filter(p => PARTS.includes(p)));
        const pos = PLACES.includes(q.get("pos")) ? q.get("pos") : "bottom-left";
        const scale = Math.min(4, Math.max(0.25, Number(q.get("scale")) || 1));
        return {show, pos, scale};
    }

    const o = options();
    const $ = id => document.getElementById(id);
    const panel = $("panel");
    const team = $("team");
    const time = $("time");
    const finals = $("finals");
    const splits = $("splits");
    panel.classList.add(o.pos);
    panel.style.setProperty("--scale", o.scale);

    let board = null;
    let results = [];
    // The start of the attempt the page saw run, and that attempt's results once listed.
    let attemptStart = null;
    let finalTexts = [];

    function setText(element, text) {
        text = text || "";
        if (element.textContent !== text)
            element.textContent = text;
    }

    function rowsTaken(b) {
        return (b.rows || []).filter(r => r && r.time);
    }

    function render() {
        if (!board)
            return;
        setText(team, o.show.has("team") ? board.team : "");
        team.hidden = !team.textContent;

        const final = o.show.has("final") && finalTexts.length > 0;
        finals.replaceChildren(...(final ? finalTexts : []).map(text => {
            const line = document.createElement("div");
            line.textContent = text;
            return line;
        }));
        finals.hidden = !final;
        time.hidden = final || !o.show.has("time") || (!running.running() && !time.textContent);

        const rows = o.show.has("splits") ? rowsTaken(board) : [];
        splits.replaceChildren(...rows.map(r => {
            const row = document.createElement("div");
            row.className = "split";
            const caption = document.createElement("span");
            caption.className = "caption";
            caption.textContent = r.caption || "";
            const value = document.createElement("span");
            value.className = "value";
            value.textContent = r.time;
            row.append(caption, value);
            return row;
        }));
        splits.hidden = rows.length === 0;
        panel.hidden = team.hidden && time.hidden && finals.hidden && splits.hidden;
    }

    const feed = ZorvatFeed.connect({
        board(next, message) {
            const clock = next.clock || {};
            const before = board;
            // The board clears at the device's reset; a new start begins a new attempt.
            const cleared = before && rowsTaken(before).length > 0 && rowsTaken(next).length === 0;
            const started = clock.running && clock.startWallMs !== attemptStart;
            if (cleared || started) {
                finalTexts = [];
                setText(time, "");
            }
            if (started)
                attemptStart = clock.startWallMs;
            board = next;
            running.follow(next, message);
            render();
        },
        results(list) {
            const grown = list.length > results.length &&
                results.every((r, i) => list[i] && list[i].text === r.text);
            if (grown && attemptStart !== null && finalTexts.length === 0 &&
                !(board && board.clock && board.clock.running))
                finalTexts = list.slice(results.length).map(r => r.text || "");
            results = list;
            render();
        },
    });
    const running = new RunningClock(time, feed);
})();
