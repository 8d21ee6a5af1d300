// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/send/line_pacer.h"
#include "core/steady_clock.h"
#include "session/exchange.h"

#include <QTimer>

// A text sent line by line: its pacer and the one precise timer that wakes it when the next
// character or line is due, or the wait for an answer runs out. It hears the received text
// while it runs (also while the display is stopped), and follows the port: it ends when the
// port is no longer wanted open or the device goes away.
class LineSend : public Exchange {
    Q_OBJECT
  public:
    explicit LineSend(Session& session, QObject* parent = nullptr);

    // The steady clock the delays are measured on; tests may drive their own.
    void setClock(SteadyClock nowMs) { m_nowMs = std::move(nowMs); }
    // Sends the lines with the pacing, from the first; what is due at once goes out before it
    // returns. The pacing must be one that LinePacing::problem() accepts.
    void start(QList<LinePacer::Line> lines, const LinePacing& pacing);
    // Ends the run where it stands; nothing more is sent.
    void stop();
    [[nodiscard]] bool isRunning() const { return m_pacer.isRunning(); }
    [[nodiscard]] const LinePacer& pacer() const { return m_pacer; }

  signals:
    // A line began or the run ended.
    void progressed();
    // Every line went out.
    void finished();
    // The answer to a line did not come in time; the message names the line.
    void timedOut(const QString& message);
    // The port refused the bytes; the run ended.
    void failed(const QString& message);

  protected:
    void receiveText(QStringView text) override;

  private:
    // Sends what is due and waits for what comes next.
    void step();

    SteadyClock m_nowMs = steadyClock();
    LinePacer m_pacer;
    QTimer m_timer;
};
