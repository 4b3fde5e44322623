// SPDX-License-Identifier: GPL-3.0-or-later
// The day's results, newest first, as the program lists them; a deleted one goes at once.
"use strict";

(() => {
    const list = document.getElementById("results");
    const empty = document.getElementById("empty");
    const offline = document.getElementById("offline");

    function entry(result) {
        const item = document.createElement("li");
        const n = document.createElement("span");
        n.className = "n";
        n.textContent = String(result.n);
        const text = document.createElement("span");
        text.className = "text";
        text.textContent = result.text || "";
        item.append(n, text);
        return item;
    }

    ZorvatFeed.connect({
        results(results) {
            list.replaceChildren(...results.slice().reverse().map(entry));
            empty.hidden = results.length > 0;
        },
        connected: on => { offline.hidden = on; },
    });
})();
