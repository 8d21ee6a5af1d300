// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/console/console_view.h"

#include "ui/console/console_accessible.h"
#include "ui/console/console_keyboard.h"
#include "ui/console/console_screen.h"
#include "ui/console/console_terminal.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <optional>

namespace {

// Draws a terminal's cells in a widget and turns keys, input-method text, wheel and mouse into
// typed bytes, scrolling and a selection. A change in the terminal makes followScreen() fetch a
// new frame, set the scroll bar and start a short timer; painting then reads its cells from that
// stored frame. The frame, the scroll-back count and the bar have to agree, so a new count is
// followed by refreshFrame(). Selection ends are stored as line numbers that do not shift when old
// lines are dropped, and are turned into current ones at each use.
constexpr int kRepaintMs = 16;
constexpr int kFlashMs = 120;
constexpr int kWheelLines = 3;
constexpr QRgb kDefaultForeground = qRgb(0xe5, 0xe5, 0xe5);
constexpr QRgb kDefaultBackground = qRgb(0x00, 0x00, 0x00);
constexpr QRgb kSelectionBackground = qRgb(0x3a, 0x6e, 0xa5);

// Characters that a double click takes as part of a word: paths, addresses, options.
bool wordCharacter(char32_t ch) {
    if (ch == 0 || ch == U' ')
        return false;
    if (QChar::isLetterOrNumber(ch))
        return true;
    return QStringView(u"-_./~:@%+#=?&").contains(QChar(ch));
}

} // namespace

// setFontSize() at the end runs fitGrid(), which reads the frame and the scroll bar, so both are
// made in the initialiser list.
ConsoleView::ConsoleView(ConsoleTerminal& terminal, ConsoleKeyboard& keyboard, QWidget* parent)
    : QWidget(parent), m_terminal(terminal), m_keyboard(keyboard), m_frame(terminal.frame(0, 0)),
      m_scrollBar(new QScrollBar(Qt::Vertical, this)) {
    setObjectName("consoleView");
    ConsoleAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    // Tells Qt not to clear the widget first, so paintEvent() has to cover every pixel itself; its
    // opening fillRect() does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    m_scrollBar->setObjectName("consoleScrollBar");
    m_scrollBar->setCursor(Qt::ArrowCursor);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_repaint.setSingleShot(true);
    m_repaint.setInterval(kRepaintMs);
    connect(&m_repaint, &QTimer::timeout, this, [this] {
        update();
        tellAccessibility();
    });
    m_flashEnd.setSingleShot(true);
    m_flashEnd.setInterval(kFlashMs);
    connect(&m_flashEnd, &QTimer::timeout, this, [this] {
        m_flash = false;
        update();
    });
    connect(&terminal, &ConsoleTerminal::changed, this, &ConsoleView::followScreen);
    // Runs when the user moves the bar. The bar counts from the top and m_scrollBack from the
    // bottom: with 100 lines of scrollback, a value of 70 means 30 lines back.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        m_scrollBack = m_scrollBar->maximum() - value;
        refreshFrame();
        update();
    });
    setFontSize(11);
}

// The cell size comes from the plain font, and the bold and italic variants are drawn on that same
// grid. A new cell size changes how many rows and columns fit, hence fitGrid() before the repaint.
void ConsoleView::setFontSize(int points) {
    m_font = QFont(QStringLiteral("WenQuanYi Zen Hei Mono"));
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
    m_font.setPointSize(points);
    m_boldFont = m_font;
    m_boldFont.setBold(true);
    m_italicFont = m_font;
    m_italicFont.setItalic(true);
    m_boldItalicFont = m_boldFont;
    m_boldItalicFont.setItalic(true);
    const QFontMetrics metrics(m_font);
    // At least 1, since cellAt() and fitGrid() divide by both sizes.
    m_cellWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    m_cellHeight = std::max(1, metrics.height());
    m_ascent = metrics.ascent();
    fitGrid();
    update();
}

QSize ConsoleView::sizeFor(int rows, int columns) const {
    return {columns * m_cellWidth + m_scrollBar->sizeHint().width(), rows * m_cellHeight};
}

void ConsoleView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitGrid();
}

void ConsoleView::fitGrid() {
    const int barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    // Division rounds down: 645 pixels at 8 per cell give 80 columns, and the rest belongs to
    // none. A widget too small for one cell leaves the terminal at its last size.
    const int columns = (width() - barWidth) / m_cellWidth;
    const int rows = height() / m_cellHeight;
    if (columns > 0 && rows > 0)
        m_terminal.resize(rows, columns);
    showScrollBar();
}

// New output keeps the bottom in view; a user who scrolled back keeps the same lines in view
// while the scrollback holds them.
void ConsoleView::followScreen() {
    refreshFrame();
    showScrollBar();
    scheduleRepaint();
}

void ConsoleView::refreshFrame() {
    // The old frame's count of lines seen goes along with the request. The scroll-back of the new
    // frame then replaces the one asked for, so later steps start from what is on view.
    m_frame = m_terminal.frame(m_frame.linesSeen(), m_scrollBack);
    m_scrollBack = m_frame.scrollBack;
}

void ConsoleView::showScrollBar() {
    // Without this, setRange() or setValue() could emit valueChanged, whose handler overwrites
    // m_scrollBack and fetches a frame again.
    const QSignalBlocker quiet(m_scrollBar);
    m_scrollBar->setRange(0, m_frame.scrollbackLines);
    m_scrollBar->setPageStep(m_frame.rows);
    m_scrollBar->setValue(m_frame.scrollbackLines - m_scrollBack);
}

void ConsoleView::scheduleRepaint() {
    // A running timer is not restarted, or a steady stream of changes would keep putting the
    // repaint off. Changes within the 16 ms share one repaint.
    if (!m_repaint.isActive())
        m_repaint.start();
}

// Screen readers hear of the new text and the caret, when one listens.
void ConsoleView::tellAccessibility() {
    if (!QAccessible::isActive())
        return;
    // Reported as one replacement from position 0. The text inserted now is kept as the old text
    // of the next event.
    QAccessibleTextUpdateEvent text(this, 0, m_accessibleText, m_frame.screenText());
    m_accessibleText = text.textInserted();
    QAccessible::updateAccessibility(&text);
    if (QAccessibleInterface* console = QAccessible::queryAccessibleInterface(this)) {
        QAccessibleTextCursorEvent caret(this, console->textInterface()->cursorPosition());
        QAccessible::updateAccessibility(&caret);
    }
}

void ConsoleView::scrollBack(int lines) {
    m_scrollBack = std::clamp(lines, 0, m_frame.scrollbackLines);
    refreshFrame();
    showScrollBar();
    update();
}

void ConsoleView::flash() {
    m_flash = true;
    m_flashEnd.start();
    update();
}

// Points outside the grid map to the nearest edge cell, so a drag can go on past the border. Lines
// count from the oldest one kept, which makes the first row of the screen itself line
// scrollbackLines. The frame needs at least one row and one column, or the upper bound falls below
// 0.
QPoint ConsoleView::cellAt(QPoint position) const {
    const int column = std::clamp(position.x() / m_cellWidth, 0, m_frame.columns - 1);
    const int row = std::clamp(position.y() / m_cellHeight, 0, m_frame.rows - 1);
    return {column, m_frame.firstShown() + row};
}

int ConsoleView::rowOfLine(int line) const {
    const int row = line - m_frame.firstShown();
    return row >= 0 && row < m_frame.rows ? row : -1;
}

QPoint ConsoleView::absolute(QPoint cell) const {
    return {cell.x(), int(m_frame.droppedLines) + cell.y()};
}

// A line shown is read from the frame; one scrolled out of view from the terminal.
QVector<ConsoleCell> ConsoleView::lineCells(int line) const {
    const int row = rowOfLine(line);
    return row >= 0 ? m_frame.shown[row] : m_terminal.line(line);
}

// Gives the ends in reading order, both cells included. The stored anchor and extent are left
// unwidened, so a drag by word can shrink again or turn back past the anchor.
ConsoleView::Ends ConsoleView::selectionEnds() const {
    const int dropped = int(m_frame.droppedLines);
    QPoint from(m_anchor.x(), m_anchor.y() - dropped);
    QPoint to(m_extent.x(), m_extent.y() - dropped);
    if (to.y() < from.y() || (to.y() == from.y() && to.x() < from.x()))
        std::swap(from, to);
    if (m_unit == Unit::Line) {
        from.setX(0);
        to.setX(m_frame.columns - 1);
    } else if (m_unit == Unit::Word) {
        // Each end widens over word characters within its own line. In "ls /dev/ttyS0" a double
        // click on column 8 puts both ends there, and they move out to columns 3 and 12. An end on
        // a blank stays where it is.
        const QVector<ConsoleCell> first = lineCells(from.y());
        if (from.x() < first.size() && wordCharacter(first[from.x()].ch))
            while (from.x() > 0 && wordCharacter(first[from.x() - 1].ch))
                from.rx()--;
        const QVector<ConsoleCell> last = lineCells(to.y());
        if (to.x() < last.size() && wordCharacter(last[to.x()].ch))
            while (to.x() + 1 < last.size() && wordCharacter(last[to.x() + 1].ch))
                to.rx()++;
    }
    // The start has been dropped from the scrollback, so the selection now begins at the oldest
    // line kept.
    if (from.y() < 0)
        from = {0, 0};
    return {from, to};
}

QString ConsoleView::selectedText() const {
    if (!m_selected)
        return {};
    const auto [from, to] = selectionEnds();
    if (to.y() < 0)
        return {};
    return m_terminal.text(from, to);
}

void ConsoleView::selectAll() {
    m_selected = true;
    m_unit = Unit::Line;
    m_anchor = absolute({0, 0});
    m_extent = absolute({m_frame.columns - 1, m_frame.lineCount() - 1});
    update();
}

void ConsoleView::clearSelection() {
    m_selected = false;
    update();
}

// Both ends start on one cell. A plain press selects nothing yet and so drops the earlier
// selection; a word or line is selected at once.
void ConsoleView::startSelection(QPoint position, Unit unit) {
    m_unit = unit;
    m_anchor = m_extent = absolute(cellAt(position));
    m_selected = unit != Unit::Character;
    m_dragging = true;
    update();
}

void ConsoleView::copyToSelectionClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (m_selected && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void ConsoleView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRgb background = m_flash ? kDefaultForeground : kDefaultBackground;
    painter.fillRect(rect(), QColor(background));
    const std::optional<Ends> selection =
        m_selected ? std::optional<Ends>(selectionEnds()) : std::nullopt;
    for (int row = 0; row < m_frame.rows; ++row)
        paintLine(painter, row, m_frame.firstShown() + row, selection ? &*selection : nullptr);
    // The cursor, steady: a block while the console has the keys, a frame otherwise.
    const QPoint cursor = m_frame.cursor;
    const int cursorRow = rowOfLine(m_frame.scrollbackLines + cursor.y());
    if (m_frame.cursorVisible && cursorRow >= 0) {
        const ConsoleCell under = m_frame.cell(cursor.y(), cursor.x());
        const QRect box(cursor.x() * m_cellWidth, cursorRow * m_cellHeight,
                        m_cellWidth * std::max<int>(under.width, 1), m_cellHeight);
        painter.setPen(QColor(kDefaultForeground));
        if (hasFocus()) {
            painter.fillRect(box, QColor(kDefaultForeground));
            if (under.ch != 0) {
                painter.setPen(QColor(kDefaultBackground));
                painter.setFont(m_font);
                const char32_t ch = under.ch;
                painter.drawText(QPoint(box.x(), box.y() + m_ascent), QString::fromUcs4(&ch, 1));
            }
        } else {
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
    }
}

void ConsoleView::paintLine(QPainter& painter, int row, int line, const Ends* selection) {
    const QVector<ConsoleCell>& cells = m_frame.shown[row];
    const auto selectedCell = [selection, line](int column) {
        if (!selection)
            return false;
        const auto& [from, to] = *selection;
        if (line < from.y() || line > to.y() || (line == from.y() && column < from.x()))
            return false;
        return !(line == to.y() && column > to.x());
    };
    const int y = row * m_cellHeight;
    int column = 0;
    while (column < cells.size()) {
        // A run of cells of one style and one selection state, wide characters on their own.
        const ConsoleCell& start = cells[column];
        const bool selected = selectedCell(column);
        const bool wide = start.width > 1;
        // A width of 0 still counts as one cell, or the loop would not move on. A wide character
        // steps over the cell after it and is drawn alone, so a font advance that differs from two
        // cells cannot shift the text that follows.
        int end = column + std::max<int>(start.width, 1);
        QString text;
        const char32_t ch = start.ch;
        text += ch == 0 ? QString(QLatin1Char(' ')) : QString::fromUcs4(&ch, 1);
        while (!wide && end < cells.size() && cells[end].width == 1 &&
               cells[end].sameStyle(start) && selectedCell(end) == selected) {
            const char32_t next = cells[end].ch;
            text += next == 0 ? QString(QLatin1Char(' ')) : QString::fromUcs4(&next, 1);
            ++end;
        }
        QRgb foreground = start.foreground;
        QRgb background = start.background;
        if (start.has(ConsoleCell::Inverse))
            std::swap(foreground, background);
        if (selected) {
            background = kSelectionBackground;
            foreground = kDefaultForeground;
        }
        const QRect box(column * m_cellWidth, y, (end - column) * m_cellWidth, m_cellHeight);
        if (background != kDefaultBackground || m_flash)
            painter.fillRect(box, QColor(background));
        if (!text.trimmed().isEmpty()) {
            const bool bold = start.has(ConsoleCell::Bold);
            const bool italic = start.has(ConsoleCell::Italic);
            painter.setFont(bold ? (italic ? m_boldItalicFont : m_boldFont)
                                 : (italic ? m_italicFont : m_font));
            painter.setPen(QColor(foreground));
            painter.drawText(QPoint(box.x(), y + m_ascent), text);
        }
        if (start.has(ConsoleCell::Underline)) {
            painter.setPen(QColor(foreground));
            painter.drawLine(box.left(), y + m_ascent + 1, box.right(), y + m_ascent + 1);
        }
        if (start.has(ConsoleCell::Strike)) {
            painter.setPen(QColor(foreground));
            painter.drawLine(box.left(), y + m_cellHeight / 2, box.right(), y + m_cellHeight / 2);
        }
        column = end;
    }
}

// Every key is the board's: no shortcut of the window takes one, and Tab does not move focus.
bool ConsoleView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Once accepted, the key comes back from Qt as an ordinary key press, and keyPressEvent()
        // decides what it does.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool ConsoleView::focusNextPrevChild(bool) {
    return false;
}

void ConsoleView::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (modifiers == Qt::ShiftModifier && (key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        // One line less than the screen, so that a line of the old page stays in view: 23 of 24
        // rows.
        const int page = std::max(1, m_frame.rows - 1);
        scrollBack(m_scrollBack + (key == Qt::Key_PageUp ? page : -page));
        return;
    }
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_C) {
        emit copyRequested();
        return;
    }
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_V) {
        emit pasteRequested();
        return;
    }
    const QByteArray bytes = m_keyboard.bytes(key, modifiers, event->text());
    if (bytes.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    scrollBack(0);
    emit typed(bytes);
}

void ConsoleView::inputMethodEvent(QInputMethodEvent* event) {
    // Text still being composed is ignored. Committed text has no key of its own, so it goes
    // through the keyboard as key 0.
    const QString text = event->commitString();
    if (!text.isEmpty()) {
        scrollBack(0);
        emit typed(m_keyboard.bytes(0, Qt::NoModifier, text));
    }
    event->accept();
}

void ConsoleView::wheelEvent(QWheelEvent* event) {
    // Qt gives 120 for one notch of a common wheel, positive when turned away from the user: 240
    // scrolls 6 lines further back.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        scrollBack(m_scrollBack + notches * kWheelLines);
    event->accept();
}

void ConsoleView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Qt sends the third press of a triple click as an ordinary press, so it is told apart by time
    // and cell. isValid() is tested first because elapsed() has no meaning on a timer not started.
    const bool third =
        m_sinceDoubleClick.isValid() &&
        m_sinceDoubleClick.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
        cellAt(event->position().toPoint()) == m_doubleClickAt;
    startSelection(event->position().toPoint(), third ? Unit::Line : Unit::Character);
    m_sinceDoubleClick.invalidate();
}

void ConsoleView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    startSelection(event->position().toPoint(), Unit::Word);
    m_doubleClickAt = cellAt(event->position().toPoint());
    m_sinceDoubleClick.start();
}

void ConsoleView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    const QPoint extent = absolute(cellAt(event->position().toPoint()));
    // A selection by character exists while the pointer is on another cell than the one pressed,
    // so coming back to that cell removes it.
    if (extent != m_extent || !m_selected) {
        m_extent = extent;
        m_selected = m_unit != Unit::Character || m_extent != m_anchor;
        update();
    }
}

void ConsoleView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        copyToSelectionClipboard();
    }
}

void ConsoleView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ConsoleView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
