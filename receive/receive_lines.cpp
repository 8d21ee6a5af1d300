/*
 * Turns received bytes into display lines broken at the wrap width, where a unit is one byte or a
 * lead byte with its partner. append() and addLine() extend the end, while setWrapWidth() and
 * replace() join wrapped display lines back into text lines and wrap them again. The wrapped flag
 * tells a break made by width from a real one, and text() writes CR LF only for real ones. Changes
 * are summed up in changedFrom_, the lowest line index touched, until takeChanges() resets it.
 */
#include "receive/receive_lines.h"

#include <algorithm>
#include <utility>

namespace {

// Puts one unit at the end of the last line, or on a new displayed line when it does not
// fit; a unit wider than the whole width still takes a line of its own.
void placeUnit(std::vector<DisplayLine>& lines, QByteArrayView unit, int width, bool lone,
               int wrapWidth) {
    DisplayLine* last = &lines.back();
    // With a wrap width of 20 and units of 12, the second unit would make 24 and moves to a new
    // line; an exact fit stays. Without the units test, an over-wide unit would leave an empty
    // line before it.
    if (last->units > 0 && last->width + width > wrapWidth) {
        last->wrapped = true;
        // Adding a line can move all lines in memory, so the pointer has to be taken again.
        last = &lines.emplace_back();
    }
    if (lone) {
        // Taken before the byte is appended, so the offset is that of the lead byte itself.
        last->loneLeads.push_back(int(last->bytes.size()));
    }
    last->bytes.append(unit.data(), unit.size());
    last->width += width;
    ++last->units;
}

// Finds the lone mark again when text is re-wrapped: a paired lead byte arrives as two bytes, so
// one of size 1 has no partner.
bool isLoneLead(QByteArrayView unit) {
    return unit.size() == 1 && isLeadByte(uint8_t(unit[0]));
}

// Byte offset of a unit index within a line; past the end gives the line's size.
int byteOffsetOfUnit(const DisplayLine& line, int unit) {
    int offset = 0;
    int index = 0;
    ReceiveLines::forEachUnit(line, [&](QByteArrayView bytes) {
        // The walk cannot be stopped early, so later units are passed over. Units of 1, 2 and 1
        // bytes give offset 3 for unit 2.
        if (index < unit) {
            offset += int(bytes.size());
            ++index;
        }
    });
    return offset;
}

// The reverse of byteOffsetOfUnit(). An offset inside a two-byte unit counts that unit: with units
// of 1 and 2 bytes, offset 2 gives 2.
int unitsBeforeOffset(const DisplayLine& line, int byteOffset) {
    int offset = 0;
    int units = 0;
    ReceiveLines::forEachUnit(line, [&](QByteArrayView bytes) {
        if (offset < byteOffset) {
            offset += int(bytes.size());
            ++units;
        }
    });
    return units;
}

} // namespace

ReceiveLines::ReceiveLines(UnitWidths widths, int wrapWidth)
    : widths_(std::move(widths)), wrapWidth_(wrapWidth) {}

void ReceiveLines::addLine() {
    lines_.emplace_back();
    markChanged(count() - 1);
}

void ReceiveLines::append(QByteArrayView text) {
    const char* data = text.data();
    const int size = int(text.size());
    for (int i = 0; i < size; ++i) {
        const auto byte = uint8_t(data[i]);
        if (byte == 0) {
            continue;
        }
        if (!isLeadByte(byte)) {
            place(QByteArrayView(data + i, 1), false);
            continue;
        }
        int partner = i + 1;
        // Zero bytes are dropped between the two halves as well: a lead byte, 0 and 0x41 become
        // one unit of the lead byte and 0x41.
        while (partner < size && data[partner] == 0) {
            ++partner;
        }
        // A lead byte at the end of the chunk does not wait for the next append(). Only zero bytes
        // can follow it here, so leaving the loop loses no text.
        if (partner == size) {
            place(QByteArrayView(data + i, 1), true);
            break;
        }
        const char unit[2] = {data[i], data[partner]};
        place(QByteArrayView(unit, 2), false);
        i = partner;
    }
}

void ReceiveLines::place(QByteArrayView unit, bool lone) {
    if (lines_.empty()) {
        lines_.emplace_back();
    }
    placeUnit(lines_, unit, widths_.width(unit), lone, wrapWidth_);
    // When the unit started a new line, the line before it only gained its wrapped flag; its text
    // is the same and needs no redraw.
    markChanged(count() - 1);
}

void ReceiveLines::clear() {
    lines_.clear();
    markChanged(0);
}

QByteArray ReceiveLines::text() const {
    QByteArray result;
    qsizetype size = 0;
    for (const DisplayLine& line : lines_) {
        size += line.bytes.size() + 2;
    }
    result.reserve(size);
    for (size_t i = 0; i < lines_.size(); ++i) {
        result.append(lines_[i].bytes);
        if (!lines_[i].wrapped && i + 1 < lines_.size()) {
            result.append("\r\n", 2);
        }
    }
    return result;
}

void ReceiveLines::setWrapWidth(int wrapWidth) {
    // An equal width must return here, or each call would re-wrap everything and mark all lines as
    // changed.
    if (wrapWidth == wrapWidth_) {
        return;
    }
    wrapWidth_ = wrapWidth;
    std::vector<DisplayLine> rewrapped;
    for (int first = 0; first < count();) {
        int last = first;
        // Lines first to last form one text line: every line but the last of them is marked as
        // wrapped.
        while (lines_[size_t(last)].wrapped && last + 1 < count()) {
            ++last;
        }
        wrapInto(joinedTextLine(first, last), rewrapped);
        first = last + 1;
    }
    lines_ = std::move(rewrapped);
    markChanged(0);
}

// Puts the pieces, one text line each, in place of the units between two positions and returns the
// position just behind them. The list needs at least one piece, an empty one for a plain deletion,
// because its front and back are used unchecked.
UnitPosition ReceiveLines::replace(UnitPosition from, UnitPosition to,
                                   const QList<QByteArray>& pieces) {
    if (lines_.empty()) {
        lines_.emplace_back();
    }
    int first = from.line;
    while (first > 0 && lines_[size_t(first - 1)].wrapped) {
        --first;
    }
    int last = to.line;
    while (lines_[size_t(last)].wrapped && last + 1 < count()) {
        ++last;
    }

    // The text lines touched, cut at the replaced range.
    TextLine head = joinedTextLine(first, from.line);
    // Joined bytes up to the from line, less that line's own, plus the offset within it: lines of
    // 10 and 6 bytes cut at byte 2 of the second give 16 - 6 + 2 = 12.
    const int headEnd = int(head.bytes.size()) - int(lines_[size_t(from.line)].bytes.size()) +
                        byteOffsetOfUnit(lines_[size_t(from.line)], from.unit);
    head.bytes.truncate(headEnd);
    std::erase_if(head.loneLeads, [&](int offset) { return offset >= headEnd; });
    TextLine tail = joinedTextLine(to.line, last);
    const int tailStart = byteOffsetOfUnit(lines_[size_t(to.line)], to.unit);
    tail.bytes.remove(0, tailStart);
    std::erase_if(tail.loneLeads, [&](int offset) { return offset < tailStart; });
    for (int& offset : tail.loneLeads) {
        offset -= tailStart;
    }

    std::vector<TextLine> textLines;
    for (const QByteArray& piece : pieces) {
        textLines.push_back({piece, {}});
    }
    textLines.front().bytes.prepend(head.bytes);
    for (int& offset : textLines.front().loneLeads) {
        offset += int(head.bytes.size());
    }
    textLines.front().loneLeads.insert(textLines.front().loneLeads.begin(), head.loneLeads.begin(),
                                       head.loneLeads.end());
    // Measured after the head is put in front and before the tail is added, so it marks the end of
    // the new text even when one piece is both first and last.
    const int endOffset = int(textLines.back().bytes.size());
    for (int offset : tail.loneLeads) {
        textLines.back().loneLeads.push_back(offset + endOffset);
    }
    textLines.back().bytes.append(tail.bytes);

    std::vector<DisplayLine> replacement;
    UnitPosition end{first, 0};
    for (size_t i = 0; i < textLines.size(); ++i) {
        const size_t before = replacement.size();
        wrapInto(textLines[i], replacement);
        if (i + 1 == textLines.size()) {
            int offset = endOffset;
            size_t at = before;
            // Turns the byte offset into a display line: with lines of 10 and 5 bytes, offset 12
            // is byte 2 of the second, while offset 10 stays at the end of the first.
            while (at + 1 < replacement.size() && offset > int(replacement[at].bytes.size())) {
                offset -= int(replacement[at].bytes.size());
                ++at;
            }
            end = {first + int(at), unitsBeforeOffset(replacement[at], offset)};
        }
    }
    lines_.erase(lines_.begin() + first, lines_.begin() + last + 1);
    lines_.insert(lines_.begin() + first, replacement.begin(), replacement.end());
    // A single empty line left by the edit becomes no lines at all, the same state as after
    // clear().
    if (count() == 1 && lines_.front().bytes.isEmpty()) {
        lines_.clear();
        end = {};
    }
    markChanged(first);
    return end;
}

int ReceiveLines::takeChanges() {
    return std::exchange(changedFrom_, INT_MAX);
}

void ReceiveLines::markChanged(int index) {
    if (index < changedFrom_) {
        const bool wasUnchanged = changedFrom_ == INT_MAX;
        changedFrom_ = index;
        if (wasUnchanged && listener_) {
            listener_();
        }
    }
}

ReceiveLines::TextLine ReceiveLines::joinedTextLine(int first, int last) const {
    TextLine joined;
    for (int i = first; i <= last; ++i) {
        const DisplayLine& line = lines_[size_t(i)];
        for (int offset : line.loneLeads) {
            // Offsets shift by the bytes joined so far: 1 in a line that follows 10 bytes becomes
            // 11.
            joined.loneLeads.push_back(int(joined.bytes.size()) + offset);
        }
        joined.bytes.append(line.bytes);
    }
    return joined;
}

void ReceiveLines::wrapInto(const TextLine& textLine, std::vector<DisplayLine>& out) {
    // Gives an empty text line its display line, and keeps placeUnit() from adding to the text
    // line before it.
    out.emplace_back();
    DisplayLine whole;
    whole.bytes = textLine.bytes;
    whole.loneLeads = textLine.loneLeads;
    forEachUnit(whole, [&](QByteArrayView unit) {
        placeUnit(out, unit, widths_.width(unit), isLoneLead(unit), wrapWidth_);
    });
}
