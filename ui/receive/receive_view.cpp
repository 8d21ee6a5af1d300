#include "ui/receive/receive_view.h"

#include "core/cp936.h"
#include "core/receive/timestamp.h"
#include "ui/receive/timestamp_gutter.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <memory>

namespace {

constexpr int kSubpixels = 64;  // widths are kept in 1/64 pixel
constexpr int kRefreshMs = 16;  // about 60 refreshes a second
constexpr int kFontPixels = 12; // ASCII 6 px and GB characters 12 px wide in this face
const QColor kDimmed(150, 150, 150);

QFont receiveFont() {
    QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(kFontPixels);
    return font;
}

UnitWidths measuredWidths(const QFont& font) {
    return UnitWidths([metrics = QFontMetricsF(font)](char16_t character) {
        return int(std::ceil(metrics.horizontalAdvance(QChar(character)) * kSubpixels));
    });
}

// Bytes that are no printable character (control bytes, bytes that are no character of the
// code page) show dimmed, so that text stands out from them.
bool isMarker(QByteArrayView unit, char16_t shown) {
    const auto first = uint8_t(unit[0]);
    return shown == u'\uFFFD' || (unit.size() == 1 && (first < 0x20 || first == 0x7F));
}

// Draws a line's units; a carriage return before a line feed is left out, as nearly every
// line ends with one and its mark would only add noise.
void insertLine(QTextCursor& cursor, const DisplayLine& line, bool endsWithCrLf) {
    static const QTextCharFormat text;
    static const QTextCharFormat marker = [] {
        QTextCharFormat format;
        format.setForeground(kDimmed);
        return format;
    }();
    QString run;
    bool runIsMarker = false;
    const char* hidden = endsWithCrLf ? &line.bytes.back() : nullptr;
    ReceiveLines::forEachUnit(line, [&](QByteArrayView unit) {
        if (unit.data() == hidden) {
            return;
        }
        const char16_t shown = unitDisplayChar(unit);
        const bool markerUnit = isMarker(unit, shown);
        if (markerUnit != runIsMarker && !run.isEmpty()) {
            cursor.insertText(run, runIsMarker ? marker : text);
            run.clear();
        }
        runIsMarker = markerUnit;
        run.append(QChar(shown));
    });
    cursor.insertText(run, runIsMarker ? marker : text);
}

} // namespace

ReceiveView::ReceiveView(QWidget* parent)
    : QPlainTextEdit(parent), lines_(measuredWidths(receiveFont()), 0) {
    setFont(receiveFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUndoRedoEnabled(false);
    refresh_.setSingleShot(true);
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &ReceiveView::showChanges);
    lines_.setChangeListener([this] {
        if (!refresh_.isActive()) {
            refresh_.start();
        }
    });
    connect(document(), &QTextDocument::contentsChange, this, &ReceiveView::takeUserEdit);
    gutter_ = new TimestampGutter(*this);
    gutter_->hide();
    connect(this, &QPlainTextEdit::updateRequest, gutter_, [this](const QRect& rect, int dy) {
        if (dy != 0) {
            gutter_->scroll(0, dy);
        } else {
            gutter_->update(0, rect.y(), gutter_->width(), rect.height());
        }
    });
    followWidth();
}

ReceiveLines& ReceiveView::lines() {
    followWidth();
    return lines_;
}

void ReceiveView::clear() {
    lines_.clear();
}

void ReceiveView::showChanges() {
    refresh_.stop();
    const int from = lines_.takeChanges();
    if (from == INT_MAX) {
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    const bool followEnd = bar->value() == bar->maximum();
    const int keep = bar->value();

    showing_ = true;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    if (from == 0) {
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
    } else if (from < document()->blockCount()) {
        cursor.setPosition(document()->findBlockByNumber(from).position() - 1);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.movePosition(QTextCursor::End);
    for (int i = from; i < lines_.count(); ++i) {
        if (i > 0) {
            cursor.insertBlock();
        }
        insertLine(cursor, lines_.line(i), lines_.endsWithCrLf(i));
    }
    cursor.endEditBlock();
    showing_ = false;

    if (editEnd_) {
        bar->setValue(keep);
        QTextCursor edited = textCursor();
        edited.setPosition(std::min(documentPosition(*editEnd_), document()->characterCount() - 1));
        setTextCursor(edited);
        editEnd_.reset();
    } else {
        bar->setValue(followEnd ? bar->maximum() : keep);
    }
}

void ReceiveView::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    placeGutter();
    followWidth();
}

void ReceiveView::showEvent(QShowEvent* event) {
    QPlainTextEdit::showEvent(event);
    followWidth();
}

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
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    emit contextMenuOpening(menu.get());
    menu->exec(event->globalPos());
}

void ReceiveView::setTimestampsShown(bool shown) {
    if (shown == timestampsShown_) {
        return;
    }
    timestampsShown_ = shown;
    gutterWidth_ =
        shown ? QFontMetrics(font()).horizontalAdvance(QString(kTimestampPrefixLength, u'0')) +
                    int(document()->documentMargin())
              : 0;
    setViewportMargins(gutterWidth_, 0, 0, 0);
    placeGutter();
    gutter_->setVisible(shown);
    followWidth();
}

void ReceiveView::placeGutter() {
    const QRect frame = contentsRect();
    gutter_->setGeometry(frame.left(), frame.top(), gutterWidth_, frame.height());
}

void ReceiveView::paintTimestamps(QWidget& gutter, const QRect& area) {
    QPainter painter(&gutter);
    painter.fillRect(area, palette().base());
    painter.setFont(font());
    painter.setPen(kDimmed);
    const int margin = int(document()->documentMargin());
    const int height = fontMetrics().height();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
        if (top > area.bottom()) {
            break;
        }
        // The widget may still show lines that the model has changed since.
        const int line = block.blockNumber();
        if (line >= lines_.count() || !lines_.startsTextLine(line) || lines_.line(line).time < 0) {
            continue;
        }
        painter.drawText(QRect(margin, top, gutter.width() - margin, height),
                         Qt::AlignLeft | Qt::AlignTop,
                         QString::fromLatin1(timestampPrefix(lines_.line(line).time)));
    }
}

void ReceiveView::followWidth() {
    lines_.setWrapWidth(availableWidth());
}

int ReceiveView::availableWidth() const {
    // Computed from the frame rather than the viewport, which a hidden widget has not laid
    // out yet; the vertical scroll bar is always there.
    const int pixels = contentsRect().width() - verticalScrollBar()->sizeHint().width() -
                       2 * int(document()->documentMargin()) - gutterWidth_;
    return std::max(pixels, 1) * kSubpixels;
}

void ReceiveView::takeUserEdit(int position, int removed, int added) {
    if (showing_) {
        return;
    }
    // The widget showed the lines exactly before this edit: one character per drawn unit and
    // one per line break, so document positions give units.
    const UnitPosition from = unitPosition(position);
    const UnitPosition to = unitPosition(position + removed);
    QTextCursor inserted(document());
    inserted.setPosition(position);
    inserted.setPosition(position + added, QTextCursor::KeepAnchor);
    QList<QByteArray> pieces;
    for (const QString& piece : inserted.selectedText().split(QChar::ParagraphSeparator)) {
        pieces.append(toCp936(piece));
    }
    editEnd_ = lines_.replace(from, to, pieces);
    // The widget is still inside its own edit: show the re-wrapped lines once it is done.
    QMetaObject::invokeMethod(this, &ReceiveView::showChanges, Qt::QueuedConnection);
}

UnitPosition ReceiveView::unitPosition(int documentPosition) const {
    int remaining = documentPosition;
    for (int i = 0; i < lines_.count(); ++i) {
        const int units = shownUnits(i);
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
        result += shownUnits(i) + 1;
    }
    return result + (position.line < lines_.count()
                         ? std::min(position.unit, shownUnits(position.line))
                         : position.unit);
}

int ReceiveView::shownUnits(int line) const {
    return lines_.line(line).units - (lines_.endsWithCrLf(line) ? 1 : 0);
}
