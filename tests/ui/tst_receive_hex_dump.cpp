// SPDX-License-Identifier: GPL-3.0-or-later
// The hex dump view in the receive area: chosen from its menu beside the controls' Hex and Dec,
// its row width, the copies of selected bytes, the frames with their marks, saving.
#include "core/receive/hex_dump_row.h"
#include "receive_panel_fixture.h"
#include "test_files.h"
#include "ui/controls/check_box.h"
#include "ui/receive/receive_choices.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

using Fixture = ReceivePanelFixture;

// Opens the area's right-click menu, runs use on it and closes it.
template <typename Use> void withMenu(Fixture& f, Use&& use) {
    // The event is sent straight to the viewport, so no mouse press comes before it that could
    // move the text cursor or drop the selection that copyAs relies on.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                            f.view()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(f.view()->viewport(), &click);
    QMenu* menu = nullptr;
    // The assignment is the condition itself, tried again until a menu is the active popup. On a
    // timeout the macro returns from withMenu alone: use is not run, the failure is recorded and
    // the calling test goes on.
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    use(*menu);
    // Triggering an action from code leaves its menu open, so it is closed here; otherwise the
    // next withMenu could pick up this popup as the active one.
    menu->close();
}

QAction* hexDumpEntry(QMenu& menu) {
    auto* entry = menu.findChild<QAction*>("hexDump");
    // The callers use the result unchecked, so a missing entry ends the whole test program here
    // instead of crashing on a null pointer.
    if (!entry)
        qFatal("no Hex+ASCII entry");
    return entry;
}

// setChecked gives the entry a state where trigger would flip it. If the entry already has that
// state, no signal is sent and nothing changes.
void chooseHexDump(Fixture& f, bool on) {
    withMenu(
        f, [on](QMenu& menu) { hexDumpEntry(menu)->setChecked(on); });
}

void chooseRowBytes(Fixture& f, int rowBytes) {
    withMenu(
        f,
        [rowBytes](QMenu& menu) {
            // The entries' texts are compared with the bare number, such as "8". A width the menu
            // does not offer triggers nothing and fails nothing here; the caller's check of the
            // rows has to show it.
            for (QAction* width : menu.findChild<QMenu*>("hexDumpRowBytes")->actions())
                if (width->text() == QString::number(rowBytes))
                    width->trigger();
        });
}

// Copies the selection in the form whose entry is at index in the copy menu; gives the
// clipboard's text.
QString copyAs(Fixture& f, int index) {
    // Emptied first, so that a copy that does nothing gives an empty text and not the form copied
    // before it.
    QApplication::clipboard()->clear();
    withMenu(f, [index](QMenu& menu) {
        QMenu* copies = menu.findChild<QMenu*>("copyBytes");
        // A failure here returns from the lambda alone; withMenu still closes the menu and copyAs
        // gives an empty text.
        QVERIFY(copies->isEnabled());
        copies->actions().at(index)->trigger();
    });
    return QApplication::clipboard()->text();
}

// Selects the columns from `from` up to `to` of the text line starting at the block.
void select(Fixture& f, int block, int from, int to) {
    // The document is brought up to date first, as block numbers and positions are taken from what
    // it shows.
    f.view()->showChanges();
    const int start = f.view()->document()->findBlockByNumber(block).position();
    QTextCursor cursor(f.view()->document());
    // With from equal to to, the anchor and the position coincide, which leaves nothing selected.
    cursor.setPosition(start + from);
    cursor.setPosition(start + to, QTextCursor::KeepAnchor);
    f.view()->setTextCursor(cursor);
}

// Splitting at the line feed leaves the carriage return on every line but the last, hence the "\r"
// added to the expected rows. The last row has no line end.
QList<QByteArray> savedLines(const QByteArray& text) {
    return text.split('\n');
}

} // namespace

class TestReceiveHexDump : public QObject {
    Q_OBJECT
  private slots:
    // Runs before every test function and data row, so no choice remembered by one reaches the
    // next.
    void init() { QSettings().clear(); }
    void aViewBesideTheControlsWhoseChoicesStayAsTheyWere();
    void rowWidthChosenAndRemembered();
    void copiesOfTheSelection_data();
    void copiesOfTheSelection();
    void framesStartRowsWithTheirMarksAndSaveAsShownWithoutThem();
};

void TestReceiveHexDump::aViewBesideTheControlsWhoseChoicesStayAsTheyWere() {
    Fixture f;
    auto* formatted = f.find<CheckBox>("T_TypeSet");
    auto* hex = f.find<RadioButton>("T_Type_Hex");
    chooseHexDump(f, true);
    QCOMPARE(f.panel->format(), DisplayFormat::HexDump);
    QVERIFY(!formatted->isChecked());
    QVERIFY(hex->isChecked() && !hex->isEnabled());
    withMenu(f, [](QMenu& menu) { QVERIFY(hexDumpEntry(menu)->isChecked()); });

    f.receiveAll("Hello, board\r\n\x01\x02");
    QCOMPARE(f.lines().text(), HexDump::row(0, "Hello, board\r\n\x01\x02", 16));
    QTRY_VERIFY(f.shownBlocks().join("").startsWith("00000000  48 65 6C 6C 6F 2C 20 62  "));
    f.receiveAll("\x7F!");
    // The first 16 bytes, CR LF included, fill one row exactly. The next byte therefore opens a
    // row at offset 16, and the line end between the two appears with it.
    QCOMPARE(f.lines().text(), HexDump::row(0, "Hello, board\r\n\x01\x02", 16) + "\r\n" +
                                   HexDump::row(16, "\x7F!", 16));

    // Unchecked, the view is the one the controls choose; the controls' clicks leave the dump.
    chooseHexDump(f, false);
    QCOMPARE(f.panel->format(), DisplayFormat::Text);
    chooseHexDump(f, true);
    // The click ticks the box, and since the Hex choice was kept during the dump, the format
    // becomes Hex and not Text.
    formatted->click();
    QCOMPARE(f.panel->format(), DisplayFormat::Hex);
    withMenu(f, [](QMenu& menu) { QVERIFY(!hexDumpEntry(menu)->isChecked()); });
    // The entry is already unchecked, so this must leave the Hex view alone.
    chooseHexDump(f, false);
    QCOMPARE(f.panel->format(), DisplayFormat::Hex);
    QCOMPARE(f.platform.exceptions, QStringList());
}

void TestReceiveHexDump::rowWidthChosenAndRemembered() {
    {
        Fixture f;
        chooseHexDump(f, true);
        chooseRowBytes(f, 8);
        f.receiveAll("0123456789");
        QCOMPARE(
            savedLines(f.lines().text()),
            (QList<QByteArray>{HexDump::row(0, "01234567", 8) + "\r", HexDump::row(8, "89", 8)}));
        // Read while the first fixture is still alive: the width is stored when chosen, not when
        // the window goes.
        QCOMPARE(ReceiveChoices::load().hexDumpRowBytes, 8);
    }
    // The first fixture is gone by now, so this one can know the width of 8 from the settings
    // alone.
    Fixture f;
    chooseHexDump(f, true);
    withMenu(f, [](QMenu& menu) {
        QStringList checked;
        for (QAction* width : menu.findChild<QMenu*>("hexDumpRowBytes")->actions())
            if (width->isChecked())
                checked << width->text();
        QCOMPARE(checked, QStringList{"8"});
    });
    f.receiveAll(QByteArray(9, 'x'));
    QCOMPARE(f.lines().count(), 2);
    // Nine bytes at width 8 left a row of one byte open at offset 8. Offsets count the bytes
    // received, whatever the width: the next row starts at 9, and the one after 32 more bytes at
    // 41.
    chooseRowBytes(f, 32);
    f.receiveAll(QByteArray(33, 'y'));
    // The row under way ends with the change; the next rows have the new width.
    QCOMPARE(savedLines(f.lines().text()).mid(2),
             (QList<QByteArray>{HexDump::row(9, QByteArray(32, 'y'), 32) + "\r",
                                HexDump::row(41, "y", 32)}));
}

void TestReceiveHexDump::copiesOfTheSelection_data() {
    QTest::addColumn<bool>("hexDump");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // The expected texts stand in the order of the copy menu's entries, because their position in
    // this list is the index given to copyAs.
    QTest::addColumn<QStringList>("copies");

    // "00000000  01 03 41 FF  ..." in the dump; "01  03  41  FF  " in Hex.
    QTest::newRow("bytes of the dump's hexadecimal column")
        << true << 10 << 15 << QStringList{"01 03", "{0x01, 0x03}", "b'\\x01\\x03'"};
    QTest::newRow("nothing selected: every byte shown")
        << true << 0 << 0
        << QStringList{"01 03 41 FF", "{0x01, 0x03, 0x41, 0xFF}", "b'\\x01\\x03\\x41\\xff'"};
    // Each item of the Hex view takes four columns, so columns 4 to 14 run from the 03 to the end
    // of the FF. In the dump a byte takes three, starting at column 10.
    QTest::newRow("items of the Hex view")
        << false << 4 << 14 << QStringList{"03 41 FF", "{0x03, 0x41, 0xFF}", "b'\\x03\\x41\\xff'"};
}

void TestReceiveHexDump::copiesOfTheSelection() {
    QFETCH(bool, hexDump);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, copies);
    Fixture f;
    if (hexDump)
        chooseHexDump(f, true);
    else
        f.find<CheckBox>("T_TypeSet")->click();
    f.receiveAll(QByteArray::fromHex("010341FF"));
    // Selected once for all the copies, so the selection has to outlast the menu opening and
    // closing.
    select(f, 0, from, to);
    for (int i = 0; i < copies.size(); ++i)
        QCOMPARE(copyAs(f, i), copies[i]);
}

// A frame of 24 bytes takes two rows and one mark, beside its first; the rows of the frames
// after it start at offset 0. (In the text view, before, the copies are not offered.)
void TestReceiveHexDump::framesStartRowsWithTheirMarksAndSaveAsShownWithoutThem() {
    Fixture f;
    qint64 now = QDateTime(QDate(2026, 12, 14), QTime(9, 0, 0, 0)).toMSecsSinceEpoch();
    f.session.setClock([&now] { return now; });
    withMenu(f, [](QMenu& menu) { QVERIFY(!menu.findChild<QMenu*>("copyBytes")->isEnabled()); });
    QMenu& frames = *f.view()->findChild<QMenu*>("frameGaps");
    for (QAction* gap : frames.actions())
        if (gap->text() == "20 ms")
            gap->trigger();
    // This menu is not opened on the screen, so its signal is emitted by hand to have the entries
    // prepared before one is chosen.
    emit frames.aboutToShow();
    for (QAction* entry : frames.actions())
        if (entry->menu() && entry->text().startsWith(QString::fromUtf8("帧校验")))
            for (QAction* check : entry->menu()->actions())
                if (check->text().startsWith("CRC-16/MODBUS"))
                    check->trigger();
    chooseHexDump(f, true);

    const QByteArray good = QByteArray::fromHex("01030000000AC5CD");
    const QByteArray bad = QByteArray::fromHex("01030000000AC5CE");
    // Each 8-byte part would hold alone, but they arrive in one read as a single frame of 24
    // bytes. The CRC is then taken over the whole, does not match, and the frame gets ✗.
    f.receiveAndTick(good + good.first(8) + good);
    now += 100;
    f.receiveAndTick(bad);
    now += 100;
    f.receiveAndTick("\x01");
    QStringList marks;
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            // The lambda runs again at every try, so the marks of the try before must go. The
            // second row of the long frame shares its time with the first and gives an empty
            // string.
            marks.clear();
            for (int i = 0; i < f.lines().count(); ++i)
                if (f.lines().startsTextLine(i))
                    marks << (f.lines().firstOfItsTime(i)
                                  ? f.view()->lineNote(f.lines().line(i).time)
                                  : QString());
            return marks;
        }(),
        QStringList({"✗", "", "✗", "✗"}), 30000);

    QTemporaryDir dir;
    f.platform.saveAnswers = {dir.filePath("dump.txt")};
    f.find<QPushButton>("T_SaveAs")->click();
    QCOMPARE(savedLines(contents(dir.filePath("dump.txt"))),
             (QList<QByteArray>{HexDump::row(0, (good + good).first(16), 16) + "\r",
                                HexDump::row(16, good, 16) + "\r", HexDump::row(0, bad, 16) + "\r",
                                HexDump::row(0, "\x01", 16)}));
    QCOMPARE(f.platform.exceptions, QStringList());
}

QTEST_MAIN(TestReceiveHexDump)
#include "tst_receive_hex_dump.moc"
