// SPDX-License-Identifier: GPL-3.0-or-later
// Garbage on the line, as from a board at the wrong baud rate, through a real pseudo-terminal
// into the window in each view: every byte value, and writes that each end with a lead byte
// whose partner comes with the next write, sooner or later than the pump waits for it. The
// window takes it all without a failure, its lines stay within the limits throughout, and what
// comes after the garbage is shown as it should be.
#include "device_window.h"
#include "flood_wait.h"
#include "ui/controls/check_box.h"
#include "ui/receive/receive_view.h"

#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Writes each piece at the far end as fast as the pseudo-terminal takes it, pausing between
// pieces as a slow line would, so that reads tend to end where a piece ends; counts the pieces
// written.
void writePieces(PtyPair& pty, const QList<QByteArray>& pieces, std::atomic<qsizetype>& written) {
    QRandomGenerator pause(7);
    for (const QByteArray& piece : pieces) {
        pty.writeAllAtMaster(piece);
        ++written;
        std::this_thread::sleep_for(std::chrono::microseconds(pause.bounded(2500)));
    }
}

// Every byte value in order, then random bytes in writes that each end with a lead byte.
QList<QByteArray> garbage() {
    QList<QByteArray> pieces;
    QByteArray everyValue;
    for (int round = 0; round < 8; ++round)
        for (int value = 0; value < 256; ++value)
            everyValue += char(value);
    for (qsizetype i = 0; i < everyValue.size(); i += 97)
        pieces << everyValue.mid(i, 97);
    QRandomGenerator random(1200);
    for (int i = 0; i < 1000; ++i) { // enough to pass the hard limit in every view
        QByteArray piece(int(random.bounded(1, 300)), Qt::Uninitialized);
        for (char& byte : piece)
            byte = char(random.bounded(256));
        piece.back() = char(random.bounded(129, 256)); // a lead byte, its partner in the next
        pieces << piece;
    }
    return pieces;
}

} // namespace

class TestHostileInput : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { qunsetenv("VELMORA_COM1"); }
    void garbageInEachViewIsTakenWithinTheLimits_data();
    void garbageInEachViewIsTakenWithinTheLimits();
};

void TestHostileInput::garbageInEachViewIsTakenWithinTheLimits_data() {
    QTest::addColumn<QString>("view"); // "text", or the radio button of an item view
    QTest::addColumn<bool>("autoClear");
    // How the bytes after the garbage end the area; auto-clear may have emptied it on the way.
    QTest::addColumn<QByteArray>("tail");
    const QByteArray textTail = "\r\nEND";
    const QByteArray hexTail = "0A  45  4E  44  ";
    const QByteArray decimalTail = "010  069  078  068  ";
    QTest::newRow("text, auto-clear") << "text" << true << textTail;
    QTest::newRow("text") << "text" << false << textTail;
    QTest::newRow("hex, auto-clear") << "T_Type_Hex" << true << hexTail;
    QTest::newRow("hex") << "T_Type_Hex" << false << hexTail;
    QTest::newRow("decimal, auto-clear") << "T_Type_Dec" << true << decimalTail;
    QTest::newRow("decimal") << "T_Type_Dec" << false << decimalTail;
}

void TestHostileInput::garbageInEachViewIsTakenWithinTheLimits() {
    QFETCH(QString, view);
    QFETCH(bool, autoClear);
    QFETCH(QByteArray, tail);
    DeviceWindow w;
    QVERIFY(w.port->isOpen());
    w.find<CheckBox>("T_AutoClear")->setChecked(autoClear);
    if (view != "text") {
        w.find<CheckBox>("T_TypeSet")->click();
        w.find<QRadioButton>(qPrintable(view))->click();
    }
    ReceiveView* area = w.find<ReceiveView>("DISPLAY");
    const int limit = autoClear ? 62 : 4096;
    int mostLines = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout,
            [&] { mostLines = std::max(mostLines, area->lines().count()); });
    watch.start(2);

    // The last lead byte takes the first x; the line feed then ends the garbage's line.
    const QList<QByteArray> pieces = garbage() << QByteArray("xx\nEND");
    // The waits last as long as the pieces go out and the window takes the bytes.
    std::atomic<qsizetype> written = 0;
    std::thread writer([&] { writePieces(w.pty, pieces, written); });
    QVERIFY(waitWhileArriving([&] { return written == pieces.size(); },
                              [&] { return qsizetype(written); }));
    writer.join();
    const auto taken = [&] { return std::pair(w.session->bytesWaiting(), area->lines().text()); };
    QVERIFY2(waitWhileArriving(
                 [&] {
                     return w.session->bytesWaiting() == 0 &&
                            area->lines().text().endsWith(tail.right(3));
                 },
                 taken),
             area->lines().text().right(40).constData());
    const QByteArray text = area->lines().text();
    QVERIFY2(text.endsWith(tail) || tail.endsWith(text), text.right(40).constData());
    QVERIFY(w.port->isOpen());
    QCOMPARE(w.platform.exceptions, QStringList());
    QCOMPARE(w.platform.messages, QStringList());
    QVERIFY2(mostLines <= limit, qPrintable(QString::number(mostLines)));
    QVERIFY(mostLines > 0);
}

QTEST_MAIN(TestHostileInput)
#include "tst_hostile_input.moc"
