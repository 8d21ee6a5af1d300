// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/receive_lines.h"

#include "core/receive/appended_units.h"
#include "core/receive/format_received_byte.h"
#include "core/receive/printable_ascii.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr char kEscape = 0x1B;

// Starts a run when the look changes at offset.
void applyStyle(DisplayLine& line, int offset, const TextStyle& style) {
    static const TextStyle plain;
    if ((line.styles.empty() ? plain : line.styles.back().style) != style)
        line.styles.push_back({offset, style});
}

bool isReturn(QByteArrayView unit) {
    return unit.size() == 1 && unit[0] == '\r';
}

// Only a carriage return kept at the end of a full line takes a line of more than one drawn
// unit past the width, and it is then the line's last unit. Hidden bytes take no room: a unit
// wider than the whole width with a sequence's bytes after it is no such line.
bool returnPastWidth(const DisplayLine& line, int wrapWidth) {
    if (line.units <= 1 || line.width <= wrapWidth)
        return false;
    const int size = int(line.bytes.size());
    if (line.hidden.empty())
        return true;
    if (line.hidden.back().end == size)
        return false;
    int hiddenBytes = 0;
    for (const HiddenSpan& span : line.hidden)
        hiddenBytes += span.end - span.start;
    return line.units - hiddenBytes > 1;
}

// Byte offset of a unit index within a line; past the end gives the line's size.
int byteOffsetOfUnit(const ReceiveLines& lines, const DisplayLine& line, int unit) {
    int offset = 0;
    int index = 0;
    lines.forEachUnit(line, [&](QByteArrayView bytes) {
        if (index < unit) {
            offset += int(bytes.size());
            ++index;
        }
    });
    return offset;
}

int unitsBeforeOffset(const ReceiveLines& lines, const DisplayLine& line, int byteOffset) {
    int offset = 0;
    int units = 0;
    lines.forEachUnit(line, [&](QByteArrayView bytes) {
        if (offset < byteOffset) {
            offset += int(bytes.size());
            ++units;
        }
    });
    return units;
}

} // namespace

ReceiveLines::ReceiveLines(UnitWidths widths, int wrapWidth)
    : m_widths(std::move(widths)), m_wrapWidth(wrapWidth) {
    for (auto& table : m_itemWidths)
        table.fill(-1);
}

void ReceiveLines::addLine() {
    if (!m_lines.empty())
        stampLast();
    newLine(m_lines);
    // The line before now ends with a line feed, which hides a carriage return at its end.
    markChanged(std::max(count() - 2, 0));
}

void ReceiveLines::append(QByteArrayView text) {
    forEachAppendedUnit(
        m_encoding, text, [this](QByteArrayView unit, bool lone) { place(unit, lone); });
}

void ReceiveLines::appendItem(QByteArrayView item) {
    if (placeSingleByteItem(item))
        return;
    int width = 0;
    int size = 0;
    forEachAppendedUnit(m_encoding, item, [&](QByteArrayView unit, bool) {
        width += m_widths.width(unit);
        size += int(unit.size());
    });
    if (size == 0)
        return;
    if (m_lines.empty())
        newLine(m_lines);
    int changed = startItem(m_lines, width);
    DisplayLine& line = m_lines.back();
    const int start = int(line.bytes.size());
    line.items.push_back({start, start + size, width});
    forEachAppendedUnit(m_encoding, item, [&](QByteArrayView unit, bool lone) {
        changed = std::min(changed, placeUnit(m_lines, unit, lone));
        stampLast();
    });
    markChanged(changed);
}

// The units of such an item all go on the line its start makes room on, as placeUnit() would
// put each there: no unit of several bytes, no lone lead, no carriage return to keep at the
// end of a line, none past the width.
bool ReceiveLines::placeSingleByteItem(QByteArrayView item) {
    int width = 0;
    for (const char c : item) {
        const auto byte = uint8_t(c);
        if (byte == 0 || byte >= 0x80 || byte == '\r')
            return false;
        width += m_widths.singleWidth(byte);
    }
    if (item.isEmpty() || width > m_wrapWidth)
        return false;
    if (m_lines.empty())
        newLine(m_lines);
    const int changed = startItem(m_lines, width);
    DisplayLine& line = m_lines.back();
    const int start = int(line.bytes.size());
    line.items.push_back({start, start + int(item.size()), width});
    applyStyle(line, start, TextStyle());
    line.bytes.append(item.data(), size_t(item.size()));
    line.width += width;
    line.units += int(item.size());
    stampLast();
    markChanged(changed);
    return true;
}

qsizetype ReceiveLines::appendWhileFitting(QByteArrayView text) {
    if (m_lines.empty())
        return 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const qsizetype size = text.size();
    // Bytes from this value on are no unit of their own in the encoding.
    const int longUnits = m_encoding == TextEncoding::Gb     ? 129
                          : m_encoding == TextEncoding::Utf8 ? 0x80
                                                             : 256;
    qsizetype taken = 0;
    while (taken < size) {
        if (m_colours.on() && (m_colours.inSequence() || bytes[taken] == uint8_t(kEscape))) {
            // A sequence's bytes one at a time through its parser, each a unit of one byte in
            // every encoding; one above 127 breaks the sequence and goes the long way. Those
            // that stay hidden go on the line at once.
            if (returnPastWidth(m_lines.back(), m_wrapWidth))
                break;
            qsizetype end = taken;
            std::optional<AnsiColours::Step> other;
            while (end < size && !other && bytes[end] != 0 && bytes[end] < 0x80 &&
                   (m_colours.inSequence() || bytes[end] == uint8_t(kEscape))) {
                if (const qsizetype whole = m_colours.readPlainSequence(text.sliced(end))) {
                    end += whole;
                    continue;
                }
                const AnsiColours::Step step = m_colours.read(text.sliced(end, 1));
                if (!step.hidden || step.revealed > 0)
                    other = step;
                else
                    ++end;
            }
            if (end > taken) {
                placeHiddenRun(text.sliced(taken, end - taken));
                taken = end;
            }
            // Text, or a broken sequence shown again, may have started a line: it ends the run.
            if (other) {
                placeStep(*other, text.sliced(taken, 1), false);
                return taken + 1;
            }
            if (taken < size && m_colours.inSequence())
                break;
            continue;
        }
        DisplayLine& line = m_lines.back();
        int width = line.width;
        // Held apart from the members, which a first measurement of a width may change.
        const int wrapWidth = m_wrapWidth;
        const int stop = m_colours.on() ? uint8_t(kEscape) : -1;
        qsizetype end = taken;
        // Printable ASCII of one width goes at once, as many as fit; the bytes after it one by
        // one.
        if (const int ascii = m_widths.asciiWidth(); ascii > 0) {
            const qsizetype printable = printableAsciiPrefix(text.sliced(taken));
            qsizetype fitting = std::max(wrapWidth - width, 0) / ascii;
            // The first unit of a line fits whatever its width.
            if (line.units == 0)
                fitting = std::max<qsizetype>(fitting, 1);
            end += std::min(printable, fitting);
            width += int(end - taken) * ascii;
        }
        for (; end < size; ++end) {
            const uint8_t byte = bytes[end];
            if (byte == 0 || byte >= longUnits || byte == stop)
                break;
            const int unitWidth = m_widths.singleWidth(byte);
            // The first unit of a line fits whatever its width.
            if (width + unitWidth > wrapWidth && line.units + (end - taken) > 0)
                break;
            width += unitWidth;
        }
        if (end == taken)
            break;
        stampLast();
        applyStyle(line, int(line.bytes.size()), currentStyle());
        line.bytes.append(text.data() + taken, size_t(end - taken));
        line.width = width;
        line.units += int(end - taken);
        markChanged(count() - 1);
        taken = end;
    }
    return taken;
}

qsizetype ReceiveLines::appendItemsWhileFitting(DisplayFormat format, QByteArrayView bytes) {
    if (m_lines.empty())
        return 0;
    DisplayLine& line = m_lines.back();
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    int width = line.width;
    const int size = itemSize(format);
    const int start = int(line.bytes.size());
    qsizetype taken = 0;
    for (; taken < bytes.size(); ++taken) {
        const int item = itemWidth(format, data[taken]);
        if (width + item > m_wrapWidth)
            break;
        width += item;
        const int itemStart = start + int(taken) * size;
        line.items.push_back({itemStart, itemStart + size, item});
    }
    if (taken == 0)
        return 0;
    stampLast();
    line.bytes.resize(line.bytes.size() + size_t(taken * size));
    renderItems(format, bytes.first(taken), line.bytes.data() + start);
    line.width = width;
    line.units += int(taken) * size;
    markChanged(count() - 1);
    return taken;
}

// Items are made of digits and spaces: one-byte units.
int ReceiveLines::measureItem(DisplayFormat format, uint8_t byte) {
    std::array<char, kDecimalItemSize> item{};
    renderItems(format, QByteArrayView(reinterpret_cast<const char*>(&byte), 1), item.data());
    int width = 0;
    for (int i = 0; i < itemSize(format); ++i)
        width += m_widths.singleWidth(uint8_t(item[size_t(i)]));
    m_itemWidths[format == DisplayFormat::Decimal ? 1 : 0][byte] = width;
    return width;
}

void ReceiveLines::place(QByteArrayView unit, bool lone) {
    if (m_lines.empty())
        newLine(m_lines);
    if (m_colours.on()) {
        placeParsed(unit, lone);
        return;
    }
    markChanged(placeUnit(m_lines, unit, lone));
    stampLast();
}

void ReceiveLines::placeParsed(QByteArrayView unit, bool lone) {
    placeStep(m_colours.read(unit), unit, lone);
}

void ReceiveLines::placeStep(const AnsiColours::Step& step, QByteArrayView unit, bool lone) {
    if (step.revealed > 0)
        revealSequence(step.revealed);
    markChanged(step.hidden ? placeHidden(m_lines, unit[0])
                            : placeUnit(m_lines, unit, lone, m_colours.style()));
    stampLast();
}

void ReceiveLines::placeHiddenRun(QByteArrayView run) {
    DisplayLine& line = m_lines.back();
    const int offset = int(line.bytes.size());
    if (!line.hidden.empty() && line.hidden.back().end == offset)
        line.hidden.back().end += int(run.size());
    else
        line.hidden.push_back({offset, offset + int(run.size())});
    line.bytes.append(run.data(), size_t(run.size()));
    line.units += int(run.size());
    markChanged(count() - 1);
    stampLast();
}

int ReceiveLines::placeHidden(std::vector<DisplayLine>& lines, char byte) {
    int changed = int(lines.size()) - 1;
    // A carriage return kept past the width stays the last unit of its line: it moves on.
    if (returnPastWidth(lines.back(), m_wrapWidth))
        changed = std::min(changed, startLine(lines));
    DisplayLine& line = lines.back();
    const int offset = int(line.bytes.size());
    if (!line.hidden.empty() && line.hidden.back().end == offset)
        ++line.hidden.back().end;
    else
        line.hidden.push_back({offset, offset + 1});
    line.bytes.push_back(byte);
    ++line.units;
    return std::min(changed, int(lines.size()) - 1);
}

void ReceiveLines::revealSequence(int bytes) {
    int first = INT_MAX;
    for (int index = count() - 1; index >= 0 && bytes > 0; --index) {
        DisplayLine& line = m_lines[size_t(index)];
        if (!line.hidden.empty()) {
            bytes = line.revealLast(bytes);
            first = index;
        }
    }
    if (first != INT_MAX)
        wrapFrom(first);
}

void ReceiveLines::setAnsiColours(bool on) {
    if (on == m_colours.on())
        return;
    m_colours.setOn(on);
    if (on)
        return;
    bool styled = false;
    for (DisplayLine& line : m_lines)
        styled = line.dropColours() || styled;
    if (styled)
        wrapFrom(0);
}

void ReceiveLines::wrapFrom(int index) {
    int first = index;
    while (first > 0 && m_lines[size_t(first - 1)].wrapped)
        --first;
    std::vector<DisplayLine> rewrapped;
    for (int start = first; start < count();) {
        int last = start;
        while (m_lines[size_t(last)].wrapped && last + 1 < count())
            ++last;
        wrapInto(joinedTextLine(start, last), rewrapped);
        start = last + 1;
    }
    m_lines.erase(m_lines.begin() + first, m_lines.end());
    m_lines.insert(m_lines.end(), std::make_move_iterator(rewrapped.begin()),
                   std::make_move_iterator(rewrapped.end()));
    markChanged(first);
}

// Puts one unit at the end of the last line, or on a new displayed line when it does not
// fit; a unit wider than the whole width still takes a line of its own. Returns the first
// line changed.
int ReceiveLines::placeUnit(std::vector<DisplayLine>& lines, QByteArrayView unit, bool lone,
                            const TextStyle& style) {
    const int width = m_widths.width(unit);
    int changed = INT_MAX;
    // A carriage return stays at the end of a full line: before a line feed it is not drawn,
    // and alone on the next line it would show as an empty line. When a new line starts, a
    // carriage return kept there moves on to it, and the unit may not fit beside it: then
    // the unit takes the line after that.
    for (;;) {
        const DisplayLine& last = lines.back();
        const bool fits = last.units == 0 || last.width + width <= m_wrapWidth;
        const bool returnStays = isReturn(unit) && !returnPastWidth(last, m_wrapWidth);
        if (fits || returnStays)
            break;
        changed = std::min(changed, startLine(lines));
    }
    changed = std::min(changed, int(lines.size()) - 1);
    DisplayLine& line = lines.back();
    // A byte the bytes after it could still complete must stay alone once they come.
    if (lone || (unit.size() == 1 && !isSingleByteUnit(m_encoding, uint8_t(unit[0])) &&
                 unitLength(m_encoding, unit) == 0))
        line.loneLeads.push_back(int(line.bytes.size()));
    applyStyle(line, int(line.bytes.size()), style);
    if (unit.size() == 1)
        line.bytes.push_back(unit[0]);
    else
        line.bytes.append(unit.data(), size_t(unit.size()));
    line.width += width;
    ++line.units;
    return changed;
}

// Ends the last line with a wrap and starts the next. A carriage return kept past the width
// is no longer followed by a line feed, so it is drawn: it moves on to the new line, where
// it fits. Returns the first line changed.
int ReceiveLines::startLine(std::vector<DisplayLine>& lines) {
    const size_t full = lines.size() - 1;
    lines[full].wrapped = true;
    newLine(lines);
    DisplayLine& before = lines[full];
    if (!returnPastWidth(before, m_wrapWidth))
        return int(full) + 1;
    const int width = m_widths.width(QByteArrayView("\r", 1));
    before.bytes.pop_back();
    std::erase_if(before.styles,
                  [&before](const StyleRun& run) { return run.start >= int(before.bytes.size()); });
    before.width -= width;
    --before.units;
    DisplayLine& next = lines.back();
    next.bytes.push_back('\r');
    next.width = width;
    next.units = 1;
    return int(full);
}

// Starts a new displayed line for an item that does not fit on the last one but would on an
// empty one: twice when a carriage return moved on and the item does not fit beside it.
// Returns the first line changed.
int ReceiveLines::startItem(std::vector<DisplayLine>& lines, int itemWidth) {
    int changed = int(lines.size()) - 1;
    while (lines.back().units > 0 && lines.back().width + itemWidth > m_wrapWidth &&
           itemWidth <= m_wrapWidth)
        changed = std::min(changed, startLine(lines));
    return changed;
}

void ReceiveLines::clear() {
    for (DisplayLine& line : m_lines)
        m_spare.push_back(std::move(line));
    m_lines.clear();
    ++m_clearCount;
    // Bytes of a sequence under way went with the lines; what follows them is text.
    m_colours.abandonSequence();
    markChanged(0);
}

DisplayLine& ReceiveLines::newLine(std::vector<DisplayLine>& lines) {
    if (m_spare.empty())
        return lines.emplace_back();
    DisplayLine& line = lines.emplace_back(std::move(m_spare.back()));
    m_spare.pop_back();
    line.bytes.clear();
    line.LineMarks::clear();
    line.width = 0;
    line.units = 0;
    line.wrapped = false;
    line.echo = false;
    line.cut = false;
    line.time = -1;
    line.stamp = {};
    return line;
}

QByteArray ReceiveLines::text(bool withTimestamps,
                              const std::function<QByteArray(qint64 time)>& note,
                              TimestampForm form, bool withEcho) const {
    QByteArray result;
    qsizetype size = 0;
    for (const DisplayLine& line : m_lines)
        size +=
            qsizetype(line.bytes.size()) + 2 + (withTimestamps ? timestampPrefixLength(form) : 0);
    result.reserve(size);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].echo && !withEcho)
            continue;
        if (withTimestamps && m_lines[i].time >= 0 && startsTextLine(int(i))) {
            result.append(timestamp(int(i), form));
            if (note && firstOfItsTime(int(i)))
                result.append(note(m_lines[i].time));
        }
        result.append(m_lines[i].bytes.data(), qsizetype(m_lines[i].bytes.size()));
        if (!m_lines[i].wrapped && !(m_lines[i].cut && !withEcho) && i + 1 < m_lines.size())
            result.append("\r\n", 2);
    }
    return result;
}

QByteArray ReceiveLines::timestamp(int index, TimestampForm form) const {
    qint64 previous = -1;
    if (form == TimestampForm::SincePrevious) {
        for (int i = index - 1; i >= 0 && previous < 0; --i)
            if (m_lines[size_t(i)].time >= 0 && startsTextLine(i))
                previous = m_lines[size_t(i)].stamp.usecs;
    }
    return timestampPrefix(form, m_lines[size_t(index)].stamp, previous);
}

bool ReceiveLines::firstOfItsTime(int index) const {
    const qint64 time = m_lines[size_t(index)].time;
    if (time < 0 || !startsTextLine(index))
        return false;
    // Times only grow: the nearest earlier line with a time is the one to compare.
    for (int i = index - 1; i >= 0; --i)
        if (m_lines[size_t(i)].time >= 0)
            return m_lines[size_t(i)].time != time;
    return true;
}

bool ReceiveLines::endsWithCrLf(int index) const {
    const DisplayLine& line = m_lines[size_t(index)];
    if (line.wrapped || index + 1 >= count() || line.bytes.empty() || line.bytes.back() != '\r')
        return false;
    // The CR may be the partner of a lead byte, which only a walk from the start tells.
    QByteArrayView last;
    forEachUnit(line, [&last](QByteArrayView unit) { last = unit; });
    return last.size() == 1;
}

void ReceiveLines::setWrapWidth(int wrapWidth) {
    if (wrapWidth == m_wrapWidth)
        return;
    m_wrapWidth = wrapWidth;
    wrapFrom(0);
}

void ReceiveLines::setEncoding(TextEncoding encoding) {
    if (encoding == m_encoding)
        return;
    m_encoding = encoding;
    m_widths.setEncoding(encoding);
    wrapFrom(0);
}

UnitPosition ReceiveLines::replace(UnitPosition from, UnitPosition to,
                                   const QList<QByteArray>& pieces) {
    if (m_lines.empty())
        newLine(m_lines);
    int first = from.line;
    while (first > 0 && m_lines[size_t(first - 1)].wrapped)
        --first;
    int last = to.line;
    while (m_lines[size_t(last)].wrapped && last + 1 < count())
        ++last;

    // The text lines touched, cut at the replaced range.
    TextLine head = joinedTextLine(first, from.line);
    const int headEnd = int(head.bytes.size()) - int(m_lines[size_t(from.line)].bytes.size()) +
                        byteOffsetOfUnit(*this, m_lines[size_t(from.line)], from.unit);
    head.bytes.resize(size_t(headEnd));
    head.keepBefore(headEnd);
    TextLine tail = joinedTextLine(to.line, last);
    const int tailStart = byteOffsetOfUnit(*this, m_lines[size_t(to.line)], to.unit);
    tail.bytes.erase(0, size_t(tailStart));
    tail.keepFrom(tailStart);

    // The text typed has no marks and the default look; the tail keeps its look and its
    // hidden bytes.
    std::vector<TextLine> textLines(size_t(pieces.size()));
    textLines.front() = std::move(head);
    for (size_t i = 0; i < textLines.size(); ++i)
        textLines[i].appendText(pieces[qsizetype(i)].toStdString(), LineMarks());
    const int endOffset = int(textLines.back().bytes.size());
    textLines.back().appendText(tail.bytes, tail);
    // Lines typed into sent ones are sent ones; the break after the last stays as it was.
    for (TextLine& line : textLines) {
        line.echo = textLines.front().echo;
        line.cut = false;
    }
    textLines.back().cut = tail.cut;

    std::vector<DisplayLine> replacement;
    UnitPosition end{first, 0};
    for (size_t i = 0; i < textLines.size(); ++i) {
        const size_t before = replacement.size();
        wrapInto(textLines[i], replacement);
        if (i + 1 == textLines.size()) {
            int offset = endOffset;
            size_t at = before;
            while (at + 1 < replacement.size() && offset > int(replacement[at].bytes.size())) {
                offset -= int(replacement[at].bytes.size());
                ++at;
            }
            end = {first + int(at), unitsBeforeOffset(*this, replacement[at], offset)};
        }
    }
    m_lines.erase(m_lines.begin() + first, m_lines.begin() + last + 1);
    m_lines.insert(m_lines.begin() + first, replacement.begin(), replacement.end());
    if (count() == 1 && m_lines.front().bytes.empty()) {
        m_lines.clear();
        end = {};
    }
    markChanged(first);
    return end;
}

int ReceiveLines::takeChanges() {
    return std::exchange(m_changedFrom, INT_MAX);
}

void ReceiveLines::markChanged(int index) {
    if (index < m_changedFrom) {
        const bool wasUnchanged = m_changedFrom == INT_MAX;
        m_changedFrom = index;
        if (wasUnchanged && m_listener)
            m_listener();
    }
}

ReceiveLines::TextLine ReceiveLines::joinedTextLine(int first, int last) const {
    TextLine joined;
    joined.time = m_lines[size_t(first)].time;
    joined.stamp = m_lines[size_t(first)].stamp;
    joined.echo = m_lines[size_t(first)].echo;
    joined.cut = m_lines[size_t(last)].cut;
    for (int i = first; i <= last; ++i)
        joined.appendText(m_lines[size_t(i)].bytes, m_lines[size_t(i)]);
    return joined;
}

// Lone leads stay as they were marked: in UTF-8 a byte may stand alone because its rest
// never came, though the bytes after it now would complete it.
void ReceiveLines::wrapInto(const TextLine& textLine, std::vector<DisplayLine>& out) {
    const size_t first = out.size();
    newLine(out);
    auto item = textLine.items.begin();
    auto lone = textLine.loneLeads.begin();
    const auto visit = [&](QByteArrayView unit, bool hidden, const TextStyle& style) {
        if (hidden) {
            placeHidden(out, unit[0]);
            return;
        }
        const int offset = int(unit.data() - textLine.bytes.data());
        if (item != textLine.items.end() && item->start == offset) {
            startItem(out, item->width);
            DisplayLine& line = out.back();
            const int start = int(line.bytes.size());
            line.items.push_back({start, start + item->end - item->start, item->width});
            ++item;
        }
        while (lone != textLine.loneLeads.end() && *lone < offset)
            ++lone;
        placeUnit(out, unit, lone != textLine.loneLeads.end() && *lone == offset, style);
    };
    forEachStyledUnit(textLine.bytes, textLine, visit);
    for (size_t i = first; i < out.size(); ++i) {
        out[i].time = textLine.time;
        out[i].stamp = textLine.stamp;
        out[i].echo = textLine.echo;
    }
    out.back().cut = textLine.cut;
}

void ReceiveLines::appendEcho(QByteArrayView text) {
    if (text.isEmpty())
        return;
    if (m_lines.empty() || m_lines.back().units > 0) {
        if (!m_lines.empty())
            m_lines.back().cut = true;
        newLine(m_lines);
    }
    const int first = count() - 1;
    forEachAppendedUnit(m_encoding, text, [this](QByteArrayView unit, bool lone) {
        if (unit.size() == 1 && unit[0] == '\n')
            newLine(m_lines);
        else
            placeUnit(m_lines, unit, lone);
    });
    // A line feed at the end has already started the line for what arrives next.
    const bool endsWithLineFeed = count() - 1 > first && m_lines.back().units == 0;
    const int end = endsWithLineFeed ? count() - 1 : count();
    for (int i = first; i < end; ++i)
        m_lines[size_t(i)].echo = true;
    if (!endsWithLineFeed)
        newLine(m_lines);
    markChanged(std::max(first - 1, 0));
}
