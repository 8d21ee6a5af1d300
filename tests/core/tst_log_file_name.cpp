// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/log_file_name.h"

#include <QSet>
#include <QTest>

// The names of automatic log files: the template's fields, the port's name made safe, a
// number for a name already taken, and telling the log's own files from others.
class TestLogFileName : public QObject {
    Q_OBJECT
  private slots:
    void templateFields_data();
    void templateFields();
    void refusedTemplates_data();
    void refusedTemplates();
    void portNames_data();
    void portNames();
    void takenNamesGetTheNextNumber_data();
    void takenNamesGetTheNextNumber();
    void logFilesAreToldFromOthers_data();
    void logFilesAreToldFromOthers();
};

void TestLogFileName::templateFields_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // The date and time fields are padded with zeros: 5 March 2027, 09:07:05 becomes
    // 20270305-090705. Names of one port therefore sort by time.
    QTest::newRow("default") << kDefaultLogTemplate.toString() << "ttyUSB0_20270305-090705.log";
    // 5 March is day 31 + 28 + 5 = 64 of 2027, written with three digits as 064.
    QTest::newRow("two-digit year, day of year") << "%y-%j.txt"
                                                 << "27-064.txt";
    // The doubled percent gives one literal percent sign and does not start a field with the
    // underscore after it.
    QTest::newRow("percent and no field") << "100%%_%p"
                                          << "100%_ttyUSB0";
    QTest::newRow("port twice, hour and minute") << "%p-%H%M-%p"
                                                 << "ttyUSB0-0907-ttyUSB0";
    QTest::newRow("strftime's %p is the port here") << "%p.log"
                                                    << "ttyUSB0.log";
}

void TestLogFileName::templateFields() {
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // An empty problem text means the template is accepted. Each pattern has to pass this check
    // before a name is made from it.
    QVERIFY(logTemplateProblem(pattern).isEmpty());
    // Month, day, hour, minute and second are all below ten, so a field that loses its leading
    // zero changes the name.
    const QDateTime time(QDate(2027, 3, 5), QTime(9, 7, 5));
    QCOMPARE(logFileName(pattern, QStringLiteral("ttyUSB0"), time), expected);
}

void TestLogFileName::refusedTemplates_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("named");
    QTest::newRow("empty") << ""
                           << "空";
    // Blanks alone count as an empty template and get the same message.
    QTest::newRow("blank") << "   "
                           << "空";
    // A slash is refused wherever it stands, so a template can name a file but not choose its
    // folder.
    QTest::newRow("a folder") << "../%p.log"
                              << "/";
    QTest::newRow("absolute") << "/tmp/x.log"
                              << "/";
    QTest::newRow("lone percent at the end") << "log%"
                                             << "%";
    // The message must name the offending field itself, %Q, and not the valid %p before it.
    QTest::newRow("unknown field") << "%p_%Q.log"
                                   << "%Q";
    // There is no slash in "..", so the slash check does not catch it; it is refused as not being
    // a file name.
    QTest::newRow("parent folder") << ".."
                                   << "文件名";
}

void TestLogFileName::refusedTemplates() {
    QFETCH(QString, pattern);
    QFETCH(QString, named);
    const QString problem = logTemplateProblem(pattern);
    // An accepted template gives an empty text, which cannot contain the expected words, so this
    // one check also proves the refusal.
    QVERIFY2(problem.contains(named), qPrintable(problem));
}

void TestLogFileName::portNames_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("expected");
    QTest::newRow("device") << "/dev/ttyUSB0"
                            << "ttyUSB0";
    // Only the part after the last slash of a device path is kept; its hyphens and underscores are
    // left as they are.
    QTest::newRow("by-id") << "/dev/serial/by-id/usb-FTDI_FT232R_A9-if00-port0"
                           << "usb-FTDI_FT232R_A9-if00-port0";
    // An address is not cut at its last slash like a device path. The run "://" becomes one
    // underscore, as does the colon before the port number.
    QTest::newRow("address") << "rfc2217://lab-pi:2001"
                             << "rfc2217_lab-pi_2001";
    // "://[::" collapses to one underscore and "]:" to another, which leaves tcp_1_2000.
    QTest::newRow("IPv6 address") << "tcp://[::1]:2000"
                                  << "tcp_1_2000";
    QTest::newRow("COM name") << "COM3"
                              << "COM3";
    // The space, the run ";$(" and the closing bracket each turn into one underscore, and the one
    // at the end is not trimmed.
    QTest::newRow("spaces and a shell's characters") << "/dev/my port;$(x)"
                                                     << "my_port_x_";
    // A fixed word stands in when no usable character is left, so the port's part of a file name
    // is never empty.
    QTest::newRow("nothing left") << "/dev/.."
                                  << "port";
}

void TestLogFileName::portNames() {
    QFETCH(QString, device);
    QFETCH(QString, expected);
    QCOMPARE(logPortName(device), expected);
}

void TestLogFileName::takenNamesGetTheNextNumber_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << "a.log" << QStringList{"b.log"} << "a.log";
    // Numbering starts at 2, since the file without a number counts as the first.
    QTest::newRow("taken") << "a.log" << QStringList{"a.log"} << "a-2.log";
    QTest::newRow("taken twice") << "a.log" << QStringList{"a.log", "a-2.log"} << "a-3.log";
    QTest::newRow("no extension") << "a" << QStringList{"a"} << "a-2";
    // The number goes before the last dot only. Splitting at the first dot would break the address
    // in the name.
    QTest::newRow("dotted port") << "10.0.0.7_x.log" << QStringList{"10.0.0.7_x.log"}
                                 << "10.0.0.7_x-2.log";
}

void TestLogFileName::takenNamesGetTheNextNumber() {
    QFETCH(QString, name);
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    const QSet<QString> set(taken.begin(), taken.end());
    // The function learns which names are taken only through this callback, so a set can play the
    // folder and no files are needed.
    QCOMPARE(uniqueLogFileName(name, [&](const QString& n) { return set.contains(n); }), expected);
}

void TestLogFileName::logFilesAreToldFromOthers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isLog");
    QTest::newRow("the log's") << "ttyUSB0_20270305-090705.log" << true;
    // The form made by uniqueLogFileName() must be recognised too, or numbered files would not
    // count as the log's own.
    QTest::newRow("numbered") << "ttyUSB0_20270305-090705-2.log" << true;
    QTest::newRow("another port") << "ttyUSB1_20270305-090705.log" << false;
    QTest::newRow("another extension") << "ttyUSB0_20270305-090705.txt" << false;
    // The length and the separators are right; only a letter among the digits of the date tells
    // this name apart.
    QTest::newRow("letters for digits") << "ttyUSB0_2027030X-090705.log" << false;
    QTest::newRow("user's notes") << "ttyUSB0_notes.log" << false;
    QTest::newRow("number not before the extension") << "ttyUSB0_20270305-090705.log-2" << false;
}

void TestLogFileName::logFilesAreToldFromOthers() {
    QFETCH(QString, name);
    QFETCH(bool, isLog);
    // The answer depends on the template and the port given here, so the same file can be a log
    // for one port and a stranger to another.
    QCOMPARE(isLogFileName(name, kDefaultLogTemplate, QStringLiteral("ttyUSB0")), isLog);
}

QTEST_GUILESS_MAIN(TestLogFileName)
#include "tst_log_file_name.moc"
