// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/highlight_rules.h"
#include "core/receive/receive_lines.h"
#include "core/text_encoding.h"

#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QTextBlock;
class SearchBar;
class TimestampGutter;

// The receive area's widget. It draws lines that its owner keeps and writes (the widget is
// given them and must not outlive them), one text block per displayed line, following their
// changes at most about 60 times a second and for a bounded time each, so that a flood never
// holds up the window. A user's edit goes into the lines and re-wraps the lines it touched.
// While the user has scrolled away from the end, new lines do not move the view; a selection
// stays across updates unless its lines were emptied away. Ctrl+F opens a search bar over the
// area.
class ReceiveView : public QPlainTextEdit {
    Q_OBJECT
  public:
    ReceiveView(ReceiveLines& lines, QWidget* parent = nullptr);
    ~ReceiveView() override;

    // How wide each unit of text is drawn, for lines that this widget is to draw.
    [[nodiscard]] static UnitWidths unitWidths();
    // The lines drawn.
    [[nodiscard]] const ReceiveLines& lines() const { return m_lines; }
    // Wraps the lines at the width the widget has now. A hidden widget learns of a new size only
    // when it is shown: whoever sizes it while hidden calls this.
    void followWidth();
    // Shows the lines' changes now instead of at the next refresh.
    void showChanges();
    // Reads received bytes in this encoding, the lines already shown included.
    void setTextEncoding(TextEncoding encoding);
    // Shows text in the colours and attributes that escape sequences set, the sequences drawn
    // as nothing; off, they show as marks and text as before.
    void setAnsiColours(bool on);
    [[nodiscard]] bool ansiColours() const { return m_lines.ansiColours(); }

    // Colours the text of each line of text where the rules match it, and hides the lines they
    // leave out; the lines and their bytes stay as they are. The lines shown are drawn again.
    void setHighlightRules(const QList<HighlightRule>& rules);
    [[nodiscard]] const HighlightRules& highlightRules() const { return m_highlight; }

    // Whether the displayed line of this block goes on in the next block (a wrap).
    [[nodiscard]] bool continuesInNextBlock(int block) const;
    // Opens the search bar ("查找").
    void openSearch();
    // The search bar, once it was opened.
    [[nodiscard]] SearchBar* searchBar() const { return m_search; }

    // Each line that starts a line of text shows when its first byte arrived, in a strip
    // left of the text; the text wraps in the width that is left.
    void setTimestampsShown(bool shown);
    [[nodiscard]] bool timestampsShown() const { return m_timestampsShown; }
    // The form the times take, shown or not.
    void setTimestampForm(TimestampForm form);
    [[nodiscard]] TimestampForm timestampForm() const { return m_timestampForm; }
    // The time drawn beside a line in the form; empty beside a line that shows none.
    [[nodiscard]] QString timestampText(int line) const;
    // Beside each line that starts a line of text, after its time, the note that note gives
    // for the line's arrival time (an empty text: none), in a strip this many columns wide, or
    // as wide as makes the times and the notes this share of the area's width in percent when
    // that is wider; 0 columns: no notes. A note
    // wraps over the lines up to the next one with a note, and shows whole in its tooltip. A
    // note that starts with a mark (✓ or ✗) shows the mark in colour.
    void setLineNotes(int columns, std::function<QString(qint64 time)> note, int widthPercent = 0);
    [[nodiscard]] QString lineNote(qint64 time) const;
    // The rows drawn beside a line for its note, none when it has no note of its own.
    [[nodiscard]] QStringList noteRows(int line) const;
    // The whole note drawn at this height in the strip, for its tooltip; empty where none is.
    [[nodiscard]] QString noteAt(int y) const;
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
    // Applies the highlight rules to the line of text that ends with this line's block; gives
    // whether a block of it was hidden or shown again.
    bool highlightTextLine(int lastLine);
    void placeGutter();
    // Sizes the strip for the times and the notes shown, and shows it when either is.
    void sizeGutter();
    // The pixels of the strip the times take; 0 while they are not shown.
    [[nodiscard]] int timeWidth() const;
    [[nodiscard]] int availableWidth() const;
    // Whether the line has a note of its own beside it.
    [[nodiscard]] bool startsNote(int line) const;
    // The top of the line's block in the viewport.
    [[nodiscard]] int lineTop(const QTextBlock& block) const;
    void takeUserEdit(int position, int removed, int added);
    [[nodiscard]] UnitPosition unitPosition(int documentPosition) const;
    [[nodiscard]] int documentPosition(UnitPosition position) const;
    // Characters drawn for a line's first units: all but a carriage return before a line
    // feed, two for a character beyond the Basic Multilingual Plane.
    [[nodiscard]] int drawnLength(int line, int units = INT_MAX) const;
    [[nodiscard]] BlockColumn blockColumn(int position) const;
    [[nodiscard]] int position(BlockColumn place) const;
    void restoreCursor(BlockColumn anchor, BlockColumn position);

    ReceiveLines& m_lines;
    QTimer m_refresh;
    bool m_showing = false;
    bool m_timestampsShown = false;
    TimestampForm m_timestampForm = TimestampForm::Clock;
    int m_gutterWidth = 0; // pixels left of the text where the times and notes are drawn
    int m_noteColumns = 0;
    int m_noteWidthPercent = 0;
    int m_noteWidth = 0; // pixels
    std::function<QString(qint64)> m_note;
    TimestampGutter* m_gutter = nullptr;
    std::optional<UnitPosition> m_editEnd; // where the cursor goes once an edit is shown
    int m_shownClears = 0;                 // the lines' clear count when last shown
    int m_unshownFrom = INT_MAX;           // lines from here on are not in the document yet
    QAction* m_find = nullptr;
    SearchBar* m_search = nullptr; // made when first opened
    HighlightRules m_highlight;
};
