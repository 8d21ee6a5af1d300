// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/receive_decoder.h"
#include "core/receive/receive_lines.h"
#include "core/receive/received_chunk.h"

#include <deque>
#include <functional>

// What the receive area shows, without a widget: its displayed lines and how received chunks
// go onto them. While the area shows (display running, port wanted open) each chunk is
// decoded onto the lines at once; otherwise it is held, up to kHeldBytes of the newest, and
// shown oldest first once the area shows again, a few milliseconds a pass.
class ReceiveModel {
  public:
    // While the display is stopped and a capture runs, the session goes on handing chunks on
    // for the capture; the area keeps up to this many bytes of them to show when it resumes.
    static constexpr qsizetype kHeldBytes = 4 * 1024 * 1024;
    // A pass that shows held chunks hands the window back after this long.
    static constexpr qint64 kPassBudgetMs = 4;
    // How long a lead byte waits for its partner when it has not arrived yet.
    static constexpr int kPartnerWaitMs = 2;

    // Waits up to ms milliseconds for more received bytes; true when some came.
    using WaitForBytes = std::function<bool(int ms)>;

    ReceiveModel(UnitWidths widths, WaitForBytes waitForBytes);

    [[nodiscard]] ReceiveLines& lines() { return m_lines; }
    [[nodiscard]] const ReceiveLines& lines() const { return m_lines; }

    void setFormat(DisplayFormat format) { m_decoder.setFormat(format); }
    [[nodiscard]] DisplayFormat format() const { return m_decoder.format(); }
    // Bytes a row of the hex dump.
    void setHexDumpRowBytes(int rowBytes) { m_decoder.hexDump().setRowBytes(rowBytes); }
    // Whether the lines are emptied once they pass the auto-clear limit.
    void setAutoClear(bool on) { m_decoder.setAutoClear(on); }
    // Whether chunks go onto the lines now, or are held.
    void setShowing(bool showing) { m_showing = showing; }
    [[nodiscard]] bool showing() const { return m_showing; }

    // A chunk handed on by the session, in order: shown, or held behind those held before
    // (showHeld() shows them).
    void take(const ReceivedChunk& chunk);
    // Bytes wait but the area does not show: the line limits still apply.
    void applyLimits();
    // Bytes the program sent, shown in the text view on lines of their own (appendEcho) while
    // the area shows and holds nothing; the binary views show received bytes only.
    void showSent(QByteArrayView bytes);
    // A read failed: a begun character is lost.
    void readFailed() { m_decoder.dropLead(); }
    // Shows held chunks for one pass; true while some are still held and the area shows.
    bool showHeld();
    [[nodiscard]] bool holds() const { return !m_held.empty(); }
    // Whether a begun character waits for its rest.
    [[nodiscard]] bool waitsForPartner() const { return m_decoder.waitsForPartner(); }

  private:
    void show(const ReceivedChunk& chunk);

    ReceiveLines m_lines;
    ReceiveDecoder m_decoder;
    WaitForBytes m_waitForBytes;
    bool m_showing = true;
    // Chunks handed on while the area did not show, oldest first, and how many bytes.
    std::deque<ReceivedChunk> m_held;
    qsizetype m_heldBytes = 0;
};
