/*
 * Shows the received lines in a plain text widget and carries the user's edits back into them. A
 * change in the lines starts a one-shot timer, after which showChanges() rewrites the document
 * from the first changed line to the end. An edit reaches takeUserEdit(), which replaces the
 * matching units and queues showEdit() to draw the re-wrapped result and set the cursor. Positions
 * translate only while document and lines agree, so input handlers call showChanges() first, and
 * showing_ keeps the view's own writes from being taken for edits.
 */
#include "receive/receive_view.h"

#include "app/cp936.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace {

constexpr int kSubpixels = 64;  // widths are kept in 1/64 pixel
constexpr int kRefreshMs = 16;  // about 60 refreshes a second
constexpr int kFontPixels = 12; // ASCII 6 px and GB characters 12 px wide in this face

QFont receiveFont() {
    QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(kFontPixels);
    return font;
}

UnitWidths measuredWidths(const QFont& font) {
    return UnitWidths([metrics = QFontMetricsF(font)](char16_t character) {
        // Rounded up, so that a sum of widths does not fall short of the advances it stands for.
        // An advance of 6 pixels gives 384.
        return int(std::ceil(metrics.horizontalAdvance(QChar(character)) * kSubpixels));
    });
}

// Adds exactly one character per unit, which the position arithmetic of unitPosition() and
// documentPosition() depends on.
QString displayText(const DisplayLine& line) {
    QString text;
    text.reserve(line.units);
    ReceiveLines::forEachUnit(
        line, [&](QByteArrayView unit) { text.append(QChar(unitDisplayChar(unit))); });
    return text;
}

} // namespace

ReceiveView::ReceiveView(QWidget* parent)
    : QPlainTextEdit(parent), lines_(measuredWidths(receiveFont()), 0) {
    setFont(receiveFont());
    // The lines arrive already broken to width; wrapping by the widget would break them a second
    // time.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUndoRedoEnabled(false);
    refresh_.setSingleShot(true);
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &ReceiveView::showChanges);
    lines_.setChangeListener([this] {
        // Starting an active timer would restart it, and steady input could then put off the
        // refresh again and again.
        if (!refresh_.isActive()) {
            refresh_.start();
        }
    });
    connect(document(), &QTextDocument::contentsChange, this, &ReceiveView::takeUserEdit);
    followWidth();
}

ReceiveLines& ReceiveView::lines() {
    // Text added through the returned reference is wrapped as it arrives, so the width has to be
    // current first.
    followWidth();
    return lines_;
}

void ReceiveView::clear() {
    lines_.clear();
}

void ReceiveView::showChanges() {
    // Direct calls come here too; they take the changes that a waiting timer would have shown.
    refresh_.stop();
    const int from = lines_.takeChanges();
    if (from == INT_MAX) {
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    // Read before the document changes, since the rewrite moves the bar's range. A view at the end
    // stays at the end, another keeps its place.
    const bool followEnd = bar->value() == bar->maximum();
    const int keep = bar->value();

    showing_ = true;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    if (from == 0) {
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
    } else if (from < document()->blockCount()) {
        // Starts at the break before the block, which the loop below inserts again. With lines ab,
        // cd and ef and from 1, block 1 starts at 3, so the cut at 2 leaves ab.
        cursor.setPosition(document()->findBlockByNumber(from).position() - 1);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.movePosition(QTextCursor::End);
    for (int i = from; i < lines_.count(); ++i) {
        if (i > 0) {
            cursor.insertBlock();
        }
        cursor.insertText(displayText(lines_.line(i)));
    }
    cursor.endEditBlock();
    showing_ = false;

    bar->setValue(followEnd ? bar->maximum() : keep);
}

void ReceiveView::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    followWidth();
}

void ReceiveView::showEvent(QShowEvent* event) {
    QPlainTextEdit::showEvent(event);
    followWidth();
}

// Pending lines must be in the document before the key changes it, or takeUserEdit() would map the
// positions to the wrong units. The handlers below do the same for their kinds of input.
void ReceiveView::keyPressEvent(QKeyEvent* event) {
    showChanges();
    QPlainTextEdit::keyPressEvent(event);
}

void ReceiveView::inputMethodEvent(QInputMethodEvent* event) {
    showChanges();
    QPlainTextEdit::inputMethodEvent(event);
}

void ReceiveView::insertFromMimeData(const QMimeData* source) {
    showChanges();
    QPlainTextEdit::insertFromMimeData(source);
}

void ReceiveView::dropEvent(QDropEvent* event) {
    showChanges();
    QPlainTextEdit::dropEvent(event);
}

void ReceiveView::contextMenuEvent(QContextMenuEvent* event) {
    showChanges();
    QPlainTextEdit::contextMenuEvent(event);
}

void ReceiveView::followWidth() {
    lines_.setWrapWidth(availableWidth());
}

int ReceiveView::availableWidth() const {
    // Computed from the frame rather than the viewport, which a hidden widget has not laid
    // out yet; the vertical scroll bar is always there.
    const int pixels = contentsRect().width() - verticalScrollBar()->sizeHint().width() -
                       2 * int(document()->documentMargin());
    // At least one pixel, however narrow the widget. A frame of 300 with a bar of 16 and a margin
    // of 4 gives 276 pixels, or 17664.
    return std::max(pixels, 1) * kSubpixels;
}

void ReceiveView::takeUserEdit(int position, int removed, int added) {
    if (showing_) {
        return;
    }
    // The widget showed the lines exactly before this edit: one character per unit and one
    // per line break, so document positions give units.
    const UnitPosition from = unitPosition(position);
    // The removed text is gone from the document but still in the lines, so both ends are worked
    // out there before replace() runs.
    const UnitPosition to = unitPosition(position + removed);
    QTextCursor inserted(document());
    inserted.setPosition(position);
    inserted.setPosition(position + added, QTextCursor::KeepAnchor);
    QList<QByteArray> pieces;
    // selectedText() marks block breaks with this separator, giving one piece per line. A plain
    // deletion gives one empty piece, which replace() needs.
    for (const QString& piece : inserted.selectedText().split(QChar::ParagraphSeparator)) {
        pieces.append(toCp936(piece));
    }
    const UnitPosition end = lines_.replace(from, to, pieces);
    // The widget is still inside its own edit: show the re-wrapped lines once it is done.
    QMetaObject::invokeMethod(
        this, [this, end] { showEdit(end); }, Qt::QueuedConnection);
}

void ReceiveView::showEdit(UnitPosition end) {
    const int keep = verticalScrollBar()->value();
    showChanges();
    // Undoes the jump to the end that showChanges() makes when the bar stood at its maximum.
    verticalScrollBar()->setValue(keep);
    QTextCursor cursor = textCursor();
    // The queued call may find a shorter document by now. The character count includes the final
    // block separator, so the last valid position is one less.
    cursor.setPosition(std::min(documentPosition(end), document()->characterCount() - 1));
    setTextCursor(cursor);
}

UnitPosition ReceiveView::unitPosition(int documentPosition) const {
    int remaining = documentPosition;
    for (int i = 0; i < lines_.count(); ++i) {
        const int units = lines_.line(i).units;
        if (remaining <= units) {
            return {i, remaining};
        }
        remaining -= units + 1;
    }
    return lines_.count() == 0
               ? UnitPosition{}
               : UnitPosition{lines_.count() - 1, lines_.line(lines_.count() - 1).units};
}

int ReceiveView::documentPosition(UnitPosition position) const {
    int result = 0;
    for (int i = 0; i < position.line && i < lines_.count(); ++i) {
        result += lines_.line(i).units + 1;
    }
    return result + position.unit;
}
