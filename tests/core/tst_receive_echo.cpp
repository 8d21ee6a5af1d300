// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/receive_decoder.h"
#include "core/receive/receive_lines.h"
#include "core/receive/receive_model.h"

#include <QTest>

namespace {

ReceiveLines makeLines(int columns) {
    return ReceiveLines(UnitWidths([](char32_t) { return 64; }), columns * 64);
}

// The lines as shown, sent ones marked with ">".
QList<QByteArray> shown(const ReceiveLines& lines) {
    // The mark is put before the bytes only in this list. A received line may begin with the same
    // character: the prompt "> " below is shown without a mark.
    QList<QByteArray> result;
    for (int i = 0; i < lines.count(); ++i)
        result << (lines.line(i).echo ? ">" : "") + QByteArray::fromStdString(lines.line(i).bytes);
    return result;
}

// Steps: received bytes, or sent ones after "sent:".
void run(ReceiveLines& lines, const QList<QByteArray>& steps) {
    // One decoder serves all the steps, so received text goes on across the sent steps between.
    // Sent bytes bypass it and go straight to the lines.
    ReceiveDecoder decoder;
    for (const QByteArray& step : steps)
        if (step.startsWith("sent:"))
            lines.appendEcho(step.sliced(5));
        else
            decoder.feed(lines, step);
}

} // namespace

// Sent bytes are laid on lines of their own among the received ones. The tests hold two views of
// the same area together: the lines as shown, and the saved text, which leaves sent lines out
// unless asked for them.
class TestReceiveEcho : public QObject {
    Q_OBJECT
  private slots:
    void sentBytesOnLinesOfTheirOwn_data();
    void sentBytesOnLinesOfTheirOwn();
    void sentLinesStaySentThroughRewrapsAndEdits();
    void theModelShowsSentBytesInTheTextViewWhileItShows();
};

void TestReceiveEcho::sentBytesOnLinesOfTheirOwn_data() {
    QTest::addColumn<QList<QByteArray>>("steps");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("withEcho");

    // The sent line takes the empty line that the first line feed opened, and its own line feed
    // opens the one for OK. Its carriage return is kept, so it saves as AT, CR and then the CR LF
    // of the line end.
    QTest::newRow("after a line feed")
        << QList<QByteArray>{"ready\n", "sent:AT\r\n", "OK\n"}
        << QList<QByteArray>{"ready", ">AT\r", "OK", ""} << QByteArray("ready\r\nOK\r\n")
        << QByteArray("ready\r\nAT\r\r\nOK\r\n");
    // The prompt's line is cut in two for display only. The CR received after the echo still
    // belongs to it, so the plain text has "> " and CR on one line, while the text with sent lines
    // breaks there.
    QTest::newRow("cutting a line under way, which saves whole")
        << QList<QByteArray>{"> ", "sent:AT+GMR\r\n", "\r\nOK\n"}
        << QList<QByteArray>{"> ", ">AT+GMR\r", "\r", "OK", ""} << QByteArray("> \r\r\nOK\r\n")
        << QByteArray("> \r\nAT+GMR\r\r\n\r\r\nOK\r\n");
    // Received text never joins a sent line, even one without a line feed at its end: x starts a
    // line.
    QTest::newRow("several lines sent, the last without a line feed")
        << QList<QByteArray>{"sent:one\ntwo", "x"} << QList<QByteArray>{">one", ">two", "x"}
        << QByteArray("x") << QByteArray("one\r\ntwo\r\nx");
    QTest::newRow("sent twice in a row") << QList<QByteArray>{"ab", "sent:1", "sent:2\n", "c"}
                                         << QList<QByteArray>{"ab", ">1", ">2", "c"}
                                         << QByteArray("abc") << QByteArray("ab\r\n1\r\n2\r\nc");
    QTest::newRow("a line feed alone")
        << QList<QByteArray>{"ab", "sent:\n", "c"} << QList<QByteArray>{"ab", ">", "c"}
        << QByteArray("abc") << QByteArray("ab\r\n\r\nc");
    QTest::newRow("GB text sent") << QList<QByteArray>{"sent:\xB7\xA2\xCB\xCD\n"}
                                  << QList<QByteArray>{">\xB7\xA2\xCB\xCD", ""} << QByteArray()
                                  << QByteArray("\xB7\xA2\xCB\xCD\r\n");
}

void TestReceiveEcho::sentBytesOnLinesOfTheirOwn() {
    QFETCH(QList<QByteArray>, steps);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, withEcho);
    ReceiveLines area = makeLines(80);
    run(area, steps);
    QCOMPARE(shown(area), lines);
    QCOMPARE(area.text(), text);
    // With the last argument true the sent lines are saved as well.
    QCOMPARE(area.text(false, nullptr, TimestampForm::Clock, true), withEcho);
    // Without the sent lines, the text is what the received bytes alone give.
    QList<QByteArray> receivedSteps = steps;
    receivedSteps.removeIf([](const QByteArray& step) { return step.startsWith("sent:"); });
    ReceiveLines received = makeLines(80);
    run(received, receivedSteps);
    QCOMPARE(area.text(), received.text());
}

void TestReceiveEcho::sentLinesStaySentThroughRewrapsAndEdits() {
    ReceiveLines area = makeLines(80);
    run(area, {"status: ", "sent:AT+STATUS?\r\n", "idle\n"});
    const QByteArray text = area.text();
    const QByteArray withEcho = area.text(false, nullptr, TimestampForm::Clock, true);
    area.setWrapWidth(4 * 64);
    // "status: " wraps as 4 + 4 units and the sent line of 11 units as 4 + 4 + 3, with the mark on
    // all three parts. The extra parentheses keep the commas in the braces from being read as
    // macro arguments.
    QCOMPARE(shown(area),
             (QList<QByteArray>{"stat", "us: ", ">AT+S", ">TATU", ">S?\r", "idle", ""}));
    QCOMPARE(area.text(), text);
    area.setWrapWidth(80 * 64);
    QCOMPARE(shown(area), (QList<QByteArray>{"status: ", ">AT+STATUS?\r", "idle", ""}));
    QCOMPARE(area.text(false, nullptr, TimestampForm::Clock, true), withEcho);
    // Typed into, a sent line stays sent.
    area.replace({1, 2}, {1, 2}, {"x"});
    QCOMPARE(shown(area), (QList<QByteArray>{"status: ", ">ATx+STATUS?\r", "idle", ""}));
    QCOMPARE(area.text(), text);
    // A line break typed into each: the cut line still saves whole, the sent one stays sent.
    area.replace({0, 3}, {0, 3}, {"", ""});
    area.replace({2, 1}, {2, 1}, {"", ""});
    QCOMPARE(shown(area), (QList<QByteArray>{"sta", "tus: ", ">A", ">Tx+STATUS?\r", "idle", ""}));
    // The typed break is saved, but the cut the echo made between "tus: " and "idle" is not.
    QCOMPARE(area.text(), "sta\r\ntus: idle\r\n");
}

void TestReceiveEcho::theModelShowsSentBytesInTheTextViewWhileItShows() {
    ReceiveModel model(UnitWidths([](char32_t) { return 64; }), [](int) { return false; });
    model.lines().setWrapWidth(80 * 64);
    model.showSent("one\n");
    model.setFormat(DisplayFormat::Hex);
    model.showSent("hex\n");
    model.setFormat(DisplayFormat::HexDump);
    model.showSent("dump\n");
    model.setFormat(DisplayFormat::Text);
    model.setShowing(false);
    model.showSent("stopped\n");
    model.setShowing(true);
    model.showSent("two\n");
    // Only what was sent in the text view while showing has left lines. Switching the view and
    // stopping did not remove ">one", and the last line feed leaves an empty line, so there are
    // three lines.
    QCOMPARE(shown(model.lines()), (QList<QByteArray>{">one", ">two", ""}));
    // The line limits count sent lines: the 63rd empties the area while auto-clear is on.
    model.setAutoClear(true);
    const int clears = model.lines().clearCount();
    // Three lines and 59 more make 62, the most that stay. The next sent line feed makes the 63rd.
    for (int i = 0; i < 59; ++i)
        model.showSent("x\n");
    QCOMPARE(model.lines().count(), 62);
    model.showSent("x\n");
    QCOMPARE(model.lines().clearCount(), clears + 1);
    QCOMPARE(model.lines().count(), 0);
}

QTEST_GUILESS_MAIN(TestReceiveEcho)
#include "tst_receive_echo.moc"
