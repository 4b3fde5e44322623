// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_link.h"

#include "bus_names.h"
#include "message_numbers.h"

#include <QDBusMessage>
#include <QSaveFile>
#include <cstdio>

namespace zorvat::companion {

namespace {

// How long the program has to answer before the call ends in an error reply, which send reports
// only as a warning.
constexpr int kReplyTimeoutMs = 5000;

void warn(const QString& text) {
    std::fprintf(stderr, "zorvat-companion: %s\n", qPrintable(text));
}

// QSaveFile replaces the file at path only when commit succeeds, so a failed open or write leaves
// any earlier file whole; each of the two lines ends in a newline.
bool writeActual(const ActualFile& actual) {
    QSaveFile file(actual.path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((actual.line1 + u'\n' + actual.line2 + u'\n').toUtf8());
    return file.commit();
}

} // namespace

ProgramLink::ProgramLink(QDBusConnection bus, std::optional<ActualFile> actual)
    : bus_(std::move(bus)), actual_(std::move(actual)) {}

void ProgramLink::send(const WindowMessage& message) {
    // The file is written before the message goes out, so it is there when the program handles
    // ActualText; a failed write only warns, and the message is sent all the same.
    if (message.msg == CompanionMessage::ActualText && actual_ && !writeActual(*actual_))
        warn(QStringLiteral("cannot write ") + actual_->path);
    QDBusMessage call = QDBusMessage::createMethodCall(kProgramService, kPath, kInterface, kMethod);
    call << message.msg << message.wParam << message.lParam;
    // Like the program, keep handling its calls to us while we wait for its answer.
    const QDBusMessage reply = bus_.call(call, QDBus::BlockWithGui, kReplyTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        warn(QStringLiteral("message %1: %2").arg(message.msg).arg(reply.errorMessage()));
}

} // namespace zorvat::companion
