// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class ConsoleView;

// What screen readers and UI automation read of the console: the screen's rows as the lines
// of one text (each row without the blanks at its end, wide characters once), the cursor as
// the caret, each character's place on the screen, and the character under a point.
class ConsoleAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ConsoleAccessible(ConsoleView* view);

    // Makes Qt give the console this interface; once for the program.
    static void install();

    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int) override {}
    QString text(QAccessible::Text type) const override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    [[nodiscard]] ConsoleView& view() const;
    [[nodiscard]] QString screenText() const;
    // The row and the character within it of an offset into the text.
    [[nodiscard]] QPoint rowAndIndex(int offset) const;
};
