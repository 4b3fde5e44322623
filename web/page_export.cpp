// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_export.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zorvat {

namespace {

// A link where a file or a folder of ours goes is removed, never followed: nothing is written
// outside the folder.
void dropLink(const QString& path) {
    // isSymLink is also true for a link whose target is gone, so that kind of link is removed as
    // well.
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
}

} // namespace

std::optional<QString> exportPages(const QString& folder) {
    if (folder.isEmpty())
        return QStringLiteral("chybí název složky");
    const QDir out(folder);
    // Creates the folder and any missing parents; a folder that already exists passes.
    if (!out.mkpath(QStringLiteral(".")))
        return QStringLiteral("složku nelze vytvořit");
    const QString root = QStringLiteral(":/web/");
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        const QString relative = name.mid(root.size());
        QString path;
        // Each step of the path is checked from the top down. For static/board.js, "static" is
        // checked before "static/board.js", so a linked folder is gone before anything is written
        // into it.
        for (const QString& part : relative.split(QLatin1Char('/'))) {
            path = path.isEmpty() ? part : path + QLatin1Char('/') + part;
            dropLink(out.filePath(path));
        }
        QFile source(name);
        // QSaveFile replaces the target only on commit, so a failed file leaves the old one in
        // place. The export stops at the first failing file, and files already written stay.
        QSaveFile file(out.filePath(relative));
        // A short write counts as a failure: the bytes written must equal the source size.
        if (!out.mkpath(QFileInfo(relative).path()) || !source.open(QIODevice::ReadOnly) ||
            !file.open(QIODevice::WriteOnly) || file.write(source.readAll()) != source.size() ||
            !file.commit())
            return QStringLiteral("soubor %1 nelze zapsat").arg(relative);
    }
    return std::nullopt;
}

} // namespace zorvat
