// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text_encoding.h"
#include "ui/console/console_screen.h"
#include "ui/console/console_terminal.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The console's screen with its engine on a thread of its own: what the engine's thread draws
// is what the screen would draw fed the same bytes at once, split where the reads and the
// engine's slices split them; answers keep their order across both ways of drawing; a change
// of encoding holds from the next bytes; the backlog stays bounded; frames taken while the
// engine draws are never torn and keep a scrolled-back view on its lines.
class TestConsoleTerminal : public QObject {
    Q_OBJECT
  private slots:
    void engineThreadDrawsAsScreen_data();
    void engineThreadDrawsAsScreen();
    void answersKeepTheirOrder();
    void shortReadDrawnAtOnce();
    void encodingChangeHoldsFromNextBytes();
    void backlogStaysBounded();
    void framesDuringFloodAreWhole();
    void scrolledBackFrameKeepsItsLines();
};

namespace {

// Lines of text, each a full row of 80 columns, numbered.
QByteArray numberedLines(int first, int count) {
    QByteArray data;
    for (int n = first; n < first + count; ++n)
        data += "\x1b[3" + QByteArray::number(n % 7) + "m" +
                ("line " + QByteArray::number(n)).leftJustified(80, '.') + "\x1b[0m\r\n";
    return data;
}

// The bytes through the terminal in reads of chunk bytes, all while more waits (so the
// engine's thread draws them).
void takeInChunks(ConsoleTerminal& terminal, const QByteArray& data, qsizetype chunk) {
    for (qsizetype at = 0; at < data.size(); at += chunk)
        terminal.take(data.mid(at, chunk), true);
}

} // namespace

void TestConsoleTerminal::engineThreadDrawsAsScreen_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("chunk");
    QByteArray gb;
    QByteArray utf8;
    for (int n = 0; n < 3000; ++n) {
        gb += "\x1b[32m\xb5\xda" + QByteArray::number(n) + "\xd0\xd0 \xd6\xd0\xce\xc4\x1b[0m\r\n";
        utf8 += "\x1b[1m\xe7\xac\xac" + QByteArray::number(n) + "\xe8\xa1\x8c \xe4\xb8\xad\r\n";
    }
    // Odd read sizes cut characters and escape sequences between reads; reads larger than
    // the engine's slice are cut again on its thread, inside UTF-8 characters too.
    QTest::newRow("GB, reads of 7 bytes") << TextEncoding::Gb << gb << 7;
    QTest::newRow("GB, reads beyond a slice")
        << TextEncoding::Gb << gb << int(ConsoleTerminal::kSliceBytes * 2 + 3);
    // A GB pair whose second byte is in ASCII's range, its bytes in reads of their own.
    QTest::newRow("GB, second bytes in ASCII's range, a byte a read")
        << TextEncoding::Gb << QByteArray("\x81\x40\xb5\x41 ok\r\n").repeated(500) << 1;
    QTest::newRow("UTF-8, reads of 5 bytes") << TextEncoding::Utf8 << utf8 << 5;
    QTest::newRow("UTF-8, reads beyond a slice")
        << TextEncoding::Utf8 << utf8 << int(ConsoleTerminal::kSliceBytes * 3 + 1);
    QTest::newRow("coloured lines past the scrollback")
        << TextEncoding::Latin1 << numberedLines(0, ConsoleScreen::kScrollbackLines + 500) << 4096;
}

void TestConsoleTerminal::engineThreadDrawsAsScreen() {
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, data);
    QFETCH(int, chunk);
    ConsoleTerminal terminal(24, 80);
    terminal.setEncoding(encoding);
    takeInChunks(terminal, data, chunk);
    ConsoleScreen reference(24, 80);
    reference.feed(decodeText(encoding, data));
    QCOMPARE(terminal.allText(), reference.allText());
    QCOMPARE(terminal.scrollbackLines(), reference.scrollbackLines());
    QCOMPARE(terminal.droppedLines(), reference.droppedLines());
    QCOMPARE(terminal.cursor(), reference.cursor());
    for (int row = 0; row < 24; ++row)
        QCOMPARE(terminal.line(reference.scrollbackLines() + row),
                 reference.line(reference.scrollbackLines() + row));
}

// Cursor position reports asked for in a flood the engine's thread draws, then one asked for
// at once: every answer, in the order of the questions.
void TestConsoleTerminal::answersKeepTheirOrder() {
    ConsoleTerminal terminal(24, 80);
    QSignalSpy answers(&terminal, &ConsoleTerminal::answer);
    QByteArray data;
    QByteArray expected;
    for (int n = 1; n <= 200; ++n) {
        const int row = n % 24 + 1;
        const int column = n % 80 + 1;
        data += numberedLines(n, 3) + "\x1b[" + QByteArray::number(row) + ";" +
                QByteArray::number(column) + "H\x1b[6n";
        expected += "\x1b[" + QByteArray::number(row) + ";" + QByteArray::number(column) + "R";
    }
    takeInChunks(terminal, data, 1000);
    terminal.take("\x1b[5;6H\x1b[6n", false);
    expected += "\x1b[5;6R";
    QByteArray heard;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (; !answers.isEmpty(); answers.removeFirst())
                heard += answers.first().first().toByteArray();
            return heard.size() >= expected.size();
        }(),
        60'000);
    QCOMPARE(heard, expected);
}

// A short read while the engine is idle is drawn and answered before take() returns; a long
// one, or one with more waiting, goes to the engine's thread and is answered from the event
// loop.
void TestConsoleTerminal::shortReadDrawnAtOnce() {
    ConsoleTerminal terminal(24, 80);
    QSignalSpy answers(&terminal, &ConsoleTerminal::answer);
    terminal.take("\x1b[3;4H\x1b[6n", false);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.takeFirst().first().toByteArray(), QByteArray("\x1b[3;4R"));
    terminal.take("\x1b[5;6H\x1b[6n", true);
    QCOMPARE(answers.size(), 0);
    QTRY_COMPARE(answers.size(), 1);
    QCOMPARE(answers.takeFirst().first().toByteArray(), QByteArray("\x1b[5;6R"));
    const QByteArray longRead = QByteArray(ConsoleTerminal::kAtOnceBytes, 'x') + "\x1b[7;8H\x1b[6n";
    terminal.take(longRead, false);
    QCOMPARE(answers.size(), 0);
    QTRY_COMPARE(answers.size(), 1);
    QCOMPARE(answers.takeFirst().first().toByteArray(), QByteArray("\x1b[7;8R"));
}

void TestConsoleTerminal::encodingChangeHoldsFromNextBytes() {
    ConsoleTerminal terminal(24, 80);
    terminal.setEncoding(TextEncoding::Gb);
    // A flood first, so that the change waits behind it on the engine's thread.
    takeInChunks(terminal, numberedLines(0, 2000), 512);
    terminal.take("\xb7\xa2\xcb\xcd\r\n", true);
    terminal.setEncoding(TextEncoding::Utf8);
    terminal.take("\xe5\x8f\x91\xe9\x80\x81\r\n", true);
    terminal.setEncoding(TextEncoding::Latin1);
    terminal.take("\xe9t\xe9", false);
    const int row = terminal.cursor().y();
    QCOMPARE(terminal.rowText(row - 2), QStringLiteral("发送"));
    QCOMPARE(terminal.rowText(row - 1), QStringLiteral("发送"));
    QCOMPARE(terminal.rowText(row), QStringLiteral("été"));
}

// However fast the bytes come, the engine's thread holds at most its backlog and one read
// more; the terminal ends while its thread has a backlog, without a hang.
void TestConsoleTerminal::backlogStaysBounded() {
    constexpr qsizetype kChunk = 4096;
    const QByteArray data = numberedLines(0, 40'000);
    qsizetype most = 0;
    {
        ConsoleTerminal terminal(24, 80);
        for (qsizetype at = 0; at < data.size(); at += kChunk) {
            terminal.take(data.mid(at, kChunk), true);
            most = std::max(most, terminal.backlogBytes());
        }
        QVERIFY(most > ConsoleTerminal::kBacklogBytes / 2);
    }
    QVERIFY2(most <= ConsoleTerminal::kBacklogBytes + kChunk, qPrintable(QString::number(most)));
}

// Every frame taken while the engine's thread draws holds whole consecutive lines above the
// cursor's row, the one being written.
void TestConsoleTerminal::framesDuringFloodAreWhole() {
    ConsoleTerminal terminal(24, 80);
    const QByteArray data = numberedLines(0, 30'000);
    const QRegularExpression whole(QStringLiteral("^line (\\d+)\\.+$"));
    int checked = 0;
    for (qsizetype at = 0; at < data.size(); at += 8192) {
        terminal.take(data.mid(at, 8192), true);
        const ConsoleFrame frame = terminal.frame(0, 0);
        int previous = -1;
        for (int row = 0; row < frame.cursor.y(); ++row) {
            const QRegularExpressionMatch match = whole.match(frame.rowText(row));
            QVERIFY2(match.hasMatch(), qPrintable(frame.rowText(row)));
            const int number = match.captured(1).toInt();
            if (previous >= 0)
                QCOMPARE(number, previous + 1);
            previous = number;
        }
        checked += frame.cursor.y() > 1 ? 1 : 0;
    }
    QVERIFY(checked > 0);
    QCOMPARE(terminal.rowText(22), QString("line 29999").leftJustified(80, '.'));
}

void TestConsoleTerminal::scrolledBackFrameKeepsItsLines() {
    ConsoleTerminal terminal(24, 80);
    takeInChunks(terminal, numberedLines(0, 100), 999);
    terminal.settle();
    const ConsoleFrame bottom = terminal.frame(0, 0);
    QCOMPARE(bottom.scrollBack, 0);
    const ConsoleFrame back = terminal.frame(bottom.linesSeen(), 10);
    QCOMPARE(back.scrollBack, 10);
    QCOMPARE(ConsoleScreen::textOf(back.shown[0]), QString("line 67").leftJustified(80, '.'));
    // New lines: the view scrolled back keeps the same lines; one at the bottom follows.
    takeInChunks(terminal, numberedLines(100, 5), 999);
    terminal.settle();
    const ConsoleFrame kept = terminal.frame(back.linesSeen(), back.scrollBack);
    QCOMPARE(kept.scrollBack, 15);
    QCOMPARE(kept.shown, back.shown);
    QCOMPARE(terminal.frame(bottom.linesSeen(), 0).scrollBack, 0);
    // Once the scrollback drops the lines, the view holds at the oldest line kept.
    takeInChunks(terminal, numberedLines(105, ConsoleScreen::kScrollbackLines + 50), 4096);
    terminal.settle();
    const ConsoleFrame oldest = terminal.frame(kept.linesSeen(), kept.scrollBack);
    QCOMPARE(oldest.scrollBack, ConsoleScreen::kScrollbackLines);
    QCOMPARE(oldest.firstShown(), 0);
    QCOMPARE(ConsoleScreen::textOf(oldest.shown[0]), terminal.lineText(0));
}

QTEST_MAIN(TestConsoleTerminal)
#include "tst_console_terminal.moc"
