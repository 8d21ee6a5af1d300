// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/hex_dump_row.h"

#include <QByteArray>
#include <QByteArrayView>

class ReceiveLines;

// Writes received bytes onto the receive area's lines as hex dump rows, a row to a line of
// text (wrapped like text where the area is narrower). The row under way is written again
// as each chunk adds to it, so that its ASCII column stays in place; once full, the next row
// starts. The line limits are applied after each row written. When the lines no longer end
// with the row under way (the area was emptied, or edited), it is written anew with all its
// bytes.
class HexDumpWriter {
  public:
    // Bytes a row from the next row on; the row under way ends.
    void setRowBytes(int rowBytes);
    [[nodiscard]] int rowBytes() const { return m_rowBytes; }
    // Shows the bytes, continuing the row under way.
    void feed(ReceiveLines& lines, QByteArrayView bytes, bool autoClear);
    // Silence ended a frame: the next byte starts a row at offset 0.
    void startFrame();
    // The view changed: the next byte starts a row, the offset counting on.
    void endRow();

  private:
    // Writes the row under way, over its earlier form when the lines still end with it.
    void writeRow(ReceiveLines& lines);
    [[nodiscard]] bool endsWithRow(const ReceiveLines& lines) const;

    int m_rowBytes = HexDump::kDefaultRowBytes;
    qint64 m_offset = 0;  // of the row under way's first byte
    QByteArray m_row;     // the row under way's bytes
    QByteArray m_written; // the row under way as last written
    int m_writtenLines = 0;
    int m_writtenClears = 0;
};
