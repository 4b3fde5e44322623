// SPDX-License-Identifier: GPL-3.0-or-later
#include "save_file.h"

#include <QSaveFile>

namespace zorvat {

std::optional<QString> saveFile(const QString& path, const QByteArray& text) {
    QSaveFile file(path);
    // A short write fails too; a QSaveFile destroyed without commit discards its temporary,
    // leaving any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace zorvat
