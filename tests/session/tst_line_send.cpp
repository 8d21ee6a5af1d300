// SPDX-License-Identifier: GPL-3.0-or-later
// Sending line by line to boards on real pseudo-terminals: one that is busy after each line and
// drops what comes meanwhile, then prints a prompt; one that echoes slowly; one that never
// answers.
#include "session/line_send.h"
#include "session/session.h"
#include "support/chunk_collector.h"
#include "support/pty_session.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

// A board at the far end of the pty, on a thread of its own. Each byte that reaches it is echoed
// after echoDelay; at each CR it is busy for busyTime, drops whatever arrived meanwhile and then
// ends the line's echo with CR LF and prints its prompt. It keeps the lines it took whole.
class Board {
  public:
    Board(int master, std::chrono::milliseconds echoDelay, std::chrono::milliseconds busyTime,
          QByteArray prompt)
        : m_master(master), m_echoDelay(echoDelay), m_busy(busyTime), m_prompt(std::move(prompt)),
          m_thread([this] { run(); }) {}
    ~Board() {
        m_stop = true;
        m_thread.join();
    }
    [[nodiscard]] QList<QByteArray> lines() {
        const std::lock_guard lock(m_lock);
        return m_lines;
    }

  private:
    void run() {
        QByteArray line;
        while (!m_stop) {
            pollfd pfd{m_master, POLLIN, 0};
            if (::poll(&pfd, 1, 20) <= 0)
                continue;
            char byte = 0;
            if (::read(m_master, &byte, 1) != 1)
                continue;
            std::this_thread::sleep_for(m_echoDelay);
            if (byte != '\r') {
                writeAll(QByteArray(1, byte));
                line += byte;
                continue;
            }
            {
                const std::lock_guard lock(m_lock);
                m_lines << line;
            }
            line.clear();
            std::this_thread::sleep_for(m_busy);
            drop();
            writeAll("\r\n" + m_prompt);
        }
    }
    void drop() {
        char bytes[4096];
        pollfd pfd{m_master, POLLIN, 0};
        while (::poll(&pfd, 1, 0) > 0 && ::read(m_master, bytes, sizeof bytes) > 0) {
        }
    }
    void writeAll(const QByteArray& bytes) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return;
            done += std::max<ssize_t>(n, 0);
        }
    }

    int m_master;
    std::chrono::milliseconds m_echoDelay;
    std::chrono::milliseconds m_busy;
    QByteArray m_prompt;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    QList<QByteArray> m_lines;
    std::thread m_thread;
};

const QString kProgram = QStringLiteral("10 PRINT \"HELLO\"\n20 FOR I=1 TO 3\n30 PRINT I\n"
                                        "40 NEXT I\n50 END\nRUN\n");

QList<QByteArray> programLines() {
    return {"10 PRINT \"HELLO\"", "20 FOR I=1 TO 3", "30 PRINT I", "40 NEXT I", "50 END", "RUN"};
}

LinePacing pacing(LinePacing::Wait wait, const QString& prompt = QString()) {
    return {true, 0, 0, wait, prompt, false, 5000};
}

} // namespace

class TestLineSend : public QObject {
    Q_OBJECT
  private slots:
    void busyBoardTakesEveryLineWhenItsPromptIsAwaited();
    void slowEchoIsAwaitedBeforeTheNextLine();
    void silentBoardTimesOutNamingTheLine();
    void runEndsWhenThePortIsNoLongerWanted();
};

// Sent whole, the board loses what came while it was busy; line by line with its prompt
// awaited, it takes every line.
void TestLineSend::busyBoardTakesEveryLineWhenItsPromptIsAwaited() {
    using namespace std::chrono_literals;
    {
        PtySession device;
        Board board(device.pty.masterFd(), 0ms, 100ms, "> ");
        ChunkCollector heard(device.session);
        device.session.write(encodeText(TextEncoding::Gb, QString(kProgram).replace('\n', '\r')));
        // The first prompt: the board was busy with the first line and dropped the rest, which
        // came before the next line sent.
        QTRY_VERIFY(heard.bytes.contains("> "));
        device.session.write("PING\r");
        QTRY_COMPARE(heard.bytes.count("> "), 2);
        QCOMPARE(board.lines(), (QList<QByteArray>{programLines().first(), "PING"}));
    }
    PtySession device;
    Board board(device.pty.masterFd(), 0ms, 100ms, "> ");
    LineSend send(device.session);
    QSignalSpy finished(&send, &LineSend::finished);
    QSignalSpy timedOut(&send, &LineSend::timedOut);
    send.start(pacedLines(kProgram, TextEncoding::Gb, "\r"), pacing(LinePacing::Wait::Prompt, ">"));
    QVERIFY(send.isRunning());
    QVERIFY(finished.wait(30000));
    QCOMPARE(timedOut.size(), 0);
    QTRY_COMPARE(board.lines(), programLines());
}

void TestLineSend::slowEchoIsAwaitedBeforeTheNextLine() {
    using namespace std::chrono_literals;
    PtySession device;
    Board board(device.pty.masterFd(), 5ms, 30ms, "");
    LineSend send(device.session);
    QSignalSpy finished(&send, &LineSend::finished);
    QSignalSpy progressed(&send, &LineSend::progressed);
    send.start(pacedLines(kProgram, TextEncoding::Gb, "\r"), pacing(LinePacing::Wait::Echo));
    QVERIFY(finished.wait(30000));
    QCOMPARE(board.lines(), programLines());
    QVERIFY(progressed.size() >= programLines().size());
}

void TestLineSend::silentBoardTimesOutNamingTheLine() {
    PtySession device;
    LineSend send(device.session);
    QSignalSpy timedOut(&send, &LineSend::timedOut);
    LinePacing chosen = pacing(LinePacing::Wait::Prompt, "OK");
    chosen.timeoutMs = 200;
    send.start(pacedLines("AT\nAT+GMR\n", TextEncoding::Gb, "\r\n"), chosen);
    QVERIFY(timedOut.wait(10000));
    const QString message = timedOut.front().front().toString();
    QVERIFY2(message.contains("第 1 行") && message.contains("\"AT\""), qPrintable(message));
    QVERIFY(!send.isRunning());
    // Only the first line went out.
    QCOMPARE(device.pty.readAtMaster(4, 5000), "AT\r\n");
    QCOMPARE(device.pty.readAtMaster(), QByteArray());
}

void TestLineSend::runEndsWhenThePortIsNoLongerWanted() {
    PtySession device;
    LineSend send(device.session);
    QSignalSpy progressed(&send, &LineSend::progressed);
    send.start(pacedLines("a\nb\n", TextEncoding::Gb, "\r"),
               {true, 0, 1000, LinePacing::Wait::Delay, QString(), false, 1000});
    QCOMPARE(device.pty.readAtMaster(2, 5000), "a\r");
    device.session.setWanted(false);
    QVERIFY(!send.isRunning());
    QCOMPARE(send.pacer().state(), LinePacer::State::Stopped);
}

QTEST_GUILESS_MAIN(TestLineSend)
#include "tst_line_send.moc"
