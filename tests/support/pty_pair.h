// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/tty_line.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// A pseudo-terminal pair standing in for a serial device: the program under test opens the
// slave as its port, and the test plays the far end at the master.
class PtyPair {
  public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // The pair was made and the far end is still open.
    [[nodiscard]] bool isOpen() const { return m_master >= 0; }
    [[nodiscard]] QString slavePath() const { return m_slavePath; }
    // A second name for the same device: a symlink to the slave in a temporary folder.
    [[nodiscard]] QString symlinkPath();
    [[nodiscard]] int masterFd() const { return m_master; }

    // Writes at the far end; gives how many bytes the pty took (-1 on an error).
    qsizetype writeAtMaster(const QByteArray& bytes);
    // Writes everything at the far end as fast as the pseudo-terminal takes it, waiting while
    // it pushes back; for a writer thread, while the program reads on its own thread. Stops at
    // an error (the far end closed). With longestBlockedNs, raises it to the longest time a
    // piece of 4096 bytes took to go in.
    void writeAllAtMaster(const QByteArray& bytes, qint64* longestBlockedNs = nullptr);
    // What has arrived at the far end, without waiting.
    [[nodiscard]] QByteArray readAtMaster();
    // Reads at the far end until count bytes have arrived or timeoutMs has passed; the event
    // loop keeps running meanwhile, so writes a QSerialPort buffers do go out.
    [[nodiscard]] QByteArray readAtMaster(qsizetype count, int timeoutMs);
    // The slave's line settings as the tty driver holds them.
    [[nodiscard]] std::optional<TtyLine> line() const { return readTtyLine(m_master); }
    // Closes the far end: to the program, the device goes away.
    void closeMaster();

  private:
    int m_master = -1;
    QString m_slavePath;
    std::unique_ptr<QTemporaryDir> m_linkDir;
};
