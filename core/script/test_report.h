// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// What a script's tests came to: each test with its checks, and how it ended. A check that
// fails ends its test; a runtime error ends it as an error.
struct TestCase {
    QString name;
    double seconds = 0;
    int checks = 0;
    // The failed check's message, and what had arrived when an expect before it gave up.
    std::optional<QString> failure;
    QString arrived;
    // The error that ended the test; empty when none did.
    QString error;

    [[nodiscard]] bool passed() const { return !failure && error.isEmpty(); }
};

struct TestReport {
    QString suite; // the script's file name
    double seconds = 0;
    QList<TestCase> cases;

    [[nodiscard]] qsizetype failures() const;
    [[nodiscard]] qsizetype errors() const;
};

// The report as JUnit XML, as Jenkins and GitLab read it: testsuites > testsuite > testcase,
// with a failure (its message, and what arrived as its text) or an error for each that did
// not pass.
[[nodiscard]] QByteArray junitXml(const TestReport& report);

// Writes the report to path whole or not at all (a temporary file renamed into place); gives
// the reason when it cannot, empty when written.
[[nodiscard]] QString writeJunitFile(const TestReport& report, const QString& path);
