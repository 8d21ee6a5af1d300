// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fake_serial_port.h"
#include "session/session.h"
#include "test_platform.h"
#include "ui/controls/check_box.h"
#include "ui/controls/line_edit.h"
#include "ui/controls/memo.h"
#include "ui/controls/timer.h"
#include "ui/send/send_panel.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

// The named child, or a fatal failure naming what is missing.
template <typename T> T& namedChild(const QObject& parent, const char* name) {
    T* child = parent.findChild<T*>(QLatin1String(name));
    if (!child)
        qFatal("no child %s", name);
    return *child;
}

// The send panel in a band of the window's size (Panel2), on the test platform and an open
// scripted port, started as at start-up. Timer2's ticks are driven one at a time with the
// fixture's clock: each tick comes one period later. What the panel hands over and the file
// button's states are recorded from its signals.
struct SendPanelFixture {
    TestPlatform platform;
    FakeSerialPort port;
    Session session{port};
    QWidget band;
    SendPanel panel{session, platform, &band};
    QSignalSpy sent{&panel, &SendPanel::bytesSent};
    QSignalSpy fileStates{&panel, &SendPanel::fileStateChanged};
    QTemporaryDir dir;
    int files = 0;
    qint64 nowMs = 0;

    Timer& timer2 = namedChild<Timer>(panel, "Timer2");
    QPushButton& clear = namedChild<QPushButton>(band, "S_Clear");
    CheckBox& autoSend = namedChild<CheckBox>(band, "Auto_Send");
    LineEdit& period = namedChild<LineEdit>(band, "AutoSend_Time");
    QPushButton& sendButton = namedChild<QPushButton>(band, "Send_Button");
    Memo& sendBox = namedChild<Memo>(band, "Send_Box");

    explicit SendPanelFixture(bool start = true) {
        band.setObjectName("Panel2");
        band.resize(687, 104);
        panel.setGeometry(0, 0, 687, 76);
        session.open();
        panel.setClock([this] { return nowMs; });
        if (start)
            panel.start();
    }

    // Writes the bytes to a new file and returns its path.
    QString writeFile(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("file%1.txt").arg(++files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Chooses a file with these bytes in the open dialog of "打开文件".
    void load(const QByteArray& bytes) {
        platform.openAnswers.push_back(writeFile(bytes));
        panel.openFile();
    }
    // "发送文件" / "终止发送".
    void startOrStop() { panel.startOrStopFileSend(); }
    void tick() {
        nowMs += timer2.interval();
        emit timer2.tick();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            tick();
    }

    // The bytes counted as transmitted: the sum of every bytesSent.
    [[nodiscard]] qint64 transmitted() const {
        qint64 total = 0;
        for (const QList<QVariant>& args : sent)
            total += args.at(0).toLongLong();
        return total;
    }
    // The file send's state as last announced; Idle before any announcement.
    [[nodiscard]] FileSender::State fileState() const {
        return fileStates.isEmpty() ? FileSender::State::Idle
                                    : fileStates.last().at(0).value<FileSender::State>();
    }
    // Every state announced, in order.
    [[nodiscard]] QList<FileSender::State> announcedStates() const {
        QList<FileSender::State> states;
        for (const QList<QVariant>& args : fileStates)
            states << args.at(0).value<FileSender::State>();
        return states;
    }
};
