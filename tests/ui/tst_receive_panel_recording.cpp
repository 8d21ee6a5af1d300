// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/capture_writer.h"
#include "receive_panel_fixture.h"
#include "test_files.h"
#include "ui/controls/check_box.h"
#include "ui/receive/receive_recording.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <atomic>

namespace {

using Fixture = ReceivePanelFixture;

// Actions are looked up by object name, not by text, because the text of captureToFile changes
// while a capture runs. A missing name aborts the test, so the result is not null.
QAction* action(Fixture& f, const char* name) {
    auto* found = f.panel->findChild<QAction*>(QLatin1String(name));
    if (!found)
        qFatal("no action %s", name);
    return found;
}

// Matches the beginning of the text, since the entry for a typed gap carries its current value
// after the name. The first match wins: "5 ms" does not pick "50 ms", because the space has to
// follow the 5.
QAction* frameGap(Fixture& f, const QString& text) {
    for (QAction* gap : f.view()->findChild<QMenu*>("frameGaps")->actions())
        if (gap->text().startsWith(text))
            return gap;
    qFatal("no frame gap %s", qPrintable(text));
}

// The caption plate's text as read, marks and all.
QString caption(Fixture& f) {
    // The label holds rich text. Passing it through a document drops the markup and leaves the
    // characters a user sees.
    QTextDocument shown;
    shown.setHtml(f.find<QLabel>("Label6")->text());
    return shown.toPlainText();
}

// The stream of one test, received on the area in three views, with the display stopped and
// the area cleared part of the way.
const QByteArray kText = QByteArray("line one\r\n\xB7\xA2 \x00\xFF\n", 16);
// The length is given as for kText, where it is essential: the zero byte there would end a plain
// literal early. Its 16 bytes are 10 up to the first line feed, then B7 A2, a space, 00, FF and
// 0A.
const QByteArray kBinary = QByteArray("\x01\x02\x0A\x80\xFE", 5);

} // namespace

// The receive area's extras for keeping what arrives: capture to a file, timestamps, frames by
// silence, remembered between runs.
class TestReceivePanelRecording : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void captureKeepsEveryByteWhateverTheDisplayDoes();
    void displayHoldsOnlyTheNewestBytesButTheCaptureAll();
    void existingFileIsAppendedOrReplacedAsChosen_data();
    void existingFileIsAppendedOrReplacedAsChosen();
    void captureStateIsShownOnTheCaptionAndInTooltips();
    void writeFailureIsShownOnceAndReceivingGoesOn();
    void timestampsShowEachLinesArrivalAndAreSavedOnlyWhenAsked();
    void savedTextIsTheSameWithTimestampsOnOrOff();
    void silenceStartsAFrameInTheItemDisplays();
    void typedFrameGap();
    void choicesAreRememberedButCaptureIsNot();

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path(const QString& name) const { return dir_->filePath(name); }
};

void TestReceivePanelRecording::init() {
    // Timestamps, frame gap and the last capture name are kept in QSettings and would otherwise
    // carry over from one test to the next.
    QSettings().clear();
    // Replacing the pointer deletes the previous test's folder with its files, so fixed names such
    // as old.log can be used without meeting leftovers.
    dir_ = std::make_unique<QTemporaryDir>();
}

void TestReceivePanelRecording::captureKeepsEveryByteWhateverTheDisplayDoes() {
    Fixture f;
    f.receiveAll("before the capture\n");
    f.platform.saveAnswers = {path("capture.bin")};
    action(f, "captureToFile")->trigger();
    QVERIFY(f.panel->recording().capturing());

    QByteArray sent;
    // Notes what was received since the capture began. The earlier line is left out on purpose, as
    // the file must not contain it.
    const auto receive = [&](const QByteArray& bytes) {
        f.receiveAll(bytes);
        sent += bytes;
    };
    receive(kText);
    f.find<CheckBox>("T_TypeSet")->click();
    receive(kBinary);
    // Stopped: the port stays open and the bytes still reach the capture, not the area.
    f.port.log.clear();
    f.find<QPushButton>("T_Stop")->click();
    // The log was emptied just before the click, so an empty log means that stopping the display
    // did not touch the port.
    QCOMPARE(f.port.log, QStringList());
    const QByteArray shownBefore = f.lines().text();
    receive(kBinary + kBinary);
    QCOMPARE(f.lines().text(), shownBefore);
    // Clearing while stopped empties the area alone; the capture must still hold what came before
    // it.
    f.find<QPushButton>("T_Clear")->click();
    receive(QByteArray(3000, '\x55'));
    QCOMPARE(f.lines().count(), 0);
    // Resumed: the held bytes are shown first, the limits applied as they go in.
    f.find<QPushButton>("T_Stop")->click();
    receive(kText);
    // Resuming takes several passes, hence the wait. The expected end is kText in hex from the
    // last letter of "one" (65) on, and it includes the 00 that the text display would leave out.
    QTRY_VERIFY_WITH_TIMEOUT(f.lines().text().endsWith("65  0D  0A  B7  A2  20  00  FF  0A  "),
                             30000);
    // Automatic clearing is still on, so the held bytes must obey its limit of 62 lines as they
    // are put in.
    QVERIFY(f.lines().count() <= 62);

    action(f, "captureToFile")->trigger();
    QVERIFY(!f.panel->recording().capturing());
    QCOMPARE(contents(path("capture.bin")), sent);
    QVERIFY(f.platform.messages.isEmpty() && f.platform.exceptions.isEmpty());
}

// More arrives while the display is stopped than it holds for resuming: the capture still
// gets every byte, the area the newest.
void TestReceivePanelRecording::displayHoldsOnlyTheNewestBytesButTheCaptureAll() {
    Fixture f;
    f.platform.saveAnswers = {path("long.bin")};
    action(f, "captureToFile")->trigger();
    f.find<QPushButton>("T_Stop")->click();
    QByteArray sent;
    // Each record is 7 + 8 + 1 = 16 bytes long, and the loop ends once the stream is larger than
    // what the panel holds back. The last 16 bytes below are therefore exactly the last record.
    for (int i = 0; sent.size() <= ReceivePanel::kHeldBytes; ++i)
        sent += "record " + QByteArray::number(i).rightJustified(8, '0') + '\n';
    f.receiveAll(sent);
    QCOMPARE(f.lines().count(), 0);
    f.find<QPushButton>("T_Stop")->click();
    QTRY_VERIFY_WITH_TIMEOUT(f.lines().text().endsWith(sent.right(16).replace("\n", "\r\n")),
                             30000);
    // The area's text must be an unbroken tail of the stream. Older bytes may be missing, but a
    // gap or a changed order within the rest would fail here.
    QVERIFY(QByteArray(sent).replace("\n", "\r\n").endsWith(f.lines().text()));
    f.panel->recording().stopCapture();
    QVERIFY(contents(path("long.bin")) == sent);
}

void TestReceivePanelRecording::existingFileIsAppendedOrReplacedAsChosen_data() {
    // The index of the button that answers the question, or -1 when the box is closed without one.
    // Closing has to act like cancelling.
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("captures");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("append") << 0 << true << QByteArray("old|new");
    QTest::newRow("replace") << 1 << true << QByteArray("new");
    QTest::newRow("cancel") << 2 << false << QByteArray("old|");
    QTest::newRow("box closed") << -1 << false << QByteArray("old|");
}

void TestReceivePanelRecording::existingFileIsAppendedOrReplacedAsChosen() {
    QFETCH(int, choice);
    QFETCH(bool, captures);
    QFETCH(QByteArray, expected);
    Fixture f;
    writeFile(path("old.log"), "old|");
    f.platform.saveAnswers = {path("old.log")};
    f.platform.choiceAnswers = {choice};
    action(f, "captureToFile")->trigger();
    QCOMPARE(f.platform.questions.size(), 1);
    QVERIFY(f.platform.questions.front().contains(path("old.log")));
    QCOMPARE(f.panel->recording().capturing(), captures);
    f.receiveAll("new");
    // Also called in the rows where no capture was started; there it must leave the file as it is.
    f.panel->recording().stopCapture();
    QCOMPARE(contents(path("old.log")), expected);

    // A new file is not asked about.
    f.platform.saveAnswers = {path("new.log")};
    action(f, "captureToFile")->trigger();
    // The count stays at the one question asked about old.log.
    QCOMPARE(f.platform.questions.size(), 1);
    QVERIFY(f.panel->recording().capturing());
}

void TestReceivePanelRecording::captureStateIsShownOnTheCaptionAndInTooltips() {
    Fixture f;
    // Kept to check that the capture state is added on a line below the area's own tooltip, and
    // that the tooltip is restored exactly when the capture ends.
    const QString areaTip = f.view()->toolTip();
    QVERIFY(areaTip.contains("右键菜单"));
    QCOMPARE(caption(f), "接收区:");
    QCOMPARE(action(f, "captureToFile")->text(), "记录到文件…");

    f.platform.saveAnswers = {path("shown.log")};
    action(f, "captureToFile")->trigger();
    QCOMPARE(caption(f), "接收区●");
    QCOMPARE(action(f, "captureToFile")->text(), "停止记录到文件");
    f.receiveAll(QByteArray(1234, 'x'));
    const QString state = QString("正在记录到文件 %1,已写入 1234 字节").arg(path("shown.log"));
    // The byte count follows with a delay, so the check is retried until all 1234 bytes are
    // reported as written.
    QTRY_COMPARE(f.find<QLabel>("Label6")->toolTip(), state);
    QCOMPARE(f.view()->toolTip(), areaTip + '\n' + state);

    action(f, "captureToFile")->trigger();
    QCOMPARE(caption(f), "接收区:");
    QCOMPARE(f.find<QLabel>("Label6")->toolTip(), QString());
    QCOMPARE(f.view()->toolTip(), areaTip);
}

void TestReceivePanelRecording::writeFailureIsShownOnceAndReceivingGoesOn() {
    Fixture f;
    // On Linux this device can be opened, but writes to it fail with "No space left on device".
    // The capture therefore starts normally and fails only when data is written out.
    f.platform.saveAnswers = {"/dev/full"};
    action(f, "captureToFile")->trigger();
    QVERIFY(f.platform.questions.isEmpty()); // a device is not asked about
    QVERIFY(f.panel->recording().capturing());
    f.receiveAll("first\n");
    QTRY_COMPARE(f.platform.messages.size(), 1);
    QVERIFY2(f.platform.messages.front().startsWith("记录到文件|") &&
                 f.platform.messages.front().contains("/dev/full") &&
                 f.platform.messages.front().contains("No space left on device"),
             qPrintable(f.platform.messages.front()));
    // A failed write ends the capture, and the caption and the menu text go back with it.
    QVERIFY(!f.panel->recording().capturing());
    QCOMPARE(caption(f), "接收区:");
    QCOMPARE(action(f, "captureToFile")->text(), "记录到文件…");

    f.receiveAll("second\n");
    QCOMPARE(f.lines().text(), QByteArray("first\r\nsecond\r\n"));
    // Two flush periods are long enough for a second failure to be reported if writing were still
    // being tried.
    QTest::qWait(CaptureWriter::kFlushMs * 2);
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY(f.platform.exceptions.isEmpty());
}

void TestReceivePanelRecording::timestampsShowEachLinesArrivalAndAreSavedOnlyWhenAsked() {
    Fixture f;
    std::atomic<qint64> now =
        QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30, 400)).toMSecsSinceEpoch();
    f.session.setClock([&now] { return now.load(); });
    // Taken before the timestamps are turned on, as the gutter beside the text takes its room from
    // the wrap width.
    const int width = f.lines().wrapWidth();
    action(f, "timestamps")->trigger();
    QVERIFY(f.view()->timestampsShown());
    QVERIFY(!f.view()->findChild<QWidget*>("timestampGutter")->isHidden());
    // The text wraps in the width left beside the times.
    QVERIFY(f.lines().wrapWidth() < width);

    f.receiveAll("alpha\nbe");
    // The line begun with "be" keeps the time of its first byte: "ta" comes at 10:20:31.650, yet
    // beta is stamped 10:20:30.400. After another 60 s gamma starts at 10:21:31.650.
    now += 1250;
    f.receiveAll("ta\n");
    now += 60'000;
    f.receiveAll("gamma");
    QCOMPARE(f.lines().text(), QByteArray("alpha\r\nbeta\r\ngamma"));

    // One answer for each of the two dialogs, in this order. "stamped" has no extension and is
    // saved as stamped.txt.
    f.platform.saveAnswers = {path("plain.txt"), path("stamped")};
    f.find<QPushButton>("T_SaveAs")->click();
    action(f, "saveWithTimestamps")->trigger();
    QCOMPARE(contents(path("plain.txt")), QByteArray("alpha\r\nbeta\r\ngamma"));
    QCOMPARE(contents(path("stamped.txt")),
             QByteArray("[10:20:30.400] alpha\r\n[10:20:30.400] beta\r\n[10:21:31.650] gamma"));
    // Saving with timestamps leaves Save's own file name alone.
    f.platform.saveAnswers.clear();
    f.find<QPushButton>("T_Save")->click();
    QCOMPARE(f.platform.dialogProposals.size(), 2);
}

// The same stream with lines longer than the area, saved by Save: timestamps change what is
// shown, never what is saved.
void TestReceivePanelRecording::savedTextIsTheSameWithTimestampsOnOrOff() {
    QByteArray stream;
    // Lengths run from 0 to 119 letters, so that empty lines, short ones and ones that wrap all
    // occur. The GB character at the end can then fall on a wrap.
    for (int i = 0; i < 40; ++i)
        stream += QByteArray(i * 7 % 120, char('a' + i % 26)) + "\xB7\xA2\r\n";
    QList<QByteArray> saved;
    QList<int> counts;
    for (const bool stamped : {false, true}) {
        Fixture f;
        f.find<CheckBox>("T_AutoClear")->setChecked(false);
        // Set before the bytes arrive, so they are wrapped at the width under test. It is set in
        // both rounds because the settings are cleared before the test, not between its rounds.
        f.panel->recording().setTimestampsShown(stamped);
        f.receiveAll(stream);
        counts << f.lines().count();
        const QString file = path(stamped ? "on.txt" : "off.txt");
        f.platform.saveAnswers = {file};
        f.find<QPushButton>("T_SaveAs")->click();
        saved << contents(file);
    }
    QVERIFY(counts[1] > counts[0]); // narrower: more displayed lines
    // The file grows by one carriage return for each received line feed and by nothing else: the
    // breaks made by wrapping are not written.
    QCOMPARE(saved[0].size(), QByteArray(stream).replace("\n", "\r\n").size());
    QVERIFY(saved[0] == saved[1]);
}

// A frame starts when the silence is at least the chosen gap. With 20 ms, 03 comes after 19 ms and
// stays on the line, 04 comes after exactly 20 ms and starts the next, at 1,000,000 + 19 + 20 =
// 1,000,039. The tick after each receive matters, because the bytes must be taken in before the
// clock moves on.
void TestReceivePanelRecording::silenceStartsAFrameInTheItemDisplays() {
    Fixture f;
    std::atomic<qint64> now = 1'000'000;
    f.session.setClock([&now] { return now.load(); });
    frameGap(f, "20 ms")->trigger();
    f.find<CheckBox>("T_TypeSet")->click();
    f.receiveAndTick("\x01\x02");
    now += 19;
    f.receiveAndTick("\x03");
    now += 20;
    f.receiveAndTick("\x04");
    now += 500;
    f.receiveAndTick("\x05");
    QCOMPARE(f.lineBytes(), (QList<QByteArray>{"01  02  03  ", "04  ", "05  "}));
    QCOMPARE(f.lines().line(1).time, qint64(1'000'039));
    QCOMPARE(f.lines().line(2).time, qint64(1'000'539));

    // The text display is divided by line feeds only.
    f.find<CheckBox>("T_TypeSet")->click();
    now += 500;
    f.receiveAndTick("A");
    QCOMPARE(f.lineBytes().last(), QByteArray("05  A"));

    // With the gap off, even 500 ms of silence in the item display adds no line, so the count
    // stays at three.
    frameGap(f, "关")->trigger();
    f.find<CheckBox>("T_TypeSet")->click();
    now += 500;
    f.receiveAndTick("\x06");
    QCOMPARE(f.lines().count(), 3);
}

void TestReceivePanelRecording::typedFrameGap() {
    Fixture f;
    QAction* custom = frameGap(f, "自定义");
    // The first prompt is answered with 37, the second is cancelled.
    f.platform.numberAnswers = {37, std::nullopt};
    custom->trigger();
    QCOMPARE(custom->text(), "自定义(37 ms)…");
    QVERIFY(custom->isChecked());
    // Cancelled: the typed value stays.
    frameGap(f, "5 ms")->trigger();
    QVERIFY(!custom->isChecked());
    // Triggering the entry opens the prompt again. Cancelling must put the check mark back on the
    // gap in force before, here 5 ms, and leave 37 as the typed value.
    custom->trigger();
    QVERIFY(frameGap(f, "5 ms")->isChecked());
    QCOMPARE(f.platform.questions.size(), 2);

    std::atomic<qint64> now = 0;
    f.session.setClock([&now] { return now.load(); });
    f.platform.numberAnswers = {37};
    custom->trigger();
    f.find<CheckBox>("T_TypeSet")->click();
    f.receiveAndTick("\x01");
    // One millisecond below the typed gap keeps 02 in the first frame; the full 37 ms puts 03 in a
    // new one.
    now += 36;
    f.receiveAndTick("\x02");
    now += 37;
    f.receiveAndTick("\x03");
    QCOMPARE(f.lineBytes(), (QList<QByteArray>{"01  02  ", "03  "}));
}

void TestReceivePanelRecording::choicesAreRememberedButCaptureIsNot() {
    {
        // This fixture is destroyed with its capture still running, so the next one would pick the
        // capture up if that state were stored along with the choices.
        Fixture f;
        action(f, "timestamps")->trigger();
        frameGap(f, "50 ms")->trigger();
        f.platform.saveAnswers = {path("kept.log")};
        action(f, "captureToFile")->trigger();
        QVERIFY(f.panel->recording().capturing());
    }
    Fixture f;
    QVERIFY(action(f, "timestamps")->isChecked());
    QVERIFY(f.view()->timestampsShown());
    QVERIFY(frameGap(f, "50 ms")->isChecked());
    QVERIFY(!f.panel->recording().capturing());
    // The next capture proposes the file chosen last.
    action(f, "captureToFile")->trigger();
    // This fixture has shown no other dialog, so the proposed name can come only from the stored
    // settings.
    QCOMPARE(f.platform.dialogProposals.last(), path("kept.log"));
    // The specified controls start as specified.
    QVERIFY(f.find<CheckBox>("T_AutoClear")->isChecked());
    QVERIFY(!f.find<CheckBox>("T_TypeSet")->isChecked());
}

QTEST_MAIN(TestReceivePanelRecording)
#include "tst_receive_panel_recording.moc"
