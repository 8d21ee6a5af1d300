#pragma once

#include "core/send/file_sender.h"

#include <QObject>
#include <functional>

class Platform;
class SerialPort;
class QWidget;

// The send area and its controls: the manual send, the periodic auto-send with its period
// field, and the file send (loaded into the send area, sent one position per millisecond).
// It owns its widgets (Panel6 and Send_Box inside the bottom band) and the timer the
// auto-send and the file send share (Timer2).
class SendPanel : public QObject {
    Q_OBJECT
  public:
    SendPanel(QWidget& band, SerialPort& port, Platform& platform, QObject* parent = nullptr);
    ~SendPanel() override;

    // The start-up states: the send area empty, the period field "1000", no file loaded.
    void start();
    // Follows the window's width: the send area takes the added space.
    void fit(int windowWidth);
    // The steady clock in milliseconds that paces a file send; tests drive their own.
    void setClock(std::function<qint64()> nowMs);

  public slots:
    // Whether the port is wanted open: while it is not, nothing is sent.
    void setPortWanted(bool wanted);
    // "打开文件": chooses a file and loads it into the send area.
    void openFile();
    // "发送文件" / "终止发送": starts or stops the file send.
    void startOrStopFileSend();

  signals:
    // Bytes handed to the port, for the transmit counter.
    void bytesSent(qint64 count);
    // The file send's state changed; the file send button shows it.
    void fileStateChanged(FileSender::State state);
};
