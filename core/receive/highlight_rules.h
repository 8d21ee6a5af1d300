// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/ansi_parser.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <vector>

// A rule that colours the text of received lines where it matches: a regular expression, or
// a plain text found as written; a text colour and a background (TextStyle's RGB colours, or
// the default), bold; and whether lines that no such rule matches are hidden.
struct HighlightRule {
    QString pattern;
    bool regularExpression = false;
    TextStyle style;
    bool onlyMatchingLines = false;

    // Why the pattern cannot be used, or empty when it can: an empty pattern, or a regular
    // expression that does not compile (with the position of the fault).
    [[nodiscard]] QString fault() const;

    friend bool operator==(const HighlightRule&, const HighlightRule&) = default;
};

// A run of a line's text in a rule's look, from start to end (exclusive), in characters.
struct HighlightSpan {
    int start = 0;
    int end = 0;
    TextStyle style;

    friend bool operator==(const HighlightSpan&, const HighlightSpan&) = default;
};

// An ordered list of rules applied to a line of text at a time. Where the matches of two rules
// overlap, the earlier rule's look wins; a rule whose pattern cannot be used matches nothing.
class HighlightRules {
  public:
    void setRules(const QList<HighlightRule>& rules);
    [[nodiscard]] const QList<HighlightRule>& rules() const { return m_rules; }
    [[nodiscard]] bool isEmpty() const { return m_compiled.empty(); }

    // Whether the line shows: every line while no rule hides lines, otherwise a line that one
    // of the rules that hide lines matches.
    [[nodiscard]] bool shows(QStringView line) const;
    // The line's runs in the rules' looks, in order, none overlapping.
    [[nodiscard]] QList<HighlightSpan> spans(QStringView line) const;

  private:
    struct Compiled {
        QRegularExpression expression;
        TextStyle style;
        bool onlyMatchingLines = false;
    };

    QList<HighlightRule> m_rules;
    std::vector<Compiled> m_compiled;
    bool m_hidesLines = false;
};
