// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_location.h"

#include "installed_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <shlobj.h>
#endif

namespace zorvat {

namespace {

const QString kFileName = QStringLiteral("kq.ini");

bool writableBeside(const QString& programFolder) {
    const QFileInfo folder(programFolder);
    const QFileInfo file(QDir(programFolder).filePath(kFileName));
    return (folder.isDir() && folder.isWritable()) || (file.isFile() && file.isWritable());
}

} // namespace

QString chooseSettingsFile(const QString& programFolder, const QString& configFolder) {
    // An installed copy stays out of <prefix>/bin even for root, who may write anywhere.
    if (!isInstalledCopy(programFolder) && writableBeside(programFolder))
        return QDir(programFolder).filePath(kFileName);
    // A failure shows at close, as "Unable to write to …" for the file.
    QDir().mkpath(configFolder);
    return QDir(configFolder).filePath(kFileName);
}

QString userConfigFolder() {
#ifdef Q_OS_WIN
    // Settings roam with the user's profile; Qt's generic folders on Windows are the local ones.
    PWSTR roaming = nullptr;
    QString base;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming)))
        base = QDir::fromNativeSeparators(QString::fromWCharArray(roaming));
    CoTaskMemFree(roaming);
    if (!base.isEmpty())
        return QDir(base).filePath(QStringLiteral("zorvat"));
#endif
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("zorvat"));
}

QString programSettingsFile() {
    return chooseSettingsFile(QCoreApplication::applicationDirPath(), userConfigFolder());
}

} // namespace zorvat
