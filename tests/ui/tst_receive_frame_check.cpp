// SPDX-License-Identifier: GPL-3.0-or-later
// The check of received frames: marks beside each frame, the tooltip's counts, Modbus RTU.
#include "receive_panel_fixture.h"
#include "test_files.h"
#include "ui/controls/check_box.h"
#include "ui/receive/frame_check.h"
#include "ui/receive/receive_recording.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QHelpEvent>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

namespace {

using Fixture = ReceivePanelFixture;

QMenu& framesMenu(Fixture& f) {
    return *f.view()->findChild<QMenu*>("frameGaps");
}

QAction* entry(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text().startsWith(text))
            return action;
    qFatal("no entry %s", qPrintable(text));
}

// Chooses an entry of the frames menu's "帧校验" as the menu opens.
void chooseCheck(Fixture& f, const QString& text) {
    emit framesMenu(f).aboutToShow();
    entry(*entry(framesMenu(f), QString::fromUtf8("帧校验"))->menu(), text)->trigger();
}

// The note beside each line that starts a line of text.
QStringList notes(Fixture& f) {
    QStringList shown;
    for (int i = 0; i < f.lines().count(); ++i)
        if (f.lines().startsTextLine(i))
            shown << f.view()->lineNote(f.lines().line(i).time);
    return shown;
}

} // namespace

class TestReceiveFrameCheck : public QObject {
    Q_OBJECT
  private slots:
    void init() { QSettings().clear(); }
    void framesMarkedCountedAndSavedWithTheTimes();
    void modbusRtu();
    void checkedInTheHexAndDecimalDisplaysOnly();
    void readingsWholeBesideTheirFramesAndInTheTooltip();
    void remembered();
};

void TestReceiveFrameCheck::framesMarkedCountedAndSavedWithTheTimes() {
    Fixture f;
    qint64 now = QDateTime(QDate(2026, 12, 14), QTime(9, 0, 0, 0)).toMSecsSinceEpoch();
    f.session.setClock([&now] { return now; });
    entry(framesMenu(f), "20 ms")->trigger();
    f.find<CheckBox>("T_TypeSet")->click(); // hex
    chooseCheck(f, "CRC-16/MODBUS");
    QVERIFY(f.view()->toolTip().contains(QString::fromUtf8("✓ 0 帧, ✗ 0 帧")));

    // A good frame read in two parts, a bad one, one shorter than its CRC.
    f.receiveAndTick(QByteArray::fromHex("0103000000"));
    now += 5;
    f.receiveAndTick(QByteArray::fromHex("0AC5CD"));
    now += 100;
    f.receiveAndTick(QByteArray::fromHex("01030000000AC5CE"));
    now += 100;
    f.receiveAndTick(QByteArray::fromHex("01"));
    // The last frame is checked once the silence after it is over.
    QTRY_COMPARE_WITH_TIMEOUT(notes(f), QStringList({"✓", "✗", "✗"}), 30000);
    QVERIFY(f.view()->toolTip().contains(QString::fromUtf8("✓ 1 帧, ✗ 2 帧")));
    QVERIFY(!f.view()->findChild<QWidget*>("timestampGutter")->isHidden());

    // The marks are no part of the bytes: Save writes what was received; saving with the times
    // writes the marks after them.
    QTemporaryDir dir;
    f.platform.saveAnswers = {dir.filePath("plain.txt"), dir.filePath("stamped.txt")};
    f.find<QPushButton>("T_SaveAs")->click();
    f.panel->findChild<QAction*>("saveWithTimestamps")->trigger();
    QCOMPARE(contents(dir.filePath("plain.txt")),
             "01  03  00  00  00  0A  C5  CD  \r\n01  03  00  00  00  0A  C5  CE  \r\n01  ");
    // The area reads GB, which has no ✓ or ✗: the nearest marks it has.
    // The area reads GB, which has no ✓ or ✗: the file has the nearest marks it has, √ and ×.
    QCOMPARE(contents(dir.filePath("stamped.txt")),
             "[09:00:00.000] \xA1\xCC 01  03  00  00  00  0A  C5  CD  \r\n"
             "[09:00:00.105] \xA1\xC1 01  03  00  00  00  0A  C5  CE  \r\n"
             "[09:00:00.205] \xA1\xC1 01  ");
    f.view()->setTextEncoding(TextEncoding::Utf8);
    f.platform.saveAnswers = {dir.filePath("utf8.txt")};
    f.panel->findChild<QAction*>("saveWithTimestamps")->trigger();
    QVERIFY(contents(dir.filePath("utf8.txt")).startsWith("[09:00:00.000] \xE2\x9C\x93 01  03"));

    // Clearing the area starts the counts again.
    f.find<QPushButton>("T_Clear")->click();
    QVERIFY(f.view()->toolTip().contains(QString::fromUtf8("✓ 0 帧, ✗ 0 帧")));
    QCOMPARE(f.platform.messages, QStringList());
    QCOMPARE(f.platform.exceptions, QStringList());
}

void TestReceiveFrameCheck::modbusRtu() {
    Fixture f;
    qint64 now = 1'000'000;
    f.session.setClock([&now] { return now; });
    f.find<CheckBox>("T_TypeSet")->click();
    LineSettings settings;
    settings.parity = Parity::Even; // 9600 8E1: 3.5 characters of 11 bits, 4.01 ms
    f.session.setLineSettings(settings);
    const int width = f.lines().wrapWidth();
    entry(framesMenu(f), "Modbus RTU")->trigger();

    QCOMPARE(f.panel->recording().frameGapMs(), 5);
    QCOMPARE(f.panel->frameCheck().checker().checksum().key(), "CRC-16/MODBUS");
    QVERIFY(f.lines().wrapWidth() < width); // the readings take room beside the text
    emit framesMenu(f).aboutToShow();
    QVERIFY(entry(*entry(framesMenu(f), QString::fromUtf8("帧校验"))->menu(), "CRC-16/MODBUS")
                ->isChecked());

    f.receiveAndTick(QByteArray::fromHex("01030000000AC5CD"));
    now += 30;
    f.receiveAndTick(QByteArray::fromHex("01030400010002"));
    now += 3;
    f.receiveAndTick(QByteArray::fromHex("2A32"));
    now += 30;
    f.receiveAndTick(QByteArray::fromHex("018302C0F1"));
    QTRY_COMPARE_WITH_TIMEOUT(
        notes(f),
        QStringList({QString::fromUtf8("✓ 从站 1 读保持寄存器 起始 0 数量 10"),
                     QString::fromUtf8("✓ 从站 1 读保持寄存器 应答 4 字节: 1, 2"),
                     QString::fromUtf8("✓ 从站 1 读保持寄存器 异常 02 非法数据地址")}),
        30000);

    // Faster lines end a frame after 1.75 ms, counted in whole milliseconds.
    settings.baudRate = 115200;
    f.session.setLineSettings(settings);
    QCOMPARE(f.panel->recording().frameGapMs(), 2);

    // Off, the readings go; the check stays.
    entry(framesMenu(f), "Modbus RTU")->trigger();
    QCOMPARE(notes(f), QStringList({"✓", "✓", "✓"}));
    QCOMPARE(f.lines().wrapWidth() < width, true);
    QCOMPARE(f.platform.exceptions, QStringList());
}

// In the text display a frame has no line of its own: nothing is checked there and no strip
// is shown. The hexadecimal and decimal displays check the frames that arrive.
void TestReceiveFrameCheck::checkedInTheHexAndDecimalDisplaysOnly() {
    Fixture f;
    qint64 now = 1'000'000;
    f.session.setClock([&now] { return now; });
    entry(framesMenu(f), "Modbus RTU")->trigger();
    const QWidget* strip = f.view()->findChild<QWidget*>("timestampGutter");
    QVERIFY(strip->isHidden());
    const int textWidth = f.lines().wrapWidth();

    // A UTF-8 log line, then a frame that would hold: neither is taken in the text display.
    f.receiveAndTick("uJ\xE6\xB8\xA9\xE5\xBA\xA6 25\r\n");
    QVERIFY(!f.panel->frameCheck().checker().frameUnderWay());
    now += 30;
    f.receiveAndTick(QByteArray::fromHex("01030000000AC5CD"));
    QVERIFY(!f.panel->frameCheck().checker().frameUnderWay());
    QCOMPARE(f.panel->frameCheck().checker().good() + f.panel->frameCheck().checker().bad(), 0);
    QCOMPARE(f.lines().wrapWidth(), textWidth);

    // Hex: the next frame is checked and read beside its line.
    f.find<CheckBox>("T_TypeSet")->click();
    QVERIFY(!strip->isHidden());
    QVERIFY(f.lines().wrapWidth() < textWidth);
    now += 30;
    f.receiveAndTick(QByteArray::fromHex("01030000000AC5CD"));
    QVERIFY(f.panel->frameCheck().checker().frameUnderWay());
    const QString request = QString::fromUtf8("✓ 从站 1 读保持寄存器 起始 0 数量 10");
    QTRY_COMPARE_WITH_TIMEOUT(notes(f).last(), request, 30000);
    QCOMPARE(notes(f).count(request), 1);

    // Decimal as well.
    f.find<RadioButton>("T_Type_Dec")->click();
    now += 30;
    f.receiveAndTick(QByteArray::fromHex("01030400010002"
                                         "2A32"));
    const QString response = QString::fromUtf8("✓ 从站 1 读保持寄存器 应答 4 字节: 1, 2");
    QTRY_COMPARE_WITH_TIMEOUT(notes(f).last(), response, 30000);

    // Back in the text display, the strip and its marks go.
    f.find<CheckBox>("T_TypeSet")->click();
    QVERIFY(strip->isHidden());
    QCOMPARE(f.lines().wrapWidth(), textWidth);
    QCOMPARE(notes(f).count(QString()), notes(f).size());
    now += 30;
    f.receiveAndTick(QByteArray::fromHex("01030000000AC5CD"));
    QVERIFY(!f.panel->frameCheck().checker().frameUnderWay());
    QCOMPARE(f.platform.exceptions, QStringList());
}

// Each reading wraps beside its frame, in a strip that follows the area's width, and shows
// whole, the register values included; hovering the strip shows it in a tooltip too.
void TestReceiveFrameCheck::readingsWholeBesideTheirFramesAndInTheTooltip() {
    Fixture f;
    qint64 now = 1'000'000;
    f.session.setClock([&now] { return now; });
    f.find<CheckBox>("T_TypeSet")->click();
    entry(framesMenu(f), "Modbus RTU")->trigger();
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));

    f.receiveAndTick(QByteArray::fromHex("01030000000AC5CD"));
    now += 30;
    f.receiveAndTick(QByteArray::fromHex("010314"
                                         "00010002012C0FA0C350000600070008000900"
                                         "0A"
                                         "B738"));
    now += 30;
    f.receiveAndTick(QByteArray::fromHex("010600011234D57D"));
    const QString response = QString::fromUtf8("✓ 从站 1 读保持寄存器 应答 20 字节: 1, 2, 300, "
                                               "4000, 50000, 6, 7, 8, 9, 10");
    QTRY_VERIFY_WITH_TIMEOUT(notes(f).size() == 3 && notes(f).last().startsWith(QString::fromUtf8(
                                                         "✓ 从站 1 写单个寄存器")),
                             30000);
    QCOMPARE(notes(f)[1], response);
    f.view()->showChanges();
    const auto withoutSpaces = [](QString text) { return text.remove(u' '); };
    int responseLine = -1;
    for (int line = 0; line < f.lines().count(); ++line) {
        const QStringList rows = f.view()->noteRows(line);
        if (rows.isEmpty())
            continue;
        const QString note = f.view()->lineNote(f.lines().line(line).time);
        QCOMPARE(withoutSpaces(rows.join(QString())), withoutSpaces(note));
        if (note == response)
            responseLine = line;
    }
    QVERIFY(responseLine >= 0);
    // At the window's first width the response's reading takes a second row, beside the
    // frame's own second line.
    QCOMPARE(f.view()->noteRows(responseLine).size(), 2);
    QVERIFY(!f.lines().startsTextLine(responseLine + 1));

    // Hovering the reading's second row shows it whole.
    QWidget* strip = f.view()->findChild<QWidget*>("timestampGutter");
    const QTextBlock block = f.view()->document()->findBlockByNumber(responseLine + 1);
    const QPoint second(4, f.view()->cursorRect(QTextCursor(block)).center().y());
    QCOMPARE(f.view()->noteAt(second.y()), response);
    QHelpEvent hover(QEvent::ToolTip, second, strip->mapToGlobal(second));
    QApplication::sendEvent(strip, &hover);
    QTRY_COMPARE(QToolTip::text(), response);
    // Below the last reading's rows there is none.
    QCOMPARE(f.view()->noteAt(f.view()->viewport()->height() - 2), QString());

    // A wider area gives the strip more room: the reading fits in one row.
    const int stripWidth = strip->width();
    f.view()->setGeometry(129, 0, 1200, 324);
    QTRY_VERIFY(strip->width() > stripWidth);
    f.view()->showChanges();
    QStringList readings;
    for (int line = 0; line < f.lines().count(); ++line)
        readings << f.view()->noteRows(line);
    QCOMPARE(readings.size(), 3);
    QCOMPARE(readings[1], response);
    QCOMPARE(f.platform.exceptions, QStringList());
}

void TestReceiveFrameCheck::remembered() {
    {
        Fixture f;
        entry(framesMenu(f), "Modbus RTU")->trigger();
        chooseCheck(f, QString::fromUtf8("高低字节互换"));
    }
    Fixture next;
    QVERIFY(entry(framesMenu(next), "Modbus RTU")->isChecked());
    QCOMPARE(next.panel->frameCheck().checker().checksum().key(), "CRC-16/MODBUS");
    QVERIFY(next.panel->frameCheck().checker().turnedRound());
    QCOMPARE(next.panel->recording().frameGapMs(), 4); // 9600 8N1: 3.65 ms

    // "无" turns the check off and takes the strip away.
    chooseCheck(next, QString::fromUtf8("无"));
    QVERIFY(!next.panel->frameCheck().checker().checking());
    QVERIFY(next.view()->findChild<QWidget*>("timestampGutter")->isHidden());
    QVERIFY(!next.view()->toolTip().contains(QString::fromUtf8("帧校验")));
}

QTEST_MAIN(TestReceiveFrameCheck)
#include "tst_receive_frame_check.moc"
