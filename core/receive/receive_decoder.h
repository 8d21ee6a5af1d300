// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/display_format.h"
#include "core/receive/hex_dump_writer.h"
#include "core/text_encoding.h"

#include <QByteArrayView>
#include <array>
#include <cstdint>

class ReceiveLines;

// Shows received bytes in the receive area's lines by the display format. Bytes come in
// chunks as they were read; each byte, or character of several bytes, goes onto the lines on
// its own and the line limits are applied after each, so the limits see every line however
// the bytes were cut into chunks. The text display reads characters in the lines' encoding: a
// character begun at the end of a chunk waits for its rest, the first bytes of the next
// chunk (in GB a lead byte takes the next byte, whatever it is, as its partner).
class ReceiveDecoder {
  public:
    void setFormat(DisplayFormat format);
    [[nodiscard]] DisplayFormat format() const { return m_format; }
    // Whether the lines are emptied once they pass the auto-clear limit.
    void setAutoClear(bool autoClear) { m_autoClear = autoClear; }
    // The hex dump's rows.
    [[nodiscard]] HexDumpWriter& hexDump() { return m_hexDump; }

    // Shows the chunk's bytes in order. A character waiting from the chunk before is completed
    // first, in the text display and the encoding it was begun in.
    void feed(ReceiveLines& lines, QByteArrayView chunk);
    // Whether a begun character waits for its rest.
    [[nodiscard]] bool waitsForPartner() const { return m_waitingSize > 0; }
    // The waiting character broke off or its rest never came: the lead is shown alone, the
    // bytes taken after it as the view shows bytes now.
    void showLeadAlone(ReceiveLines& lines);
    // The waiting bytes are lost: the rest could not be read.
    void dropLead() { m_waitingSize = 0; }
    // Silence ended a frame: in the hexadecimal and decimal displays the next byte starts a
    // line of its own (an empty last line is left as it is), in the hex dump a row at offset 0.
    void startFrame(ReceiveLines& lines);
    // The line limits alone, nothing taken.
    void applyLimits(ReceiveLines& lines) const;

  private:
    void feedText(ReceiveLines& lines, QByteArrayView chunk, qsizetype next);
    void feedItems(ReceiveLines& lines, QByteArrayView chunk, qsizetype next);
    // Shows the byte at next, with the rest of its character when it begins one, or keeps a
    // begun character at the end waiting; gives where the next byte is.
    qsizetype showOne(ReceiveLines& lines, QByteArrayView chunk, qsizetype next);
    // Completes the waiting character with the chunk's first bytes; gives how many it took.
    qsizetype completeWaiting(ReceiveLines& lines, QByteArrayView chunk);
    void show(ReceiveLines& lines, DisplayFormat format, uint8_t byte, uint8_t partner) const;
    void showUnit(ReceiveLines& lines, QByteArrayView unit) const;
    [[nodiscard]] QByteArrayView waiting() const {
        return {reinterpret_cast<const char*>(m_waiting.data()), m_waitingSize};
    }

    DisplayFormat m_format = DisplayFormat::Text;
    bool m_autoClear = false;
    HexDumpWriter m_hexDump;
    // The begun character's bytes and the encoding it was begun in.
    std::array<uint8_t, 4> m_waiting{};
    qsizetype m_waitingSize = 0;
    TextEncoding m_waitingEncoding = TextEncoding::Gb;
};
