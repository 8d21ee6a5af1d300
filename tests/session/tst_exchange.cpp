// SPDX-License-Identifier: GPL-3.0-or-later
// Exchanges without a window: the claim of a session's input on a real pseudo-terminal, the
// text decoded once for every reader, and a ready command's run with its timers and ends.
#include "session/command_run.h"
#include "session/exchange.h"
#include "session/session.h"
#include "support/fake_serial_port.h"
#include "support/pty_session.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Kind = CommandStep::Kind;

// Keeps what one of the session's signals hands on; needs the chunks when asked to.
struct Listener : QObject {
    QByteArray bytes;
    QString text;
};

Listener* displayOf(Session& session, bool needsBytes) {
    auto* display = new Listener;
    QObject::connect(&session, &Session::received, display,
                     [display](const ReceivedChunk& chunk) { display->bytes += chunk.bytes; });
    session.setDemand(display, needsBytes);
    return display;
}

Listener* captureOf(Session& session) {
    auto* capture = new Listener;
    QObject::connect(&session, &Session::rawReceived, capture,
                     [capture](const ReceivedChunk& chunk) { capture->bytes += chunk.bytes; });
    return capture;
}

Listener* textReaderOf(Session& session) {
    auto* reader = new Listener;
    QObject::connect(&session, &Session::textReceived, reader,
                     [reader](const QString& text) { reader->text += text; });
    session.setTextReader(reader, true);
    return reader;
}

// An exchange that claims the input, keeps what it hears, and gives the claim back once it
// has heard releaseAfter bytes (from inside its hearing, as a transfer does at its end).
class Claimant : public Exchange {
  public:
    explicit Claimant(Session& session) : Exchange(session, Reads::Bytes) {}
    using Exchange::claim;
    using Exchange::release;

    QByteArray bytes;
    qsizetype releaseAfter = -1;

  protected:
    void receive(const ReceivedChunk& chunk) override {
        bytes += chunk.bytes;
        if (releaseAfter >= 0 && bytes.size() >= releaseAfter)
            release();
    }
};

// Numbered lines, so that a lost, doubled or reordered byte shows.
QByteArray lines(const QByteArray& source, int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += source + ' ' + QByteArray::number(i).rightJustified(6, '0') + '\n';
    return bytes;
}

QuickCommand atThenCsq(int waitMs = 1000) {
    QuickCommand command;
    command.name = "Signal";
    command.lineEnding = "crlf";
    command.steps = {
        {Kind::Send, "AT"}, {Kind::WaitFor, "OK", false, waitMs}, {Kind::Send, "AT+CSQ"}};
    return command;
}

// A run on the scripted port, on a clock the test moves.
struct RunBench {
    FakeSerialPort port;
    Session session{port};
    CommandRun run{session};
    qint64 nowMs = 0;
    QSignalSpy progressed{&run, &CommandRun::progressed};
    QSignalSpy timedOut{&run, &CommandRun::timedOut};
    QSignalSpy sent{&run, &CommandRun::bytesSent};

    RunBench() {
        session.open();
        run.setClock([this] { return nowMs; });
    }
};

} // namespace

class TestExchange : public QObject {
    Q_OBJECT
  private slots:
    void claimKeepsTheInputFromTheDisplayNotFromTheCapture_data();
    void claimKeepsTheInputFromTheDisplayNotFromTheCapture();
    void claimEdgesHandEachChunkToOneSideInOrder();
    void claimIsOneAtATimeAndEndsWithTheClaimant();
    void textIsDecodedOnceForEveryReaderAndKeepsSplitCharacters();
    void sequenceGetsItsAnswerWithoutAWindow();
    void waitForTheAnswerTimesOutAndEndsTheRepeating();
    void runEndsWhenThePortIsNoLongerWantedOrTheDeviceGoes_data();
    void runEndsWhenThePortIsNoLongerWantedOrTheDeviceGoes();
};

void TestExchange::claimKeepsTheInputFromTheDisplayNotFromTheCapture_data() {
    QTest::addColumn<bool>("displayNeedsBytes");
    QTest::newRow("display running") << true;
    // The claim is demand of its own: the claimant hears while the display is stopped.
    QTest::newRow("display stopped") << false;
}

void TestExchange::claimKeepsTheInputFromTheDisplayNotFromTheCapture() {
    QFETCH(bool, displayNeedsBytes);
    PtySession s;
    std::unique_ptr<Listener> display(displayOf(s.session, true));
    std::unique_ptr<Listener> capture(captureOf(s.session));
    std::unique_ptr<Listener> reader(textReaderOf(s.session));
    QSignalSpy announced(&s.session, &Session::announced);
    Claimant claimant(s.session);

    QCOMPARE(s.pty.writeAtMaster("before\n"), 7);
    QTRY_COMPARE_WITH_TIMEOUT(display->bytes, QByteArray("before\n"), 30000);
    s.session.setDemand(display.get(), displayNeedsBytes);
    QVERIFY(claimant.claim());
    QVERIFY(s.session.isClaimed());
    QCOMPARE(s.pty.writeAtMaster("\x06\x15\x06"), 3);
    QTRY_COMPARE_WITH_TIMEOUT(claimant.bytes, QByteArray("\x06\x15\x06"), 30000);
    QCOMPARE(display->bytes, QByteArray("before\n"));
    QCOMPARE(reader->text, QString("before\n"));
    QCOMPARE(capture->bytes, QByteArray("before\n\x06\x15\x06"));

    claimant.release();
    s.session.setDemand(display.get(), true);
    QCOMPARE(s.pty.writeAtMaster("after\n"), 6);
    QTRY_COMPARE_WITH_TIMEOUT(display->bytes, QByteArray("before\nafter\n"), 30000);
    QCOMPARE(reader->text, QString("before\nafter\n"));
    QCOMPARE(claimant.bytes, QByteArray("\x06\x15\x06"));
    QCOMPARE(capture->bytes, QByteArray("before\n\x06\x15\x06") + "after\n");
    QVERIFY(announced.size() >= 3);
}

// The claimant gives the input back from inside its hearing, in the middle of a flood: every
// byte reaches one side only, the claimant's share first, the display the rest, in order.
void TestExchange::claimEdgesHandEachChunkToOneSideInOrder() {
    PtySession s;
    std::unique_ptr<Listener> display(displayOf(s.session, true));
    std::unique_ptr<Listener> capture(captureOf(s.session));
    Claimant claimant(s.session);
    QVERIFY(claimant.claim());
    claimant.releaseAfter = 1000;
    const QByteArray flood = lines("claimed", 20000);
    s.pty.writeAllAtMaster(flood);
    QTRY_COMPARE_WITH_TIMEOUT(capture->bytes.size(), flood.size(), 60000);
    QCOMPARE(capture->bytes, flood);
    QVERIFY(!claimant.holdsClaim());
    QVERIFY(claimant.bytes.size() >= 1000);
    QTRY_COMPARE_WITH_TIMEOUT(claimant.bytes.size() + display->bytes.size(), flood.size(), 30000);
    QCOMPARE(claimant.bytes + display->bytes, flood);
}

void TestExchange::claimIsOneAtATimeAndEndsWithTheClaimant() {
    PtySession s;
    std::unique_ptr<Listener> display(displayOf(s.session, true));
    Claimant first(s.session);
    QVERIFY(first.claim());
    {
        Claimant second(s.session);
        QVERIFY(!second.claim());
        QVERIFY(!second.holdsClaim());
        second.release(); // gives back nothing it does not hold
        QVERIFY(s.session.isClaimed());
    }
    QCOMPARE(s.pty.writeAtMaster("mine"), 4);
    QTRY_COMPARE_WITH_TIMEOUT(first.bytes, QByteArray("mine"), 30000);
    {
        auto gone = std::make_unique<Claimant>(s.session);
        first.release();
        QVERIFY(gone->claim());
    }
    QVERIFY(!s.session.isClaimed());
    QCOMPARE(s.pty.writeAtMaster("shown"), 5);
    QTRY_COMPARE_WITH_TIMEOUT(display->bytes, QByteArray("shown"), 30000);
    QCOMPARE(first.bytes, QByteArray("mine"));
}

void TestExchange::textIsDecodedOnceForEveryReaderAndKeepsSplitCharacters() {
    PtySession s;
    QSignalSpy decoded(&s.session, &Session::textReceived);
    QSignalSpy encodings(&s.session, &Session::textEncodingChanged);
    std::unique_ptr<Listener> first(textReaderOf(s.session));
    std::unique_ptr<Listener> second(textReaderOf(s.session));
    s.session.setDemand(first.get(), true);
    QSignalSpy announced(&s.session, &Session::announced);
    // "完成" in GB, its first character cut between two reads.
    QCOMPARE(s.pty.writeAtMaster("OK \xcd"), 4);
    QVERIFY(announced.wait(30000));
    QTRY_COMPARE_WITH_TIMEOUT(first->text, QString("OK "), 30000);
    QCOMPARE(s.pty.writeAtMaster("\xea\xb3\xc9"), 3);
    QTRY_COMPARE_WITH_TIMEOUT(first->text, QString::fromUtf8("OK 完成"), 30000);
    QCOMPARE(second->text, first->text);
    QCOMPARE(decoded.size(), announced.size());

    s.session.setTextEncoding(TextEncoding::Utf8);
    s.session.setTextEncoding(TextEncoding::Utf8);
    QCOMPARE(encodings.size(), 1);
    QCOMPARE(s.pty.writeAtMaster(" \xe5\xae\x8c"), 4);
    QTRY_COMPARE_WITH_TIMEOUT(second->text, QString::fromUtf8("OK 完成 完"), 30000);
    // With no reader left, nothing is decoded.
    s.session.setTextReader(first.get(), false);
    second.reset();
    const qsizetype before = decoded.size();
    std::unique_ptr<Listener> display(displayOf(s.session, true));
    QCOMPARE(s.pty.writeAtMaster("x"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(display->bytes, QByteArray("x"), 30000);
    QCOMPARE(decoded.size(), before);
}

// No window, no event loop of a window's: the session, the run and a device that answers.
void TestExchange::sequenceGetsItsAnswerWithoutAWindow() {
    PtySession s;
    CommandRun run(s.session);
    QSignalSpy sent(&run, &CommandRun::bytesSent);
    run.start(atThenCsq(30000), {});
    QVERIFY(run.isRunning());
    QVERIFY(run.isListening());
    QCOMPARE(s.pty.readAtMaster(4, 30000), QByteArray("AT\r\n"));
    QCOMPARE(s.pty.writeAtMaster("\r\nO"), 3);
    QCOMPARE(s.pty.writeAtMaster("K\r\n"), 3);
    QTRY_VERIFY_WITH_TIMEOUT(!run.isRunning(), 30000);
    QCOMPARE(s.pty.readAtMaster(8, 30000), QByteArray("AT+CSQ\r\n"));
    QCOMPARE(run.runner().state(), SequenceRunner::State::Done);
    QVERIFY(run.doneAt().isValid());
    QVERIFY(!run.isListening());
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(1).at(0).toLongLong(), 8);
}

void TestExchange::waitForTheAnswerTimesOutAndEndsTheRepeating() {
    RunBench b;
    QuickCommand command = atThenCsq();
    command.repeatMs = 60000;
    b.run.start(command, {});
    QVERIFY(b.run.isRepeating());
    QSignalSpy heard(&b.session, &Session::textReceived);
    b.port.receive("ERROR\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty(), 30000);
    b.nowMs = 1000; // the clock reaches the deadline; the timer fires at once
    QVERIFY(b.timedOut.wait(30000));
    QCOMPARE(b.timedOut.size(), 1);
    QCOMPARE(
        b.timedOut.first().first().toString(),
        QString::fromUtf8("第 2 步 (等待 \"OK\" (超时 1000 毫秒)) 超时, 收到的是: \"ERROR↵\""));
    QVERIFY(!b.run.isRunning());
    QVERIFY(!b.run.isListening());
    QCOMPARE(b.port.output, QByteArray("AT\r\n"));
    QVERIFY(!b.run.doneAt().isValid());
}

void TestExchange::runEndsWhenThePortIsNoLongerWantedOrTheDeviceGoes_data() {
    QTest::addColumn<bool>("deviceGoes");
    // A repeating command ticks on, sending nothing, as the auto-send does.
    QTest::newRow("port not wanted") << false;
    // Everything ends.
    QTest::newRow("device gone") << true;
}

void TestExchange::runEndsWhenThePortIsNoLongerWantedOrTheDeviceGoes() {
    QFETCH(bool, deviceGoes);
    RunBench b;
    QuickCommand command = atThenCsq();
    command.repeatMs = 1;
    b.run.start(command, {});
    QVERIFY(b.run.runner().isRunning());
    if (deviceGoes)
        b.port.goAway("device gone");
    else
        b.session.setWanted(false);
    QVERIFY(!b.run.runner().isRunning());
    QVERIFY(!b.run.isListening());
    QCOMPARE(b.run.isRepeating(), !deviceGoes);
    QVERIFY(b.progressed.size() >= 2);
    QCOMPARE(b.timedOut.size(), 0);
    // Nothing starts while the port is not wanted open, repeat or not.
    b.run.stop();
    b.run.start(command, {});
    QCOMPARE(b.port.output, QByteArray("AT\r\n"));
    QVERIFY(!b.run.isRunning());
}

QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
