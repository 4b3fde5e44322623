// SPDX-License-Identifier: GPL-3.0-or-later
#include "feed_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zorvat {

namespace {

// The board as JSON for other screens. The clock carries only the wall-clock start, since the
// monotonic reading means nothing on another machine.
QJsonObject boardObject(const BoardContent& b) {
    QJsonArray captions;
    for (const QString& c : b.captions)
        captions.append(c);
    QJsonArray rows;
    for (const BoardRow& r : b.rows)
        rows.append(
            QJsonObject{{QStringLiteral("caption"), r.caption}, {QStringLiteral("time"), r.time}});
    return {
        {QStringLiteral("team"), b.team},
        {QStringLiteral("captions"), captions},
        {QStringLiteral("rows"), rows},
        {QStringLiteral("startBanner"), b.startBanner},
        {QStringLiteral("movingText"), b.movingText},
        {QStringLiteral("movingTextShown"), b.movingTextShown},
        {QStringLiteral("decimals"), b.precision == Precision::Thousandths ? 3 : 2},
        {QStringLiteral("clock"),
         QJsonObject{
             {QStringLiteral("running"), b.clockRunning},
             {QStringLiteral("startWallMs"), b.clock.wallMs},
             {QStringLiteral("decimals"), b.clockPrecision == Precision::Thousandths ? 3 : 2}}},
    };
}

QJsonArray resultsArray(const std::vector<FeedResult>& results) {
    QJsonArray list;
    // n counts from 1 in list order. The array is built anew each time, so after a deletion the
    // entries are numbered again without gaps.
    int n = 0;
    for (const FeedResult& r : results)
        list.append(QJsonObject{{QStringLiteral("n"), ++n},
                                {QStringLiteral("text"), r.text},
                                {QStringLiteral("pair"), r.pair}});
    return list;
}

QByteArray message(const char* type, qint64 serverMs, QJsonObject body) {
    // type and serverMs go in last, replacing any keys of the same name in body. Qt writes the
    // keys sorted, e.g. {"board":{…},"serverMs":5,"type":"board"}.
    body.insert(QStringLiteral("type"), QLatin1String(type));
    body.insert(QStringLiteral("serverMs"), serverMs);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

} // namespace

QByteArray boardMessage(const BoardContent& board, qint64 serverMs) {
    return message("board", serverMs, {{QStringLiteral("board"), boardObject(board)}});
}

QByteArray resultsMessage(const std::vector<FeedResult>& results, qint64 serverMs) {
    return message("results", serverMs, {{QStringLiteral("results"), resultsArray(results)}});
}

QByteArray snapshotMessage(const BoardContent& board, const std::vector<FeedResult>& results,
                           qint64 serverMs) {
    return message("snapshot", serverMs,
                   {{QStringLiteral("board"), boardObject(board)},
                    {QStringLiteral("results"), resultsArray(results)}});
}

std::optional<QByteArray> answerTo(QByteArrayView clientMessage, qint64 serverMs) {
    // Bytes that are not a JSON object give an empty object, which fails the test below.
    const QJsonObject o = QJsonDocument::fromJson(clientMessage.toByteArray()).object();
    const QJsonValue clientMs = o.value(QStringLiteral("clientMs"));
    // Only a ping whose clientMs is a number is answered: {"type":"ping","clientMs":7} gets back
    // {"clientMs":7,"serverMs":…,"type":"pong"}. Anything else gets no answer.
    if (o.value(QStringLiteral("type")).toString() != QStringLiteral("ping") ||
        !clientMs.isDouble())
        return std::nullopt;
    return message("pong", serverMs, {{QStringLiteral("clientMs"), clientMs}});
}

} // namespace zorvat
