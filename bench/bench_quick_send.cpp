// SPDX-License-Identifier: GPL-3.0-or-later
// Ready commands' figures, each beside a baseline measured in the same run:
// 1. how soon a sequence's pattern wait sends its next step after the matching bytes are
//    written at the far end of a pseudo-terminal (median of 50 rounds), beside a bare
//    QSerialPort that answers on readyRead over the same kind of pty;
// 2. the time to open the window with 100 commands, beside opening it with none.
#include "core/quick_send/command_file.h"
#include "device_window.h"
#include "ui/quick_send/quick_send.h"
#include "ui/quick_send/quick_send_choices.h"
#include "ui/quick_send/quick_send_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRounds = 50;

// Runs the event loop until the far end has received `count` bytes; the time when they came.
qint64 waitAtFarEnd(PtyPair& pty, qsizetype count, const QElapsedTimer& clock) {
    QByteArray got;
    QSocketNotifier notifier(pty.masterFd(), QSocketNotifier::Read);
    QEventLoop loop;
    qint64 at = -1;
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        got += pty.readAtMaster();
        if (got.size() >= count) {
            at = clock.nsecsElapsed();
            loop.quit();
        }
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return at;
}

double medianMs(std::vector<qint64> ns) {
    std::sort(ns.begin(), ns.end());
    return ns[ns.size() / 2] / 1e6;
}

void keepList(const QList<QuickCommand>& commands) {
    QDir().mkpath(QFileInfo(QuickSendChoices::commandListPath()).path());
    if (const QString error = CommandFile::write(QuickSendChoices::commandListPath(), commands);
        !error.isEmpty())
        qFatal("%s", qPrintable(error));
}

QuickCommand sequence() {
    QuickCommand command;
    command.name = "AT";
    command.lineEnding = "crlf";
    command.steps = {{CommandStep::Kind::Send, "AT"},
                     {CommandStep::Kind::WaitFor, "OK", false, 30000},
                     {CommandStep::Kind::Send, "X"}};
    return command;
}

std::vector<qint64> patternStepLatencies() {
    keepList({sequence()});
    DeviceWindow w;
    QuickSend& quick = w.window->quickSend();
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> ns;
    for (int i = 0; i < kRounds; ++i) {
        quick.sendOrStop(0);
        if (w.pty.readAtMaster(4, 30000) != "AT\r\n")
            qFatal("no AT");
        const qint64 written = clock.nsecsElapsed();
        w.pty.writeAtMaster("OK\r\n");
        ns.push_back(waitAtFarEnd(w.pty, 3, clock) - written);
    }
    return ns;
}

std::vector<qint64> bareLatencies() {
    PtyPair pty;
    QSerialPort port(pty.slavePath());
    if (!port.open(QIODevice::ReadWrite))
        qFatal("bare port did not open");
    QByteArray got;
    QObject::connect(&port, &QSerialPort::readyRead, [&] {
        got += port.readAll();
        if (got.contains("OK")) {
            got.clear();
            port.write("X\r\n");
        }
    });
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> ns;
    for (int i = 0; i < kRounds; ++i) {
        const qint64 written = clock.nsecsElapsed();
        pty.writeAtMaster("OK\r\n");
        ns.push_back(waitAtFarEnd(pty, 3, clock) - written);
    }
    return ns;
}

// Opens the window on a list of count commands; the time until it has been laid out and shown.
double openWindowMs(int count) {
    QList<QuickCommand> commands;
    for (int i = 0; i < count; ++i) {
        QuickCommand command = sequence();
        command.name = QStringLiteral("Command %1").arg(i + 1);
        commands << command;
    }
    keepList(commands);
    DeviceWindow w;
    QElapsedTimer clock;
    clock.start();
    w.window->quickSend().showWindow();
    QApplication::processEvents();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const double ours = medianMs(patternStepLatencies());
    const double bare = medianMs(bareLatencies());
    std::printf("pattern wait to next step, median of %d: %.3f ms; bare QSerialPort answer: "
                "%.3f ms; ratio %.2f\n",
                kRounds, ours, bare, ours / bare);
    const double empty = openWindowMs(0);
    const double hundred = openWindowMs(100);
    std::printf("open the window: 100 commands %.1f ms, none %.1f ms; ratio %.2f\n", hundred, empty,
                hundred / empty);
    QFile::remove(QuickSendChoices::commandListPath());
    return 0;
}
