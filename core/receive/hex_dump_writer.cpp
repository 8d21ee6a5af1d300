// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/hex_dump_writer.h"

#include "core/receive/line_limits.h"
#include "core/receive/receive_lines.h"

#include <algorithm>

// Shows bytes as dump rows that grow in place: feed() fills the current row, writeRow() draws it
// over its last drawing, and endRow() moves the offset on once it is full. m_written and the line
// and clear counts remember that drawing, so a row is replaced only where the lines still end with
// it. A new row width ends the row begun.
void HexDumpWriter::setRowBytes(int rowBytes) {
    rowBytes = HexDump::validRowBytes(rowBytes);
    if (rowBytes == m_rowBytes)
        return;
    endRow();
    m_rowBytes = rowBytes;
}

void HexDumpWriter::feed(ReceiveLines& lines, QByteArrayView bytes, bool autoClear) {
    while (!bytes.isEmpty()) {
        // A full row is ended at once below, so there is room for at least one byte and the loop
        // advances.
        const qsizetype taken = std::min<qsizetype>(bytes.size(), m_rowBytes - m_row.size());
        m_row.append(bytes.first(taken));
        bytes = bytes.sliced(taken);
        writeRow(lines);
        if (m_row.size() == m_rowBytes)
            endRow();
        if (passesLineLimit(lines.count(), autoClear))
            applyLineLimits(lines, autoClear);
    }
}

void HexDumpWriter::startFrame() {
    endRow();
    // Reset after endRow(), which has just added the ended row's size.
    m_offset = 0;
}

void HexDumpWriter::endRow() {
    m_offset += m_row.size();
    m_row.clear();
    m_written.clear();
}

void HexDumpWriter::writeRow(ReceiveLines& lines) {
    const QByteArray text = HexDump::row(m_offset, m_row, m_rowBytes);
    if (!m_written.isEmpty() && endsWithRow(lines)) {
        int first = lines.count() - 1;
        while (!lines.startsTextLine(first))
            --first;
        lines.replace({first, 0}, {lines.count() - 1, lines.line(lines.count() - 1).units}, {text});
    } else {
        if (lines.count() > 0 && lines.line(lines.count() - 1).units > 0)
            lines.addLine();
        lines.append(text);
    }
    m_written = text;
    m_writtenLines = lines.count();
    m_writtenClears = lines.clearCount();
}

bool HexDumpWriter::endsWithRow(const ReceiveLines& lines) const {
    if (lines.clearCount() != m_writtenClears || lines.count() != m_writtenLines)
        return false;
    int first = lines.count() - 1;
    while (first > 0 && !lines.startsTextLine(first))
        --first;
    QByteArray shown;
    for (int i = first; i < lines.count(); ++i)
        shown.append(lines.line(i).bytes.data(), qsizetype(lines.line(i).bytes.size()));
    // Equal counts do not show text added to the last line, so the text itself must match too.
    return shown == m_written;
}
