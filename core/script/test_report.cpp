// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/script/test_report.h"

#include <QSaveFile>
#include <QXmlStreamWriter>
#include <algorithm>

qsizetype TestReport::failures() const {
    return std::count_if(
        cases.begin(), cases.end(),
        [](const TestCase& test) { return test.failure && test.error.isEmpty(); });
}

qsizetype TestReport::errors() const {
    return std::count_if(
        cases.begin(), cases.end(), [](const TestCase& test) { return !test.error.isEmpty(); });
}

namespace {

QString secondsText(double seconds) {
    return QString::number(seconds, 'f', 3);
}

bool allowedInXml(char16_t c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c < 0xFFFE);
}

// A board's text may hold control bytes that XML cannot carry (ESC of a colour, NUL): each is
// written as \xNN instead.
QString xmlSafe(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        if (allowedInXml(c.unicode()))
            safe += c;
        else
            safe += QStringLiteral("\\x") +
                    QString::number(c.unicode(), 16).rightJustified(2, u'0').toUpper();
    }
    return safe;
}

// Text with its CRs as character references, which a reader keeps (a CR written as it is
// reads back as a line feed).
void writeText(QXmlStreamWriter& writer, const QString& text) {
    const QStringList pieces = xmlSafe(text).split(u'\r');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            writer.writeEntityReference(QStringLiteral("#13"));
        writer.writeCharacters(pieces.at(i));
    }
}

} // namespace

QByteArray junitXml(const TestReport& report) {
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    const QString tests = QString::number(report.cases.size());
    const QString failures = QString::number(report.failures());
    const QString errors = QString::number(report.errors());
    writer.writeStartElement(QStringLiteral("testsuites"));
    for (const auto& [name, value] : {std::pair{QStringLiteral("tests"), tests},
                                      {QStringLiteral("failures"), failures},
                                      {QStringLiteral("errors"), errors},
                                      {QStringLiteral("time"), secondsText(report.seconds)}})
        writer.writeAttribute(name, value);
    writer.writeStartElement(QStringLiteral("testsuite"));
    writer.writeAttribute(QStringLiteral("name"), report.suite);
    writer.writeAttribute(QStringLiteral("tests"), tests);
    writer.writeAttribute(QStringLiteral("failures"), failures);
    writer.writeAttribute(QStringLiteral("errors"), errors);
    writer.writeAttribute(QStringLiteral("time"), secondsText(report.seconds));
    for (const TestCase& test : report.cases) {
        writer.writeStartElement(QStringLiteral("testcase"));
        writer.writeAttribute(QStringLiteral("name"), xmlSafe(test.name));
        writer.writeAttribute(QStringLiteral("classname"), report.suite);
        writer.writeAttribute(QStringLiteral("time"), secondsText(test.seconds));
        if (!test.error.isEmpty()) {
            writer.writeStartElement(QStringLiteral("error"));
            writer.writeAttribute(QStringLiteral("message"), xmlSafe(test.error));
            writeText(writer, test.arrived);
            writer.writeEndElement();
        } else if (test.failure) {
            writer.writeStartElement(QStringLiteral("failure"));
            writer.writeAttribute(QStringLiteral("message"), xmlSafe(*test.failure));
            writeText(writer, test.arrived);
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndDocument();
    return xml;
}

QString writeJunitFile(const TestReport& report, const QString& path) {
    QSaveFile file(path);
    // The buffered rest is flushed and checked before the commit, which alone would rename a
    // report the disk cut short into place and report success.
    const QByteArray xml = junitXml(report);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.flush() ||
        !file.commit())
        return file.errorString();
    return QString();
}
