// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM, SIGINT and SIGHUP reach the event loop as arrived(); the handler is reset so that a
// second one acts at once; a signal ignored before stays ignored.
#include "core/termination_signals.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>

namespace {

using Handler = void (*)(int);

Handler handlerOf(int signal) {
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

} // namespace

class TestTerminationSignals : public QObject {
    Q_OBJECT
  private slots:
    void signalArrivesInTheEventLoop_data();
    void signalArrivesInTheEventLoop();
    void ignoredSignalStaysIgnored();
};

void TestTerminationSignals::signalArrivesInTheEventLoop_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestTerminationSignals::signalArrivesInTheEventLoop() {
    QFETCH(int, signal);
    TerminationSignals termination;
    QVERIFY(handlerOf(signal) != SIG_DFL);
    QSignalSpy arrived(&termination, &TerminationSignals::arrived);
    QCOMPARE(::raise(signal), 0);
    // Nothing happens inside the handler: the news waits for the event loop.
    QCOMPARE(arrived.size(), 0);
    QVERIFY(arrived.wait(5000));
    QCOMPARE(arrived.front().front().toInt(), signal);
    QCOMPARE(termination.received(), signal);
    // A second signal would end the process at once.
    QVERIFY(handlerOf(signal) == SIG_DFL);
}

void TestTerminationSignals::ignoredSignalStaysIgnored() {
    ::signal(SIGHUP, SIG_IGN);
    {
        TerminationSignals termination;
        QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
        QVERIFY(handlerOf(SIGTERM) != SIG_DFL);
    }
    QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
    // Gone, it leaves the default action where it had put its handler.
    QVERIFY(handlerOf(SIGTERM) == SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_termination_signals.moc"
