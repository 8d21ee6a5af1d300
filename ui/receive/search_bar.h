// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QRegularExpression>
#include <QTextEdit>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReceiveView;

// The receive area's search: a small bar over the area's top right corner, hidden until
// asked. It finds the next or previous match of the typed text in what the area shows (the
// text, hexadecimal or decimal display), a displayed line that wraps searched as one, and
// highlights the matches in view. The area keeps receiving meanwhile; Escape closes it.
class SearchBar : public QFrame {
    Q_OBJECT
  public:
    explicit SearchBar(ReceiveView& view);

    // Shows the bar with the typed text selected, ready for new text.
    void open();
    // Hides the bar and its highlights; the area gets the focus back.
    void close();
    // Moves the bar to the area's top right corner, as wide as its parts need and the area
    // allows.
    void place();
    // The area showed new lines: highlights the matches in view again.
    void refresh();

    // Selects the next match after the selection or cursor, going on from the start after the
    // end; false when there is none.
    bool findNext();
    // Selects the previous match before it, going on from the end after the start.
    bool findPrevious();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The captions follow a switch of the program's language.
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();

    // A match as document positions, end exclusive.
    struct Match {
        int start = 0;
        int end = 0;
    };
    // A displayed line as the area shows it: its blocks, wraps joined.
    struct JoinedLine {
        int firstBlock = 0;
        int lastBlock = 0;
        QString text;
        QList<int> blockStarts; // offset of each block's text in text
    };

    [[nodiscard]] JoinedLine joinedLine(int block) const;
    [[nodiscard]] int documentPosition(const JoinedLine& line, int offset, bool atEnd) const;
    [[nodiscard]] QList<Match> matchesIn(const JoinedLine& line) const;
    bool find(bool backward);
    void select(const Match& match);
    void patternChanged();
    void showFound(bool found);

    ReceiveView& m_view;
    QLineEdit* m_pattern = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_close = nullptr;
    QRegularExpression m_expression;
};
