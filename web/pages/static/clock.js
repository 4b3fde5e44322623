// SPDX-License-Identifier: GPL-3.0-or-later
// The running time as the program writes it: whole seconds, a comma and the decimals, the
// last digit cut rather than rounded; nothing below zero.
"use strict";

function runningTimeText(elapsedMs, decimals) {
    const ms = Math.max(0, Math.floor(elapsedMs));
    const fraction = String(ms % 1000).padStart(3, "0");
    return Math.floor(ms / 1000) + "," + (decimals === 3 ? fraction : fraction.slice(0, 2));
}

// Keeps one element showing the running time of the board's clock, redrawn on every animation
// frame while the clock runs. When it stops, the time at the stop stays until show() is told
// otherwise.
class RunningClock {
    constructor(element, feed) {
        this.element = element;
        this.feed = feed;
        this.clock = null;
        this.decimals = 2;
        this.frame = 0;
    }

    // board: the feed's board; message: the message it came in (its serverMs dates a stop).
    follow(board, message) {
        const clock = board.clock || {};
        const was = this.clock;
        this.clock = clock;
        this.decimals = board.decimals === 3 ? 3 : 2;
        if (clock.running) {
            if (!this.frame)
                this.frame = requestAnimationFrame(() => this.draw());
            return;
        }
        cancelAnimationFrame(this.frame);
        this.frame = 0;
        // A live stop: the program's instant of it is the message's.
        if (was && was.running && was.startWallMs === clock.startWallMs)
            this.put(runningTimeText(message.serverMs - clock.startWallMs, this.decimals));
    }

    draw() {
        this.frame = requestAnimationFrame(() => this.draw());
        this.put(runningTimeText(this.feed.serverNowMs() - this.clock.startWallMs, this.decimals));
    }

    put(text) {
        if (this.element.textContent !== text)
            this.element.textContent = text;
    }

    running() {
        return !!(this.clock && this.clock.running);
    }
}
