// SPDX-License-Identifier: GPL-3.0-or-later
#include "results_csv.h"

#include <QStringList>

namespace zorvat {

QString csvField(const QString& text) {
    // Text with none of the four characters passes unchanged; otherwise each quote is doubled and
    // the whole is wrapped, so a"b becomes "a""b".
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

namespace {

QStringList header() {
    // Six fixed columns, then a time and caption pair for each of four board rows, give fourteen
    // names, in the order fields() fills them.
    QStringList names{QStringLiteral("Start"), QStringLiteral("Výsledek"), QStringLiteral("Kód 1"),
                      QStringLiteral("Čas 1"), QStringLiteral("Kód 2"),    QStringLiteral("Čas 2")};
    for (int row = 1; row <= 4; ++row)
        names << QStringLiteral("Mezičas %1").arg(row) << QStringLiteral("Popis %1").arg(row);
    return names;
}

// The numbers as the companion got them, each time after its code (side, or track plus 5);
// empty where nothing was sent.
QStringList numberFields(const std::optional<ResultNumbers>& numbers) {
    // Always four entries, empty unless filled, so the columns stay aligned when nothing was sent
    // or there was no 1492 pair.
    QStringList fields(4);
    if (numbers) {
        fields[0] = QString::number(numbers->w1491);
        fields[1] = QString::number(numbers->l1491);
        if (numbers->m1492) {
            fields[2] = QString::number(numbers->m1492->first);
            fields[3] = QString::number(numbers->m1492->second);
        }
    }
    return fields;
}

QStringList fields(const ResultRow& row) {
    // An unknown start gives an empty field; a known one keeps its milliseconds after a comma.
    QStringList fields{row.attemptStarted.isValid()
                           ? row.attemptStarted.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss,zzz"))
                           : QString(),
                       row.entry.text};
    fields << numberFields(row.entry.numbers);
    for (const std::optional<SplitCell>& split : row.splits)
        fields << (split ? split->text : QString()) << (split ? split->caption : QString());
    return fields;
}

QString line(const QStringList& fields) {
    QStringList quoted;
    for (const QString& f : fields)
        quoted << csvField(f);
    // Every line, the last one included, ends in CRLF.
    return quoted.join(u';') + QStringLiteral("\r\n");
}

} // namespace

QByteArray resultsCsv(const std::vector<ResultRow>& rows) {
    QString text = line(header());
    for (const ResultRow& row : rows)
        text += line(fields(row));
    // The three bytes are the UTF-8 byte-order mark, placed ahead of the encoded text.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace zorvat
