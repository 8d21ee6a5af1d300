// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/highlight_rules.h"

#include <QCoreApplication>

namespace {

// Turns an ordered list of rules into compiled expressions, then tells for one line of text
// whether it shows and which runs of it take which look. fault and setRules build the expression
// through the same function, so a pattern that passes the check is the one later matched. shows
// and spans read what setRules last built; before that, every line shows and none has spans.
QRegularExpression expressionOf(const HighlightRule& rule) {
    QRegularExpression expression(rule.regularExpression ? rule.pattern
                                                         : QRegularExpression::escape(rule.pattern),
                                  QRegularExpression::UseUnicodePropertiesOption);
    expression.optimize();
    return expression;
}

} // namespace

QString HighlightRule::fault() const {
    if (pattern.isEmpty())
        return QCoreApplication::translate("HighlightRule", "没有要查找的文字");
    const QRegularExpression expression = expressionOf(*this);
    if (expression.isValid())
        return {};
    return QCoreApplication::translate("HighlightRule", "正则表达式在第 %1 个字符处有误: %2")
        .arg(expression.patternErrorOffset() + 1)
        .arg(expression.errorString());
}

void HighlightRules::setRules(const QList<HighlightRule>& rules) {
    m_rules = rules;
    m_compiled.clear();
    m_hidesLines = false;
    for (const HighlightRule& rule : rules) {
        // An unusable rule stays in m_rules but never reaches m_compiled or m_hidesLines; if it
        // set the flag while matching nothing, it could hide every line.
        if (!rule.fault().isEmpty())
            continue;
        m_compiled.push_back({expressionOf(rule), rule.style, rule.onlyMatchingLines});
        m_hidesLines = m_hidesLines || rule.onlyMatchingLines;
    }
}

bool HighlightRules::shows(QStringView line) const {
    if (!m_hidesLines)
        return true;
    for (const Compiled& rule : m_compiled)
        if (rule.onlyMatchingLines && rule.expression.match(line).hasMatch())
            return true;
    return false;
}

// Each character takes the look of the first rule that matches it.
QList<HighlightSpan> HighlightRules::spans(QStringView line) const {
    QList<HighlightSpan> result;
    if (m_compiled.empty() || line.isEmpty())
        return result;
    // For each character, the index in m_compiled of the rule that claimed it, or -1.
    std::vector<int> owner(size_t(line.size()), -1);
    bool any = false;
    for (size_t index = 0; index < m_compiled.size(); ++index) {
        auto matches = m_compiled[index].expression.globalMatch(line);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            // An empty match, as "a*" can give, covers no character and claims nothing.
            for (qsizetype at = match.capturedStart(); at < match.capturedEnd(); ++at) {
                // With rule 0 matching 2 to 5 and rule 1 matching 4 to 8, character 4 stays with
                // rule 0 and the spans become 2 to 5 and 5 to 8.
                if (owner[size_t(at)] < 0) {
                    owner[size_t(at)] = int(index);
                    any = true;
                }
            }
        }
    }
    if (!any)
        return result;
    for (int at = 0; at < int(owner.size());) {
        const int rule = owner[size_t(at)];
        int end = at + 1;
        while (end < int(owner.size()) && owner[size_t(end)] == rule)
            ++end;
        if (rule >= 0)
            result.push_back({at, end, m_compiled[size_t(rule)].style});
        at = end;
    }
    return result;
}
