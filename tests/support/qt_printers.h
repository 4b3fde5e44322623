// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable gtest failure messages for Qt's text types.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// Byte arrays are printed as quoted text, the same way as QString, so a failed comparison shows
// readable bytes.
inline void PrintTo(const QByteArray& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[';
    // Each item is quoted and followed by a space, so a two-item list prints as ["a" "b" ].
    for (const QString& s : l)
        *os << '"' << s.toStdString() << "\" ";
    *os << ']';
}
// Prints the size, then each offset with its sign: a 100 by 50 rectangle at (-10, 20) prints as
// 100x50-10+20.
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.width() << 'x' << r.height() << (r.x() < 0 ? "" : "+") << r.x()
        << (r.y() < 0 ? "" : "+") << r.y();
}
QT_END_NAMESPACE
