// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/line_pacer.h"

#include <QTest>

// These two are used as data columns below, which Qt Test stores by meta type.
Q_DECLARE_METATYPE(LinePacing::Wait)
Q_DECLARE_METATYPE(LinePacer::State)

namespace {

using Heard = QList<std::pair<qint64, QString>>;

// The values follow the order of the fields of LinePacing, so a field added or moved there has to
// be followed here. The timeout is one second unless a test gives another.
LinePacing paceOf(int charDelayMs, int lineDelayMs, LinePacing::Wait wait,
                  const QString& prompt = QString(), bool regex = false, int timeoutMs = 1000) {
    return {true, charDelayMs, lineDelayMs, wait, prompt, regex, timeoutMs};
}

// A run driven on a clock of its own: at each moment the pacer asks to be looked at again, or a
// received text arrives, it is given the text and asked for what is due. Gives what went out
// as "time:bytes" items, in order.
QString drive(LinePacer& pacer, const QStringList& lines, const LinePacing& pacing, Heard heard) {
    QList<LinePacer::Line> paced;
    // The bar stands for the line break that would be sent, so the expected strings show when the
    // end of a line went out. The text beside the bytes has no bar.
    for (const QString& line : lines)
        paced.append({line.toLatin1() + '|', line});
    // The pacer has no clock of its own: the start and each take are given the time, which lets a
    // run of seconds be played at once.
    pacer.start(paced, pacing, 0);
    QStringList sent;
    qint64 now = 0;
    // The bound keeps a pacer whose deadline never moves on from hanging the test.
    for (int guard = 0; guard < 10000; ++guard) {
        const std::optional<qint64> due = pacer.deadline();
        // A run that has ended has no deadline, but texts still to be heard are delivered all the
        // same, so they must not wake it again.
        if (!due && heard.isEmpty())
            break;
        // When a text arrives at the very moment of a deadline, the text goes first, so an answer
        // at the last moment counts before the timeout is looked at.
        const bool hearNext = !heard.isEmpty() && (!due || heard.front().first <= *due);
        now = hearNext ? heard.front().first : *due;
        if (hearNext)
            pacer.receive(heard.takeFirst().second);
        // Taking right after receiving gives the line that an answer releases the same time as the
        // answer, as in "70:c|". An empty result means that nothing was due and is not noted.
        if (const QByteArray out = pacer.take(now); !out.isEmpty())
            sent << QStringLiteral("%1:%2").arg(now).arg(QString::fromLatin1(out));
    }
    return sent.join(u' ');
}

} // namespace

// Sending line by line: the delays after each character and line, the waits for a prompt or the
// line's echo, a timeout naming its line, and the lines taken from the send area's text.
class TestLinePacer : public QObject {
    Q_OBJECT
  private slots:
    void pacing_data();
    void pacing();
    void timeoutNamesTheLine();
    void stopEndsTheRun();
    void refusedPacings_data();
    void refusedPacings();
    void linesOfTheText_data();
    void linesOfTheText();
};

void TestLinePacer::pacing_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("charDelay");
    QTest::addColumn<int>("lineDelay");
    QTest::addColumn<LinePacing::Wait>("wait");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<Heard>("heard");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<LinePacer::State>("end");
    using W = LinePacing::Wait;
    using S = LinePacer::State;
    const QStringList two{"ab", "c"};
    // With no delays and no waits, one take returns the bytes of both lines together.
    QTest::newRow("no delays: all at once")
        << two << 0 << 0 << W::Delay << "" << false << Heard{} << "0:ab|c|" << S::Done;
    QTest::newRow("line delay") << two << 0 << 100 << W::Delay << "" << false << Heard{}
                                << "0:ab| 100:c|" << S::Done;
    // The delay after a character also follows the last one of a line, and the line delay is added
    // to it: the bar goes out at 20, so the next line starts at 20 + 10 + 100 = 130.
    QTest::newRow("character and line delays") << two << 10 << 100 << W::Delay << "" << false
                                               << Heard{} << "0:a 10:b 20:| 130:c 140:|" << S::Done;
    // The text at 40 is the echo without a prompt and releases nothing. The last line waits for
    // its prompt too, and the run is done once that comes at 90.
    QTest::newRow("prompt after each line")
        << two << 0 << 0 << W::Prompt << ">" << false
        << Heard{{40, "ab\r\n"}, {70, "> "}, {90, "c\r\n> "}} << "0:ab| 70:c|" << S::Done;
    // The line delay runs from the prompt and not from the sending of the line: 40 + 25 = 65.
    QTest::newRow("prompt, then the line delay")
        << two << 0 << 25 << W::Prompt << ">" << false << Heard{{40, "> "}, {80, "> "}}
        << "0:ab| 65:c|" << S::Done;
    // The second ">" arrives in the same text as the first and is dropped when the next line
    // starts. That line hears nothing more and times out.
    QTest::newRow("a prompt heard for one line does not answer the next")
        << two << 0 << 0 << W::Prompt << ">" << false << Heard{{10, "> > "}} << "0:ab| 10:c|"
        << S::TimedOut;
    // The answer is gathered over several texts: "OK" at 30 does not match yet, and the line break
    // at 50 completes it.
    QTest::newRow("prompt as a regular expression")
        << two << 0 << 0 << W::Prompt << "(OK|ERROR)\\r\\n"
        << true << Heard{{30, "OK"}, {50, "\r\n"}, {80, "ERROR\r\n"}} << "0:ab| 50:c|" << S::Done;
    QTest::newRow("plain prompt is not a regular expression")
        << two << 0 << 0 << W::Prompt << "a.c" << false
        << Heard{{30, "abc"}, {40, "a.c"}, {50, "a.c"}} << "0:ab| 40:c|" << S::Done;
    // The echo is complete at 33, before the line's last byte has gone out at 35. It counts all
    // the same, but the next line waits until that byte and its delay are over, at 40.
    QTest::newRow("echo in pieces, while characters go out")
        << QStringList{"PRINT 1", "RUN"} << 5 << 0 << W::Echo << "" << false
        << Heard{{3, "PRI"}, {33, "NT 1\r\n1\r\n"}, {60, "R"}, {70, "UN"}, {75, "\r\n"}}
        << "0:P 5:R 10:I 15:N 20:T 25:  30:1 35:| 40:R 45:U 50:N 55:|" << S::Done;
    // By 30 the gathered text is "ababcab\n". The earlier "ab" and "abc" lack the line break after
    // the text, and it is the last "ab\n" that answers. The second line then gets no echo.
    QTest::newRow("echo of the text without its line break is no answer yet")
        << two << 0 << 0 << W::Echo << "" << false << Heard{{10, "ab"}, {20, "abc"}, {30, "ab\n"}}
        << "0:ab| 30:c|" << S::TimedOut;
    QTest::newRow("no answer: the wait runs out")
        << two << 0 << 0 << W::Echo << "" << false << Heard{{20, "a"}} << "0:ab|" << S::TimedOut;
}

void TestLinePacer::pacing() {
    QFETCH(QStringList, lines);
    QFETCH(int, charDelay);
    QFETCH(int, lineDelay);
    QFETCH(LinePacing::Wait, wait);
    QFETCH(QString, prompt);
    QFETCH(bool, regex);
    QFETCH(Heard, heard);
    QFETCH(QString, sent);
    QFETCH(LinePacer::State, end);
    const LinePacing chosen = paceOf(charDelay, lineDelay, wait, prompt, regex);
    // A pacing with a problem would be refused before sending, so a row with bad values should
    // fail here and not later with a puzzling result.
    QVERIFY(chosen.problem().isEmpty());
    LinePacer pacer;
    QCOMPARE(drive(pacer, lines, chosen, heard), sent);
    QCOMPARE(pacer.state(), end);
}

void TestLinePacer::timeoutNamesTheLine() {
    LinePacer pacer;
    QCOMPARE(drive(pacer, {"AT", "AT+GMR", "AT+RST"},
                   paceOf(0, 0, LinePacing::Wait::Prompt, "OK", false, 300), {{50, "OK\r\n"}}),
             "0:AT| 50:AT+GMR|");
    QCOMPARE(pacer.state(), LinePacer::State::TimedOut);
    // The index counts from 0 and the message from 1: index 1 is the line named as 第 2 行. It went
    // out at 50 and, with a timeout of 300, its wait ends at 350, so the third line is never sent.
    QCOMPARE(pacer.lineIndex(), 1);
    const QString message = pacer.timeoutMessage();
    QVERIFY2(message.contains("第 2 行") && message.contains("\"AT+GMR\"") &&
                 message.contains("300") && message.contains("\"OK\""),
             qPrintable(message));
    QVERIFY(!pacer.deadline());
}

void TestLinePacer::stopEndsTheRun() {
    LinePacer pacer;
    pacer.start({{"a|", "a"}, {"b|", "b"}}, paceOf(0, 100, LinePacing::Wait::Delay), 0);
    QCOMPARE(pacer.take(0), "a|");
    QVERIFY(pacer.isRunning());
    // The second line was due at 100. After the stop, a take at 500 gives nothing, although that
    // time has long passed.
    pacer.stop();
    QCOMPARE(pacer.state(), LinePacer::State::Stopped);
    QCOMPARE(pacer.take(500), QByteArray());
    QVERIFY(!pacer.deadline());
    // Nothing to send is done at once.
    pacer.start({}, paceOf(0, 0, LinePacing::Wait::Delay), 0);
    QCOMPARE(pacer.state(), LinePacer::State::Done);
}

void TestLinePacer::refusedPacings_data() {
    QTest::addColumn<LinePacing>("chosen");
    QTest::addColumn<QString>("named");
    using W = LinePacing::Wait;
    // One past the longest delay: the message names the limit of 1000, and the same limit is named
    // for a negative delay.
    QTest::newRow("character delay") << paceOf(1001, 0, W::Delay) << "1000";
    QTest::newRow("negative line delay") << paceOf(0, -1, W::Delay) << "1000";
    QTest::newRow("no prompt") << paceOf(0, 0, W::Prompt) << "提示符";
    QTest::newRow("bad expression") << paceOf(0, 0, W::Prompt, "(OK", true) << "正则表达式";
    // A wait for an answer needs a timeout above zero, and the message names the upper limit of
    // 60000.
    QTest::newRow("no timeout") << paceOf(0, 0, W::Echo, "", false, 0) << "60000";
}

void TestLinePacer::refusedPacings() {
    QFETCH(LinePacing, chosen);
    QFETCH(QString, named);
    QVERIFY2(chosen.problem().contains(named), qPrintable(chosen.problem()));
}

void TestLinePacer::linesOfTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QByteArray>>("bytes");
    QTest::newRow("empty") << "" << QList<QByteArray>{};
    QTest::newRow("one line") << "AT" << QList<QByteArray>{"AT\r\n"};
    // A break at the end closes the last line and does not open an empty one, so the result is the
    // same as without it.
    QTest::newRow("final line break") << "AT\n" << QList<QByteArray>{"AT\r\n"};
    // The \r\n is one break and the \r after it another, which leaves an empty line between them.
    // Each break goes out as the chosen \r\n, whatever it was in the text.
    QTest::newRow("any line break, empty lines kept")
        << "10 PRINT 1\r\n\r20 GOTO 10\n"
        << QList<QByteArray>{"10 PRINT 1\r\n", "\r\n", "20 GOTO 10\r\n"};
    QTest::newRow("GB text") << "发送" << QList<QByteArray>{"\xB7\xA2\xCB\xCD\r\n"};
}

void TestLinePacer::linesOfTheText() {
    QFETCH(QString, text);
    QFETCH(QList<QByteArray>, bytes);
    const QList<LinePacer::Line> lines = pacedLines(text, TextEncoding::Gb, "\r\n");
    QList<QByteArray> found;
    for (const LinePacer::Line& line : lines) {
        found << line.bytes;
        // The bytes begin with the encoded text of the same line. The pacer looks for that text in
        // the echo and names it on a timeout, so the two must not drift apart.
        QVERIFY(line.bytes.startsWith(encodeText(TextEncoding::Gb, line.text)));
    }
    QCOMPARE(found, bytes);
}

QTEST_GUILESS_MAIN(TestLinePacer)
#include "tst_line_pacer.moc"
