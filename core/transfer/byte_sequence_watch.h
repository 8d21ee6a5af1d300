// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Tells when a byte sequence goes by in a stream that arrives in chunks of any size, the
// sequence split across chunks included. ZMODEM's headers are found this way: the receiver's
// last ZFIN, and a board's request to start a transfer.
class ByteSequenceWatch {
  public:
    explicit ByteSequenceWatch(QByteArray sequence);

    // Whether the sequence ended in these bytes (or began in the ones before and ended here).
    bool feed(QByteArrayView bytes);
    // Forgets what came before, so that a sequence split across the reset is not found.
    void reset() { m_tail.clear(); }

  private:
    QByteArray m_sequence;
    // The last bytes seen, fewer than the sequence's length: where a split one may begin.
    QByteArray m_tail;
};
