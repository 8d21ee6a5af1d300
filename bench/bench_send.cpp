// SPDX-License-Identifier: GPL-3.0-or-later
// Send side figures on a pseudo-terminal standing in for the device:
// 1. the time to hand a 1 MB send area to the port with "发送", beside a bare loop of one-byte
//    writes over the same bytes;
// 2. the pace of a file send over 10 s as a ratio to 1,000 bytes a second, beside the ticks a
//    bare 1 ms timer gets over the same time.
#include "device_window.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// The device's end of the line: counts what arrives while the event loop runs.
class FarEnd {
  public:
    explicit FarEnd(int master) : m_master(master), m_notifier(master, QSocketNotifier::Read) {
        QObject::connect(
            &m_notifier, &QSocketNotifier::activated, [this] { drain(); });
    }
    void drain() {
        char chunk[65536];
        ssize_t n = 0;
        while ((n = ::read(m_master, chunk, sizeof chunk)) > 0)
            received += n;
    }
    qint64 received = 0;

  private:
    int m_master;
    QSocketNotifier m_notifier;
};

void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the far end has count bytes or timeoutMs passed.
bool waitForArrival(FarEnd& far, qint64 count, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (far.received < count && clock.elapsed() < timeoutMs)
        runEventLoopFor(5);
    return far.received >= count;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    DeviceWindow window;
    QtSerialPort& port = *window.port;
    FarEnd far(window.pty.masterFd());
    if (!port.isOpen()) {
        std::fprintf(stderr, "the port did not open\n");
        return 1;
    }

    // 1. A 1 MB send area: 16,384 lines of 60 letters, one double-byte character and CR LF.
    const QString line = QString(60, u'x') + QString::fromUtf8("发") + u'\n';
    window.find<Memo>("Send_Box")->setText(line.repeated(16384));
    const qint64 areaBytes = 16384 * 64;
    const qint64 sentBytes = 16384 * 62;

    QElapsedTimer clock;
    clock.start();
    window.find<QPushButton>("Send_Button")->click();
    const double handOver = clock.nsecsElapsed() / 1e9;
    if (window.find<Panel>("TXCount")->caption() != QStringLiteral("TX:%1").arg(sentBytes) ||
        !waitForArrival(far, sentBytes, 60000)) {
        std::fprintf(stderr, "the send area did not arrive whole (%lld of %lld bytes)\n",
                     far.received, sentBytes);
        return 1;
    }
    const double arrival = clock.nsecsElapsed() / 1e9;

    clock.restart();
    for (qint64 i = 0; i < sentBytes; ++i)
        port.write("x");
    const double bare = clock.nsecsElapsed() / 1e9;
    if (!waitForArrival(far, 2 * sentBytes, 60000)) {
        std::fprintf(stderr, "the bare writes did not arrive whole\n");
        return 1;
    }

    std::printf("send area of %lld bytes (%lld sent): handed to the port in %.3f s, "
                "at the device after %.3f s\n",
                areaBytes, sentBytes, handOver, arrival);
    std::printf("  ratio to the 1 s aim: %.2f\n", handOver / 1.0);
    std::printf("  bare one-byte writes of the same bytes: %.3f s; send area / bare: %.2f\n", bare,
                handOver / bare);

    // 2. A bare 1 ms timer for 10 s, then a file send for 10 s.
    const int spanMs = 10000;
    qint64 bareTicks = 0;
    QTimer bareTimer;
    bareTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&bareTimer, &QTimer::timeout, [&] { ++bareTicks; });
    bareTimer.start(1);
    runEventLoopFor(spanMs);
    bareTimer.stop();

    QTemporaryDir dir;
    const QString path = dir.filePath("pace.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(4 * spanMs, 'p')) != 4 * spanMs)
        return 1;
    file.close();
    window.platform.openAnswers.push_back(path);
    window.find<QPushButton>("Open_Filse")->click();
    const qint64 before = far.received;
    window.find<QPushButton>("Send_Files")->click();
    clock.restart();
    runEventLoopFor(spanMs);
    window.find<QPushButton>("Send_Files")->click();
    const double seconds = clock.nsecsElapsed() / 1e9;
    // The file has no line breaks: every position is a byte at the device.
    runEventLoopFor(100);
    const qint64 positions = far.received - before;

    const double pace = positions / seconds;
    std::printf("file send: %lld bytes in %.2f s, %.0f bytes/s, %lld at the device\n", positions,
                seconds, pace, far.received - before);
    std::printf("  ratio to 1,000 bytes/s: %.3f\n", pace / 1000.0);
    std::printf("  bare 1 ms timer over %.0f s: %lld ticks, %.0f/s; file send / bare: %.3f\n",
                spanMs / 1000.0, bareTicks, bareTicks * 1000.0 / spanMs,
                pace / (bareTicks * 1000.0 / spanMs));
    for (const QString& shown : window.platform.messages + window.platform.exceptions)
        std::fprintf(stderr, "shown: %s\n", qPrintable(shown));
    return 0;
}
