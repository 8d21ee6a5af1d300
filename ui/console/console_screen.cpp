// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/console/console_screen.h"

#include <algorithm>
#include <vterm.h>

namespace {

constexpr QRgb kForeground = qRgb(0xe5, 0xe5, 0xe5);
constexpr QRgb kBackground = qRgb(0x00, 0x00, 0x00);

ConsoleScreen& screenOf(void* user) {
    return *static_cast<ConsoleScreen*>(user);
}

int damage(VTermRect, void* user) {
    screenOf(user).onDamage();
    return 1;
}

int moveRect(VTermRect, VTermRect, void* user) {
    screenOf(user).onDamage();
    return 1;
}

int moveCursor(VTermPos pos, VTermPos, int visible, void* user) {
    screenOf(user).onMoveCursor(pos.row, pos.col, visible != 0);
    return 1;
}

int setProperty(VTermProp prop, VTermValue* value, void* user) {
    // Titles and icon names are ignored; the window keeps the port's name.
    if (vterm_get_prop_type(prop) == VTERM_VALUETYPE_BOOL)
        screenOf(user).onProperty(prop, value->boolean != 0);
    return 1;
}

int ringBell(void* user) {
    screenOf(user).onBell();
    return 1;
}

int pushLine(int cols, const VTermScreenCell* cells, void* user) {
    screenOf(user).onPushLine(cols, cells);
    return 1;
}

int popLine(int cols, VTermScreenCell* cells, void* user) {
    return screenOf(user).onPopLine(cols, cells) ? 1 : 0;
}

void output(const char* bytes, size_t length, void* user) {
    screenOf(user).onOutput(bytes, length);
}

const VTermScreenCallbacks kCallbacks = {
    damage, moveRect, moveCursor, setProperty, ringBell, nullptr, pushLine, popLine,
};

// Indexed colours through the engine's palette; most cells hold RGB already.
QRgb rgbOf(const VTermScreen* screen, const VTermColor& colour) {
    if (VTERM_COLOR_IS_RGB(&colour))
        return qRgb(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
    VTermColor converted = colour;
    vterm_screen_convert_color_to_rgb(screen, &converted);
    return qRgb(converted.rgb.red, converted.rgb.green, converted.rgb.blue);
}

VTermColor vtermColour(QRgb rgb, bool isDefault, uint8_t defaultFlag) {
    VTermColor colour;
    vterm_color_rgb(&colour, uint8_t(qRed(rgb)), uint8_t(qGreen(rgb)), uint8_t(qBlue(rgb)));
    if (isDefault)
        colour.type |= defaultFlag;
    return colour;
}

} // namespace

ConsoleScreen::ConsoleScreen(int rows, int columns, QObject* parent)
    : QObject(parent), m_rows(std::clamp(rows, kMinSize, kMaxRows)),
      m_columns(std::clamp(columns, kMinSize, kMaxColumns)) {
    m_vterm = vterm_new(m_rows, m_columns);
    vterm_set_utf8(m_vterm, 1);
    vterm_output_set_callback(m_vterm, output, this);
    m_state = vterm_obtain_state(m_vterm);
    m_screen = vterm_obtain_screen(m_vterm);
    vterm_screen_set_callbacks(m_screen, &kCallbacks, this);
    // Damage is only noted (the view redraws what it shows), so the engine merges it freely.
    vterm_screen_set_damage_merge(m_screen, VTERM_DAMAGE_SCROLL);
    vterm_screen_enable_altscreen(m_screen, 1);
    setUp();
}

ConsoleScreen::~ConsoleScreen() {
    vterm_free(m_vterm);
}

void ConsoleScreen::setUp() {
    VTermColor foreground;
    VTermColor background;
    vterm_color_rgb(&foreground, qRed(kForeground), qGreen(kForeground), qBlue(kForeground));
    vterm_color_rgb(&background, qRed(kBackground), qGreen(kBackground), qBlue(kBackground));
    vterm_state_set_default_colors(m_state, &foreground, &background);
    // Bold stays bold in its own colour; bright colours are asked for by their own codes.
    vterm_state_set_bold_highbright(m_state, 0);
    vterm_screen_reset(m_screen, 1);
    m_cursor = {};
    m_cursorVisible = true;
    m_altScreen = false;
}

void ConsoleScreen::feed(const QString& text) {
    feedUtf8(text.toUtf8());
}

void ConsoleScreen::feedUtf8(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    vterm_input_write(m_vterm, bytes.data(), size_t(bytes.size()));
    vterm_screen_flush_damage(m_screen);
    afterInput();
}

void ConsoleScreen::afterInput() {
    const QByteArray answered = takeOutput();
    if (!answered.isEmpty())
        emit answer(answered);
    if (m_rang) {
        m_rang = false;
        emit bell();
    }
    if (m_changed) {
        m_changed = false;
        emit changed();
    }
}

void ConsoleScreen::resize(int rows, int columns) {
    rows = std::clamp(rows, kMinSize, kMaxRows);
    columns = std::clamp(columns, kMinSize, kMaxColumns);
    if (rows == m_rows && columns == m_columns)
        return;
    m_rows = rows;
    m_columns = columns;
    vterm_set_size(m_vterm, rows, columns);
    vterm_screen_flush_damage(m_screen);
    m_changed = true;
    afterInput();
}

QVector<ConsoleCell> ConsoleScreen::line(int number) const {
    if (number < 0 || number >= lineCount())
        return {};
    if (number < scrollbackLines())
        return m_scrollback[size_t(number)];
    QVector<ConsoleCell> cells;
    cells.reserve(m_columns);
    for (int column = 0; column < m_columns; ++column)
        cells.append(cell(number - scrollbackLines(), column));
    return cells;
}

ConsoleCell ConsoleScreen::cell(int row, int column) const {
    VTermScreenCell cell;
    if (!vterm_screen_get_cell(m_screen, VTermPos{row, column}, &cell))
        return {};
    return convert(&cell);
}

ConsoleCell ConsoleScreen::convert(const void* vtermCell) const {
    const auto& cell = *static_cast<const VTermScreenCell*>(vtermCell);
    ConsoleCell out;
    out.ch = cell.chars[0] == uint32_t(-1) ? 0 : cell.chars[0];
    out.width = quint8(std::max<int>(cell.width, 1));
    out.flags = 0;
    if (cell.attrs.bold || cell.attrs.blink)
        out.flags |= ConsoleCell::Bold;
    if (cell.attrs.italic)
        out.flags |= ConsoleCell::Italic;
    if (cell.attrs.underline)
        out.flags |= ConsoleCell::Underline;
    if (cell.attrs.reverse)
        out.flags |= ConsoleCell::Inverse;
    if (cell.attrs.strike)
        out.flags |= ConsoleCell::Strike;
    if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg))
        out.flags |= ConsoleCell::DefaultForeground;
    if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg))
        out.flags |= ConsoleCell::DefaultBackground;
    out.foreground = rgbOf(m_screen, cell.fg);
    out.background = rgbOf(m_screen, cell.bg);
    return out;
}

QString ConsoleScreen::lineText(int number) const {
    const QVector<ConsoleCell> cells = line(number);
    QString text;
    for (int column = 0; column < cells.size(); column += cells[column].width) {
        const char32_t ch = cells[column].ch;
        text += ch == 0 ? QString(QLatin1Char(' ')) : QString::fromUcs4(&ch, 1);
    }
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString ConsoleScreen::text(QPoint from, QPoint to) const {
    if (to.y() < from.y() || (to.y() == from.y() && to.x() < from.x()))
        std::swap(from, to);
    QStringList lines;
    for (int number = from.y(); number <= to.y(); ++number) {
        const QVector<ConsoleCell> cells = line(number);
        const int first = number == from.y() ? from.x() : 0;
        const int last = number == to.y() ? to.x() : int(cells.size()) - 1;
        QString text;
        for (int column = std::max(first, 0); column <= last && column < cells.size();) {
            const char32_t ch = cells[column].ch;
            text += ch == 0 ? QString(QLatin1Char(' ')) : QString::fromUcs4(&ch, 1);
            column += std::max<int>(cells[column].width, 1);
        }
        // A line that runs on past the selection keeps its spaces; its end drops them.
        if (number != to.y() || last >= cells.size() - 1)
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
        lines << text;
    }
    return lines.join(QLatin1Char('\n'));
}

QString ConsoleScreen::screenText() const {
    QStringList lines;
    for (int row = 0; row < m_rows; ++row)
        lines << rowText(row);
    return lines.join(QLatin1Char('\n'));
}

QString ConsoleScreen::allText() const {
    QStringList lines;
    for (int number = 0; number < lineCount(); ++number)
        lines << lineText(number);
    return lines.join(QLatin1Char('\n'));
}

void ConsoleScreen::reset() {
    setUp();
    m_output.clear();
    m_changed = true;
    afterInput();
}

void ConsoleScreen::clear() {
    m_dropped += qint64(m_scrollback.size());
    m_scrollback.clear();
    feedUtf8("\x1b[H\x1b[2J");
    m_changed = true;
    afterInput();
}

QByteArray ConsoleScreen::keyBytes(int vtermKey, int vtermModifiers) {
    vterm_keyboard_key(m_vterm, VTermKey(vtermKey), VTermModifier(vtermModifiers));
    return takeOutput();
}

QByteArray ConsoleScreen::pasteStart() {
    vterm_keyboard_start_paste(m_vterm);
    return takeOutput();
}

QByteArray ConsoleScreen::pasteEnd() {
    vterm_keyboard_end_paste(m_vterm);
    return takeOutput();
}

QByteArray ConsoleScreen::takeOutput() {
    return std::exchange(m_output, QByteArray());
}

void ConsoleScreen::onDamage() {
    m_changed = true;
}

void ConsoleScreen::onMoveCursor(int row, int column, bool visible) {
    m_cursor = QPoint(column, row);
    m_cursorVisible = visible;
    m_changed = true;
}

void ConsoleScreen::onProperty(int property, bool on) {
    if (property == VTERM_PROP_CURSORVISIBLE)
        m_cursorVisible = on;
    else if (property == VTERM_PROP_ALTSCREEN)
        m_altScreen = on;
    m_changed = true;
}

void ConsoleScreen::onBell() {
    m_rang = true;
}

void ConsoleScreen::onPushLine(int columns, const void* cells) {
    const auto* vtermCells = static_cast<const VTermScreenCell*>(cells);
    int end = columns;
    QVector<ConsoleCell> line(columns);
    for (int column = 0; column < columns; ++column)
        line[column] = convert(&vtermCells[column]);
    while (end > 0 && line[end - 1].blank())
        --end;
    line.resize(end);
    line.squeeze();
    m_scrollback.push_back(std::move(line));
    if (m_scrollback.size() > size_t(kScrollbackLines)) {
        m_scrollback.pop_front();
        ++m_dropped;
    }
    m_changed = true;
}

bool ConsoleScreen::onPopLine(int columns, void* cells) {
    if (m_scrollback.empty())
        return false;
    const QVector<ConsoleCell> line = std::move(m_scrollback.back());
    m_scrollback.pop_back();
    auto* vtermCells = static_cast<VTermScreenCell*>(cells);
    for (int column = 0; column < columns; ++column) {
        VTermScreenCell& out = vtermCells[column];
        out = VTermScreenCell{};
        const ConsoleCell in = column < line.size() ? line[column] : ConsoleCell{};
        out.chars[0] = in.ch == 0 && in.width == 1 ? U' ' : in.ch;
        if (in.ch == 0 && column > 0 && column - 1 < line.size() && line[column - 1].width == 2)
            out.chars[0] = uint32_t(-1);
        out.width = char(in.width);
        out.attrs.bold = in.has(ConsoleCell::Bold);
        out.attrs.italic = in.has(ConsoleCell::Italic);
        out.attrs.underline = in.has(ConsoleCell::Underline) ? VTERM_UNDERLINE_SINGLE : 0;
        out.attrs.reverse = in.has(ConsoleCell::Inverse);
        out.attrs.strike = in.has(ConsoleCell::Strike);
        const bool beyond = column >= line.size();
        out.fg =
            vtermColour(beyond ? kForeground : in.foreground,
                        beyond || in.has(ConsoleCell::DefaultForeground), VTERM_COLOR_DEFAULT_FG);
        out.bg =
            vtermColour(beyond ? kBackground : in.background,
                        beyond || in.has(ConsoleCell::DefaultBackground), VTERM_COLOR_DEFAULT_BG);
    }
    m_changed = true;
    return true;
}

void ConsoleScreen::onOutput(const char* bytes, size_t length) {
    m_output.append(bytes, qsizetype(length));
}
