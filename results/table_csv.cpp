// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_csv.h"

#include "results_csv.h"

#include <QStringList>

namespace zorvat {

namespace {

// Only text cells go through inertText and csvField; other cells go out in their shown form, so
// numbers, dates and times stay unquoted.
QString field(const TableCell& cell) {
    if (const QString* text = std::get_if<QString>(&cell))
        return csvField(inertText(*text));
    return shownText(cell);
}

void appendLine(QString& out, const QStringList& fields) {
    out += fields.join(u';');
    out += QStringLiteral("\r\n");
}

} // namespace

// For example, "=SUM(A1)" becomes "'=SUM(A1)" and "-5" becomes "'-5". An empty text is returned as
// it is.
QString inertText(const QString& text) {
    static const QString starts = QStringLiteral("=+-@\t\r\n");
    if (text.isEmpty() || !starts.contains(text.front()))
        return text;
    return u'\'' + text;
}

// Column titles are quoted by csvField but not passed through inertText.
QByteArray tableCsv(const ResultsTable& table) {
    QString out;
    QStringList fields;
    for (const TableColumn& c : table.columns)
        fields << csvField(c.title);
    appendLine(out, fields);
    for (const std::vector<TableCell>& row : table.rows) {
        fields.clear();
        for (const TableCell& cell : row)
            fields << field(cell);
        appendLine(out, fields);
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace zorvat
