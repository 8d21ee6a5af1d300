// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/highlight_rules.h"

#include <QTest>

namespace {

// The kRgbColour flag is combined with the value, so that black, whose value is 0, still differs
// from a foreground left at its default.
TextStyle colour(std::uint32_t rgb, bool bold = false) {
    TextStyle style;
    style.foreground = TextStyle::kRgbColour | rgb;
    style.attributes = bold ? TextStyle::Bold : 0;
    return style;
}

TextStyle onBackground(std::uint32_t rgb) {
    TextStyle style;
    style.background = TextStyle::kRgbColour | rgb;
    return style;
}

const TextStyle kRed = colour(0xFF0000, true);
const TextStyle kGreen = colour(0x00A000);
const TextStyle kYellowBack = onBackground(0xFFFF00);

// The text is searched for as it stands. With only set, the rule also hides the lines that no such
// rule matches.
HighlightRule plain(const QString& text, const TextStyle& style, bool only = false) {
    return {text, false, style, only};
}

HighlightRule expression(const QString& pattern, const TextStyle& style, bool only = false) {
    return {pattern, true, style, only};
}

} // namespace

// Qt Test keeps the values of its data columns by meta type, so QFETCH and addColumn need these
// types declared.
Q_DECLARE_METATYPE(HighlightRule)
Q_DECLARE_METATYPE(HighlightSpan)

class TestHighlightRules : public QObject {
    Q_OBJECT
  private slots:
    void spans_data();
    void spans();
    void onlyMatchingLines_data();
    void onlyMatchingLines();
    void faults_data();
    void faults();
};

void TestHighlightRules::spans_data() {
    QTest::addColumn<QList<HighlightRule>>("rules");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<HighlightSpan>>("spans");

    QTest::newRow("no rules") << QList<HighlightRule>{} << "ERROR 42" << QList<HighlightSpan>{};
    QTest::newRow("plain text at each place it occurs")
        << QList<HighlightRule>{plain("OK", kGreen)} << "OK, OK then"
        << QList<HighlightSpan>{{0, 2, kGreen}, {4, 6, kGreen}};
    // Read as an expression, a.c would also match "abc" at 0.
    QTest::newRow("plain text is no expression")
        << QList<HighlightRule>{plain("a.c", kGreen)} << "abc a.c"
        << QList<HighlightSpan>{{4, 7, kGreen}};
    QTest::newRow("plain text is matched as written, case and all")
        << QList<HighlightRule>{plain("error", kRed)} << "ERROR error"
        << QList<HighlightSpan>{{6, 11, kRed}};
    // The first bracketed number follows an I, so the match starts at the E at 13 and ends after
    // the closing bracket at 20. The end of a span is excluded.
    QTest::newRow("a regular expression")
        << QList<HighlightRule>{expression("E \\(\\d+\\)", kRed)} << "I (29) boot; E (5534) wifi"
        << QList<HighlightSpan>{{13, 21, kRed}};
    // The expression matches 0 to 14 and "fail" has already taken 8 to 12, so the later rule is
    // split into 0 to 8 and 12 to 14. The spans come out in order of position, not of rule.
    QTest::newRow("the earlier rule wins where two overlap")
        << QList<HighlightRule>{plain("fail", kRed), expression("connect \\w+", kGreen)}
        << "connect failed"
        << QList<HighlightSpan>{{0, 8, kGreen}, {8, 12, kRed}, {12, 14, kGreen}};
    // The first rule takes the whole line, and the second leaves no span at all, not even an empty
    // one. Styles are not merged, although one sets the background and the other the foreground.
    QTest::newRow("a later rule keeps only what the earlier leaves")
        << QList<HighlightRule>{expression(".*", kYellowBack), plain("x", kRed)} << "axb"
        << QList<HighlightSpan>{{0, 3, kYellowBack}};
    // Both expressions match with length zero, q* at each position of "abc". Such matches must
    // neither give spans nor keep the search on one spot for ever.
    QTest::newRow("an expression that matches nothing long colours nothing")
        << QList<HighlightRule>{expression("^", kRed), expression("q*", kGreen)} << "abc"
        << QList<HighlightSpan>{};
    // Positions count characters, not the two bytes each of these takes in GB: the word is at 2 to
    // 4.
    QTest::newRow("GB text read into characters")
        << QList<HighlightRule>{plain(QStringLiteral("温度"), kRed)}
        << QStringLiteral("室内温度: 23") << QList<HighlightSpan>{{2, 4, kRed}};
    // An empty plain text would be found at every position, so it is treated as unusable, as is
    // the pattern that does not compile. The third rule still works after them.
    QTest::newRow("a rule that cannot be used matches nothing, the others still do")
        << QList<HighlightRule>{expression("([", kRed), plain("", kRed), plain("b", kGreen)}
        << "abc" << QList<HighlightSpan>{{1, 2, kGreen}};
}

void TestHighlightRules::spans() {
    QFETCH(QList<HighlightRule>, rules);
    QFETCH(QString, line);
    QFETCH(QList<HighlightSpan>, spans);
    HighlightRules highlight;
    highlight.setRules(rules);
    // The rules come back just as they were set, including those that cannot be used, so a caller
    // can go on showing them.
    QCOMPARE(highlight.rules(), rules);
    QCOMPARE(highlight.spans(line), spans);
}

void TestHighlightRules::onlyMatchingLines_data() {
    QTest::addColumn<QList<HighlightRule>>("rules");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("shown");

    // The empty line at the end shows whether a filter drops it, and whether it stays when nothing
    // filters.
    const QStringList log{"I (29) boot", "W (412) spi_flash", "E (5534) wifi", ""};
    QTest::newRow("no rule hides lines: every line shows")
        << QList<HighlightRule>{plain("wifi", kRed)} << log << log;
    QTest::newRow("lines a hiding rule matches")
        << QList<HighlightRule>{expression("^[WE] ", kRed, true)} << log
        << QStringList{"W (412) spi_flash", "E (5534) wifi"};
    // A line shows when at least one hiding rule matches it. The rule for "spi" merely colours, so
    // the line with spi_flash stays hidden.
    QTest::newRow("any of several hiding rules; a colouring rule shows nothing more")
        << QList<HighlightRule>{plain("boot", kGreen, true), plain("wifi", kRed, true),
                                plain("spi", kGreen)}
        << log << QStringList{"I (29) boot", "E (5534) wifi"};
    // If the broken rule counted as a hiding rule that matches nothing, the whole log would
    // disappear while the user is still typing the expression.
    QTest::newRow("a hiding rule that cannot be used hides nothing")
        << QList<HighlightRule>{expression("(", kRed, true)} << log << log;
}

void TestHighlightRules::onlyMatchingLines() {
    QFETCH(QList<HighlightRule>, rules);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, shown);
    HighlightRules highlight;
    highlight.setRules(rules);
    QStringList result;
    for (const QString& line : lines)
        if (highlight.shows(line))
            result << line;
    QCOMPARE(result, shown);
}

void TestHighlightRules::faults_data() {
    QTest::addColumn<HighlightRule>("rule");
    QTest::addColumn<QString>("fault");

    // As plain text "([" is never compiled, so it has no fault, though it would have one as an
    // expression.
    QTest::newRow("plain text") << plain("([", kRed) << QString();
    QTest::newRow("an expression") << expression("^OK$", kRed) << QString();
    QTest::newRow("no text") << plain("", kRed) << QStringLiteral("没有要查找的文字");
    // The pattern has four characters. The missing parenthesis is noticed at its end, offset 4,
    // which is the fifth character when counted from one.
    QTest::newRow("an expression that does not compile")
        << expression("ab(c", kRed)
        << QStringLiteral("正则表达式在第 5 个字符处有误: missing closing parenthesis");
}

void TestHighlightRules::faults() {
    QFETCH(HighlightRule, rule);
    QFETCH(QString, fault);
    QCOMPARE(rule.fault(), fault);
}

QTEST_GUILESS_MAIN(TestHighlightRules)
#include "tst_highlight_rules.moc"
