// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/receive_view.h"

#include "core/cp936.h"
#include "core/receive/timestamp.h"
#include "ui/receive/note_rows.h"
#include "ui/receive/search_bar.h"
#include "ui/receive/style_format.h"
#include "ui/receive/timestamp_gutter.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

namespace {

constexpr int kSubpixels = 64;      // widths are kept in 1/64 pixel
constexpr int kRefreshMs = 16;      // about 60 refreshes a second
constexpr int kRefreshBudgetMs = 6; // a refresh's share of the window's time; the rest waits
constexpr int kLinesPerBatch = 64;  // lines written between two looks at the clock
constexpr int kFontPixels = 12;     // ASCII 6 px and GB characters 12 px wide in this face
constexpr int kMaxNoteRows = 16;    // a longer note ends in "…"; its tooltip has it whole
const QColor kDimmed(150, 150, 150);
// The marks a note may start with, and their colours.
constexpr QChar kMarkGood = u'✓';
constexpr QChar kMarkBad = u'✗';
const QColor kGoodMark(0, 140, 0);
const QColor kBadMark(220, 0, 0);
// Sent bytes shown in the area: blue and italic, never the look of received text.
constexpr TextStyle kEchoStyle{TextStyle::kRgbColour | 0x1060c0, TextStyle::kDefaultColour,
                               TextStyle::Italic};

QFont receiveFont() {
    QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(kFontPixels);
    // Whole-pixel glyph positions: Qt then keeps one cached image per character instead of
    // one per sub-pixel offset, which for random GB text was some 15 MB more.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

UnitWidths measuredWidths(const QFont& font) {
    return UnitWidths([metrics = QFontMetricsF(font)](char32_t character) {
        const QString text = QStringView(QChar::fromUcs4(character)).toString();
        return int(std::ceil(metrics.horizontalAdvance(text) * kSubpixels));
    });
}

// Writes text into a document at a cursor, gathering runs of the same look (text or mark, and
// the style of the text) into one insertion: most lines, and in the hex and decimal views all
// of them, go in whole.
class RunWriter {
  public:
    RunWriter(QTextCursor& cursor, const QPalette& palette)
        : m_cursor(cursor), m_palette(palette) {}

    void startRun(bool mark, const TextStyle& style = {}) {
        if ((mark != m_mark || style != m_style) && !m_run.isEmpty())
            flush();
        m_mark = mark;
        m_style = style;
    }
    QString& run() { return m_run; }
    void breakLine() { m_run.append(QChar::ParagraphSeparator); }
    void flush() {
        static const QTextCharFormat marker = [] {
            QTextCharFormat format;
            format.setForeground(kDimmed);
            return format;
        }();
        if (m_run.isEmpty())
            return;
        if (m_mark) {
            m_cursor.insertText(m_run, marker);
        } else {
            if (m_style != m_formatStyle) {
                m_format = styleFormat(m_style, m_palette);
                m_formatStyle = m_style;
            }
            m_cursor.insertText(m_run, m_format);
        }
        m_run.clear();
    }

  private:
    QTextCursor& m_cursor;
    const QPalette& m_palette;
    QString m_run;
    bool m_mark = false;
    TextStyle m_style;
    // The format of the last styled run, made again only when the style changes.
    TextStyle m_formatStyle;
    QTextCharFormat m_format;
};

bool printableAscii(std::string_view bytes) {
    return std::all_of(
        bytes.begin(), bytes.end(), [](char byte) { return byte >= 0x20 && byte < 0x7f; });
}

// Writes a line's units; a carriage return before a line feed is left out, as nearly every
// line ends with one and its mark would only add noise, and so are escape sequences. Marks (control
// bytes, bytes that are no character) show dimmed, so that text stands out from them.
void writeLine(RunWriter& writer, const ReceiveLines& lines, int index) {
    const DisplayLine& line = lines.line(index);
    const bool hideLast = lines.endsWithCrLf(index);
    const std::string_view shown(line.bytes.data(), line.bytes.size() - (hideLast ? 1 : 0));
    if (line.styles.empty() && printableAscii(shown)) {
        writer.startRun(false, line.echo ? kEchoStyle : TextStyle{});
        writer.run().append(QLatin1StringView(shown.data(), qsizetype(shown.size())));
        return;
    }
    const char* hidden = hideLast ? &line.bytes.back() : nullptr;
    const TextEncoding encoding = lines.encoding();
    lines.forEachStyledUnit(line, [&](QByteArrayView unit, bool sequence, const TextStyle& style) {
        if (unit.data() == hidden || sequence)
            return;
        const UnitGlyph glyph = unitGlyph(encoding, unit);
        writer.startRun(glyph.mark, line.echo ? kEchoStyle : style);
        writer.run().append(QChar::fromUcs4(glyph.character));
    });
}

} // namespace

ReceiveView::ReceiveView(ReceiveLines& lines, QWidget* parent)
    : QPlainTextEdit(parent), m_lines(lines) {
    setFont(receiveFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUndoRedoEnabled(false);
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(kRefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &ReceiveView::showSomeChanges);
    m_lines.setChangeListener([this] {
        if (!m_refresh.isActive())
            m_refresh.start();
    });
    connect(document(), &QTextDocument::contentsChange, this, &ReceiveView::takeUserEdit);
    m_find = new QAction(this);
    m_find->setShortcut(QKeySequence::Find);
    m_find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_find, &QAction::triggered, this, &ReceiveView::openSearch);
    addAction(m_find);
    m_gutter = new TimestampGutter(*this);
    m_gutter->hide();
    connect(this, &QPlainTextEdit::updateRequest, m_gutter, [this](const QRect& rect, int dy) {
        if (dy != 0)
            m_gutter->scroll(0, dy);
        else
            m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
    });
    followWidth();
}

ReceiveView::~ReceiveView() {
    m_lines.setChangeListener({});
}

UnitWidths ReceiveView::unitWidths() {
    return measuredWidths(receiveFont());
}

void ReceiveView::setTextEncoding(TextEncoding encoding) {
    showChanges();
    m_lines.setEncoding(encoding);
}

void ReceiveView::setAnsiColours(bool on) {
    showChanges();
    m_lines.setAnsiColours(on);
}

bool ReceiveView::continuesInNextBlock(int block) const {
    return block >= 0 && block + 1 < m_lines.count() && m_lines.line(block).wrapped;
}

void ReceiveView::openSearch() {
    showChanges();
    if (!m_search)
        m_search = new SearchBar(*this);
    m_search->open();
}

void ReceiveView::showChanges() {
    showLines(QDeadlineTimer(QDeadlineTimer::Forever));
}

void ReceiveView::showSomeChanges() {
    showLines(QDeadlineTimer(kRefreshBudgetMs));
}

// Brings the document up to the lines, or as far as the deadline lets it: lines that come
// faster than the widget can take them wait for the next refresh, and the window stays
// responsive. The view follows the end only while it shows the end; a cursor or selection
// keeps its place in the lines unless the area was emptied since.
void ReceiveView::showLines(QDeadlineTimer deadline) {
    m_refresh.stop();
    const int from = std::min(m_lines.takeChanges(), m_unshownFrom);
    if (from == INT_MAX)
        return;
    QScrollBar* bar = verticalScrollBar();
    const bool followEnd = bar->value() == bar->maximum();
    const int keep = bar->value();
    const QTextCursor before = textCursor();
    const BlockColumn anchor = blockColumn(before.anchor());
    const BlockColumn caret = blockColumn(before.position());
    const bool emptied = std::exchange(m_shownClears, m_lines.clearCount()) != m_shownClears;

    m_showing = true;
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
    int next = from;
    RunWriter writer(cursor, palette());
    bool shownOrHidden = false;
    while (next < m_lines.count()) {
        const int batchStart = next;
        const int batchEnd = std::min(next + kLinesPerBatch, m_lines.count());
        for (; next < batchEnd; ++next) {
            if (next > 0)
                writer.breakLine();
            writeLine(writer, m_lines, next);
        }
        writer.flush();
        if (!m_highlight.isEmpty())
            for (int line = batchStart; line < batchEnd; ++line)
                if (line + 1 == m_lines.count() || m_lines.startsTextLine(line + 1))
                    shownOrHidden = highlightTextLine(line) || shownOrHidden;
        if (deadline.hasExpired())
            break;
    }
    cursor.endEditBlock();
    // The layout learns of blocks hidden or shown again only when told.
    if (shownOrHidden) {
        const int start = document()->findBlockByNumber(from).position();
        document()->markContentsDirty(start, document()->characterCount() - start);
    }
    m_showing = false;
    m_unshownFrom = next < m_lines.count() ? next : INT_MAX;

    if (m_editEnd) {
        bar->setValue(keep);
        QTextCursor edited = textCursor();
        edited.setPosition(
            std::min(documentPosition(*m_editEnd), document()->characterCount() - 1));
        setTextCursor(edited);
        m_editEnd.reset();
    } else {
        if (!emptied && std::max(anchor.block, caret.block) >= from - 1)
            restoreCursor(anchor, caret);
        bar->setValue(followEnd ? bar->maximum() : keep);
    }
    if (m_search && m_search->isVisible())
        m_search->refresh();
    if (m_unshownFrom != INT_MAX)
        m_refresh.start();
}

bool ReceiveView::highlightTextLine(int lastLine) {
    int first = lastLine;
    while (first > 0 && !m_lines.startsTextLine(first))
        --first;
    std::vector<QTextBlock> blocks;
    QString text;
    for (QTextBlock block = document()->findBlockByNumber(first);
         block.isValid() && block.blockNumber() <= lastLine; block = block.next()) {
        blocks.push_back(block);
        text += block.text();
    }
    const bool shown = m_highlight.shows(text);
    bool changed = false;
    for (QTextBlock& block : blocks) {
        changed = changed || block.isVisible() != shown;
        block.setVisible(shown);
    }
    const QList<HighlightSpan> spans = m_highlight.spans(text);
    if (spans.isEmpty())
        return changed;
    // A column of the text line as a place in the document: each block after the first adds
    // its separator.
    const auto position = [&blocks](int column) {
        size_t index = 0;
        while (index + 1 < blocks.size() && column > blocks[index].length() - 1) {
            column -= blocks[index].length() - 1;
            ++index;
        }
        return blocks[index].position() + column;
    };
    QTextCursor cursor(document());
    for (const HighlightSpan& span : spans) {
        cursor.setPosition(position(span.start));
        cursor.setPosition(position(span.end), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(highlightFormat(span.style, palette()));
    }
    return changed;
}

void ReceiveView::setHighlightRules(const QList<HighlightRule>& rules) {
    m_highlight.setRules(rules);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        block.setVisible(true);
    document()->markContentsDirty(0, document()->characterCount());
    m_unshownFrom = 0;
    showChanges();
}

void ReceiveView::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    sizeGutter();
    if (m_search)
        m_search->place();
}

void ReceiveView::showEvent(QShowEvent* event) {
    QPlainTextEdit::showEvent(event);
    followWidth();
}

void ReceiveView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_search && m_search->isVisible()) {
        m_search->close();
        return;
    }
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
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    // Named as the menu opens, so that it follows a switch of the program's language.
    m_find->setText(tr("查找..."));
    menu->addAction(m_find);
    emit menuAboutToShow(menu);
    menu->popup(event->globalPos());
}

void ReceiveView::setTimestampsShown(bool shown) {
    if (shown == m_timestampsShown)
        return;
    m_timestampsShown = shown;
    sizeGutter();
}

void ReceiveView::setTimestampForm(TimestampForm form) {
    if (form == m_timestampForm)
        return;
    m_timestampForm = form;
    sizeGutter();
    m_gutter->update();
}

QString ReceiveView::timestampText(int line) const {
    if (line >= m_lines.count() || !m_lines.startsTextLine(line) || m_lines.line(line).time < 0)
        return {};
    return QString::fromLatin1(m_lines.timestamp(line, m_timestampForm));
}

int ReceiveView::timeWidth() const {
    return m_timestampsShown ? fontMetrics().horizontalAdvance(
                                   QString(timestampPrefixLength(m_timestampForm), u'0'))
                             : 0;
}

void ReceiveView::setLineNotes(int columns, std::function<QString(qint64)> note, int widthPercent) {
    m_noteColumns = columns;
    m_noteWidthPercent = columns > 0 ? widthPercent : 0;
    m_note = std::move(note);
    sizeGutter();
    updateLineNotes();
}

QString ReceiveView::lineNote(qint64 time) const {
    return m_note && m_noteColumns > 0 ? m_note(time) : QString();
}

void ReceiveView::updateLineNotes() {
    m_gutter->update();
}

void ReceiveView::sizeGutter() {
    const QFontMetrics metrics(font());
    const int timeWidth = this->timeWidth();
    // The share is of the whole width, the times' strip included: the text keeps its width
    // whether the times are shown or not.
    const int areaWidth = contentsRect().width() - verticalScrollBar()->sizeHint().width() -
                          2 * int(document()->documentMargin());
    m_noteWidth = std::max(metrics.horizontalAdvance(QString(m_noteColumns, u'0')),
                           areaWidth * m_noteWidthPercent / 100 - timeWidth);
    const int width = timeWidth + m_noteWidth;
    m_gutterWidth = width > 0 ? width + int(document()->documentMargin()) : 0;
    setViewportMargins(m_gutterWidth, 0, 0, 0);
    placeGutter();
    m_gutter->setVisible(width > 0);
    followWidth();
}

void ReceiveView::placeGutter() {
    const QRect frame = contentsRect();
    m_gutter->setGeometry(frame.left(), frame.top(), m_gutterWidth, frame.height());
}

bool ReceiveView::startsNote(int line) const {
    return line < m_lines.count() && m_lines.firstOfItsTime(line) &&
           !lineNote(m_lines.line(line).time).isEmpty();
}

// A note has the rows of its line and of those after it up to the next line with a note;
// below the last line, the rows that are free.
QStringList ReceiveView::noteRows(int line) const {
    if (!startsNote(line))
        return {};
    int rows = 1;
    while (rows < kMaxNoteRows && !startsNote(line + rows))
        ++rows;
    const QString note = lineNote(m_lines.line(line).time);
    const bool marked = note.front() == kMarkGood || note.front() == kMarkBad;
    const int indent = marked ? fontMetrics().horizontalAdvance(note.left(2)) : 0;
    // A space short of the strip's width, so that a note never touches the text.
    return ::noteRows(note, font(), m_noteWidth - fontMetrics().horizontalAdvance(u' '), indent,
                      rows);
}

int ReceiveView::lineTop(const QTextBlock& block) const {
    return int(blockBoundingGeometry(block).translated(contentOffset()).top());
}

QString ReceiveView::noteAt(int y) const {
    if (m_noteColumns == 0 || document()->isEmpty())
        return {};
    QTextBlock block = cursorForPosition(QPoint(0, std::max(y, 0))).block();
    for (int back = 0; back < kMaxNoteRows && block.isValid(); ++back, block = block.previous()) {
        const int line = block.blockNumber();
        if (!startsNote(line))
            continue;
        const int row = (y - lineTop(block)) / fontMetrics().height();
        return row < noteRows(line).size() ? lineNote(m_lines.line(line).time) : QString();
    }
    return {};
}

void ReceiveView::paintTimestamps(QWidget& gutter, const QRect& area) {
    QPainter painter(&gutter);
    painter.fillRect(area, palette().base());
    painter.setFont(font());
    const int margin = int(document()->documentMargin());
    const int height = fontMetrics().height();
    const int timeWidth = this->timeWidth();
    // A note that begins above the view may go on in the rows of lines in view.
    QTextBlock block = firstVisibleBlock();
    for (int back = 1;
         back < kMaxNoteRows && block.previous().isValid() && !startsNote(block.blockNumber());
         ++back)
        block = block.previous();
    for (; block.isValid(); block = block.next()) {
        const int top = lineTop(block);
        if (top > area.bottom())
            break;
        if (!block.isVisible())
            continue;
        // The widget may still show lines that the model has changed since.
        const int line = block.blockNumber();
        const QString time = timestampText(line);
        if (time.isEmpty())
            continue;
        if (m_timestampsShown) {
            painter.setPen(kDimmed);
            painter.drawText(QRect(margin, top, timeWidth, height), Qt::AlignLeft | Qt::AlignTop,
                             time);
        }
        const QStringList rows = noteRows(line);
        if (rows.isEmpty())
            continue;
        // The rows after the first start under the text after the mark.
        const QChar first = rows.front().front();
        const bool marked = first == kMarkGood || first == kMarkBad;
        const int indent = marked ? fontMetrics().horizontalAdvance(rows.front().left(2)) : 0;
        for (int row = 0; row < rows.size(); ++row) {
            QString text = rows[row];
            int left = margin + timeWidth + (row > 0 ? indent : 0);
            const int rowTop = top + row * height;
            if (row == 0 && marked) {
                painter.setPen(first == kMarkGood ? kGoodMark : kBadMark);
                painter.drawText(QRect(left, rowTop, m_noteWidth, height),
                                 Qt::AlignLeft | Qt::AlignTop, QString(first));
                left += fontMetrics().horizontalAdvance(first);
                text.remove(0, 1);
            }
            painter.setPen(kDimmed);
            painter.drawText(QRect(left, rowTop, gutter.width() - left, height),
                             Qt::AlignLeft | Qt::AlignTop, text);
        }
    }
}

void ReceiveView::followWidth() {
    m_lines.setWrapWidth(availableWidth());
}

int ReceiveView::availableWidth() const {
    // Computed from the frame rather than the viewport, which a hidden widget has not laid
    // out yet; the vertical scroll bar is always there.
    const int pixels = contentsRect().width() - verticalScrollBar()->sizeHint().width() -
                       2 * int(document()->documentMargin()) - m_gutterWidth;
    return std::max(pixels, 1) * kSubpixels;
}

void ReceiveView::takeUserEdit(int position, int removed, int added) {
    if (m_showing)
        return;
    // The widget showed the lines exactly before this edit: one character per drawn unit and
    // one per line break, so document positions give units.
    const UnitPosition from = unitPosition(position);
    const UnitPosition to = unitPosition(position + removed);
    QTextCursor inserted(document());
    inserted.setPosition(position);
    inserted.setPosition(position + added, QTextCursor::KeepAnchor);
    QList<QByteArray> pieces;
    for (const QString& piece : inserted.selectedText().split(QChar::ParagraphSeparator))
        pieces.append(encodeText(m_lines.encoding(), piece));
    m_editEnd = m_lines.replace(from, to, pieces);
    // The widget is still inside its own edit: show the re-wrapped lines once it is done.
    QMetaObject::invokeMethod(this, &ReceiveView::showChanges, Qt::QueuedConnection);
}

UnitPosition ReceiveView::unitPosition(int documentPosition) const {
    int remaining = documentPosition;
    for (int i = 0; i < m_lines.count(); ++i) {
        const int length = drawnLength(i);
        if (remaining <= length) {
            int unit = 0;
            while (drawnLength(i, unit) < remaining)
                ++unit;
            return {i, unit};
        }
        remaining -= length + 1;
    }
    return m_lines.count() == 0
               ? UnitPosition{}
               : UnitPosition{m_lines.count() - 1, m_lines.line(m_lines.count() - 1).units};
}

int ReceiveView::documentPosition(UnitPosition position) const {
    int result = 0;
    for (int i = 0; i < position.line && i < m_lines.count(); ++i)
        result += drawnLength(i) + 1;
    return result + (position.line < m_lines.count() ? drawnLength(position.line, position.unit)
                                                     : position.unit);
}

int ReceiveView::drawnLength(int line, int units) const {
    const DisplayLine& shown = m_lines.line(line);
    const int counted = std::min(units, shown.units - (m_lines.endsWithCrLf(line) ? 1 : 0));
    if (m_lines.encoding() != TextEncoding::Utf8 && shown.hidden.empty())
        return counted;
    // Only a four-byte UTF-8 character lies beyond the plane: two UTF-16 units. Escape
    // sequences draw nothing.
    int length = 0;
    int index = 0;
    m_lines.forEachStyledUnit(shown, [&](QByteArrayView unit, bool hidden, const TextStyle&) {
        if (index++ < counted && !hidden)
            length += unit.size() == 4 ? 2 : 1;
    });
    return length;
}

ReceiveView::BlockColumn ReceiveView::blockColumn(int position) const {
    const QTextBlock block = document()->findBlock(position);
    return {block.blockNumber(), position - block.position()};
}

int ReceiveView::position(BlockColumn place) const {
    const QTextBlock block = document()->findBlockByNumber(place.block);
    if (!block.isValid())
        return document()->characterCount() - 1;
    return block.position() + std::min(place.column, block.length() - 1);
}

void ReceiveView::restoreCursor(BlockColumn anchor, BlockColumn caret) {
    const int anchorAt = position(anchor);
    const int caretAt = position(caret);
    QTextCursor cursor = textCursor();
    if (cursor.anchor() == anchorAt && cursor.position() == caretAt)
        return;
    cursor.setPosition(anchorAt);
    cursor.setPosition(caretAt, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}
