// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fake_serial_port.h"
#include "test_platform.h"
#include "ui/controls/timer.h"
#include "ui/receive/receive_panel.h"
#include "ui/receive/receive_view.h"

#include <QWidget>
#include <memory>

// The receive area on a plain window with a port column, the scripted port open on COM1 and
// announcing bytes to the pump, and start() run. Timer1's ticks are driven by hand. Port is
// the scripted port or a test's own kind of it.
template <typename Port = FakeSerialPort> struct ReceivePanelFixture {
    TestPlatform platform;
    Port port;
    QWidget window;
    QWidget* column = nullptr;
    std::unique_ptr<ReceivePanel> panel;

    ReceivePanelFixture() {
        window.resize(687, 428);
        column = new QWidget(&window);
        column->setObjectName("Panel1");
        column->setGeometry(0, 0, 129, 324);
        port.open(1, LineSettings{});
        panel = std::make_unique<ReceivePanel>(*column, window, port, platform);
        QObject::connect(&port, &SerialPort::readyRead, panel.get(), &ReceivePanel::wake);
        panel->start();
    }

    template <typename W> W* find(const char* name) {
        W* widget = window.findChild<W*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    ReceiveView* view() { return find<ReceiveView>("DISPLAY"); }
    ReceiveLines& lines() { return view()->lines(); }
    Timer* timer() { return panel->findChild<Timer*>("Timer1"); }

    void tick() { emit timer()->tick(); }
    // Bytes waiting at the port, then one tick.
    void receiveAndTick(const QByteArray& bytes) {
        port.input += bytes;
        tick();
    }
    // Bytes waiting at the port, then ticks until the pump has taken them all: a tick hands the
    // window back after its time budget, however many bytes still wait.
    void receiveAll(const QByteArray& bytes) {
        port.input += bytes;
        do
            tick();
        while (!port.input.isEmpty());
    }

    QList<QByteArray> lineBytes() {
        QList<QByteArray> result;
        ReceiveLines& shown = lines();
        for (int i = 0; i < shown.count(); ++i)
            result << QByteArray::fromStdString(shown.line(i).bytes);
        return result;
    }
    int loneLeads() {
        int count = 0;
        ReceiveLines& shown = lines();
        for (int i = 0; i < shown.count(); ++i)
            count += int(shown.line(i).loneLeads.size());
        return count;
    }
};
