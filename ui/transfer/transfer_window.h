// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/transfer/byte_sequence_watch.h"
#include "core/transfer/transfer_options.h"
#include "core/transfer/transfer_progress.h"

#include <QDialog>

class FileTransfer;
class Platform;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class Session;

// The window of a file transfer ("传输文件…"): send or receive, a preset or the protocol and
// its options, the files to send or the folder to receive into, then the progress (file,
// bytes, rate, time left, retries), a short log, and 取消. It runs one FileTransfer of the
// session and tells the main window when one starts and ends.
class TransferWindow : public QDialog {
    Q_OBJECT
  public:
    TransferWindow(Session& session, Platform& platform, QWidget* parent = nullptr);

    [[nodiscard]] FileTransfer& transfer() const { return *m_transfer; }
    void setVisible(bool visible) override;

  public slots:
    void showWindow();

  signals:
    // A transfer started (true) or ended (false).
    void runningChanged(bool running);
    // The line the receive area shows when a transfer ends.
    void finishedLine(const QString& line);
    void bytesSent(qint64 count);

  protected:
    bool event(QEvent* event) override;

  private:
    void ensureBuilt();
    void build();
    void retranslate();
    void applyPreset(int index);
    void followProtocol();
    void browse();
    void start();
    void onProgress(const TransferProgress& progress);
    void onFinished(bool ok, const QString& message);
    void showRunning(bool running);
    // A board's ZMODEM sender starts with a request ("**", CAN, "B00"): while no transfer
    // runs, the user is asked whether to receive into the folder the window names.
    void watchForZmodemStart(const QByteArray& bytes);
    void offerZmodemReceive();
    [[nodiscard]] TransferOptions chosenOptions() const;

    Session& m_session;
    ByteSequenceWatch m_zmodemStart{QByteArray("**\x18"
                                               "B00")};
    bool m_offering = false;
    Platform& m_platform;
    FileTransfer* m_transfer;
    QRadioButton* m_send = nullptr;
    QRadioButton* m_receive = nullptr;
    QLabel* m_presetLabel = nullptr;
    QComboBox* m_preset = nullptr;
    QLabel* m_protocolLabel = nullptr;
    QComboBox* m_protocol = nullptr;
    QLabel* m_checkLabel = nullptr;
    QComboBox* m_check = nullptr;
    QLabel* m_retriesLabel = nullptr;
    QSpinBox* m_retries = nullptr;
    QLabel* m_timeoutLabel = nullptr;
    QSpinBox* m_timeout = nullptr;
    QLabel* m_delayLabel = nullptr;
    QSpinBox* m_delay = nullptr;
    QLabel* m_paceLabel = nullptr;
    QSpinBox* m_pace = nullptr;
    QCheckBox* m_trim = nullptr;
    QCheckBox* m_replace = nullptr;
    QLabel* m_pathLabel = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_browse = nullptr;
    QLabel* m_file = nullptr;
    QLabel* m_bytes = nullptr;
    QLabel* m_rate = nullptr;
    QLabel* m_left = nullptr;
    QLabel* m_retriesDone = nullptr;
    QProgressBar* m_bar = nullptr;
    QPlainTextEdit* m_log = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_close = nullptr;
    TransferProgress m_shown;
};
