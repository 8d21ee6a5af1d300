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
        writer.writeAttribute(QStringLiteral("name"), test.name);
        writer.writeAttribute(QStringLiteral("classname"), report.suite);
        writer.writeAttribute(QStringLiteral("time"), secondsText(test.seconds));
        if (!test.error.isEmpty()) {
            writer.writeStartElement(QStringLiteral("error"));
            writer.writeAttribute(QStringLiteral("message"), test.error);
            writer.writeCharacters(test.arrived);
            writer.writeEndElement();
        } else if (test.failure) {
            writer.writeStartElement(QStringLiteral("failure"));
            writer.writeAttribute(QStringLiteral("message"), *test.failure);
            writer.writeCharacters(test.arrived);
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndDocument();
    return xml;
}

QString writeJunitFile(const TestReport& report, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(junitXml(report)) < 0 || !file.commit())
        return file.errorString();
    return QString();
}
