// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/qt_serial_port.h"
#include "session/receive_buffer.h"
#include "session/session.h"
#include "support/chunk_collector.h"
#include "support/error_of.h"
#include "support/fake_serial_port.h"
#include "support/pty_session.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {

// Numbered lines, different for each source, so that a lost, doubled or foreign byte shows.
QByteArray flood(const QByteArray& source, qsizetype size) {
    QByteArray bytes;
    for (int i = 0; bytes.size() < size; ++i)
        bytes += source + ' ' + QByteArray::number(i).rightJustified(8, '0') + '\n';
    bytes.truncate(size);
    return bytes;
}

} // namespace

// A session reads its port on a thread of its own and hands every chunk to its listeners on
// the window's thread, in order, each byte once.
class TestSession : public QObject {
    Q_OBJECT
  private slots:
    void twoSessionsEachGetExactlyTheirOwnBytes();
    void busyWindowLosesNothingAndHoldsNoWriterBack();
    void fullBufferIsNoticedOnceAndReadingResumes();
    void deviceGoingAwayClosesThePortOnce();
    void readerAndPortBothFindingTheDeviceGoneFailOnce();
    void bufferTellsTheMostItHeldSinceAsked();
    void memoryGoesBackOnceAFloodIsOver_data();
    void memoryGoesBackOnceAFloodIsOver();
};

void TestSession::twoSessionsEachGetExactlyTheirOwnBytes() {
    PtySession first(PtySession::Open, 1);
    PtySession second(PtySession::Open, 2);
    ChunkCollector fromFirst(first.session);
    ChunkCollector fromSecond(second.session);
    const QByteArray one = flood("first", 1024 * 1024);
    const QByteArray two = flood("second", 1024 * 1024);
    std::thread writeOne([&] { first.pty.writeAllAtMaster(one); });
    std::thread writeTwo([&] { second.pty.writeAllAtMaster(two); });
    QTRY_VERIFY_WITH_TIMEOUT(
        fromFirst.bytes.size() >= one.size() && fromSecond.bytes.size() >= two.size(), 60000);
    writeOne.join();
    writeTwo.join();
    QVERIFY(fromFirst.bytes == one);
    QVERIFY(fromSecond.bytes == two);
}

// The window's thread is held busy for a second every two seconds while 4 MB arrive: the
// reader goes on taking them, so the writer is not held back, and every byte arrives in order.
// How long the writer was held back at most is printed, not asserted (bench/ measures it).
void TestSession::busyWindowLosesNothingAndHoldsNoWriterBack() {
    PtySession device;
    ChunkCollector heard(device.session);
    // Busy from the first byte on: the whole flood may arrive within the first second.
    const auto holdBusy = [] { QThread::msleep(1000); };
    QTimer busy;
    busy.setInterval(2000);
    connect(&busy, &QTimer::timeout, this, holdBusy);
    const QByteArray bytes = flood("busy", 4 * 1024 * 1024);
    qint64 longestBlockedNs = 0;
    std::atomic<bool> written = false;
    std::thread writer([&] {
        device.pty.writeAllAtMaster(bytes, &longestBlockedNs);
        written = true;
    });
    busy.start();
    holdBusy();
    QVERIFY(heard.bytes.isEmpty()); // nothing was handed on while the window was held
    QTRY_VERIFY_WITH_TIMEOUT(written && heard.bytes.size() >= bytes.size(), 120000);
    writer.join();
    busy.stop();
    QVERIFY(heard.bytes == bytes);
    qInfo("longest blocked write of a 4096-byte piece: %.2f ms", double(longestBlockedNs) / 1e6);
}

// With a small buffer and nobody taking chunks, the reader fills it and stops: the window is
// told once, the device is held back, and once a listener takes chunks everything arrives.
void TestSession::fullBufferIsNoticedOnceAndReadingResumes() {
    PtySession device;
    constexpr qsizetype kBuffer = 64 * 1024;
    device.session.setBufferBytes(kBuffer);
    QSignalSpy filled(&device.session, &Session::bufferFilled);
    QSignalSpy announced(&device.session, &Session::announced);
    QByteArray heard;
    connect(&device.session, &Session::received, this,
            [&heard](const ReceivedChunk& chunk) { heard += chunk.bytes; });
    const QByteArray bytes = flood("full", 16 * kBuffer);
    std::atomic<bool> written = false;
    std::thread writer([&] {
        device.pty.writeAllAtMaster(bytes);
        written = true;
    });
    QTRY_COMPARE_WITH_TIMEOUT(filled.count(), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(device.session.bytesWaiting(), kBuffer, 30000);
    // Held back: the writer cannot hand over the rest while the buffer stays full.
    QVERIFY(!written);
    QVERIFY(heard.isEmpty());
    QVERIFY(announced.count() > 0);

    QObject taker;
    device.session.setDemand(&taker, true);
    QTRY_VERIFY_WITH_TIMEOUT(written && heard.size() >= bytes.size(), 60000);
    writer.join();
    QVERIFY(heard == bytes);
    QCOMPARE(filled.count(), 1);
}

void TestSession::deviceGoingAwayClosesThePortOnce() {
    PtySession device;
    QSignalSpy failed(&device.session, &Session::failed);
    QSignalSpy wanted(&device.session, &Session::wantedChanged);
    device.pty.closeMaster();
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 30000);
    QCOMPARE(QString::fromUtf8(recordedError(failed.at(0).at(0)).what()),
             QStringLiteral("COM1 (%1): the device went away").arg(device.pty.slavePath()));
    QVERIFY(!device.session.isOpen());
    QVERIFY(!device.session.wanted());
    QCOMPARE(wanted.count(), 1);
    QVERIFY(!failed.wait(300));
}

// The reader's read finds the device gone, and before the window's thread hears of it, a write
// of the port finds it too: one failure, not one from each.
void TestSession::readerAndPortBothFindingTheDeviceGoneFailOnce() {
    FakeSerialPort port;
    Session session(port);
    session.open();
    QSignalSpy failed(&session, &Session::failed);
    const QString gone = QStringLiteral("COM1: the device went away");
    port.failRead(gone, SerialErrorCode::DeviceGone);
    const QDeadlineTimer deadline(30000);
    while (!port.inputDrained() && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    QVERIFY(port.inputDrained());
    port.goAway(gone);
    QCOMPARE(failed.count(), 1);
    // The reader's own report, queued before it ended, belongs to a reading that is over.
    QCoreApplication::processEvents();
    QVERIFY(!failed.wait(300));
    QCOMPARE(failed.count(), 1);
    QVERIFY(!session.wanted());
}

// The session gives memory back after a backlog by the most its buffer held, not by what it
// holds when it drains.
void TestSession::bufferTellsTheMostItHeldSinceAsked() {
    ReceiveBuffer buffer(1024);
    const auto push = [&buffer](qsizetype size) {
        buffer.push({ReceivedChunk{QByteArray(size, 'x'), {}}, std::nullopt});
    };
    push(100);
    push(300);
    QVERIFY(buffer.take());
    push(50);
    QCOMPARE(buffer.takeMostHeld(), 400);
    // Asked again: from what is held now, 350.
    QCOMPARE(buffer.takeMostHeld(), 350);
    buffer.clear();
    QCOMPARE(buffer.takeMostHeld(), 350);
    QCOMPARE(buffer.takeMostHeld(), 0);
}

void TestSession::memoryGoesBackOnceAFloodIsOver_data() {
    QTest::addColumn<qsizetype>("piece");
    QTest::addColumn<qsizetype>("total");
    // Each piece taken before the next arrives: the buffer never holds much.
    QTest::newRow("kept up with") << qsizetype(64 * 1024) << qsizetype(1536 * 1024);
    QTest::newRow("a backlog") << qsizetype(2048 * 1024) << qsizetype(2048 * 1024);
}

// Once a megabyte or more has gone through, the memory is given back when the input goes
// quiet, or as the buffer drains after a backlog: once for the flood, and the count starts
// again, so that the next flood gives it back once more.
void TestSession::memoryGoesBackOnceAFloodIsOver() {
    QFETCH(qsizetype, piece);
    QFETCH(qsizetype, total);
    FakeSerialPort port;
    Session session(port);
    int givenBack = 0;
    session.setGiveBack([&givenBack] { ++givenBack; });
    session.open();
    ChunkCollector collector(session);
    const QByteArray bytes = flood("board", 2 * total);
    for (int flood = 1; flood <= 2; ++flood) {
        for (qsizetype sent = (flood - 1) * total; sent < flood * total; sent += piece) {
            port.receive(bytes.mid(sent, piece));
            QTRY_COMPARE_WITH_TIMEOUT(collector.bytes.size(), sent + piece, 30000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(givenBack, flood, 30000);
    }
    QCOMPARE(collector.bytes, bytes);
    QCOMPARE(givenBack, 2);
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
