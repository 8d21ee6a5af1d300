// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in the terminal that started the
// program) as an orderly end: the handler only writes the signal's number to a pipe; a
// notifier on the pipe's other end, in the event loop, raises arrived(). The program then
// closes what it holds (the port and its lock file) and ends as the signal would have ended
// it. A second such signal while that runs ends the program at once. A signal ignored when the
// program started (nohup, a background job) stays ignored. One instance at a time.
class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The first signal that arrived; 0 while none has.
    [[nodiscard]] int received() const { return m_received; }
    // Ends the process by the signal that arrived, with the system's default action, so
    // that whoever waits for it learns how it ended; returns when none arrived.
    void endAsReceived() const;

  signals:
    void arrived(int signal);

  private:
    void onReadable();

    QSocketNotifier* m_notifier = nullptr;
    int m_received = 0;
};
