// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/file_progress.h"
#include "core/send/file_sender.h"

#include <QTest>

using State = FileSender::State;
using Kind = FileSender::Step::Kind;

namespace {

// n bytes without line breaks, each telling its 1-based position: "abc...zabc...".
QByteArray numbered(int n) {
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes.append(char('a' + i % 26));
    return bytes;
}

// A step as one letter: S sent, K skipped, E the end.
char letter(Kind kind) {
    switch (kind) {
    case Kind::Send:
        return 'S';
    case Kind::Skip:
        return 'K';
    case Kind::End:
        return 'E';
    }
    return '?';
}

// A sender with these bytes, sending from the clock's 0 at one position per millisecond.
void startSending(FileSender& sender, const QByteArray& bytes) {
    sender.load(bytes);
    sender.start(0, 1);
}

} // namespace

class TestFileSender : public QObject {
    Q_OBJECT
  private slots:
    void takesEachPositionInTurn_data();
    void takesEachPositionInTurn();
    void positionKept_data();
    void positionKept();
    void stateFollowsActions_data();
    void stateFollowsActions();
    void owedByTheClock_data();
    void owedByTheClock();
    void restartOwesNothingForTheTimeBefore_data();
    void restartOwesNothingForTheTimeBefore();
    void owesNothingUnlessSending_data();
    void owesNothingUnlessSending();
    void lateTickTakesWhatIsOwedAndNoMore();
    void progressCountsPositionsAndTimeLeft();
    void timeLeftReadsAsAClock_data();
    void timeLeftReadsAsAClock();
};

void TestFileSender::takesEachPositionInTurn_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("kinds"); // one letter per step, the end included
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QList<qint64>>("positions"); // after each step
    QTest::addColumn<QByteArray>("outgoing");     // another form to send; null: the loaded bytes

    QTest::newRow("two bytes") << QByteArray("AB") << QByteArray("SSE") << QByteArray("AB")
                               << QList<qint64>{2, 3, 1} << QByteArray();
    QTest::newRow("CR LF between")
        << QByteArray("A\r\nB") << QByteArray("SKKSE") << QByteArray("AB")
        << QList<qint64>{2, 3, 4, 5, 1} << QByteArray();
    QTest::newRow("line breaks only") << QByteArray("\n\r") << QByteArray("KKE") << QByteArray()
                                      << QList<qint64>{2, 3, 1} << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray("E") << QByteArray() << QList<qint64>{1}
                           << QByteArray();
    QTest::newRow("any other byte is sent")
        << QByteArray("\0\t\xff\xb7", 4) << QByteArray("SSSSE") << QByteArray("\0\t\xff\xb7", 4)
        << QList<qint64>{2, 3, 4, 5, 1} << QByteArray();
    QTest::newRow("another form: its line breaks are sent")
        << QByteArray("A\r\nB") << QByteArray("SSSSE") << QByteArray("A\rB\r")
        << QList<qint64>{2, 3, 4, 5, 1} << QByteArray("A\rB\r");
    QTest::newRow("another form that is empty")
        << QByteArray("zz") << QByteArray("E") << QByteArray() << QList<qint64>{1}
        << QByteArray("");
}

void TestFileSender::takesEachPositionInTurn() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, kinds);
    QFETCH(QByteArray, sent);
    QFETCH(QList<qint64>, positions);
    QFETCH(QByteArray, outgoing);

    FileSender sender;
    if (outgoing.isNull()) {
        startSending(sender, bytes);
    } else {
        sender.load(bytes);
        sender.startAs(0, 1, outgoing);
    }
    QCOMPARE(sender.position(), 1);
    QByteArray takenKinds;
    QByteArray takenBytes;
    QList<qint64> takenPositions;
    while (sender.state() == State::Sending) {
        const FileSender::Step step = sender.takeStep();
        takenKinds.append(letter(step.kind));
        if (step.kind == Kind::Send)
            takenBytes.append(step.byte);
        takenPositions << sender.position();
    }
    QCOMPARE(takenKinds, kinds);
    QCOMPARE(takenBytes, sent);
    QCOMPARE(takenPositions, positions);
    // The end leaves the file loaded, to be sent again from its first byte.
    QCOMPARE(sender.state(), State::Loaded);
    QCOMPARE(sender.bytes(), bytes);
}

void TestFileSender::positionKept_data() {
    QTest::addColumn<QString>("between");  // what happens after two positions were taken
    QTest::addColumn<QByteArray>("next");  // the file sent afterwards; empty: the same
    QTest::addColumn<QByteArray>("kinds"); // the next steps after a start
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("stop") << "stop" << QByteArray() << QByteArray("SSSE") << QByteArray("CDE");
    QTest::newRow("load while sending")
        << "load" << QByteArray("vwxyz") << QByteArray("SSSE") << QByteArray("xyz");
    QTest::newRow("stop, then load")
        << "stop load" << QByteArray("vwxyz") << QByteArray("SSSE") << QByteArray("xyz");
    QTest::newRow("cancel, then load")
        << "cancel load" << QByteArray("vwxyz") << QByteArray("SSSE") << QByteArray("xyz");
    QTest::newRow("load a shorter file: the end at once")
        << "load" << QByteArray("v") << QByteArray("E") << QByteArray();
}

void TestFileSender::positionKept() {
    QFETCH(QString, between);
    QFETCH(QByteArray, next);
    QFETCH(QByteArray, kinds);
    QFETCH(QByteArray, sent);

    FileSender sender;
    startSending(sender, "ABCDE");
    sender.takeStep();
    sender.takeStep();
    for (const QString& action : between.split(' ')) {
        if (action == "stop")
            sender.stop();
        else if (action == "cancel")
            sender.cancel();
        else if (action == "load")
            sender.load(next);
        QCOMPARE(sender.position(), 3);
    }
    sender.start(0, 1);

    QByteArray takenKinds;
    QByteArray takenBytes;
    while (sender.state() == State::Sending) {
        const FileSender::Step step = sender.takeStep();
        takenKinds.append(letter(step.kind));
        if (step.kind == Kind::Send)
            takenBytes.append(step.byte);
    }
    QCOMPARE(takenKinds, kinds);
    QCOMPARE(takenBytes, sent);
    QCOMPARE(sender.position(), 1);
}

void TestFileSender::stateFollowsActions_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QList<State>>("states"); // after each action

    QTest::newRow("load, start, stop, start")
        << QStringList{"load", "start", "stop", "start"}
        << QList<State>{State::Loaded, State::Sending, State::Loaded, State::Sending};
    QTest::newRow("no start without a file")
        << QStringList{"start", "stop"} << QList<State>{State::Idle, State::Idle};
    QTest::newRow("stop while loaded changes nothing")
        << QStringList{"load", "stop"} << QList<State>{State::Loaded, State::Loaded};
    QTest::newRow("a load while sending leaves it loaded")
        << QStringList{"load", "start", "load"}
        << QList<State>{State::Loaded, State::Sending, State::Loaded};
    QTest::newRow("cancel while loaded") << QStringList{"load", "cancel", "start"}
                                         << QList<State>{State::Loaded, State::Idle, State::Idle};
    QTest::newRow("cancel while sending")
        << QStringList{"load", "start", "cancel"}
        << QList<State>{State::Loaded, State::Sending, State::Idle};
    QTest::newRow("cancel with no file") << QStringList{"cancel"} << QList<State>{State::Idle};
}

void TestFileSender::stateFollowsActions() {
    QFETCH(QStringList, actions);
    QFETCH(QList<State>, states);

    FileSender sender;
    QCOMPARE(sender.state(), State::Idle);
    QList<State> seen;
    for (const QString& action : actions) {
        if (action == "load")
            sender.load("AB");
        else if (action == "start")
            sender.start(0, 1);
        else if (action == "stop")
            sender.stop();
        else if (action == "cancel")
            sender.cancel();
        seen << sender.state();
    }
    QCOMPARE(seen, states);
    if (sender.state() == State::Idle)
        QCOMPARE(sender.bytes(), QByteArray()); // a cancel drops the bytes
}

void TestFileSender::owedByTheClock_data() {
    QTest::addColumn<int>("periodMs");
    QTest::addColumn<int>("taken"); // positions taken before asking
    QTest::addColumn<qint64>("nowMs");
    QTest::addColumn<qint64>("owed");

    QTest::newRow("nothing at the start") << 1 << 0 << qint64(0) << qint64(0);
    QTest::newRow("one per period") << 1 << 0 << qint64(1) << qint64(1);
    QTest::newRow("a late tick catches up") << 1 << 0 << qint64(4) << qint64(4);
    QTest::newRow("what was taken is not owed again") << 1 << 4 << qint64(4) << qint64(0);
    QTest::newRow("one period later, one more") << 1 << 4 << qint64(5) << qint64(1);
    QTest::newRow("not before a whole period") << 500 << 0 << qint64(499) << qint64(0);
    QTest::newRow("whole periods only") << 500 << 0 << qint64(1000) << qint64(2);
    QTest::newRow("a clock behind the start owes nothing") << 1 << 0 << qint64(-5) << qint64(0);
}

void TestFileSender::owedByTheClock() {
    QFETCH(int, periodMs);
    QFETCH(int, taken);
    QFETCH(qint64, nowMs);
    QFETCH(qint64, owed);

    FileSender sender;
    sender.load(numbered(40));
    sender.start(0, periodMs);
    for (int i = 0; i < taken; ++i)
        sender.takeStep();
    QCOMPARE(sender.owed(nowMs), owed);
}

void TestFileSender::restartOwesNothingForTheTimeBefore_data() {
    QTest::addColumn<int>("periodMs"); // the period from the restart at 100 ms
    QTest::addColumn<qint64>("nowMs");
    QTest::addColumn<qint64>("owed");

    QTest::newRow("at the restart") << 1 << qint64(100) << qint64(0);
    QTest::newRow("one period after") << 1 << qint64(101) << qint64(1);
    QTest::newRow("a new period: not before it passed") << 500 << qint64(599) << qint64(0);
    QTest::newRow("a new period: whole periods") << 500 << qint64(1101) << qint64(2);
}

void TestFileSender::restartOwesNothingForTheTimeBefore() {
    QFETCH(int, periodMs);
    QFETCH(qint64, nowMs);
    QFETCH(qint64, owed);

    FileSender sender;
    startSending(sender, numbered(40));
    sender.takeStep(); // taken before the restart: not counted against what is owed after it
    sender.restartPace(100, periodMs);
    QCOMPARE(sender.owed(nowMs), owed);
    QCOMPARE(sender.state(), State::Sending);
    QCOMPARE(sender.position(), 2);
}

void TestFileSender::owesNothingUnlessSending_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("no file") << "none";
    QTest::newRow("loaded, never started") << "loaded";
    QTest::newRow("stopped") << "stop";
    QTest::newRow("cancelled") << "cancel";
    QTest::newRow("the end reached") << "end";
}

void TestFileSender::owesNothingUnlessSending() {
    QFETCH(QString, how);

    FileSender sender;
    if (how != "none")
        sender.load("A");
    if (how == "stop" || how == "cancel" || how == "end")
        sender.start(0, 1);
    if (how == "stop")
        sender.stop();
    else if (how == "cancel")
        sender.cancel();
    else if (how == "end") {
        sender.takeStep();
        QCOMPARE(sender.takeStep().kind, Kind::End);
    }
    QVERIFY(sender.state() != State::Sending);
    QCOMPARE(sender.owed(1000), 0);
}

// Positions are owed by the clock, not by the ticks: a late tick catches up with the
// milliseconds that passed, never more, and time spent paused or failing is not owed, as the
// window restarts the pace for them.
void TestFileSender::lateTickTakesWhatIsOwedAndNoMore() {
    FileSender sender;
    QByteArray sent;
    // One tick of the window: takes what is owed at nowMs.
    const auto tick = [&](qint64 nowMs) {
        for (qint64 owed = sender.owed(nowMs); owed > 0 && sender.state() == State::Sending;
             --owed) {
            const FileSender::Step step = sender.takeStep();
            if (step.kind == Kind::Send)
                sent.append(step.byte);
        }
    };
    startSending(sender, numbered(40));

    tick(4);
    QCOMPARE(sent, QByteArray("abcd"));
    tick(4); // no time passed: nothing owed
    QCOMPARE(sent, QByteArray("abcd"));
    tick(5);
    QCOMPARE(sent, QByteArray("abcde"));

    sender.restartPace(106, 1); // a tick at 106 found the port not wanted
    tick(107);
    QCOMPARE(sent, QByteArray("abcdef"));

    // At 157 the first position taken fails; the pace restarts and the rest is not owed.
    QCOMPARE(sender.owed(157), 50);
    QCOMPARE(sender.takeStep().byte, 'g');
    sender.restartPace(157, 1);
    tick(158);
    QCOMPARE(sent, QByteArray("abcdefh"));
    QCOMPARE(sender.position(), 9);

    sender.restartPace(158, 500); // the period field set 500 ms
    tick(657);
    QCOMPARE(sent, QByteArray("abcdefh"));
    tick(1158);
    QCOMPARE(sent, QByteArray("abcdefhij"));
}

// Positions taken of those of the send, line breaks passed over included, and the time the
// rest takes at the pace; a stop keeps them, a restart at another period changes the time.
void TestFileSender::progressCountsPositionsAndTimeLeft() {
    FileSender sender;
    sender.load("AB\r\nCD");
    sender.start(0, 1);
    QCOMPARE(sender.progress(), (FileProgress{0, 6, 6}));
    for (int i = 0; i < 3; ++i)
        sender.takeStep();
    QCOMPARE(sender.progress(), (FileProgress{3, 6, 3}));
    sender.restartPace(3, 1000);
    QCOMPARE(sender.progress(), (FileProgress{3, 6, 3000}));
    sender.stop();
    QCOMPARE(sender.progress(), (FileProgress{3, 6, 3000}));
    sender.start(0, 1);
    for (int i = 0; i < 3; ++i)
        sender.takeStep();
    QCOMPARE(sender.progress(), (FileProgress{6, 6, 0}));
    // A position kept from a longer file counts as the end of a shorter one.
    sender.load("xyz");
    sender.startAs(0, 1, "xy");
    QCOMPARE(sender.progress(), (FileProgress{2, 2, 0}));
}

void TestFileSender::timeLeftReadsAsAClock_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing left") << qint64(0) << "0:00";
    QTest::newRow("a part of a second counts as one") << qint64(1) << "0:01";
    QTest::newRow("whole seconds") << qint64(9000) << "0:09";
    QTest::newRow("1 MiB at a byte a millisecond") << qint64(1048576) << "17:29";
    QTest::newRow("an hour and more") << qint64(3723000) << "1:02:03";
    QTest::newRow("1 MiB at the longest period") << qint64(1048576) * 65535 << "19088:27:09";
}

void TestFileSender::timeLeftReadsAsAClock() {
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(timeLeftText(ms), text);
}

QTEST_APPLESS_MAIN(TestFileSender)
#include "tst_file_sender.moc"
