// SPDX-License-Identifier: GPL-3.0-or-later
// zorvat-d (zorvat-q when $ZORVAT_TEST_EDITION is "q") as it starts, driven by a test: the intro
// note is printed, the port named by $ZORVAT_TEST_PORT is picked, and each line on stdin is a
// request:
//   list            prints the results list ("LIST a|b|...")
//   close           closes the main window as the user would
//   team TEXT       types the team name
//   moving TEXT     types the moving text and leaves its box
//   space           presses the space bar (a split during an attempt)
//   delete N        picks result N (from 1) in the list and deletes it
//   clock           prints the running time as the main window shows it ("CLOCK <ms> <text>",
//                   ms the wall clock just after reading it)
// Every request but list and clock answers "OK".
#include "controls.h"
#include "startup.h"
#include "tfrmcas.h"
#include "user_moves.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

using namespace zorvat;

namespace {

void answer(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// A box the user clicks into, types in and leaves by the tab key.
void typeInto(TfrmCas& frm, const char* box, const QString& text) {
    auto* edit = control<QLineEdit>(frm, box);
    edit->setFocus(Qt::TabFocusReason);
    edit->setText(text);
    control<QComboBox>(frm, "CBCas")->setFocus(Qt::TabFocusReason);
}

void request(TfrmCas& frm, const QString& line) {
    const QString verb = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1);
    auto* results = control<QComboBox>(frm, "CBCas");
    if (verb == QLatin1String("close")) {
        frm.close();
        return;
    }
    if (verb == QLatin1String("clock")) {
        const QString text = control<QLabel>(frm, "lblCas")->text();
        answer(QStringLiteral("CLOCK %1 %2").arg(QDateTime::currentMSecsSinceEpoch()).arg(text));
        return;
    }
    if (verb == QLatin1String("team")) {
        typeInto(frm, "edtSDH", rest);
    } else if (verb == QLatin1String("moving")) {
        typeInto(frm, "edtText", rest);
    } else if (verb == QLatin1String("space")) {
        pressSpace(frm);
    } else if (verb == QLatin1String("delete")) {
        // The list's first entry is the empty one.
        pick(results, rest.toInt());
        control<QPushButton>(frm, "btnDel")->click();
    } else {
        answer(QStringLiteral("LIST ") + listItems(*results).mid(1).join(QLatin1Char('|')));
        return;
    }
    answer(QStringLiteral("OK"));
}

} // namespace

int main(int argc, char** argv) {
    const Edition edition = qEnvironmentVariable("ZORVAT_TEST_EDITION") == QLatin1String("q")
                                ? Edition::FourSplit
                                : Edition::Difference;
    return runProgram(argc, argv, edition, {}, [](TfrmCas& frm) {
        answer(QStringLiteral("NOTE ") + control<QLabel>(frm, "restoreNotice")->text());
        pickPort(frm, qEnvironmentVariable("ZORVAT_TEST_PORT"));
        frm.activateWindow();
        auto* requests = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &frm);
        QObject::connect(requests, &QSocketNotifier::activated, &frm, [&frm, requests] {
            static QByteArray pending;
            char chunk[1024];
            const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (n <= 0) {
                requests->setEnabled(false);
                return;
            }
            pending.append(chunk, n);
            for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
                request(frm, QString::fromUtf8(pending.left(end)).trimmed());
        });
        answer(QStringLiteral("READY %1").arg(frm.state().awaitingGreeting() ? 1 : 0));
    });
}
