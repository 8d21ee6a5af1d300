// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/console/console_frame.h"

#include <QElapsedTimer>
#include <QFont>
#include <QPoint>
#include <QTimer>
#include <QWidget>

class ConsoleKeyboard;
class ConsoleTerminal;
class QScrollBar;

// The console's grid drawn with a fixed-pitch font: the screen's cells with their colours and
// attributes, a steady cursor, the scrollback (wheel, Shift+PgUp/PgDn, the scroll bar; new
// output returns to the bottom unless the user scrolled away), selection by character, word
// (double click) and line (triple click). The grid follows the widget's size. Typed keys are
// handed on as the bytes they send; nothing here writes to a port. What is drawn, and what a
// place on the view maps to, is the frame taken at the terminal's last change; redraws follow
// those changes at most about 60 times a second; with nothing arriving no timer runs.
class ConsoleView : public QWidget {
    Q_OBJECT
  public:
    ConsoleView(ConsoleTerminal& terminal, ConsoleKeyboard& keyboard, QWidget* parent = nullptr);

    // The screen as drawn.
    [[nodiscard]] const ConsoleFrame& frame() const { return m_frame; }
    void setFontSize(int points);
    [[nodiscard]] int fontSize() const { return m_font.pointSize(); }
    [[nodiscard]] QSize cellSize() const { return {m_cellWidth, m_cellHeight}; }
    // The size that holds a grid of rows by columns beside the scroll bar.
    [[nodiscard]] QSize sizeFor(int rows, int columns) const;

    // Lines scrolled back from the bottom (0: the screen as the board drew it).
    [[nodiscard]] int scrolledBack() const { return m_scrollBack; }
    void scrollBack(int lines);
    [[nodiscard]] bool hasSelection() const { return m_selected; }
    [[nodiscard]] QString selectedText() const;
    void selectAll();
    void clearSelection();
    // The screen's place of a point in the widget: column and line number (see ConsoleScreen).
    [[nodiscard]] QPoint cellAt(QPoint position) const;
    // Where a screen row is drawn, for the accessibility interface; -1 when scrolled out.
    [[nodiscard]] int rowOfLine(int line) const;
    // A short flash of the whole grid: the bell.
    void flash();
    [[nodiscard]] bool flashing() const { return m_flash; }

  signals:
    // A key was typed: its bytes for the board.
    void typed(const QByteArray& bytes);
    // Ctrl+Shift+C, Ctrl+Shift+V.
    void copyRequested();
    void pasteRequested();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    enum class Unit { Character, Word, Line };

    void followScreen();
    // A new frame from the terminal, for the scrolled-back place asked for.
    void refreshFrame();
    void fitGrid();
    void showScrollBar();
    void scheduleRepaint();
    void tellAccessibility();
    // The selection's ends as line numbers of the screen, widened to words or lines.
    using Ends = std::pair<QPoint, QPoint>;
    void paintLine(QPainter& painter, int row, int line, const Ends* selection);
    [[nodiscard]] Ends selectionEnds() const;
    [[nodiscard]] QVector<ConsoleCell> lineCells(int line) const;
    [[nodiscard]] QPoint absolute(QPoint cell) const;
    void startSelection(QPoint position, Unit unit);
    void copyToSelectionClipboard();

    ConsoleTerminal& m_terminal;
    ConsoleKeyboard& m_keyboard;
    ConsoleFrame m_frame;
    QScrollBar* m_scrollBar;
    QFont m_font;
    QFont m_boldFont;
    QFont m_italicFont;
    QFont m_boldItalicFont;
    int m_cellWidth = 8;
    int m_cellHeight = 16;
    int m_ascent = 12;
    int m_scrollBack = 0;
    // The selection, in lines counted from the first line ever kept, so that it stays on its
    // text as lines scroll and the scrollback drops the oldest.
    bool m_selected = false;
    bool m_dragging = false;
    Unit m_unit = Unit::Character;
    QPoint m_anchor;
    QPoint m_extent;
    // A press soon after a double click at the same place selects the line.
    QElapsedTimer m_sinceDoubleClick;
    QPoint m_doubleClickAt;
    bool m_flash = false;
    // The text screen readers were last told of.
    QString m_accessibleText;
    QTimer m_repaint;
    QTimer m_flashEnd;
};
