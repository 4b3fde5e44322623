// SPDX-License-Identifier: GPL-3.0-or-later
#include "installed_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zorvat {

// cleanPath folds any ".." steps of the build-time relative path, so the result names the folder
// itself.
QString installedDataFolder(const QString& programFolder) {
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(ZORVAT_DATA_FROM_BIN)));
}

QString installedDataFolder() {
    return installedDataFolder(QCoreApplication::applicationDirPath());
}

// Either check suffices; the mark is looked for in programFolder itself, not in the data folder.
bool isInstalledCopy(const QString& programFolder) {
    return QFileInfo(installedDataFolder(programFolder)).isDir() ||
           QFileInfo::exists(QDir(programFolder).filePath(QLatin1String(kInstallerMark)));
}

} // namespace zorvat
