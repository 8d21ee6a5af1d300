#pragma once

#include "core/receive/display_format.h"

#include <QByteArrayView>
#include <cstdint>
#include <optional>

class ReceiveLines;

// Shows received bytes in the receive area's lines by the display format. Bytes come in
// chunks as they were read; each byte, or lead byte with its partner, goes onto the lines on
// its own and the line limits are applied after each, so the limits see every line however
// the bytes were cut into chunks. In the text display a lead byte at the end of a chunk waits
// for its partner: the first byte of the next chunk.
class ReceiveDecoder {
  public:
    void setFormat(DisplayFormat format) { m_format = format; }
    [[nodiscard]] DisplayFormat format() const { return m_format; }
    // Whether the lines are emptied once they pass the auto-clear limit.
    void setAutoClear(bool autoClear) { m_autoClear = autoClear; }

    // Shows the chunk's bytes in order. A lead byte waiting from the chunk before takes the
    // first byte as its partner, in the text display it was received in.
    void feed(ReceiveLines& lines, QByteArrayView chunk);
    // Whether a lead byte waits for its partner.
    [[nodiscard]] bool waitsForPartner() const { return m_lead.has_value(); }
    // The waiting lead byte's partner never came: the lead byte is shown alone.
    void showLeadAlone(ReceiveLines& lines);
    // The waiting lead byte is lost: its partner could not be read.
    void dropLead() { m_lead.reset(); }
    // Silence ended a frame: in the hexadecimal and decimal displays the next byte starts a
    // line of its own (an empty last line is left as it is).
    void startFrame(ReceiveLines& lines) const;
    // The line limits alone, nothing taken.
    void applyLimits(ReceiveLines& lines) const;

  private:
    void feedText(ReceiveLines& lines, QByteArrayView chunk, qsizetype next);
    void feedItems(ReceiveLines& lines, QByteArrayView chunk, qsizetype next);
    // Shows the byte at next, with its partner when it takes one, or keeps a lead byte at the
    // end waiting; gives where the next byte is.
    qsizetype showOne(ReceiveLines& lines, QByteArrayView chunk, qsizetype next);
    void show(ReceiveLines& lines, DisplayFormat format, uint8_t byte, uint8_t partner) const;

    DisplayFormat m_format = DisplayFormat::Text;
    bool m_autoClear = false;
    std::optional<uint8_t> m_lead;
};
