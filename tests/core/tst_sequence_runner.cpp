// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/quick_send/sequence_runner.h"
#include "core/received_text.h"

#include <QTest>
#include <stdexcept>

namespace {

using Kind = CommandStep::Kind;

// A runner on a clock the test moves and a port that records what is sent: each send is
// logged as "send <bytes>", and a send can be made to fail or to stand for the device going
// away (the port's owner stops the run from inside the send, then the send throws).
struct Bench {
    qint64 now = 0;
    QStringList log;
    QString failWith;
    bool goneInSend = false;
    SequenceRunner runner{[this](const QByteArray& bytes) {
                              log << "send " + QString::fromLatin1(bytes);
                              if (goneInSend)
                                  runner.stop();
                              if (!failWith.isEmpty())
                                  throw std::runtime_error(failWith.toStdString());
                          },
                          [this] { return now; }};

    // Moves the clock to the runner's deadline (as the owner's timer does) and polls.
    void reachDeadline() {
        QVERIFY(runner.deadline());
        now = *runner.deadline();
        runner.poll();
    }
};

QuickCommand sequence(QList<CommandStep> steps) {
    QuickCommand command;
    command.name = "S";
    command.steps = std::move(steps);
    command.lineEnding = "crlf";
    return command;
}

// AT, wait for OK within 1000 ms, AT+CSQ.
QuickCommand atThenCsq(bool regex = false, const QString& pattern = "OK") {
    return sequence(
        {{Kind::Send, "AT"}, {Kind::WaitFor, pattern, regex, 1000}, {Kind::Send, "AT+CSQ"}});
}

} // namespace

class TestSequenceRunner : public QObject {
    Q_OBJECT
  private slots:
    void plainCommandSendsAtOnce();
    void waitHoldsUntilItsDeadline();
    void patternWait_data();
    void patternWait();
    void textBeforeTheSendIsNotAnAnswer();
    void consecutiveWaitsTakeTheTextInTurn();
    void timeoutNamesTheStepAndWhatArrived_data();
    void timeoutNamesTheStepAndWhatArrived();
    void stopSendsNothingMore();
    void portFailureEndsTheRun();
    void deviceGoneInASendEndsQuietly();
    void restartBeginsAfresh();
    void receivedTextKeepsSplitCharacters_data();
    void receivedTextKeepsSplitCharacters();
};

void TestSequenceRunner::plainCommandSendsAtOnce() {
    Bench b;
    b.runner.start(sequence({{Kind::Send, QString::fromUtf8("发")}}), TextEncoding::Gb);
    QCOMPARE(b.log, QStringList{"send " + QString::fromLatin1("\xb7\xa2\r\n")});
    QCOMPARE(b.runner.state(), SequenceRunner::State::Done);
    QCOMPARE(b.runner.deadline(), std::nullopt);
}

void TestSequenceRunner::waitHoldsUntilItsDeadline() {
    Bench b;
    b.now = 1000;
    b.runner.start(sequence({{Kind::Send, "A"}, {Kind::Wait, {}, false, 250}, {Kind::Send, "B"}}),
                   TextEncoding::Gb);
    QCOMPARE(b.log, QStringList{"send A\r\n"});
    QCOMPARE(b.runner.stepIndex(), 1);
    QCOMPARE(b.runner.deadline(), 1250);
    b.now = 1249;
    b.runner.poll();
    b.runner.receive(u"B"); // text does not end a plain wait
    QCOMPARE(b.log.size(), 1);
    b.now = 1250;
    b.runner.poll();
    QCOMPARE(b.log, (QStringList{"send A\r\n", "send B\r\n"}));
    QCOMPARE(b.runner.state(), SequenceRunner::State::Done);
}

void TestSequenceRunner::patternWait_data() {
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("chunks"); // received after AT, in order
    QTest::addColumn<int>("matchedAfter");   // chunks needed; 0: none matches

    QTest::newRow("plain in one chunk") << false << "OK" << QStringList{"\r\nOK\r\n"} << 1;
    QTest::newRow("plain split") << false << "OK" << QStringList{"\r\nO", "K"} << 2;
    QTest::newRow("plain is case-sensitive") << false << "OK" << QStringList{"ok", "Ok"} << 0;
    QTest::newRow("plain takes brackets as text")
        << false << "+CSQ: (1)" << QStringList{"+CSQ: 1", "+CSQ: (1)"} << 2;
    QTest::newRow("regex") << true << R"(\+CSQ: \d+,\d+)"
                           << QStringList{"+CSQ: ", "x\r\n", "+CSQ: 23,99\r\n"} << 3;
    QTest::newRow("regex multi-line anchors off")
        << true << R"(^OK$)" << QStringList{"\r\nOK\r\n"} << 0;
    QTest::newRow("regex inline multi-line")
        << true << R"((?m)^OK\r?$)" << QStringList{"AT\r\nOK\r\n"} << 1;
    QTest::newRow("chinese") << false << QString::fromUtf8("完成")
                             << QStringList{QString::fromUtf8("已完"), QString::fromUtf8("成")}
                             << 2;
}

void TestSequenceRunner::patternWait() {
    QFETCH(bool, regex);
    QFETCH(QString, pattern);
    QFETCH(QStringList, chunks);
    QFETCH(int, matchedAfter);

    Bench b;
    b.runner.start(atThenCsq(regex, pattern), TextEncoding::Gb);
    QCOMPARE(b.runner.stepIndex(), 1);
    for (int i = 0; i < chunks.size(); ++i) {
        b.now += 10;
        b.runner.receive(chunks[i]);
        const bool matched = matchedAfter != 0 && i + 1 >= matchedAfter;
        QCOMPARE(b.log.size(), matched ? 2 : 1);
    }
    if (matchedAfter) {
        QCOMPARE(b.log.last(), "send AT+CSQ\r\n");
        QCOMPARE(b.runner.state(), SequenceRunner::State::Done);
    } else {
        b.reachDeadline();
        QCOMPARE(b.runner.state(), SequenceRunner::State::TimedOut);
        QCOMPARE(b.log.size(), 1);
    }
}

void TestSequenceRunner::textBeforeTheSendIsNotAnAnswer() {
    Bench b;
    b.runner.start(sequence({{Kind::Wait, {}, false, 100},
                             {Kind::Send, "AT"},
                             {Kind::WaitFor, "OK", false, 1000},
                             {Kind::Send, "X"}}),
                   TextEncoding::Gb);
    b.runner.receive(u"OK"); // arrives before AT is sent
    b.reachDeadline();
    QCOMPARE(b.log, QStringList{"send AT\r\n"});
    QCOMPARE(b.runner.stepIndex(), 2);
    b.runner.receive(u"OK");
    QCOMPARE(b.log.last(), "send X\r\n");
}

void TestSequenceRunner::consecutiveWaitsTakeTheTextInTurn() {
    Bench b;
    b.runner.start(sequence({{Kind::Send, "AT"},
                             {Kind::WaitFor, "OK", false, 1000},
                             {Kind::WaitFor, "OK", false, 1000},
                             {Kind::Send, "X"}}),
                   TextEncoding::Gb);
    b.runner.receive(u"OK OK"); // one chunk answers both waits
    QCOMPARE(b.log.last(), "send X\r\n");

    Bench once;
    once.runner.start(sequence({{Kind::Send, "AT"},
                                {Kind::WaitFor, "OK", false, 1000},
                                {Kind::WaitFor, "OK", false, 1000}}),
                      TextEncoding::Gb);
    once.runner.receive(u"OK"); // one OK answers only the first
    QCOMPARE(once.runner.stepIndex(), 2);
    once.reachDeadline();
    QCOMPARE(once.runner.state(), SequenceRunner::State::TimedOut);
}

void TestSequenceRunner::timeoutNamesTheStepAndWhatArrived_data() {
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QString>("arrived");

    QTest::newRow("nothing") << QStringList{} << QString::fromUtf8("(什么也没有收到)");
    QTest::newRow("an error") << QStringList{"\r\nERR", "OR\r\n"} << "\"↵ERROR↵\"";
    QTest::newRow("a flood, its end quoted")
        << QStringList{QString(500, u'x') + "END"} << "\"…" + QString(197, u'x') + "END\"";
}

void TestSequenceRunner::timeoutNamesTheStepAndWhatArrived() {
    QFETCH(QStringList, chunks);
    QFETCH(QString, arrived);

    Bench b;
    b.now = 5;
    b.runner.start(atThenCsq(), TextEncoding::Gb);
    QCOMPARE(b.runner.deadline(), 1005);
    for (const QString& chunk : chunks)
        b.runner.receive(chunk);
    b.now = 1004;
    b.runner.poll();
    QCOMPARE(b.runner.state(), SequenceRunner::State::Running);
    b.reachDeadline();
    QCOMPARE(b.runner.state(), SequenceRunner::State::TimedOut);
    QCOMPARE(b.runner.message(), QString::fromUtf8("第 2 步 (等待 \"OK\" (超时 1000 毫秒)) 超时, "
                                                   "收到的是: ") +
                                     arrived);
    QCOMPARE(b.log, QStringList{"send AT\r\n"});
    QCOMPARE(b.runner.deadline(), std::nullopt);
    b.runner.receive(u"OK"); // too late: nothing more goes out
    QCOMPARE(b.log.size(), 1);
}

void TestSequenceRunner::stopSendsNothingMore() {
    Bench b;
    b.runner.start(atThenCsq(), TextEncoding::Gb);
    b.runner.stop();
    QCOMPARE(b.runner.state(), SequenceRunner::State::Stopped);
    b.runner.receive(u"OK");
    b.now = 5000;
    b.runner.poll();
    QCOMPARE(b.log, QStringList{"send AT\r\n"});
    QCOMPARE(b.runner.message(), QString());
}

void TestSequenceRunner::portFailureEndsTheRun() {
    Bench b;
    b.runner.start(atThenCsq(), TextEncoding::Gb);
    b.failWith = "write failed";
    b.runner.receive(u"OK");
    QCOMPARE(b.runner.state(), SequenceRunner::State::Failed);
    QCOMPARE(b.runner.message(), "write failed");
    QCOMPARE(b.runner.stepIndex(), 2);
    QCOMPARE(b.runner.deadline(), std::nullopt);
}

void TestSequenceRunner::deviceGoneInASendEndsQuietly() {
    Bench b;
    b.goneInSend = true;
    b.failWith = "device gone";
    b.runner.start(sequence({{Kind::Send, "A"}, {Kind::Send, "B"}}), TextEncoding::Gb);
    QCOMPARE(b.runner.state(), SequenceRunner::State::Stopped);
    QCOMPARE(b.runner.message(), QString()); // the port's owner shows the one message
    QCOMPARE(b.log, QStringList{"send A\r\n"});

    Bench quiet; // stopped inside a send that returns: the next send does not go out
    quiet.goneInSend = true;
    quiet.runner.start(sequence({{Kind::Send, "A"}, {Kind::Send, "B"}}), TextEncoding::Gb);
    QCOMPARE(quiet.log, QStringList{"send A\r\n"});
    QCOMPARE(quiet.runner.state(), SequenceRunner::State::Stopped);
}

void TestSequenceRunner::restartBeginsAfresh() {
    Bench b;
    b.runner.start(atThenCsq(), TextEncoding::Gb);
    b.reachDeadline();
    QCOMPARE(b.runner.state(), SequenceRunner::State::TimedOut);
    b.runner.receive(u"O");
    b.runner.start(atThenCsq(), TextEncoding::Gb);
    QCOMPARE(b.runner.message(), QString());
    QCOMPARE(b.runner.stepIndex(), 1);
    b.runner.receive(u"K"); // the O from the run before is gone
    QCOMPARE(b.runner.state(), SequenceRunner::State::Running);
    b.runner.receive(u"OK");
    QCOMPARE(b.runner.state(), SequenceRunner::State::Done);
    QCOMPARE(b.log, (QStringList{"send AT\r\n", "send AT\r\n", "send AT+CSQ\r\n"}));
}

void TestSequenceRunner::receivedTextKeepsSplitCharacters_data() {
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("gb") << int(TextEncoding::Gb) << QByteArray("OK \xcd\xea\xb3\xc9");
    QTest::newRow("utf-8") << int(TextEncoding::Utf8) << QByteArray("OK \xe5\xae\x8c\xe6\x88\x90");
}

void TestSequenceRunner::receivedTextKeepsSplitCharacters() {
    QFETCH(int, encoding);
    QFETCH(QByteArray, bytes);

    // Every cut of the bytes into two chunks reads the same text.
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        ReceivedText text{TextEncoding(encoding)};
        QString read = text.decode(bytes.left(cut));
        read += text.decode(bytes.mid(cut));
        QCOMPARE(read, QString::fromUtf8("OK 完成"));
    }
}

QTEST_GUILESS_MAIN(TestSequenceRunner)
#include "tst_sequence_runner.moc"
