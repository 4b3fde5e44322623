// SPDX-License-Identifier: GPL-3.0-or-later
// The board page: team name, four rows, the START banner and the moving text, laid out as the
// board window lays itself out, for whatever size the browser window has.
"use strict";

(() => {
    // The window's strip moves its text one pixel per frame of a 16 ms timer.
    const STRIP_MS_PER_PIXEL = 16;
    // The strip starts the text again once it is this far out on the left, per character.
    const STRIP_PIXELS_PER_CHARACTER = 35;

    const $ = id => document.getElementById(id);
    const team = $("team");
    const captions = [0, 1, 2, 3].map(i => $("caption" + i));
    const times = [0, 1, 2, 3].map(i => $("time" + i));
    const banner = $("banner");
    const strip = $("strip");
    const stripText = $("stripText");
    const offline = $("offline");
    const measure = BoardLayout.measurer();

    let board = null;
    let scroll = 0;
    let scrollMs = 0;
    let stripFrame = 0;

    function place(element, [left, top, width, height]) {
        Object.assign(element.style, {left: left + "px", top: top + "px", width: width + "px",
                                      height: height + "px", lineHeight: height + "px"});
    }

    function setText(element, text) {
        text = text || "";
        if (element.textContent !== text)
            element.textContent = text;
    }

    function lay() {
        if (!board)
            return;
        const W = window.innerWidth;
        const H = window.innerHeight;
        const l = BoardLayout.compute(W, H, board.team || "",
                                      BoardLayout.longestCaption(board.captions || []), measure);
        team.style.font = BoardLayout.fontOf(l.teamPt);
        place(team, [0, 0, W, l.hS]);
        place(banner, [0, l.hS, W, 120]);
        const rowFont = BoardLayout.fontOf(l.f);
        for (let k = 1; k <= 4; ++k) {
            const at = BoardLayout.rowPlace(l, W, k);
            captions[k - 1].style.font = rowFont;
            times[k - 1].style.font = rowFont;
            place(captions[k - 1], at.caption);
            place(times[k - 1], at.time);
        }
        place(strip, [0, BoardLayout.stripTop(l), W, l.stripH]);
        stripText.style.font = BoardLayout.fontOf(l.stripPt);
    }

    function stripStep(now) {
        stripFrame = requestAnimationFrame(stripStep);
        const steps = Math.floor((now - scrollMs) / STRIP_MS_PER_PIXEL);
        if (steps <= 0)
            return;
        scrollMs += steps * STRIP_MS_PER_PIXEL;
        scroll -= steps;
        const text = board.movingText || "";
        if (scroll < -STRIP_PIXELS_PER_CHARACTER * text.length)
            scroll = strip.clientWidth;
        stripText.style.transform = "translateX(" + scroll + "px)";
    }

    // Hidden while it is being edited; shown again, the text comes in from the right edge; a
    // text replaced while shown starts at the left edge.
    function showMovingText(before) {
        const shown = board.movingTextShown !== false;
        strip.hidden = !shown;
        cancelAnimationFrame(stripFrame);
        stripFrame = 0;
        if (!shown)
            return;
        setText(stripText, board.movingText);
        scroll = before && before.movingTextShown === false ? strip.clientWidth : 0;
        stripText.style.transform = "translateX(" + scroll + "px)";
        if (board.movingText) {
            scrollMs = performance.now();
            stripFrame = requestAnimationFrame(stripStep);
        }
    }

    function follow(next) {
        const before = board;
        board = next;
        setText(team, next.team);
        const rows = next.rows || [];
        for (let r = 0; r < 4; ++r) {
            setText(captions[r], rows[r] && rows[r].caption);
            setText(times[r], rows[r] && rows[r].time);
        }
        banner.hidden = !next.startBanner;
        if (!before || before.team !== next.team ||
            JSON.stringify(before.captions) !== JSON.stringify(next.captions))
            lay();
        if (!before || before.movingText !== next.movingText ||
            before.movingTextShown !== next.movingTextShown)
            showMovingText(before);
    }

    ZorvatFeed.connect({
        board: follow,
        connected: on => { offline.hidden = on; },
    });
    window.addEventListener("resize", lay);
    // Measured before the board's font is in, the layout would be another font's.
    document.fonts.load(BoardLayout.fontOf(10)).then(lay, lay);
})();
