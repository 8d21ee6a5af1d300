// SPDX-License-Identifier: GPL-3.0-or-later
// Telling from received bytes whether a device sends UTF-8 text.
#include "core/cp936.h"
#include "core/receive/utf8_detector.h"

#include <QTest>

namespace {

const QString kChineseLog = QString::fromUtf8("[I] 系统启动, 版本 1.2.3\r\n"
                                              "[I] 温度传感器初始化完成\r\n"
                                              "[W] 湿度偏高: 85%\r\n");

QByteArray repeated(const QByteArray& bytes, int times) {
    QByteArray result;
    for (int i = 0; i < times; ++i)
        result += bytes;
    return result;
}

// Bytes of every value in no pattern, the same on every run.
QByteArray noise(int size) {
    QByteArray bytes(size, '\0');
    quint32 state = 12345;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    return bytes;
}

// The bytes in chunks of this size.
QList<QByteArray> chunks(const QByteArray& bytes, int size) {
    QList<QByteArray> result;
    for (qsizetype i = 0; i < bytes.size(); i += size)
        result << bytes.mid(i, size);
    return result;
}

} // namespace

class TestUtf8Detector : public QObject {
    Q_OBJECT
  private slots:
    void verdict_data();
    void verdict();
    void decidedOnceUntilReset();
};

void TestUtf8Detector::verdict_data() {
    QTest::addColumn<QList<QByteArray>>("received");
    QTest::addColumn<bool>("utf8");

    const QByteArray utf8Log = kChineseLog.toUtf8();
    const QByteArray gbLog = toCp936(kChineseLog);
    const QByteArray ascii = "I (531) wifi: driver task: 3ffc08b4, prio:23, stack:6656\r\n";
    QTest::newRow("UTF-8 Chinese log") << QList{utf8Log} << true;
    QTest::newRow("GB Chinese log") << QList{repeated(gbLog, 20)} << false;
    QTest::newRow("binary noise") << chunks(noise(64 * 1024), 1000) << false;
    QTest::newRow("ASCII only") << QList{repeated(ascii, 50)} << false;
    QTest::newRow("mostly ASCII, a few UTF-8 characters")
        << QList{repeated(ascii, 50) + QString::fromUtf8("状态: 正常\r\n").toUtf8() +
                 repeated(ascii, 50)}
        << true;
    QTest::newRow("too few UTF-8 characters")
        << QList{repeated(ascii, 50) + QString::fromUtf8("25℃, 状态\r\n").toUtf8()} << false;
    QTest::newRow("Latin-1 text")
        << QList{repeated(QString::fromUtf8("Grüße, Temperatur 25° – Fehler: keine\r\n").toLatin1(),
                          10)}
        << false;
    // Each character split across two chunks, in every place it can split.
    QTest::newRow("a byte a chunk") << chunks(utf8Log, 1) << true;
    QTest::newRow("two bytes a chunk") << chunks(utf8Log, 2) << true;
    QTest::newRow("split after a lead byte")
        << QList<QByteArray>{"\xE7", "\xB3\xBB\xE7\xBB", "\x9F\xE5\x90\xAF\xE5\x8A\xA8"} << true;
    // Overlong forms and surrogates are no UTF-8.
    QTest::newRow("overlong and surrogates")
        << QList{repeated("\xC0\xAF\xE0\x80\xAF\xED\xA0\x80\xF4\x90\x80\x80", 10)} << false;
    // A UTF-8 log that follows GB text is found once the GB text is no longer recent.
    QTest::newRow("UTF-8 after GB") << QList{repeated(gbLog, 10), repeated(utf8Log, 10)} << true;
    QTest::newRow("GB with a little UTF-8")
        << QList{repeated(gbLog, 10) + utf8Log.left(12) + repeated(gbLog, 10)} << false;
    QTest::newRow("UTF-8 log with line noise") << QList{repeated(utf8Log + "\xFF\x80", 3)} << true;
}

void TestUtf8Detector::verdict() {
    QFETCH(QList<QByteArray>, received);
    QFETCH(bool, utf8);
    Utf8Detector detector;
    for (const QByteArray& chunk : received)
        detector.take(chunk);
    QCOMPARE(detector.foundUtf8(), utf8);
}

// Found, the verdict holds whatever comes next; reset forgets it and every byte before.
void TestUtf8Detector::decidedOnceUntilReset() {
    Utf8Detector detector;
    const QByteArray utf8Log = kChineseLog.toUtf8();
    const QByteArray gbLog = toCp936(kChineseLog);
    detector.take(utf8Log.left(9));
    QVERIFY(!detector.foundUtf8()); // "[I] 系统" holds two characters
    detector.take(utf8Log.mid(9));
    QVERIFY(detector.foundUtf8());
    detector.take(repeated(gbLog, 20));
    QVERIFY(detector.foundUtf8());
    detector.reset();
    QVERIFY(!detector.foundUtf8());
    detector.take(repeated(gbLog, 20));
    QVERIFY(!detector.foundUtf8());
    detector.reset();
    detector.take(utf8Log.mid(4, 3)); // "系" alone: not enough
    QVERIFY(!detector.foundUtf8());
}

QTEST_GUILESS_MAIN(TestUtf8Detector)
#include "tst_utf8_detector.moc"
