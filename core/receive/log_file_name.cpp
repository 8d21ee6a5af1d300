// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/log_file_name.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// A template's fields with the form of their local time and the digits they give.
struct TimeField {
    char16_t letter;
    QStringView format; // QDateTime's format; empty for the day of the year
    // isLogFileName() expects exactly this many digits, so it must agree with the width the format
    // writes.
    int digits;
};

// The letters differ in case from Qt's: here m is the month and M the minute, while Qt writes MM
// for the month and mm for the minute.
constexpr TimeField kTimeFields[] = {
    {u'Y', u"yyyy", 4}, {u'y', u"yy", 2}, {u'm', u"MM", 2}, {u'd', u"dd", 2},
    {u'H', u"HH", 2},   {u'M', u"mm", 2}, {u'S', u"ss", 2}, {u'j', u"", 3},
};

const TimeField* timeField(QChar letter) {
    for (const TimeField& field : kTimeFields)
        if (field.letter == letter.unicode())
            return &field;
    return nullptr;
}

// Walks the template: literal text, %p and the time fields, each handed to its own function.
template <typename Literal, typename Port, typename Time>
void walk(QStringView pattern, Literal literal, Port port, Time time) {
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A percent sign at the very end has no letter after it and is taken as literal text.
        if (pattern[i] != u'%' || i + 1 == pattern.size()) {
            literal(pattern[i]);
            continue;
        }
        // The letter is consumed with its percent sign. One that is no field adds nothing at all,
        // which is why a template has to pass logTemplateProblem() first.
        const QChar letter = pattern[++i];
        if (letter == u'%')
            literal(letter);
        else if (letter == u'p')
            port();
        else if (const TimeField* field = timeField(letter))
            time(*field);
    }
}

// The number uniqueLogFileName() adds: "-2" before the extension, or at the end.
qsizetype extensionStart(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place starts no extension, so ".log" gets its number at the end; "a.tar.gz"
    // is split before ".gz".
    return dot > 0 ? dot : name.size();
}

} // namespace

QString logTemplateProblem(QStringView pattern) {
    if (pattern.trimmed().isEmpty())
        return QCoreApplication::translate("LogFileName", "文件名模板是空的");
    if (pattern.contains(u'/'))
        return QCoreApplication::translate("LogFileName", "文件名模板不能含有 /");
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%')
            continue;
        if (i + 1 == pattern.size())
            return QCoreApplication::translate("LogFileName", "文件名模板以单独的 % 结尾");
        // Stepping over the letter keeps the second sign of "%%" from being read as the start of
        // another field.
        const QChar letter = pattern[++i];
        if (letter != u'%' && letter != u'p' && !timeField(letter))
            return QCoreApplication::translate("LogFileName", "文件名模板里的 %%1 不是可用的字段")
                .arg(letter);
    }
    // Both pass the checks above, yet they name folders.
    if (pattern == u"." || pattern == u"..")
        return QCoreApplication::translate("LogFileName", "文件名模板不是文件名");
    return QString();
}

QString logFileName(QStringView pattern, const QString& portName, const QDateTime& time) {
    QString name;
    walk(
        pattern, [&](QChar c) { name += c; }, [&] { name += portName; },
        [&](const TimeField& field) {
            // The day of the year has no QDateTime format, so it is padded by hand: day 7 gives
            // "007".
            name += field.format.isEmpty()
                        ? QString::number(time.date().dayOfYear()).rightJustified(3, u'0')
                        : time.toString(field.format);
        });
    return name;
}

QString logPortName(const QString& device) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9.-]+"));
    // An address is kept whole, as its last section alone would lose the scheme; a device path
    // keeps what follows its last slash, which is empty when the path ends in one.
    QString name = device.contains(u"://") ? device : device.section(u'/', -1);
    // A whole run of other characters becomes a single '_', so "://" gives one, not three.
    name.replace(unsafe, QStringLiteral("_"));
    if (name.isEmpty() || name == u"." || name == u"..")
        return QStringLiteral("port");
    return name;
}

QString uniqueLogFileName(const QString& name, const std::function<bool(const QString&)>& exists) {
    if (!exists(name))
        return name;
    const qsizetype at = extensionStart(name);
    // Each try numbers the original name afresh, giving "a-3.log" rather than "a-2-3.log". The
    // loop ends only when exists() returns false.
    for (int number = 2;; ++number) {
        QString numbered = name;
        numbered.insert(at, u'-' + QString::number(number));
        if (!exists(numbered))
            return numbered;
    }
}

// Walks the template as logFileName() does, but builds an expression: literal text and port name
// are escaped, so a dot matches only a dot, and each time field becomes its count of digits.
bool isLogFileName(const QString& name, QStringView pattern, const QString& portName) {
    QString expression;
    walk(
        pattern, [&](QChar c) { expression += QRegularExpression::escape(QString(c)); },
        [&] { expression += QRegularExpression::escape(portName); },
        [&](const TimeField& field) { expression += QStringLiteral("\\d{%1}").arg(field.digits); });
    const QRegularExpression whole(QRegularExpression::anchoredPattern(expression));
    if (whole.match(name).hasMatch())
        return true;
    // The same name with the number that keeps it apart from an earlier file of the same time.
    static const QRegularExpression number(QStringLiteral("-[0-9]+$"));
    // The name is tried whole first because a template may itself end in a hyphen and digits. With
    // "%p.log" and port "a", "a-2.log" fails that, loses "-2" and matches as "a.log".
    const qsizetype at = extensionStart(name);
    QString base = name.left(at);
    if (!base.contains(number))
        return false;
    base.remove(number);
    return whole.match(base + name.mid(at)).hasMatch();
}
