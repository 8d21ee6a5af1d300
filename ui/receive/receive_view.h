// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/receive_lines.h"
#include "core/text_encoding.h"

#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class SearchBar;
class TimestampGutter;

// The receive area's widget. The program reads and writes its lines (lines()); the widget
// shows them, one text block per displayed line, following their changes at most about 60
// times a second and for a bounded time each, so that a flood never holds up the window. A user's
// edit goes into the lines and re-wraps the lines it touched. While the user has scrolled away from
// the end, new lines do not move the view; a selection stays across updates unless its lines were
// emptied away. Ctrl+F opens a search bar over the area.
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
    // Reads received bytes in this encoding, the lines already shown included.
    void setTextEncoding(TextEncoding encoding);
    // Shows text in the colours and attributes that escape sequences set, the sequences drawn
    // as nothing; off, they show as marks and text as before.
    void setAnsiColours(bool on);
    [[nodiscard]] bool ansiColours() const { return lines_.ansiColours(); }

    // Whether the displayed line of this block goes on in the next block (a wrap).
    [[nodiscard]] bool continuesInNextBlock(int block) const;
    // Opens the search bar ("查找").
    void openSearch();
    // The search bar, once it was opened.
    [[nodiscard]] SearchBar* searchBar() const { return search_; }

    // Each line that starts a line of text shows when its first byte arrived, in a strip
    // left of the text; the text wraps in the width that is left.
    void setTimestampsShown(bool shown);
    [[nodiscard]] bool timestampsShown() const { return timestampsShown_; }
    // Beside each line that starts a line of text, after its time, the note that note gives
    // for the line's arrival time (an empty text: none), in a strip this many columns wide;
    // 0 columns: no notes. A note that starts with a mark (✓ or ✗) shows the mark in colour.
    void setLineNotes(int columns, std::function<QString(qint64 time)> note);
    [[nodiscard]] QString lineNote(qint64 time) const;
    // The notes changed: they are drawn again.
    void updateLineNotes();
    // Draws the arrival times and the notes of the lines in view onto the strip.
    void paintTimestamps(QWidget& gutter, const QRect& area);

  signals:
    // The right-click menu is about to open: the owner adds its entries.
    void menuAboutToShow(QMenu* menu);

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
    // A place in the document as its block and the column within it.
    struct BlockColumn {
        int block = 0;
        int column = 0;
    };

    void showSomeChanges();
    void showLines(QDeadlineTimer deadline);
    void followWidth();
    void placeGutter();
    // Sizes the strip for the times and the notes shown, and shows it when either is.
    void sizeGutter();
    [[nodiscard]] int availableWidth() const;
    void takeUserEdit(int position, int removed, int added);
    [[nodiscard]] UnitPosition unitPosition(int documentPosition) const;
    [[nodiscard]] int documentPosition(UnitPosition position) const;
    // Characters drawn for a line's first units: all but a carriage return before a line
    // feed, two for a character beyond the Basic Multilingual Plane.
    [[nodiscard]] int drawnLength(int line, int units = INT_MAX) const;
    [[nodiscard]] BlockColumn blockColumn(int position) const;
    [[nodiscard]] int position(BlockColumn place) const;
    void restoreCursor(BlockColumn anchor, BlockColumn position);

    ReceiveLines lines_;
    QTimer refresh_;
    bool showing_ = false;
    bool timestampsShown_ = false;
    int gutterWidth_ = 0; // pixels left of the text where the times and notes are drawn
    int noteColumns_ = 0;
    std::function<QString(qint64)> note_;
    TimestampGutter* gutter_ = nullptr;
    std::optional<UnitPosition> editEnd_; // where the cursor goes once an edit is shown
    int shownClears_ = 0;                 // the lines' clear count when last shown
    int unshownFrom_ = INT_MAX;           // lines from here on are not in the document yet
    QAction* find_ = nullptr;
    SearchBar* search_ = nullptr; // made when first opened
};
