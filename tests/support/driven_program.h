// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real program as it starts, driven through tests/program/program_child.cpp.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <optional>

constexpr int kProgramWaitMs = 10000;

// The driven program (program_child.cpp), copied to a folder of its own with a kq.ini for
// firmware 4.58 (or the one given); off the session bus unless asked, so that no companion
// there hears it.
class Program {
public:
    enum class Bus { None, Session };
    Program(const QString& folder, const QString& ports, const QString& data, const char* port,
            Bus bus = Bus::None, const QByteArray& settings = "[Cas]\nTyp=458\n") {
        QDir().mkpath(folder);
        exe_ = QDir(folder).filePath(QStringLiteral("zorvat-d"));
        if (!QFile::exists(exe_))
            QFile::copy(QStringLiteral(ZORVAT_PROGRAM_CHILD), exe_);
        QFile ini(QDir(folder).filePath(QStringLiteral("kq.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(settings);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZORVAT_PORTS"), ports);
        env.insert(QStringLiteral("ZORVAT_DATA"), data);
        env.insert(QStringLiteral("ZORVAT_TEST_PORT"), QString::fromLatin1(port));
        if (bus == Bus::None)
            env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        process_.setProcessEnvironment(env);
        process_.setWorkingDirectory(folder);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(exe_, {});
    }
    ~Program() {
        process_.kill();
        process_.waitForFinished(kProgramWaitMs);
    }

    // The next line of stdout starting with prefix, without it.
    std::optional<QString> line(const char* prefix) {
        QElapsedTimer clock;
        clock.start();
        while (!clock.hasExpired(kProgramWaitMs)) {
            while (process_.canReadLine()) {
                const QString l = QString::fromUtf8(process_.readLine()).trimmed();
                if (l.startsWith(QLatin1String(prefix)))
                    return l.mid(int(qstrlen(prefix))).trimmed();
            }
            process_.waitForReadyRead(100);
        }
        return std::nullopt;
    }
    // The results list, asked for every pauseMs until it has count entries or the wait runs
    // out.
    QStringList list(int count, unsigned long pauseMs = 50) {
        QStringList items;
        QElapsedTimer clock;
        clock.start();
        do {
            process_.write("list\n");
            const auto l = line("LIST");
            items = l && !l->isEmpty() ? l->split('|') : QStringList();
            if (items.size() == count)
                break;
            QThread::msleep(pauseMs);
        } while (!clock.hasExpired(kProgramWaitMs));
        return items;
    }
    void killHard() {
        process_.kill(); // SIGKILL
        process_.waitForFinished(kProgramWaitMs);
    }
    bool closeCleanly() {
        process_.write("close\n");
        return process_.waitForFinished(kProgramWaitMs) &&
               process_.exitStatus() == QProcess::NormalExit;
    }

private:
    QString exe_;
    QProcess process_;
};
