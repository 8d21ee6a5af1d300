// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive_panel_fixture.h"
#include "test_files.h"
#include "ui/choices/settings_keys.h"
#include "ui/receive/receive_choices.h"

#include <QAction>
#include <QDateTime>
#include <QImage>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

namespace {

using Fixture = ReceivePanelFixture;

// Drives a receive panel with a clock set by the test and checks the time shown beside each
// received line in the different timestamp forms. A test picks a form through the menu action,
// moves the clock, feeds data and then reads the marks from the view. The first test goes on to
// the saved file, the stored setting and a second panel that starts from it. The clock has to be
// in place before the session is opened, since the times since the open count from that moment.
qint64 usecsAt(int hours, int minutes, int seconds, int ms, int us) {
    // The date is fixed and taken as local time, so the expected clock texts do not depend on the
    // day or the time zone. QTime stops at milliseconds, hence the microseconds added at the end.
    return QDateTime(QDate(2026, 12, 14), QTime(hours, minutes, seconds, ms)).toMSecsSinceEpoch() *
               1000 +
           us;
}

// Finds the action by the form in its data, so the menu's wording and language do not matter. A
// missing form ends the run in qFatal, which is why callers use the result unchecked.
QAction* formChoice(Fixture& f, TimestampForm form) {
    for (QAction* choice : f.view()->findChild<QMenu*>("timestampForms")->actions())
        if (choice->data().toInt() == int(form))
            return choice;
    qFatal("no timestamp form %d", int(form));
}

QWidget* gutter(Fixture& f) {
    return f.view()->findChild<QWidget*>("timestampGutter");
}

} // namespace

// The forms the receive area's times take: chosen in the area's menu, drawn in the strip beside
// the lines, written by the save with timestamps, remembered between runs.
class TestReceiveTimestampForms : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each test and before each data row. Emptied settings keep a form
    // chosen in one row from being the starting form of the next.
    void init();
    void gutterAndSaveShowTheChosenForm_data();
    void gutterAndSaveShowTheChosenForm();
    void timeSinceTheOpenStartsAgainAtEachOpen();
    void unknownStoredFormReadsAsTheClock();

  private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void TestReceiveTimestampForms::init() {
    QSettings().clear();
    // Replacing the pointer deletes the previous QTemporaryDir, which removes its directory.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestReceiveTimestampForms::gutterAndSaveShowTheChosenForm_data() {
    QTest::addColumn<TimestampForm>("form");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("marks");
    // The lines arrive 100, 2450 and 1002450 microseconds after an open at 10:20:30.400. The clock
    // form cuts to milliseconds, so .402450 reads .402.
    QTest::newRow("clock") << TimestampForm::Clock << "clock"
                           << QStringList{"[10:20:30.400] ", "[10:20:30.402] ", "[10:20:31.402] "};
    QTest::newRow("microseconds") << TimestampForm::Microseconds << "microseconds"
                                  << QStringList{"[10:20:30.400100] ", "[10:20:30.402450] ",
                                                 "[10:20:31.402450] "};
    // Each mark is the distance to the line before: 2450 - 100 = 2350 microseconds, then exactly
    // one second. The first line has none before it and reads zero.
    QTest::newRow("since previous") << TimestampForm::SincePrevious << "sincePrevious"
                                    << QStringList{"[+0.000000] ", "[+0.002350] ", "[+1.000000] "};
    QTest::newRow("since open") << TimestampForm::SinceOpen << "sinceOpen"
                                << QStringList{"[    0.000100] ", "[    0.002450] ",
                                               "[    1.002450] "};
}

void TestReceiveTimestampForms::gutterAndSaveShowTheChosenForm() {
    QFETCH(TimestampForm, form);
    QFETCH(QString, stored);
    QFETCH(QStringList, marks);
    QByteArray saved;
    {
        // The scope ends the first panel before the settings are read and the second panel is
        // built, as between two runs.
        Fixture f;
        const qint64 opened = usecsAt(10, 20, 30, 400, 0);
        // An atomic may be read by another thread while the test moves it.
        std::atomic<qint64> now = opened;
        f.session.setMicrosecondClock([&now] { return now.load(); });
        f.session.reopen();
        QVERIFY(!f.view()->timestampsShown());
        // Taken before a form is chosen and before data arrive, as the picture the filled strip
        // must differ from.
        const QImage clockShot = gutter(f)->grab().toImage();

        // Choosing a form shows the times.
        formChoice(f, form)->trigger();
        QVERIFY(f.view()->timestampsShown());
        QCOMPARE(f.view()->timestampForm(), form);
        QVERIFY(formChoice(f, form)->isChecked());
        now = opened + 100;
        f.receiveAll("alpha\n");
        now = opened + 2450;
        f.receiveAll("beta\n");
        now = opened + 1'002'450;
        f.receiveAll("gamma");
        f.view()->showChanges();
        QCOMPARE(f.view()->timestampText(0), marks[0]);
        QCOMPARE(f.view()->timestampText(1), marks[1]);
        QCOMPARE(f.view()->timestampText(2), marks[2]);
        // The strip is wide enough for the form's marks.
        const int markWidth =
            f.view()->fontMetrics().horizontalAdvance(QString(timestampPrefixLength(form), u'0'));
        QVERIFY(gutter(f)->width() >= markWidth);
        // The upper limit of four more digits catches a strip sized for a longer form than the one
        // chosen.
        QVERIFY(gutter(f)->width() <
                markWidth + f.view()->fontMetrics().horizontalAdvance(u'0') * 4);
        QVERIFY(gutter(f)->grab().toImage() != clockShot);

        // The answer has no extension, yet the file is read back as stamped.txt: the save is
        // expected to add it.
        f.platform.saveAnswers = {path("stamped")};
        f.panel->findChild<QAction*>("saveWithTimestamps")->trigger();
        saved = contents(path("stamped.txt"));
    }
    // Each line feed received is written as CR LF, and "gamma", which got none, ends the file
    // without one.
    QCOMPARE(saved,
             (marks[0] + "alpha\r\n" + marks[1] + "beta\r\n" + marks[2] + "gamma").toLatin1());
    // The setting holds a word for the form, not its number.
    QCOMPARE(QSettings().value(SettingsKeys::Receive::TimestampForm).toString(), stored);

    // The next run starts with the form chosen.
    Fixture next;
    QCOMPARE(next.view()->timestampForm(), form);
    QVERIFY(formChoice(next, form)->isChecked());
    QCOMPARE(ReceiveChoices::load().timestampForm, form);
}

// Each open must start the count at zero. Were it to run on from the first open, "b" would read
// 60.000012 and "c" 64.250012. The marks are read only at the end, so lines from earlier opens
// must also keep the times they had.
void TestReceiveTimestampForms::timeSinceTheOpenStartsAgainAtEachOpen() {
    Fixture f;
    std::atomic<qint64> now = usecsAt(9, 0, 0, 0, 0);
    f.session.setMicrosecondClock([&now] { return now.load(); });
    formChoice(f, TimestampForm::SinceOpen)->trigger();
    f.session.reopen();
    now += 5;
    f.receiveAll("a\n");
    now += 60'000'000;
    // Closing and opening separately must restart the count just as reopen() does further down.
    f.session.close();
    f.session.open();
    now += 7;
    f.receiveAll("b\n");
    now += 3'000'000;
    f.session.reopen();
    now += 1'250'000;
    f.receiveAll("c\n");
    f.view()->showChanges();
    QCOMPARE(f.view()->timestampText(0), "[    0.000005] ");
    QCOMPARE(f.view()->timestampText(1), "[    0.000007] ");
    QCOMPARE(f.view()->timestampText(2), "[    1.250000] ");
}

void TestReceiveTimestampForms::unknownStoredFormReadsAsTheClock() {
    // Written before the panel exists, because the panel takes its form from the settings when it
    // is built.
    QSettings().setValue(SettingsKeys::Receive::TimestampForm, "sinceSunrise");
    QCOMPARE(ReceiveChoices::load().timestampForm, TimestampForm::Clock);
    Fixture f;
    QCOMPARE(f.view()->timestampForm(), TimestampForm::Clock);
    QVERIFY(formChoice(f, TimestampForm::Clock)->isChecked());
}

QTEST_MAIN(TestReceiveTimestampForms)
#include "tst_receive_timestamp_forms.moc"
