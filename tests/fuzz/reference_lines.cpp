#include "reference_lines.h"

#include <QStringEncoder>
#include <cstdio>

namespace {

constexpr int kAutoClearAbove = 62;
constexpr int kHardLimitAbove = 4096;

QByteArray hardLimitText() {
    QStringEncoder encoder("GBK");
    return encoder.encode(QStringLiteral("Velmora提醒您,数据太长,自动清空!"));
}

} // namespace

ReferenceLines::ReferenceLines(Width width, int wrapWidth)
    : m_width(std::move(width)), m_wrapWidth(wrapWidth) {}

void ReferenceLines::take(uint8_t byte) {
    if (m_waiting) {
        m_waiting = false;
        if (byte == 0)
            show(std::string(1, char(m_lead)), false);
        else
            show(std::string{char(m_lead), char(byte)}, false);
        limits();
        return;
    }
    if (m_format == Format::Text) {
        if (byte > 128) {
            m_waiting = true;
            m_lead = byte;
            return;
        }
        if (byte == '\n')
            m_lines.emplace_back();
        else if (byte != 0)
            show(std::string(1, char(byte)), false);
        limits();
        return;
    }
    char item[8];
    std::snprintf(item, sizeof item, m_format == Format::Hex ? "%02X  " : "%03d  ", byte);
    show(item, true);
    limits();
}

void ReferenceLines::partnerMissing() {
    if (m_waiting)
        take(0);
}

void ReferenceLines::applyLimits() {
    limits();
}

void ReferenceLines::limits() {
    if (m_autoClear && count() > kAutoClearAbove)
        m_lines.clear();
    if (count() > kHardLimitAbove) {
        m_lines.clear();
        show(hardLimitText().toStdString(), false);
    }
}

// The text's units go onto the last line, each where it fits; an item first moves on to a line
// of its own when it does not fit beside what is there but would on an empty line.
void ReferenceLines::show(const std::string& text, bool asItem) {
    std::vector<Unit> units;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = uint8_t(text[i]);
        const size_t size = byte > 128 && i + 1 < text.size() ? 2 : 1;
        Unit unit{text.substr(i, size), 0, 0};
        unit.width = m_width(unit.bytes);
        units.push_back(unit);
        i += size - 1;
    }
    if (units.empty())
        return;
    if (m_lines.empty())
        m_lines.emplace_back();
    if (asItem) {
        for (const Unit& unit : units)
            units.front().itemWidth += unit.width;
    }
    for (const Unit& unit : units)
        place(unit);
}

void ReferenceLines::place(Unit unit) {
    if (unit.itemWidth > 0) {
        while (!m_lines.back().units.empty() &&
               m_lines.back().width + unit.itemWidth > m_wrapWidth && unit.itemWidth <= m_wrapWidth)
            wrapLine();
    }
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
