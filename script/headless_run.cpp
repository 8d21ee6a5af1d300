// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/headless_run.h"

#include "core/script/script_verdict.h"
#include "core/termination_signals.h"
#include "script/script_run.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <csignal>
#include <cstdio>

namespace {

// Runs one script on a serial port without a window and turns the outcome into an exit code.
// runHeadless reads the script, opens the session, connects the run's signals and then waits in
// the event loop until the run reports that it finished. A termination signal or the timeout does
// not quit the loop itself: it asks the run to stop, and the run's end quits it. Messages go to
// standard error, which keeps standard output for the received bytes alone.
void printLine(const QString& line) {
    std::fputs(("velmora: " + line + '\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// A report of one error, for a run that could not start the script.
TestReport errorReport(const QString& fileName, const QString& error) {
    TestReport report;
    // The file name stands for both suite and case, as no test of the script has run.
    report.suite = fileName;
    TestCase test;
    test.name = fileName;
    test.error = error;
    report.cases.append(test);
    return report;
}

// An empty path means no report was asked for. A report that cannot be written is told on standard
// error and leaves the exit code as it is.
void writeReport(const QString& path, const TestReport& report) {
    if (path.isEmpty())
        return;
    if (const QString problem = writeJunitFile(report, path); !problem.isEmpty())
        printLine(QStringLiteral("cannot write the report %1: %2").arg(path, problem));
}

// Copies what the display would see to standard output, as it arrives.
class ReceivedCopy : public QObject {
  public:
    explicit ReceivedCopy(Session& session) {
        connect(&session, &Session::received, this, [](const ReceivedChunk& chunk) {
            // Written by length and undecoded, so NUL bytes pass too; the flush lets a pipe's
            // reader see each chunk at once.
            std::fwrite(chunk.bytes.constData(), 1, size_t(chunk.bytes.size()), stdout);
            std::fflush(stdout);
        });
        session.setDemand(this, true);
    }
};

} // namespace

int runHeadless(const HeadlessOptions& options, SerialPort& port) {
    const QString fileName = QFileInfo(options.scriptPath).fileName();
    QFile file(options.scriptPath);
    if (!file.open(QIODevice::ReadOnly)) {
        const QString problem = QStringLiteral("cannot read the script %1: %2")
                                    .arg(options.scriptPath, file.errorString());
        printLine(problem);
        writeReport(options.junitPath, errorReport(fileName, problem));
        // An unreadable script shares the exit code of a port failure, and the port has not been
        // touched yet.
        return scriptExitCode({.portProblem = true});
    }
    ScriptOptions script;
    script.source = file.readAll();
    script.fileName = fileName;
    script.arguments = options.arguments;
    script.lineEnding = options.lineEnding.isEmpty() ? QByteArray("\r") : options.lineEnding;
    script.encoding = options.encoding;
    // Widened before multiplying: 64 gives 67108864, but 2048 would already overflow a 32-bit int.
    script.memoryBytes = qsizetype(options.memoryMb) * 1024 * 1024;

    // Installed before the port opens: a signal that comes while it opens ends the run as
    // orderly as one that comes later (a lock file half written would stay behind).
    TerminationSignals termination;
    Session session(port);
    session.setPortNumber(options.comPort);
    session.setLineSettings(options.settings);
    session.setTextEncoding(options.encoding);
    try {
        session.open();
    } catch (const SerialError& error) {
        const QString problem =
            QStringLiteral("cannot open the port: %1").arg(QString::fromUtf8(error.what()));
        printLine(problem);
        writeReport(options.junitPath, errorReport(fileName, problem));
        return scriptExitCode({.portProblem = true});
    }
    // A reader of standard output that goes away (| head) ends the copy, not the run.
    std::signal(SIGPIPE, SIG_IGN);
    // Declared after the session it listens to, so it is destroyed before it.
    std::unique_ptr<ReceivedCopy> copy;
    if (!options.quiet)
        copy = std::make_unique<ReceivedCopy>(session);

    ScriptRun run(session);
    QObject::connect(&run, &ScriptRun::logged, &run, &printLine);
    QObject::connect(&run, &ScriptRun::checked, &run,
                     [](const QString& name, bool passed, const QString& message) {
                         // A failed check prints the run's own message, a passed one only its
                         // name.
                         printLine(passed ? QStringLiteral("check passed: %1").arg(name) : message);
                     });
    // Connected before the start, because this is what ends exec() below.
    QObject::connect(&run, &ScriptRun::finished, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    QObject::connect(&termination, &TerminationSignals::arrived, &run,
                     [&run] { run.stop(ScriptRun::StopReason::Signal); });
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &run,
                     [&run] { run.stop(ScriptRun::StopReason::Timeout); });
    // Started once the port is open, so the opening does not use up the script's time; 0 leaves
    // the timer off and the run unlimited.
    if (options.timeoutSeconds > 0)
        timeout.start(options.timeoutSeconds * 1000);

    // The script is moved away here; what follows uses fileName instead.
    run.start(std::move(script));
    // A signal that came while the port opened waits in the event loop and stops the run.
    QCoreApplication::exec();
    // Closes the port before the report and the verdict are written.
    session.close();

    const ScriptResult& result = run.result();
    const ScriptRun::StopReason stop = run.stopReason();
    writeReport(options.junitPath, result.report);
    // Several of these can hold at once; scriptExitCode picks the one that counts.
    const int code = scriptExitCode({.timedOut = stop == ScriptRun::StopReason::Timeout,
                                     .scriptError = result.scriptError,
                                     .portProblem = stop == ScriptRun::StopReason::PortGone,
                                     .checkFailed = result.checkFailed});
    const TestReport& report = result.report;
    printLine(
        QStringLiteral("%1: %2 tests, %3 failed, %4 errors%5")
            .arg(fileName)
            .arg(report.cases.size())
            .arg(report.failures())
            .arg(report.errors())
            .arg(result.message.isEmpty() ? QString() : QStringLiteral(": ") + result.message));
    // A signal overrides the script's own code: SIGINT (2) gives 130, SIGTERM (15) gives 143.
    // Tested last, so an interrupted run still leaves its report and summary.
    if (termination.received() != 0)
        return 128 + termination.received();
    return code;
}
