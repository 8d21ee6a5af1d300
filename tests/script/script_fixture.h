// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "script/script_run.h"
#include "serial/qt_serial_port.h"
#include "session/session.h"
#include "support/pty_pair.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <poll.h>
#include <thread>
#include <unistd.h>

// A session on COM1 pointed at a fresh pseudo-terminal, open at 9600,N,8,1, and a script run
// on it whose log, checks and end are kept.
struct ScriptFixture {
    PtyPair pty;
    QtSerialPort port;
    Session session{port};
    ScriptRun run{session};
    QStringList log;
    QStringList checks; // "+name" for a check that held, "-name" for one that failed

    ScriptFixture() {
        qputenv("VELMORA_COM1", pty.slavePath().toLocal8Bit());
        session.open();
        QObject::connect(
            &run, &ScriptRun::logged, &run, [this](const QString& line) { log << line; });
        QObject::connect(&run, &ScriptRun::checked, &run,
                         [this](const QString& name, bool passed, const QString&) {
                             checks << (passed ? u'+' : u'-') + name;
                         });
    }
    ~ScriptFixture() { qunsetenv("VELMORA_COM1"); }

    static ScriptOptions optionsFor(const QByteArray& source) {
        ScriptOptions options;
        options.source = source;
        options.fileName = QStringLiteral("case.lua");
        return options;
    }

    void start(ScriptOptions options) { run.start(std::move(options)); }
    void start(const QByteArray& source) { start(optionsFor(source)); }
    // Waits for the run to end; false when it did not within the time a hang would take.
    [[nodiscard]] bool waitForEnd(int timeoutMs = 60'000) {
        if (!run.isRunning())
            return true;
        QSignalSpy finished(&run, &ScriptRun::finished);
        return finished.wait(timeoutMs);
    }
    [[nodiscard]] const ScriptResult& runToEnd(const QByteArray& source) {
        start(source);
        if (!waitForEnd())
            qWarning("the script did not end");
        return run.result();
    }
};

// Writes back at the far end whatever the program writes, on a thread of its own, as a board
// with its echo on does.
class EchoDevice {
  public:
    explicit EchoDevice(PtyPair& pty)
        : m_thread([this, fd = pty.masterFd()] {
              char buffer[4096];
              while (!m_stop.load()) {
                  pollfd wait{fd, POLLIN, 0};
                  if (::poll(&wait, 1, 20) <= 0)
                      continue;
                  const ssize_t n = ::read(fd, buffer, sizeof buffer);
                  for (ssize_t written = 0; n > 0 && written < n;) {
                      const ssize_t more = ::write(fd, buffer + written, size_t(n - written));
                      if (more > 0)
                          written += more;
                      else
                          ::poll(nullptr, 0, 1);
                  }
              }
          }) {}
    ~EchoDevice() {
        m_stop.store(true);
        m_thread.join();
    }
    EchoDevice(const EchoDevice&) = delete;
    EchoDevice& operator=(const EchoDevice&) = delete;

  private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
