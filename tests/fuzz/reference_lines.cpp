// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_lines.h"

#include <QStringEncoder>
#include <cstdio>
#include <utility>

namespace {

constexpr int kAutoClearAbove = 62;
constexpr int kHardLimitAbove = 4096;

QByteArray hardLimitText(ReferenceLines::Encoding encoding) {
    const char* names[] = {"GBK", "UTF-8", "ISO-8859-1"};
    QStringEncoder encoder(names[int(encoding)]);
    return encoder.encode(QStringLiteral("Velmora提醒您,数据太长,自动清空!"));
}

bool within(uint8_t byte, uint8_t low, uint8_t high) {
    return byte >= low && byte <= high;
}

} // namespace

ReferenceLines::ReferenceLines(Width width, int wrapWidth)
    : m_width(std::move(width)), m_wrapWidth(wrapWidth) {}

void ReferenceLines::take(uint8_t byte) {
    if (m_format == Format::Text && m_encoding == Encoding::Utf8) {
        takeUtf8(byte);
        return;
    }
    // A UTF-8 character begun in the text view is finished in its encoding, whatever the view
    // shows now; a byte that breaks it off is shown as the view shows bytes.
    if (m_encoding == Encoding::Utf8 && !m_pending.empty() && continuesPending(byte))
        return;
    if (!m_pending.empty()) {
        const std::string lead = std::exchange(m_pending, {});
        show(byte == 0 ? lead : lead + char(byte), false);
        limits();
        return;
    }
    if (m_format == Format::Text) {
        if (byte > 128 && m_encoding == Encoding::Gb) {
            m_pending = std::string(1, char(byte));
            return;
        }
        if (byte == '\n')
            m_lines.emplace_back();
        else if (byte != 0)
            show(std::string(1, char(byte)), false);
        limits();
        return;
    }
    showItem(byte);
}

void ReferenceLines::showItem(uint8_t byte) {
    char item[8];
    std::snprintf(item, sizeof item, m_format == Format::Hex ? "%02X  " : "%03d  ", byte);
    show(item, true);
    limits();
}

// The table of well-formed UTF-8 sequences: the lead fixes the length and the range of the
// second byte; every later byte lies in 80..BF.
ReferenceLines::Utf8 ReferenceLines::utf8(const std::string& bytes) {
    const auto lead = uint8_t(bytes[0]);
    size_t length = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead < 0x80)
        length = 1;
    else if (within(lead, 0xC2, 0xDF))
        length = 2;
    else if (within(lead, 0xE0, 0xEF))
        length = 3;
    else if (within(lead, 0xF0, 0xF4))
        length = 4;
    else
        return Utf8::Broken;
    if (lead == 0xE0)
        low = 0xA0;
    if (lead == 0xED)
        high = 0x9F;
    if (lead == 0xF0)
        low = 0x90;
    if (lead == 0xF4)
        high = 0x8F;
    for (size_t i = 1; i < bytes.size(); ++i) {
        const auto byte = uint8_t(bytes[i]);
        if (i >= length || !within(byte, i == 1 ? low : 0x80, i == 1 ? high : 0xBF))
            return Utf8::Broken;
    }
    return bytes.size() == length ? Utf8::Whole : Utf8::Start;
}

bool ReferenceLines::continuesPending(uint8_t byte) {
    const std::string candidate = m_pending + char(byte);
    switch (utf8(candidate)) {
    case Utf8::Whole:
        m_pending.clear();
        show(candidate, false);
        limits();
        return true;
    case Utf8::Start:
        m_pending = candidate;
        return true;
    case Utf8::Broken:
        showPendingAlone();
        return false;
    }
    return false;
}

void ReferenceLines::takeUtf8(uint8_t byte) {
    if (!m_pending.empty() && continuesPending(byte))
        return;
    const std::string single(1, char(byte));
    if (byte != '\n' && byte != 0 && utf8(single) == Utf8::Start) {
        m_pending = single;
        return;
    }
    if (byte == '\n')
        m_lines.emplace_back();
    else if (byte != 0)
        show(single, false);
    limits();
}

// The lead alone as text; the bytes after it as the view shows bytes now.
void ReferenceLines::showPendingAlone() {
    const std::string pending = std::exchange(m_pending, {});
    for (size_t i = 0; i < pending.size(); ++i) {
        if (i > 0 && m_format != Format::Text) {
            showItem(uint8_t(pending[i]));
            continue;
        }
        show(std::string(1, pending[i]), false);
        limits();
    }
}

void ReferenceLines::partnerMissing() {
    if (m_encoding == Encoding::Utf8)
        showPendingAlone();
    else if (!m_pending.empty())
        take(0);
}

void ReferenceLines::startFrame() {
    if (m_format != Format::Text && !m_lines.empty() && !m_lines.back().units.empty())
        m_lines.emplace_back();
}

void ReferenceLines::applyLimits() {
    limits();
}

void ReferenceLines::limits() {
    if (m_autoClear && count() > kAutoClearAbove)
        m_lines.clear();
    if (count() > kHardLimitAbove) {
        m_lines.clear();
        show(hardLimitText(m_encoding).toStdString(), false);
    }
}

// The units of a text in the encoding: GB pairs, whole UTF-8 sequences, single bytes.
std::vector<std::string> ReferenceLines::units(const std::string& text) const {
    std::vector<std::string> result;
    for (size_t i = 0; i < text.size();) {
        size_t size = 1;
        if (m_encoding == Encoding::Gb && uint8_t(text[i]) > 128 && i + 1 < text.size()) {
            size = 2;
        } else if (m_encoding == Encoding::Utf8) {
            for (size_t length = 2; length <= 4 && i + length <= text.size(); ++length)
                if (utf8(text.substr(i, length)) == Utf8::Whole)
                    size = length;
        }
        result.push_back(text.substr(i, size));
        i += size;
    }
    return result;
}

// The text's units go onto the last line, each where it fits; an item first moves on to a line
// of its own when it does not fit beside what is there but would on an empty line.
void ReferenceLines::show(const std::string& text, bool asItem) {
    std::vector<Unit> units;
    for (std::string& bytes : this->units(text)) {
        const int width = m_width(bytes);
        units.push_back({std::move(bytes), width, 0});
    }
    if (units.empty())
        return;
    if (m_lines.empty())
        m_lines.emplace_back();
    if (asItem)
        for (const Unit& unit : units)
            units.front().itemWidth += unit.width;
    for (const Unit& unit : units)
        place(unit);
}

void ReferenceLines::place(Unit unit) {
    if (unit.itemWidth > 0)
        while (!m_lines.back().units.empty() &&
               m_lines.back().width + unit.itemWidth > m_wrapWidth && unit.itemWidth <= m_wrapWidth)
            wrapLine();
    for (;;) {
        Line& line = m_lines.back();
        const bool fits = line.units.empty() || line.width + unit.width <= m_wrapWidth;
        const bool returnStays = unit.bytes == "\r" && !fits && !line.returnPastWidth;
        if (fits || returnStays) {
            line.width += unit.width;
            line.units.push_back(std::move(unit));
            line.returnPastWidth = returnStays;
            return;
        }
        wrapLine();
    }
}

// The last line ends with a wrap. A carriage return kept past the width would now be drawn: it
// moves on to the new line.
void ReferenceLines::wrapLine() {
    Line& full = m_lines.back();
    full.wrapped = true;
    Line next;
    if (full.returnPastWidth) {
        next.units.push_back(full.units.back());
        next.width = full.units.back().width;
        full.width -= next.width;
        full.units.pop_back();
        full.returnPastWidth = false;
    }
    m_lines.push_back(std::move(next));
}

void ReferenceLines::setWrapWidth(int wrapWidth) {
    m_wrapWidth = wrapWidth;
    std::vector<Line> before = std::move(m_lines);
    m_lines.clear();
    bool startsTextLine = true;
    for (const Line& line : before) {
        if (startsTextLine)
            m_lines.emplace_back();
        for (const Unit& unit : line.units)
            place(unit);
        startsTextLine = !line.wrapped;
    }
}

QByteArray ReferenceLines::lineBytes(int index) const {
    QByteArray bytes;
    for (const Unit& unit : m_lines[size_t(index)].units)
        bytes.append(unit.bytes.data(), qsizetype(unit.bytes.size()));
    return bytes;
}

QByteArray ReferenceLines::text() const {
    QByteArray all;
    for (int i = 0; i < count(); ++i) {
        all += lineBytes(i);
        if (!wrapped(i) && i + 1 < count())
            all += "\r\n";
    }
    return all;
}
