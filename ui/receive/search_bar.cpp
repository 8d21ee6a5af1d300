// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/search_bar.h"

#include "core/receive/search_expression.h"
#include "ui/receive/receive_view.h"
#include "ui/window/window_font.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <optional>

namespace {

constexpr int kMargin = 2;         // from the area's edges
constexpr int kButtonPadding = 8;  // each side of a button's caption
constexpr int kPatternWidth = 130; // the text field's width while the area has room
constexpr int kLeastPatternWidth = 60;
const QColor kMatchColor(255, 235, 120);
const QColor kCurrentColor(255, 160, 60);

} // namespace

SearchBar::SearchBar(ReceiveView& view) : QFrame(&view), m_view(view) {
    setObjectName("receiveSearch");
    setFont(windowFont());
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    m_pattern = new QLineEdit(this);
    m_pattern->setObjectName("searchText");
    m_pattern->setMinimumWidth(kLeastPatternWidth);
    m_pattern->setMaximumWidth(kPatternWidth);
    m_previous = new QPushButton(this);
    m_previous->setObjectName("searchPrevious");
    m_previous->setShortcut(QKeySequence::FindPrevious);
    m_next = new QPushButton(this);
    m_next->setObjectName("searchNext");
    m_next->setShortcut(QKeySequence::FindNext);
    m_matchCase = new QCheckBox(this);
    m_matchCase->setObjectName("searchMatchCase");
    m_status = new QLabel(this);
    m_status->setObjectName("searchStatus");
    m_close = new QPushButton(this);
    m_close->setObjectName("searchClose");
    retranslate();
    for (QPushButton* button : {m_previous, m_next, m_close}) {
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::TabFocus);
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    layout->addWidget(m_pattern);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_matchCase);
    layout->addWidget(m_status);
    layout->addWidget(m_close);

    connect(m_pattern, &QLineEdit::textEdited, this, &SearchBar::patternChanged);
    connect(m_matchCase, &QCheckBox::toggled, this, &SearchBar::patternChanged);
    connect(
        m_pattern, &QLineEdit::returnPressed, this,
        [this] {
            showFound(QApplication::keyboardModifiers() & Qt::ShiftModifier ? findPrevious()
                                                                            : findNext());
        });
    connect(
        m_next, &QPushButton::clicked, this, [this] { showFound(findNext()); });
    connect(m_previous, &QPushButton::clicked, this, [this] { showFound(findPrevious()); });
    connect(m_close, &QPushButton::clicked, this, &SearchBar::close);
    hide();
}

void SearchBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void SearchBar::retranslate() {
    m_pattern->setPlaceholderText(tr("查找"));
    m_pattern->setAccessibleName(tr("查找内容"));
    m_pattern->setToolTip(tr("Enter 查找下一个, Shift+Enter 查找上一个, Esc 关闭"));
    m_previous->setText(tr("上一个"));
    m_previous->setToolTip(tr("查找上一个 (Shift+F3)"));
    m_next->setText(tr("下一个"));
    m_next->setToolTip(tr("查找下一个 (F3)"));
    m_matchCase->setText(tr("区分大小写"));
    m_close->setText(tr("关闭"));
    m_close->setToolTip(tr("关闭查找 (Esc)"));
    // As wide as their captions: the style's least button width would push the bar past
    // the area's edge.
    for (QPushButton* button : {m_previous, m_next, m_close}) {
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) +
                              2 * kButtonPadding);
    }
    if (isVisible())
        place();
}

void SearchBar::open() {
    if (!isVisible()) {
        // Only an open bar follows the area's scrolling: a closed one costs nothing.
        connect(m_view.verticalScrollBar(), &QScrollBar::valueChanged, this, &SearchBar::refresh,
                Qt::UniqueConnection);
        place();
        show();
        raise();
    }
    m_pattern->setFocus();
    m_pattern->selectAll();
    refresh();
}

void SearchBar::close() {
    disconnect(m_view.verticalScrollBar(), &QScrollBar::valueChanged, this, &SearchBar::refresh);
    hide();
    m_view.setExtraSelections({});
    m_view.setFocus();
}

void SearchBar::place() {
    // Over the text and the strip beside it, within their width, the text field giving way
    // first.
    QRect area = m_view.viewport()->geometry();
    area.setLeft(m_view.contentsRect().left());
    const int fitted = std::max(std::min(sizeHint().width(), area.width() - 2 * kMargin),
                                minimumSizeHint().width());
    resize(fitted, sizeHint().height());
    move(std::max(area.right() + 1 - width() - kMargin, area.left()), area.top() + kMargin);
}

bool SearchBar::findNext() {
    return find(false);
}

bool SearchBar::findPrevious() {
    return find(true);
}

// Keys the bar's controls leave (Enter in the text field among them) end here: passed on to
// the area, they would edit its text.
void SearchBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    event->accept();
}

SearchBar::JoinedLine SearchBar::joinedLine(int block) const {
    JoinedLine line;
    line.firstBlock = block;
    while (m_view.continuesInNextBlock(line.firstBlock - 1))
        --line.firstBlock;
    line.lastBlock = line.firstBlock;
    while (m_view.continuesInNextBlock(line.lastBlock))
        ++line.lastBlock;
    QTextBlock text = m_view.document()->findBlockByNumber(line.firstBlock);
    for (int i = line.firstBlock; i <= line.lastBlock && text.isValid(); ++i) {
        line.blockStarts.append(int(line.text.size()));
        line.text += text.text();
        text = text.next();
    }
    return line;
}

// A match that ends where a wrap is ends at the end of the first line, not past the break.
int SearchBar::documentPosition(const JoinedLine& line, int offset, bool atEnd) const {
    qsizetype index = line.blockStarts.size() - 1;
    while (index > 0 &&
           (atEnd ? line.blockStarts[index] >= offset : line.blockStarts[index] > offset))
        --index;
    const QTextBlock block = m_view.document()->findBlockByNumber(line.firstBlock + int(index));
    return block.position() + offset - line.blockStarts[index];
}

QList<SearchBar::Match> SearchBar::matchesIn(const JoinedLine& line) const {
    QList<Match> matches;
    QRegularExpressionMatchIterator found = m_expression.globalMatch(line.text);
    while (found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        if (match.capturedLength() > 0) {
            matches.append({documentPosition(line, int(match.capturedStart()), false),
                            documentPosition(line, int(match.capturedEnd()), true)});
        }
    }
    return matches;
}

// The lines are searched from the one the cursor is in, onwards or backwards, around the
// ends, and last the part of the first line that was left.
bool SearchBar::find(bool backward) {
    m_view.showChanges();
    if (m_pattern->text().trimmed().isEmpty())
        return false;
    const QTextCursor cursor = m_view.textCursor();
    const int from = backward ? cursor.selectionStart() : cursor.selectionEnd();
    const int blocks = m_view.document()->blockCount();
    const int startLine = joinedLine(m_view.document()->findBlock(from).blockNumber()).firstBlock;
    int block = startLine;
    bool around = false;
    for (;;) {
        const JoinedLine line = joinedLine(block);
        const bool first = line.firstBlock == startLine && !around;
        const bool last = line.firstBlock == startLine && around;
        std::optional<Match> found;
        for (const Match& match : matchesIn(line)) {
            const bool before = match.start < from;
            if ((first && before != backward) || (last && before == backward))
                continue;
            found = match;
            if (!backward)
                break;
        }
        if (found) {
            select(*found);
            return true;
        }
        if (last)
            return false;
        block = backward ? line.firstBlock - 1 : line.lastBlock + 1;
        if (block < 0 || block >= blocks) {
            block = backward ? blocks - 1 : 0;
            around = true;
        }
    }
}

void SearchBar::select(const Match& match) {
    QTextCursor cursor = m_view.textCursor();
    cursor.setPosition(match.start);
    cursor.setPosition(match.end, QTextCursor::KeepAnchor);
    m_view.setTextCursor(cursor);
    refresh();
}

void SearchBar::patternChanged() {
    m_expression = searchExpression(m_pattern->text(), m_matchCase->isChecked());
    if (m_pattern->text().trimmed().isEmpty()) {
        showFound(true);
        refresh();
        return;
    }
    // Typing on keeps the match found so far when it still matches.
    QTextCursor cursor = m_view.textCursor();
    cursor.setPosition(cursor.selectionStart());
    m_view.setTextCursor(cursor);
    showFound(findNext());
}

void SearchBar::showFound(bool found) {
    m_status->setText(found ? QString() : tr("找不到"));
    place();
}

// Only the lines in view are searched for highlights, so that an update costs the same
// however much the area holds.
void SearchBar::refresh() {
    QList<QTextEdit::ExtraSelection> highlights;
    if (!m_pattern->text().trimmed().isEmpty()) {
        const int top = m_view.cursorForPosition(QPoint(0, 0)).blockNumber();
        const int bottom =
            m_view.cursorForPosition(QPoint(0, m_view.viewport()->height())).blockNumber();
        const QTextCursor selected = m_view.textCursor();
        for (int block = joinedLine(top).firstBlock; block <= bottom;) {
            const JoinedLine line = joinedLine(block);
            for (const Match& match : matchesIn(line)) {
                QTextEdit::ExtraSelection highlight;
                highlight.cursor = QTextCursor(m_view.document());
                highlight.cursor.setPosition(match.start);
                highlight.cursor.setPosition(match.end, QTextCursor::KeepAnchor);
                const bool current = selected.selectionStart() == match.start &&
                                     selected.selectionEnd() == match.end;
                highlight.format.setBackground(current ? kCurrentColor : kMatchColor);
                highlights.append(highlight);
            }
            block = line.lastBlock + 1;
        }
    }
    m_view.setExtraSelections(highlights);
}
