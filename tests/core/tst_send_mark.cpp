// SPDX-License-Identifier: GPL-3.0-or-later
// The mark and the words of the send choices that change what a send puts out.
#include "core/send/send_mark.h"

#include <QTest>

// Checks the short mark and the longer words that sendMark() gives for a set of send choices. Each
// data row keeps the checksum and the ending as text, and the test turns them into values through
// parseChecksum() and lineEndingByKey() before it calls sendMark(). Mark and words are compared
// apart because they differ in separators and in how much they spell out.
class TestSendMark : public QObject {
    Q_OBJECT
  private slots:
    void markAndWords_data();
    void markAndWords();
};

void TestSendMark::markAndWords_data() {
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("checksum"); // as parseChecksum reads it
    QTest::addColumn<bool>("turnedRound");
    QTest::addColumn<QString>("ending"); // the key remembered
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("words");

    QTest::newRow("all off") << false << "none" << false << "none"
                             << ""
                             << "";
    QTest::newRow("turned round alone is no choice") << false << "none" << true << "none"
                                                     << ""
                                                     << "";
    QTest::newRow("hex") << true << "none" << false << "none"
                         << "HEX"
                         << "发送区的文字按十六进制字节发送";
    // The mark has a no-break space between CR and LF where the words have an ordinary one, so
    // neither text can be reused for the other.
    QTest::newRow("ending") << false << "none" << false << "crlf"
                            << "CR\u00a0LF"
                            << "每行以 CR LF 结尾";
    // Parts follow the same order in both texts, checksum before ending, but a plain space joins
    // them in the mark and a newline in the words.
    QTest::newRow("checksum and ending") << false << "CRC-16/MODBUS" << false << "lf"
                                         << "CRC-16/MODBUS LF"
                                         << "每次发送附加校验 CRC-16/MODBUS\n每行以 LF 结尾";
    QTest::newRow("hex leaves the ending out")
        << true << "CRC-16/MODBUS" << false << "crlf"
        << "HEX CRC-16/MODBUS"
        << "发送区的文字按十六进制字节发送\n每次发送附加校验 CRC-16/MODBUS";
    QTest::newRow("turned round") << true << "CRC-16/XMODEM" << true << "none"
                                  << "HEX CRC-16/XMODEM\u00a0互换"
                                  << "发送区的文字按十六进制字节发送\n"
                                     "每次发送附加校验 CRC-16/XMODEM, 高低字节互换";
    QTest::newRow("one byte has no round to turn") << false << "SUM8" << true << "cr"
                                                   << "SUM8 CR"
                                                   << "每次发送附加校验 SUM8\n每行以 CR 结尾";
    // The mark has only a general label for such parameters, while the words repeat the whole text
    // that was parsed.
    QTest::newRow("parameters of no catalogue algorithm")
        << false << "width=16 poly=0x1234 init=0x0000 refin=false refout=false xorout=0x0000"
        << false << "none"
        << "自定义\u00a0CRC"
        << "每次发送附加校验 width=16 poly=0x1234 init=0x0000 refin=false refout=false "
           "xorout=0x0000";
}

void TestSendMark::markAndWords() {
    QFETCH(bool, hex);
    QFETCH(QString, checksum);
    QFETCH(bool, turnedRound);
    QFETCH(QString, ending);
    QFETCH(QString, mark);
    QFETCH(QString, words);

    const ChecksumVerdict verdict = parseChecksum(checksum);
    // A failed check returns from the test here, so the empty checksum is not dereferenced below.
    QVERIFY2(verdict.checksum, qPrintable(verdict.error));
    const SendMark shown = sendMark(hex, {*verdict.checksum, turnedRound}, lineEndingByKey(ending));
    QCOMPARE(shown.mark, mark);
    QCOMPARE(shown.words, words);
}

QTEST_GUILESS_MAIN(TestSendMark)
#include "tst_send_mark.moc"
