// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/line_send.h"
#include "ui/send/line_by_line_choices.h"

#include <QObject>

class Platform;
class QWidget;

// Line-by-line sending for the send area: its remembered choices, its box ("逐行发送…" in the
// send area's menu) and the run. While it is off, 发送 and 发送文件 send as they always have.
// A run that times out or that the port refuses ends with a message.
class SendLineByLine : public QObject {
    Q_OBJECT
  public:
    SendLineByLine(Session& session, Platform& platform, QWidget& dialogParent,
                   QObject* parent = nullptr);

    [[nodiscard]] bool isOn() const { return m_choices.pacing.on; }
    [[nodiscard]] const LinePacing& pacing() const { return m_choices.pacing; }
    [[nodiscard]] LineSend& run() { return m_run; }
    // Sends the lines with the pacing chosen, ending a run under way first.
    void start(QList<LinePacer::Line> lines);
    // "逐行发送…": opens the box.
    void edit();

  signals:
    void bytesSent(qint64 count);
    // On or off.
    void changed(bool on);

  private:
    void apply(const LinePacing& pacing);

    Platform& m_platform;
    QWidget& m_dialogParent;
    LineByLineChoices m_choices;
    LineSend m_run;
};
