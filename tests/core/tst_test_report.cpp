// SPDX-License-Identifier: GPL-3.0-or-later
// A script's test report as JUnit XML, read back as a CI server reads it, written whole or not
// at all; and the exit code of each way a run ends.
#include "core/script/script_verdict.h"
#include "core/script/test_report.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// Checks the report XML, the file it is written to and the exit code of a script run. One sample
// report with a passed, a failed and an erred case serves both report tests: elementsOf() flattens
// its XML into lines for comparing structure and decoded text, while the file test compares raw
// bytes with junitXml(). The exit codes are tested apart from these, with a ScriptVerdict as a
// data column, for which the type is made known to Qt's meta-type system here.
Q_DECLARE_METATYPE(ScriptVerdict)

namespace {

// Builds the same report on every call, so tests can call it again for the expected bytes. Fields
// left unset keep their defaults, which is why two cases are expected with a time of 0.000.
TestReport sampleReport() {
    TestReport report;
    report.suite = QStringLiteral("board.lua");
    report.seconds = 1.5;
    TestCase passed;
    passed.name = QStringLiteral("login");
    passed.seconds = 0.25;
    passed.checks = 2;
    TestCase failed;
    // Holds the characters that XML needs escaped, and Chinese text, so a name written without
    // escaping breaks the reading back.
    failed.name = QStringLiteral("version <1.2> & \"中文\"");
    failed.failure = QStringLiteral("check failed: version");
    // XML 1.0 does not allow the escape character, so it is expected back as the visible text
    // \x1B. A parser also turns a plain CR LF into LF, so the CR survives only if it is written as
    // a character reference.
    failed.arrived = QStringLiteral("v1.1\r\n\x1b[0m# ");
    TestCase erred;
    erred.name = QStringLiteral("reboot");
    erred.error = QStringLiteral("the time allowed for the script ran out");
    report.cases = {passed, failed, erred};
    return report;
}

// Each element of the XML as "path attribute=value ... : text".
QStringList elementsOf(const QByteArray& xml) {
    QStringList elements;
    QStringList path;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // The path holds the names of the elements open now, pushed at each start and popped
            // at each end, which gives lines such as "testsuites>testsuite>testcase".
            path << reader.name().toString();
            QString line = path.join(u'>');
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                line += QStringLiteral(" %1=%2").arg(attribute.name(), attribute.value());
            elements << line;
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            // Text goes to the element started last. Skipping text that is only white space keeps
            // the indentation between elements out of the result.
            elements.last() += QStringLiteral(" : ") + reader.text().toString();
        } else if (reader.isEndElement()) {
            path.removeLast();
        }
    }
    // XML that is not well-formed gives the parser's message alone, so the comparison fails and
    // shows the reason.
    return reader.hasError() ? QStringList{reader.errorString()} : elements;
}

} // namespace

class TestTestReport : public QObject {
    Q_OBJECT
  private slots:
    void junitAsReadBack();
    void writtenWholeOrNotAtAll();
    void exitCodes_data();
    void exitCodes();
};

void TestTestReport::junitAsReadBack() {
    // The suite's time is the report's own 1.5 seconds, not the sum of its cases, which is 0.25. A
    // failure carries its message as an attribute and what arrived as its text.
    const QStringList expected{
        "testsuites tests=3 failures=1 errors=1 time=1.500",
        "testsuites>testsuite name=board.lua tests=3 failures=1 errors=1 time=1.500",
        "testsuites>testsuite>testcase name=login classname=board.lua time=0.250",
        "testsuites>testsuite>testcase name=version <1.2> & \"中文\" classname=board.lua "
        "time=0.000",
        "testsuites>testsuite>testcase>failure message=check failed: version : v1.1\r\n\\x1B[0m# ",
        "testsuites>testsuite>testcase name=reboot classname=board.lua time=0.000",
        "testsuites>testsuite>testcase>error message=the time allowed for the script ran out"};
    QCOMPARE(elementsOf(junitXml(sampleReport())), expected);
}

void TestTestReport::writtenWholeOrNotAtAll() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xml"));
    // An empty result means success; otherwise it is the reason for the failure.
    QCOMPARE(writeJunitFile(sampleReport(), path), QString());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), junitXml(sampleReport()));
    // Into a folder that does not exist: nothing is written, and the reason is given.
    const QString nowhere = dir.filePath(QStringLiteral("missing/report.xml"));
    QVERIFY(!writeJunitFile(sampleReport(), nowhere).isEmpty());
    QVERIFY(!QFile::exists(nowhere));
    // The disk fills up as the report is flushed at the end: refused, the old report whole.
    TestReport longer = sampleReport();
    // A fourth case makes this report differ from the one on disk and outgrow it.
    longer.cases.append(longer.cases.first());
    QString failure;
    {
        // Leaves room for the old report and 16 bytes more, which is less than another testcase
        // element takes, so writing the longer report must hit the limit. The block ends the
        // limit's life before the checks below.
        const FileSizeLimit limit(rlim_t(junitXml(sampleReport()).size()) + 16);
        failure = writeJunitFile(longer, path);
    }
    QVERIFY(!failure.isEmpty());
    // The earlier readAll() left the position at the end, so without this the next one would
    // return nothing.
    QVERIFY(written.seek(0));
    QCOMPARE(written.readAll(), junitXml(sampleReport()));
    // Nothing but the report is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.xml"});
}

void TestTestReport::exitCodes_data() {
    QTest::addColumn<ScriptVerdict>("verdict");
    QTest::addColumn<int>("expected");
    QTest::newRow("all passed") << ScriptVerdict{} << 0;
    QTest::newRow("a check failed") << ScriptVerdict{.checkFailed = true} << 1;
    QTest::newRow("the port") << ScriptVerdict{.portProblem = true} << 2;
    QTest::newRow("a script error") << ScriptVerdict{.scriptError = true} << 3;
    QTest::newRow("the timeout") << ScriptVerdict{.timedOut = true} << 124;
    // Where several things went wrong, one code wins: this row and the next two set the order 124,
    // 3, 2, 1.
    QTest::newRow("the port before a failed check")
        << ScriptVerdict{.portProblem = true, .checkFailed = true} << 2;
    QTest::newRow("an error before the port")
        << ScriptVerdict{.scriptError = true, .portProblem = true, .checkFailed = true} << 3;
    // C++ wants designated initialisers in the order the fields are declared, so reordering the
    // fields of ScriptVerdict breaks the build here.
    QTest::newRow("the timeout before all") << ScriptVerdict{.timedOut = true,
                                                             .scriptError = true,
                                                             .portProblem = true,
                                                             .checkFailed = true}
                                            << 124;
}

void TestTestReport::exitCodes() {
    QFETCH(ScriptVerdict, verdict);
    QFETCH(int, expected);
    QCOMPARE(scriptExitCode(verdict), expected);
}

QTEST_GUILESS_MAIN(TestTestReport)
#include "tst_test_report.moc"
