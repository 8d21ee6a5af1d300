#pragma once

#include "core/receive/receive_lines.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <optional>

class QMenu;
class TimestampGutter;

// The receive area's widget. The program reads and writes its lines (lines()); the widget
// shows them, one text block per displayed line, following their changes at most about 60
// times a second. A user's edit goes into the lines and re-wraps the lines it touched.
class ReceiveView : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit ReceiveView(QWidget* parent = nullptr);

    // The lines, wrapped at the area's current width.
    ReceiveLines& lines();
    // Shows the lines' changes now instead of at the next refresh.
    void showChanges();
    // Empties the area.
    void clear();
    // Each line that starts a line of text shows when its first byte arrived, in a strip
    // left of the text; the text wraps in the width that is left.
    void setTimestampsShown(bool shown);
    [[nodiscard]] bool timestampsShown() const { return timestampsShown_; }
    // Draws the arrival times of the lines in view onto the strip.
    void paintTimestamps(QWidget& gutter, const QRect& area);

  signals:
    // The right-click menu is about to open: receivers add their actions to it.
    void contextMenuOpening(QMenu* menu);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The widget must show the lines as they are before the user edits them.
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void followWidth();
    void placeGutter();
    [[nodiscard]] int availableWidth() const;
    void takeUserEdit(int position, int removed, int added);
    [[nodiscard]] UnitPosition unitPosition(int documentPosition) const;
    [[nodiscard]] int documentPosition(UnitPosition position) const;
    // Units drawn on a line: all but a carriage return before a line feed.
    [[nodiscard]] int shownUnits(int line) const;

    ReceiveLines lines_;
    QTimer refresh_;
    bool showing_ = false;
    bool timestampsShown_ = false;
    int gutterWidth_ = 0; // pixels left of the text where the times are drawn
    TimestampGutter* gutter_ = nullptr;
    std::optional<UnitPosition> editEnd_; // where the cursor goes once an edit is shown
};
