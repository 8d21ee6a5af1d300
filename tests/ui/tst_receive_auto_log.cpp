// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive_panel_fixture.h"
#include "test_files.h"
#include "ui/receive/auto_log_dialog.h"
#include "ui/receive/receive_auto_log.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Fixture = ReceivePanelFixture;

// Finds the menu entry by its object name. A missing entry ends the program through qFatal, so
// callers may use the result without a null check.
QAction* autoLogAction(Fixture& f) {
    auto* found = f.panel->findChild<QAction*>(QStringLiteral("autoLog"));
    if (!found)
        qFatal("no action autoLog");
    return found;
}

// Opens the box from the area's menu entry; it does not block.
AutoLogDialog* openBox(Fixture& f) {
    // trigger() returns with the box still open, so the box is then looked up as a child of the
    // view. A box that is found but hidden counts as not opened.
    autoLogAction(f)->trigger();
    auto* box = f.view()->findChild<AutoLogDialog*>();
    if (!box || !box->isVisible())
        qFatal("the box did not open");
    return box;
}

// Looks a control up by object name and type together: a control of the right name but another
// type also ends the run, so callers can chain calls on the result.
template <typename W> W* in(AutoLogDialog* box, const char* name) {
    W* widget = box->findChild<W*>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

} // namespace

// The receive area's automatic log: its menu entry and box, choices remembered, its files apart
// from the capture, and a failure said once.
class TestReceiveAutoLog : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each test function and again before each data row.
    void init();
    void entryIsInTheAreasMenuAndOffByDefault();
    void chosenInTheBoxLogsAndIsRemembered();
    void stoppedDisplayLeavesThePortOpenAndTheLogWhole();
    void badChoicesAreNamedAndTheBoxStaysOpen_data();
    void badChoicesAreNamedAndTheBoxStaysOpen();
    void failureIsShownOnceAndTheLogTurnsOff();

  private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestReceiveAutoLog::init() {
    // Choices are kept in QSettings. Without this, a log switched on by one test would already be
    // on in the next test's panel, so it has to happen before a Fixture is built.
    QSettings().clear();
    // Replacing the pointer deletes the previous QTemporaryDir, and its folder and files with it,
    // so each test starts with an empty folder.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestReceiveAutoLog::entryIsInTheAreasMenuAndOffByDefault() {
    Fixture f;
    QMenu menu;
    // The signal is emitted by hand with an empty menu, so the entries added to it can be examined
    // without a popup being open.
    emit f.view()->menuAboutToShow(&menu);
    QVERIFY(menu.actions().contains(autoLogAction(f)));
    QCOMPARE(autoLogAction(f)->text(), "自动记录…");
    QVERIFY(!autoLogAction(f)->isChecked());
    QVERIFY(!f.panel->autoLog().log().isOn());
    AutoLogDialog* box = openBox(f);
    QVERIFY(!in<QCheckBox>(box, "autoLogOn")->isChecked());
    QCOMPARE(in<QLineEdit>(box, "autoLogTemplate")->text(), "%p_%Y%m%d-%H%M%S.log");
    QCOMPARE(in<QSpinBox>(box, "autoLogMaxMB")->value(), 100);
    QVERIFY(in<QSpinBox>(box, "autoLogMaxMB")->isEnabled());
    // The text is compared, not the value: at its default the box shows words in place of a
    // number.
    QCOMPARE(in<QSpinBox>(box, "autoLogKeep")->text(), "全部保留");
    // The size limit counts only for some kinds of rotation; with the third one its field is
    // disabled.
    in<QComboBox>(box, "autoLogRotation")->setCurrentIndex(2);
    QVERIFY(!in<QSpinBox>(box, "autoLogMaxMB")->isEnabled());
    // Leaving by reject() after a change must not switch the log on.
    box->reject();
    QVERIFY(!f.panel->autoLog().log().isOn());
}

void TestReceiveAutoLog::chosenInTheBoxLogsAndIsRemembered() {
    const QString folder = m_dir->filePath("board logs");
    {
        // The inner scope destroys this panel before the next one is built, so the second can know
        // the choices only from the settings.
        Fixture f;
        AutoLogDialog* box = openBox(f);
        in<QCheckBox>(box, "autoLogOn")->setChecked(true);
        in<QLineEdit>(box, "autoLogFolder")->setText(folder);
        in<QLineEdit>(box, "autoLogTemplate")->setText("board-%Y.txt");
        // Entry 1 is the form with time stamps, read back below as StampedText.
        in<QComboBox>(box, "autoLogForm")->setCurrentIndex(1);
        in<QSpinBox>(box, "autoLogKeep")->setValue(3);
        in<QPushButton>(box, "autoLogOk")->click();
        QVERIFY(!box->isVisible());
        // The port is open: the file starts at once.
        AutoLog& log = f.panel->autoLog().log();
        QVERIFY(log.isWriting());
        QVERIFY(autoLogAction(f)->isChecked());
        // %Y becomes the four-digit year: in 2031 the file would be board-2031.txt.
        QCOMPARE(log.path(), QDir(folder).filePath(
                                 QStringLiteral("board-%1.txt").arg(QDate::currentDate().year())));
        f.receiveAll("first line\nsecond");
        // The last line has no line end. Closing the port before reading checks that this
        // unfinished line reaches the file too.
        f.session.close();
        // Each line carries its own stamp, as in "[12:34:56.789] first line". The digits are
        // matched by shape because the time differs from run to run.
        static const QRegularExpression stamped(
            QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] first "
                           "line\n\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] second$"));
        const QString written = QString::fromLatin1(contents(log.path()));
        QVERIFY2(stamped.match(written).hasMatch(), qPrintable(written));
    }
    // Remembered: the next run logs at the first open with the same choices.
    Fixture again;
    const AutoLogWriter::Settings& s = again.panel->autoLog().log().settings();
    QVERIFY(again.panel->autoLog().log().isOn());
    QCOMPARE(s.folder, folder);
    QCOMPARE(s.pattern, "board-%Y.txt");
    QCOMPARE(s.form, AutoLogWriter::Form::StampedText);
    QCOMPARE(s.keep, 3);
    // Rotation was not touched in the box, so its defaults must have been saved along with the
    // changed choices.
    QCOMPARE(s.rotation.kind, LogRotation::Kind::Size);
    // The box's 100 MB is decimal: 100,000,000 bytes, not 104,857,600.
    QCOMPARE(s.rotation.maxBytes, 100LL * 1000 * 1000);
}

// As with the capture, stopping the display leaves the port open: a reopen would drop bytes
// the log must keep. The capture and the log run apart, each with every byte.
void TestReceiveAutoLog::stoppedDisplayLeavesThePortOpenAndTheLogWhole() {
    Fixture f;
    // Turns the log on directly, without the box. The port is already open, so writing starts at
    // once.
    f.panel->autoLog().logInto(m_dir->filePath("logs"));
    AutoLog& log = f.panel->autoLog().log();
    QVERIFY(log.isWriting());
    // The answer for the save dialog has to be queued before the capture is triggered, which asks
    // for a file.
    f.platform.saveAnswers = {m_dir->filePath("capture.bin")};
    f.panel->findChild<QAction*>(QStringLiteral("captureToFile"))->trigger();
    f.receiveAll("shown\n");
    // Emptied just before the click, so that whatever the port records afterwards comes from
    // stopping the display. The list must stay empty.
    f.port.log.clear();
    f.find<QPushButton>("T_Stop")->click();
    QCOMPARE(f.port.log, QStringList());
    // The length is given because the bytes contain a NUL, at which a plain literal would end: 4
    // letters, the NUL and 0xFF make 6.
    f.receiveAll(QByteArray("held\0\xFF", 6));
    // The same entry, triggered a second time, ends the capture.
    f.panel->findChild<QAction*>(QStringLiteral("captureToFile"))->trigger();
    // The capture ends; the log goes on.
    f.receiveAll("after\n");
    f.session.close();
    // Three pieces of 6 bytes make 18. The literal is split after \xFF because the "a" of "after"
    // is a hex digit and would be read as part of the escape.
    QCOMPARE(contents(log.path()), QByteArray("shown\nheld\0\xFF"
                                              "after\n",
                                              18));
    // 6 + 6 bytes: what came while the display was stopped is there, what came after the capture
    // ended is not.
    QCOMPARE(contents(m_dir->filePath("capture.bin")), QByteArray("shown\nheld\0\xFF", 12));
}

// "folder" is relative to the temporary folder, and "named" is the piece of the message that tells
// the user which choice is wrong.
void TestReceiveAutoLog::badChoicesAreNamedAndTheBoxStaysOpen_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("named");
    // A template gives a file name only: with "../" the log would land outside the chosen folder.
    QTest::newRow("template with a folder") << "logs"
                                            << "../%p.log"
                                            << "/";
    QTest::newRow("unknown field") << "logs"
                                   << "%p_%Q.log"
                                   << "%Q";
    QTest::newRow("no folder") << ""
                               << "%p.log"
                               << "文件夹";
    QTest::newRow("a file for the folder") << "plain"
                                           << "%p.log"
                                           << "不是文件夹";
}

void TestReceiveAutoLog::badChoicesAreNamedAndTheBoxStaysOpen() {
    QFETCH(QString, folder);
    QFETCH(QString, pattern);
    QFETCH(QString, named);
    // Only the last row uses this file, as a path that exists but is no folder.
    writeFile(m_dir->filePath("plain"), "a file");
    Fixture f;
    AutoLogDialog* box = openBox(f);
    in<QCheckBox>(box, "autoLogOn")->setChecked(true);
    // An empty folder is passed on as it is, since filePath("") would give the temporary folder
    // itself and the row would test nothing.
    in<QLineEdit>(box, "autoLogFolder")->setText(folder.isEmpty() ? "" : m_dir->filePath(folder));
    in<QLineEdit>(box, "autoLogTemplate")->setText(pattern);
    in<QPushButton>(box, "autoLogOk")->click();
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY2(f.platform.messages.front().contains(named), qPrintable(f.platform.messages.front()));
    QVERIFY(box->isVisible());
    QVERIFY(!f.panel->autoLog().log().isOn());
    // The refused choices must not be saved either, or the next start would take them up.
    QVERIFY(!AutoLogChoices::load().on);
}

// A folder that cannot be made: said once, with the folder; the log is off and receiving goes
// on. Choosing it again tries again.
void TestReceiveAutoLog::failureIsShownOnceAndTheLogTurnsOff() {
    // A folder cannot be made beneath a plain file, so "plain/logs" is sure to fail.
    writeFile(m_dir->filePath("plain"), "a file");
    Fixture f;
    f.panel->autoLog().logInto(m_dir->filePath("plain/logs"));
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY2(f.platform.messages.front().contains(m_dir->filePath("plain/logs")) &&
                 f.platform.messages.front().contains("已停止自动记录,接收照常进行"),
             qPrintable(f.platform.messages.front()));
    QVERIFY(!f.panel->autoLog().log().isOn());
    QVERIFY(!autoLogAction(f)->isChecked());
    f.receiveAll("still shown\n");
    QVERIFY(f.lines().text().contains("still shown"));
    f.session.close();
    // An open port starts a log that is on. If the failure had left it on, this reopening would
    // fail again and bring a second message.
    f.session.open();
    QCOMPARE(f.platform.messages.size(), 1);
    AutoLogDialog* box = openBox(f);
    QVERIFY(!in<QCheckBox>(box, "autoLogOn")->isChecked());
}

QTEST_MAIN(TestReceiveAutoLog)
#include "tst_receive_auto_log.moc"
