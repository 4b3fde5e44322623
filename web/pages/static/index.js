// SPDX-License-Identifier: GPL-3.0-or-later
// The index's links carry the query string on (the broker a copy of the pages follows). Opened
// as index.html, from a copy hosted elsewhere, they go to the copy's files, and the program's
// own data, which a copy has not, are left out.
"use strict";

(() => {
    const copy = location.pathname.endsWith(".html");
    for (const link of document.querySelectorAll("a.page")) {
        const page = link.getAttribute("href");
        link.href = (copy ? page.slice(1) + ".html" : page) + location.search;
    }
    if (copy || new URLSearchParams(location.search).has("mqtt"))
        for (const item of document.querySelectorAll(".program"))
            item.hidden = true;
})();
