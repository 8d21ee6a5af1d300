// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/ansi_colours.h"
#include "core/receive/display_format.h"
#include "core/receive/display_unit.h"
#include "core/receive/line_marks.h"
#include "core/receive/timestamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One displayed line of the receive area: the bytes as received, never converted, and their
// marks.
struct DisplayLine : LineMarks {
    std::string bytes; // a plain string: appending one byte must cost next to nothing
    int width = 0;     // sum of the units' widths
    int units = 0;
    bool wrapped = false; // the break after this line is a wrap, not a line feed
    bool echo = false;    // bytes the program sent, shown by choice: nothing received
    bool cut = false;     // the break after this line is where shown sent bytes cut in
    // When the first byte of the line arrived (milliseconds since the epoch), or the line
    // feed that ended it while it was still empty; -1 for a line the user made.
    qint64 time = -1;
    LineStamp stamp; // the same time to the microsecond, and the open of the port

    friend bool operator==(const DisplayLine&, const DisplayLine&) = default;
};

// Where a unit sits: displayed line and unit index within it.
struct UnitPosition {
    int line = 0;
    int unit = 0;

    friend bool operator==(const UnitPosition&, const UnitPosition&) = default;
};

// The receive area's lines as the program sees them: its displayed lines. A text line wider
// than the wrap width continues on further displayed lines, each counted; a double-byte
// unit is never split, nor is an item, and a carriage return stays at the end of a full line
// (before a line feed the area does not draw it). Appends cost time in proportion to what they
// append. The owner of the widget follows the changes (changedFrom) and shows them.
class ReceiveLines {
  public:
    ReceiveLines(UnitWidths widths, int wrapWidth);

    [[nodiscard]] int count() const { return int(m_lines.size()); }
    [[nodiscard]] const DisplayLine& line(int index) const { return m_lines[size_t(index)]; }
    [[nodiscard]] int wrapWidth() const { return m_wrapWidth; }
    [[nodiscard]] TextEncoding encoding() const { return m_encoding; }

    // A line feed: an empty line at the end. The line before it keeps its bytes but now ends
    // with a line feed.
    void addLine();
    // Appends to the last line, wrapping as needed; an empty text changes nothing, and on an
    // empty area the text becomes the first line. Zero bytes are dropped.
    void append(QByteArrayView text);
    // Appends like append(), but as one item: when it does not fit on the last line it starts
    // a displayed line of its own, and it stays whole through later wraps. An item wider than
    // the whole width wraps by unit.
    void appendItem(QByteArrayView item);
    // Appends the text's leading one-byte units (bytes 1 to 128) as long as each fits on the
    // last line, and gives how many bytes it took. It takes nothing on an empty area and stops
    // at the first byte that would start a displayed line, pair with the byte after it or be
    // dropped, so the count of lines stays as it was. Costs next to nothing per byte. With ANSI
    // colours on, it reads escape sequences on the way; a byte of one that turns out to be text
    // or to break it is placed and ends the run, and may have changed the count of lines.
    qsizetype appendWhileFitting(QByteArrayView text);
    // Appends the bytes' items in the hexadecimal or decimal display, each as appendItem()
    // appends it, as long as each fits on the last line, and gives how many bytes it took. It
    // takes nothing on an empty area, so the count of lines stays as it was.
    qsizetype appendItemsWhileFitting(DisplayFormat format, QByteArrayView bytes);
    // Empties the area: 0 lines.
    void clear();
    // The arrival time of the bytes appended from now on, kept by the lines they start; without
    // a stamp, the time's millisecond to the microsecond and no open known.
    void setArrivalTime(qint64 msecsSinceEpoch, LineStamp stamp = {}) {
        m_arrivalTime = msecsSinceEpoch;
        if (stamp.usecs < 0 && msecsSinceEpoch >= 0)
            stamp.usecs = msecsSinceEpoch * 1000;
        m_arrivalStamp = stamp;
    }

    // The area's text: CR LF between lines, a wrapped line as one, nothing added. With
    // timestamps, each line that has a time starts with it in the form ("[HH:MM:SS.mmm] "), the
    // first line of that time followed by the note given for it, if any. Sent bytes shown
    // (appendEcho) are left out, the line they cut joined again, unless withEcho.
    [[nodiscard]] QByteArray text(bool withTimestamps = false,
                                  const std::function<QByteArray(qint64 time)>& note = nullptr,
                                  TimestampForm form = TimestampForm::Clock,
                                  bool withEcho = false) const;
    // Shows bytes the program sent on lines of their own, marked as such, each line feed in
    // them starting a line: a line under way is cut, and what arrives next starts a new line.
    void appendEcho(QByteArrayView text);
    // The mark of a line that starts a line of text and has a time, in the form; the time since
    // the line before is from the nearest such line above it.
    [[nodiscard]] QByteArray timestamp(int index, TimestampForm form) const;
    // Whether the line starts a line of text (the break before it is no wrap).
    [[nodiscard]] bool startsTextLine(int index) const {
        return index == 0 || !m_lines[size_t(index - 1)].wrapped;
    }

    // Whether the line starts a line of text with a time that no line before it has: where a
    // note for that time goes, once, though the bytes of that arrival hold line breaks.
    [[nodiscard]] bool firstOfItsTime(int index) const;

    // Whether a line's last unit is a carriage return that a line feed directly follows.
    [[nodiscard]] bool endsWithCrLf(int index) const;

    // Reads escape sequences in appended text: colour runs from their renditions, and their
    // bytes hidden. A sequence may span appends and line feeds. Turned off, the sequences'
    // bytes show again and every line has the default look.
    void setAnsiColours(bool on);
    [[nodiscard]] bool ansiColours() const { return m_colours.on(); }
    // The look of text appended from now on.
    [[nodiscard]] TextStyle currentStyle() const { return m_colours.style(); }

    // Wraps every line again for a new width.
    void setWrapWidth(int wrapWidth);
    // Reads the lines' bytes in another encoding from now on, those already there included,
    // and wraps every line again. The bytes stay as they are; a lone lead stays alone.
    void setEncoding(TextEncoding encoding);
    // How many times the area was emptied: lines shown before a clear are gone, even where
    // new lines have taken their places.
    [[nodiscard]] int clearCount() const { return m_clearCount; }

    // Replaces the units from `from` up to `to` (exclusive) by new text whose lines are
    // `pieces` (at least one), then wraps the lines touched again. Returns where the
    // replacement ends.
    UnitPosition replace(UnitPosition from, UnitPosition to, const QList<QByteArray>& pieces);

    // Lines from this index on have changed since the last takeChanges(); INT_MAX if none.
    [[nodiscard]] int changedFrom() const { return m_changedFrom; }
    int takeChanges();
    // Called once when the lines first change after a takeChanges().
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

    // Calls visit(unit bytes) for every unit of a line, in order.
    template <typename Visit> void forEachUnit(const DisplayLine& line, Visit&& visit) const {
        forEachStyledUnit(
            line, [&visit](QByteArrayView unit, bool, const TextStyle&) { visit(unit); });
    }
    // Calls visit(unit bytes, hidden, style) for every unit of a line, in order. A byte of an
    // escape sequence is a hidden unit of its own, and no unit takes a hidden byte.
    template <typename Visit> void forEachStyledUnit(const DisplayLine& line, Visit&& visit) const {
        forEachStyledUnit(line.bytes, line, std::forward<Visit>(visit));
    }

  private:
    // A text line before wrapping, with its marks.
    struct TextLine : LineMarks {
        std::string bytes;
        qint64 time = -1;
        LineStamp stamp;
        bool echo = false;
        bool cut = false;

        // Appends bytes with their marks.
        void appendText(std::string_view text, const LineMarks& marks) {
            append(marks, int(bytes.size()));
            bytes.append(text);
        }
    };

    template <typename Visit>
    void forEachStyledUnit(const std::string& bytes, const LineMarks& marks, Visit&& visit) const;

    // The width of the byte's item in the hexadecimal or decimal display (format).
    int itemWidth(DisplayFormat format, uint8_t byte) {
        const int known = m_itemWidths[format == DisplayFormat::Decimal ? 1 : 0][byte];
        return known < 0 ? measureItem(format, byte) : known;
    }
    int measureItem(DisplayFormat format, uint8_t byte);
    void place(QByteArrayView unit, bool lone);
    // Places an item of one-byte units (bytes 1 to 127 but CR) no wider than a line, as
    // appendItem() places any; gives false, placing nothing, for every other item.
    bool placeSingleByteItem(QByteArrayView item);
    // Gives the last line the time of the bytes arriving unless it has one.
    void stampLast() {
        if (DisplayLine& last = m_lines.back(); last.time < 0) {
            last.time = m_arrivalTime;
            last.stamp = m_arrivalStamp;
        }
    }
    // Adds an empty line at the end of lines, on the storage of a line that clear() emptied
    // when there is one: a stream that fills and empties the area allocates nothing per line.
    DisplayLine& newLine(std::vector<DisplayLine>& lines);
    int placeUnit(std::vector<DisplayLine>& lines, QByteArrayView unit, bool lone,
                  const TextStyle& style = {});
    // Puts a byte of an escape sequence at the end of the last line. Returns the first line
    // changed.
    int placeHidden(std::vector<DisplayLine>& lines, char byte);
    // Puts bytes of escape sequences at the end of the last line at once, as placeHidden puts
    // each where the line holds no carriage return kept past the width.
    void placeHiddenRun(QByteArrayView run);
    // Reads a unit for escape sequences and places it, hidden or as text in its look.
    void placeParsed(QByteArrayView unit, bool lone);
    // Places a unit the colours have read, as the step they gave says.
    void placeStep(const AnsiColours::Step& step, QByteArrayView unit, bool lone);
    // The last hidden bytes of the lines, as many as given, show, and the lines they are on
    // wrap again.
    void revealSequence(int bytes);
    // Wraps the text lines from the one holding the displayed line index to the end again: all
    // of them from 0.
    void wrapFrom(int index);
    int startLine(std::vector<DisplayLine>& lines);
    int startItem(std::vector<DisplayLine>& lines, int itemWidth);
    void markChanged(int index);
    TextLine joinedTextLine(int first, int last) const;
    void wrapInto(const TextLine& textLine, std::vector<DisplayLine>& out);

    UnitWidths m_widths;
    int m_wrapWidth;
    TextEncoding m_encoding = TextEncoding::Gb;
    int m_clearCount = 0;
    std::vector<DisplayLine> m_lines;
    std::vector<DisplayLine> m_spare; // emptied lines, kept for their storage
    // Widths of the items of every byte in the hexadecimal and the decimal display, each
    // measured when first needed; -1 until then.
    std::array<std::array<int, 256>, 2> m_itemWidths;
    qint64 m_arrivalTime = -1;
    LineStamp m_arrivalStamp;
    AnsiColours m_colours;
    int m_changedFrom = INT_MAX;
    std::function<void()> m_listener;
};

template <typename Visit>
void ReceiveLines::forEachStyledUnit(const std::string& bytes, const LineMarks& marks,
                                     Visit&& visit) const {
    const char* data = bytes.data();
    const int size = int(bytes.size());
    auto lone = marks.loneLeads.begin();
    auto hidden = marks.hidden.begin();
    auto run = marks.styles.begin();
    TextStyle style;
    for (int i = 0; i < size;) {
        while (lone != marks.loneLeads.end() && *lone < i)
            ++lone;
        while (hidden != marks.hidden.end() && hidden->end <= i)
            ++hidden;
        for (; run != marks.styles.end() && run->start <= i; ++run)
            style = run->style;
        const bool isHidden = hidden != marks.hidden.end() && hidden->start <= i;
        int unitSize = 1;
        if (!isHidden && !isSingleByteUnit(m_encoding, uint8_t(data[i])) &&
            (lone == marks.loneLeads.end() || *lone != i)) {
            const int limit = hidden != marks.hidden.end() ? hidden->start : size;
            unitSize = std::max(unitLength(m_encoding, QByteArrayView(data + i, limit - i)), 1);
        }
        visit(QByteArrayView(data + i, unitSize), isHidden, std::as_const(style));
        i += unitSize;
    }
}
