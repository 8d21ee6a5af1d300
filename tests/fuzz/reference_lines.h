// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A plain model of the receive area's line list, built straight from its rules and kept small
// and slow on purpose, to check the real one against:
// - in the text display a line feed starts a line, a zero byte adds nothing, and a byte above
//   128 is shown together with the byte after it (a zero partner leaves it alone); read as
//   UTF-8, the bytes of a well-formed sequence wait for each other and go on together, and
//   every byte of a sequence that breaks off goes on alone; read as Latin-1 every byte is one
//   unit; in the hexadecimal and decimal displays every byte is an item ("0C  ", "012  ") and
//   only a frame (bytes after a silence) starts a line;
// - the lines are displayed lines: a unit that does not fit goes on the next one, except that
//   the first unit of a line always fits and a carriage return stays at the end of a full line
//   (past the width), moving on only when something follows it on the same text line; an
//   item starts a line of its own when it does not fit but would on an empty line;
// - after every byte (or pair) the area is emptied above 62 lines while auto-clear is on, and
//   above 4096 lines always, leaving only the hard-limit message.
class ReferenceLines {
  public:
    enum class Format { Text, Hex, Decimal };
    enum class Encoding { Gb, Utf8, Latin1 };
    using Width = std::function<int(const std::string& unit)>;

    ReferenceLines(Width width, int wrapWidth);

    void setFormat(Format format) { m_format = format; }
    void setAutoClear(bool on) { m_autoClear = on; }
    // How received text is read; chosen before any byte arrives.
    void setEncoding(Encoding encoding) { m_encoding = encoding; }
    // A byte taken from the port. In the text display a byte above 128 waits for the next one.
    void take(uint8_t byte);
    // The waiting bytes' partners never came: each is shown alone.
    void partnerMissing();
    [[nodiscard]] bool waitsForPartner() const { return !m_pending.empty(); }
    // Bytes that follow a silence: in the hexadecimal and decimal displays they start a line
    // unless the last line is empty.
    void startFrame();
    // Input waits but the display is stopped: only the limits apply.
    void applyLimits();
    void clear() { m_lines.clear(); }
    void setWrapWidth(int wrapWidth);

    [[nodiscard]] int count() const { return int(m_lines.size()); }
    [[nodiscard]] QByteArray lineBytes(int index) const;
    [[nodiscard]] bool wrapped(int index) const { return m_lines[size_t(index)].wrapped; }
    // CR LF between lines that a line feed ends, nothing between wrapped ones.
    [[nodiscard]] QByteArray text() const;

  private:
    struct Unit {
        std::string bytes;
        int width = 0;
        int itemWidth = 0; // on the first unit of an item: the whole item's width
    };
    struct Line {
        std::vector<Unit> units;
        int width = 0;
        bool wrapped = false;
        bool returnPastWidth = false; // ends with a carriage return kept past the width
    };

    // Whether bytes are a whole UTF-8 sequence, the start of one, or neither.
    enum class Utf8 { Whole, Start, Broken };
    [[nodiscard]] static Utf8 utf8(const std::string& bytes);
    void takeUtf8(uint8_t byte);
    // The character begun takes the byte if it goes on with it; false when it breaks off, shown
    // alone, and the byte is left to be taken by itself.
    bool continuesPending(uint8_t byte);
    void showPendingAlone();
    void showItem(uint8_t byte);
    [[nodiscard]] std::vector<std::string> units(const std::string& text) const;
    void show(const std::string& text, bool asItem);
    void place(Unit unit);
    void wrapLine();
    void limits();

    Width m_width;
    int m_wrapWidth;
    Format m_format = Format::Text;
    Encoding m_encoding = Encoding::Gb;
    bool m_autoClear = false;
    std::string m_pending; // bytes of a character still waiting for the rest
    std::vector<Line> m_lines;
};
