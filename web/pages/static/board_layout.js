// SPDX-License-Identifier: GPL-3.0-or-later
// The board window's layout rules for a browser window of W x H pixels: the same search, the
// same constants, the same fallbacks for small and very wide walls.
"use strict";

const BoardLayout = (() => {
    const LARGEST_ROW_POINTS = 2000;
    const SMALLEST_READABLE_POINTS = 6;
    const WIDEST_TIME = "000,000";
    const FAMILY = "ZorvatBoard";

    // Font sizes are in points, as the window's; a page has 96 pixels to the inch.
    function pixels(points) {
        return points * 96 / 72;
    }

    function fontOf(points) {
        return "bold " + pixels(points) + "px " + FAMILY;
    }

    // One line of text at a point size: its advance and the font's line height, both whole
    // pixels as the window measures them. Widths are kept per size and text, but only once the
    // board's font is in: until then the canvas measures a fallback font.
    function measurer() {
        const context = document.createElement("canvas").getContext("2d");
        const cache = new Map();
        return (text, points) => {
            const key = points + "\u0000" + text;
            let size = cache.get(key);
            if (!size) {
                if (cache.size > 4096)
                    cache.clear();
                context.font = fontOf(points);
                const m = context.measureText(text);
                const ascent = m.fontBoundingBoxAscent ?? pixels(points) * 0.905;
                const descent = m.fontBoundingBoxDescent ?? pixels(points) * 0.212;
                size = {width: Math.round(m.width), height: Math.round(ascent) + Math.round(descent)};
                if (document.fonts.check(context.font))
                    cache.set(key, size);
            }
            return size;
        };
    }

    function measurable(text) {
        return text ? text : " ";
    }

    function firstTooLarge(width, rowHeight, caption, measure) {
        let s = 1;
        for (; s <= LARGEST_ROW_POINTS; ++s) {
            const time = measure(WIDEST_TIME, s);
            if (time.width + measure(caption, s).width > width || rowHeight < time.height)
                break;
        }
        return s;
    }

    function largestFitting(text, from, measure, fits) {
        let pt = from;
        let size = measure(text, pt);
        while (pt > 1 && !fits(size))
            size = measure(text, --pt);
        return [pt, size];
    }

    function measureRows(l, caption, measure) {
        const time = measure(WIDEST_TIME, l.f);
        l.wC = measure(caption, l.f).width;
        l.wT = time.width;
        l.hR = time.height;
    }

    // The caption with the most characters; of equally long ones the first.
    function longestCaption(captions) {
        let longest = captions[0] || "";
        for (const c of captions.slice(1)) {
            if ((c || "").length > longest.length)
                longest = c;
        }
        return longest;
    }

    function compute(W, H, teamName, caption, measure) {
        const l = {teamPt: 0, hS: 0, f: 1, wC: 0, wT: 0, hR: 0, columns: 1, stripH: 80, stripPt: 50};
        const team = measurable(teamName);
        const namedPt = teamName.length <= 25 ? 70 : 35;
        let teamSize;
        [l.teamPt, teamSize] = largestFitting(team, namedPt, measure, t => t.width <= W);
        l.hS = teamSize.height;

        caption = measurable(caption);
        const s = firstTooLarge(W - 30, Math.trunc((H - 25 - l.hS - l.stripH) / 4), caption, measure);
        l.f = Math.max(1, s - 4);
        let out = l;
        if (l.f < SMALLEST_READABLE_POINTS) {
            // Name and strip leave the rows (next to) nothing: all three share the height.
            const shared = {...l};
            const room = Math.max(0, H - 25);
            const quarter = Math.trunc(room / 4);
            const withinQuarter = t => t.height <= quarter;
            [shared.teamPt, teamSize] = largestFitting(team, shared.teamPt, measure, withinQuarter);
            shared.hS = teamSize.height;
            shared.stripH = Math.min(shared.stripH, quarter);
            shared.stripPt = largestFitting(" ", shared.stripPt, measure, withinQuarter)[0];
            const rowHeight = Math.trunc((room - shared.hS - shared.stripH) / 4);
            shared.f = Math.max(1, firstTooLarge(W - 30, rowHeight, caption, measure) - 1);
            if (shared.f >= l.f)
                out = shared;
        }
        measureRows(out, caption, measure);

        if (W > 2 * H) {
            const s2 = firstTooLarge(Math.trunc(W / 2) - 30,
                                     Math.trunc((H - 25 - out.hS - out.stripH) / 2), caption, measure);
            if (s2 - 4 > out.f) {
                out.f = s2 - 4;
                out.columns = 2;
                measureRows(out, caption, measure);
            }
        }
        return out;
    }

    // Where row k (1 to 4) puts its caption and its time: [left, top, width, height] each.
    function rowPlace(l, W, k) {
        const rowsPerColumn = 4 / l.columns;
        const column = Math.trunc((k - 1) / rowsPerColumn);
        const left = column * Math.trunc(W / l.columns);
        const top = l.hS + ((k - 1) % rowsPerColumn) * l.hR;
        return {caption: [left + 10, top, l.wC, l.hR], time: [left + l.wC + 20, top, l.wT, l.hR]};
    }

    function stripTop(l) {
        return l.hS + (4 / l.columns) * l.hR;
    }

    return {compute, rowPlace, stripTop, longestCaption, measurer, fontOf, pixels, FAMILY};
})();
