// SPDX-License-Identifier: GPL-3.0-or-later
// zorvat-journal: lists the sessions of the results journal and exports a session's results
// (CSV, XLSX or PDF) or its device bytes (a zorvat-sim script).
#include "journal_options.h"
#include "journal_run.h"
#include "save_file.h"
#include "zorvat_version.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

using namespace zorvat;

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;

int fail(int code, const QString& message) {
    std::fprintf(stderr, "zorvat-journal: %s\n", message.toUtf8().constData());
    return code;
}

void print(const QByteArray& text) {
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
}

// A PDF is laid out with fonts, which need a GUI application; the tool never shows a window,
// so it needs no display either.
std::unique_ptr<QCoreApplication> application(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (qstricmp(argv[i], "pdf") == 0 || qstricmp(argv[i], "--format=pdf") == 0) {
#ifndef Q_OS_WIN
            if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    const std::unique_ptr<QCoreApplication> app = application(argc, argv);
    const auto parsed = parseJournalToolOptions(app->arguments().mid(1));
    if (const QString* why = std::get_if<QString>(&parsed))
        return fail(kExitBadArguments, *why + QStringLiteral(" (nápověda: zorvat-journal --help)"));
    const JournalToolOptions& options = std::get<JournalToolOptions>(parsed);

    using Command = JournalToolOptions::Command;
    if (options.command == Command::Help) {
        print(journalToolUsage().toUtf8());
        return 0;
    }
    if (options.command == Command::Version) {
        print(QByteArrayLiteral("zorvat-journal " ZORVAT_VERSION "\n"));
        return 0;
    }

    const auto output = runJournalCommand(options);
    if (const QString* why = std::get_if<QString>(&output))
        return fail(kExitFailed, *why);
    const QByteArray& text = std::get<QByteArray>(output);
    if (options.format && !options.out.isEmpty())
        return 0; // written by the export
    if (options.out.isEmpty()) {
        print(text);
        return std::fflush(stdout) == 0 ? 0 : kExitFailed;
    }
    if (const std::optional<QString> why = saveFile(options.out, text))
        return fail(kExitFailed, QStringLiteral("nelze zapsat %1: %2").arg(options.out, *why));
    return 0;
}
