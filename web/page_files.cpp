// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_files.h"

#include <QDirIterator>
#include <QFile>

namespace zorvat {

namespace {

const char* mimeOf(const QString& name) {
    // Suffixes are matched case-sensitively and the first match wins; ".json" is safe from ".js"
    // because "x.json" does not end in ".js".
    static const std::pair<const char*, const char*> types[] = {
        {".html", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".json", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".ttf", "font/ttf"},
        {".woff2", "font/woff2"},
        {".txt", "text/plain; charset=utf-8"},
    };
    for (const auto& [suffix, mime] : types)
        if (name.endsWith(QLatin1String(suffix)))
            return mime;
    // Any unlisted suffix is served as plain bytes.
    return "application/octet-stream";
}

QString servedPath(QString relative) {
    // "tabule.html" becomes "/tabule" and "index.html" becomes "/". Only an "index" at the top is
    // cleared, so "static/index.html" becomes "/static/index".
    if (relative.endsWith(QLatin1String(".html"))) {
        relative.chop(5);
        if (relative == QLatin1String("index"))
            relative.clear();
    }
    return QLatin1Char('/') + relative;
}

} // namespace

std::map<std::string, PageFile> builtInPages() {
    const QString root = QStringLiteral(":/web/");
    std::map<std::string, PageFile> pages;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        QFile f(name);
        // A file that cannot be opened is left out, so it is not served at all.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Keyed by the served path, so a request looks its file up by URL alone.
        pages[servedPath(name.mid(root.size())).toStdString()] = {f.readAll(), mimeOf(name)};
    }
    return pages;
}

} // namespace zorvat
