// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <map>
#include <string>

namespace zorvat {

// A built-in file as the server sends it.
struct PageFile {
    QByteArray body;
    const char* mime;
};

// Every file compiled in under ":/web/", by the path it is served at: a page's ".html" is left
// off (index.html is "/"), everything else keeps its name ("/static/board.js").
std::map<std::string, PageFile> builtInPages();

} // namespace zorvat
