// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fake_serial_port.h"
#include "session/session.h"
#include "test_platform.h"
#include "ui/receive/receive_panel.h"
#include "ui/receive/receive_view.h"
#include "ui/window/side_column.h"

#include <QDeadlineTimer>
#include <QLayout>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <memory>

// The receive area on a plain window, its controls at the foot of the window's left column
// under a stand-in for the port area and its view beside the column as the main window places
// them, its session on the scripted port open on COM1, and start() run. The session's passes are
// driven by hand: bytes the device sends are waited for until the session's reader has taken them,
// without running the event loop, and tick() runs one pass.
struct ReceivePanelFixture {
    TestPlatform platform;
    FakeSerialPort port;
    Session session{port};
    QWidget window;
    SideColumn* column = nullptr;
    std::unique_ptr<ReceivePanel> panel;

    ReceivePanelFixture() {
        window.resize(687, 428);
        session.open();
        panel = std::make_unique<ReceivePanel>(session, platform);
        column = new SideColumn(new QWidget, panel->controls(), &window);
        column->setGeometry(0, 0, 129, 324);
        column->layout()->activate();
        panel->view()->setParent(&window);
        panel->view()->setGeometry(129, 0, 558, 324);
        panel->view()->followWidth();
        panel->start();
    }

    template <typename W> W* find(const char* name) {
        W* widget = window.findChild<W*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    ReceiveView* view() { return find<ReceiveView>("DISPLAY"); }
    // The text of each line the view shows, once it has shown every change.
    QStringList shownBlocks() {
        view()->showChanges();
        QStringList result;
        for (QTextBlock block = view()->document()->begin(); block.isValid(); block = block.next())
            result << block.text();
        return result;
    }
    const ReceiveLines& lines() const { return panel->lines(); }
    // The session's pass timer: active while bytes wait.
    QTimer* timer() { return session.findChild<QTimer*>("Timer1"); }

    void tick() { session.pass(); }
    // The device sends the bytes; waits until the session's reader has taken them.
    void receive(const QByteArray& bytes) {
        const qsizetype before = session.bytesWaiting();
        port.receive(bytes);
        const QDeadlineTimer deadline(30000);
        while (session.bytesWaiting() < before + bytes.size() && !deadline.hasExpired())
            QThread::yieldCurrentThread();
    }
    // The device sends the bytes, then one pass.
    void receiveAndTick(const QByteArray& bytes) {
        receive(bytes);
        tick();
    }
    // The device sends the bytes, then passes until the session has handed them all on: a pass
    // hands the window back after its time budget, however many bytes still wait.
    void receiveAll(const QByteArray& bytes) {
        receive(bytes);
        do
            tick();
        while (session.bytesWaiting() > 0);
    }

    QList<QByteArray> lineBytes() {
        QList<QByteArray> result;
        const ReceiveLines& shown = lines();
        for (int i = 0; i < shown.count(); ++i)
            result << QByteArray::fromStdString(shown.line(i).bytes);
        return result;
    }
    int loneLeads() {
        int count = 0;
        const ReceiveLines& shown = lines();
        for (int i = 0; i < shown.count(); ++i)
            count += int(shown.line(i).loneLeads.size());
        return count;
    }
};
