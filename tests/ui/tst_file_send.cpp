/*
 * Loads files into the send area through the open dialog and steps the send by hand, with a fake
 * port and a clock the test moves. Send_Files starts and stops Timer2; each position that falls
 * due moves FilePos on by one and sends the byte there, except that CR and LF use up a position
 * and send nothing. A tick that finds FilePos past the end closes the send and puts it back to 1.
 * FilePos otherwise outlives stops, new loads and leaving file mode, so many tests check where the
 * next start begins.
 */
#include "core/send/send_area_text.h"
#include "send_fixture.h"

#include <QTest>

namespace {

// n bytes without line breaks, each telling its 1-based position: "abc...zabc...".
QByteArray numbered(int n) {
    // The letters repeat every 26 bytes: position 40 has i = 39, and 39 % 26 = 13 gives 'n'.
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes.append(char('a' + i % 26));
    return bytes;
}

} // namespace

class TestFileSend : public QObject {
    Q_OBJECT
  private slots:
    void loadEntersFileMode();
    void takesOnePositionPerTick();
    void stopAndStartGoesOnWithTheNextByte();
    void positionKeptAcrossALoad_data();
    void positionKeptAcrossALoad();
    void loadWhileAutoSendRuns();
    void loadWhileAFileSendRuns();
    void typedKeyLeavesFileMode_data();
    void typedKeyLeavesFileMode();
    void clearButtonInEachState_data();
    void clearButtonInEachState();
    void lineBreaksHeldAsCrLf_data();
    void lineBreaksHeldAsCrLf();
    void cancelledDialogChangesNothing();
    void fileThatCannotBeOpenedChangesNothing();
    void binaryFileIsSentAsItsBytes();
    void emptyFileEndsAtTheFirstTick();
    void pausesWhilePortNotWanted();
    void failedByteIsPassedOverAndShownOnce();
    void periodFieldSetsThePace();
    void lateTickTakesWhatIsOwedAndNoMore();
};

void TestFileSend::loadEntersFileMode() {
    SendFixture f;
    // The last four bytes decode to the two characters expected below, and CR LF shows as a single
    // line break. Loading only prepares the send: the timer stays off until Send_Files is clicked,
    // and the two ways of sending typed text are locked meanwhile.
    f.load("hello\r\n\xb7\xa2\xcb\xcd"); // code page 936 bytes

    QCOMPARE(f.form->Send_Box->text(), QString::fromUtf8("hello\n发送"));
    QCOMPARE(f.platform.dialogProposals.size(), 1);
    QVERIFY(f.form->Send_Files->isEnabled());
    QCOMPARE(f.form->Send_Files->text(), "发送文件");
    QVERIFY(!f.form->Send_Button->isEnabled());
    QVERIFY(!f.form->Auto_Send->isEnabled());
    QVERIFY(!f.form->Auto_Send->isChecked());
    QVERIFY(!f.form->Timer2.enabled());
    QCOMPARE(f.form->State.FileSending, 0);
    QCOMPARE(f.platform.exceptions, QStringList());
}

void TestFileSend::takesOnePositionPerTick() {
    SendFixture f;
    f.load("A\r\nB");
    f.form->Send_Files->click();
    QVERIFY(f.form->Timer2.enabled());
    QCOMPARE(f.form->Timer2.interval(), 1);
    QCOMPARE(f.form->Send_Files->text(), "终止发送");
    QCOMPARE(f.form->State.FileSending, 1);

    QList<int> positions;
    QByteArrayList sent;
    // Four bytes need five ticks: A moves the position to 2, CR to 3, LF to 4 and B to 5, then the
    // fifth tick finds 5 past the end and resets it to 1. The output is cumulative, so it stands
    // still on the CR, LF and closing ticks, and TxCount ends at 2 rather than 4.
    for (int i = 0; i < 5; ++i) {
        f.tick();
        positions << f.form->State.FilePos;
        sent << f.serial.output;
    }
    QCOMPARE(positions, QList<int>({2, 3, 4, 5, 1}));
    QCOMPARE(sent, QByteArrayList({"A", "A", "A", "AB", "AB"}));
    QCOMPARE(f.form->State.TxCount, 2);
    QCOMPARE(f.txLabel(), "TX:2");
    // The end: back to "file loaded".
    QCOMPARE(f.form->Send_Files->text(), "发送文件");
    QCOMPARE(f.form->State.FileSending, 0);
    QVERIFY(!f.form->Timer2.enabled());
    // The 1 ms file pace must not outlast the send; the timer goes back to its idle interval.
    QCOMPARE(f.form->Timer2.interval(), 1000);
    QVERIFY(f.form->Send_Files->isEnabled());

    // The next start sends from the first byte.
    f.form->Send_Files->click();
    f.tick();
    QCOMPARE(f.serial.output, QByteArray("ABA"));
}

void TestFileSend::stopAndStartGoesOnWithTheNextByte() {
    SendFixture f;
    f.load("A\r\nB");
    f.form->Send_Files->click();
    f.tick();
    f.form->Send_Files->click(); // stop

    QCOMPARE(f.form->State.FilePos, 2);
    QVERIFY(!f.form->Timer2.enabled());
    QCOMPARE(f.form->Timer2.interval(), 1000);
    QCOMPARE(f.form->Send_Files->text(), "发送文件");
    QCOMPARE(f.form->State.FileSending, 0);

    f.form->Send_Files->click(); // start again
    // CR, LF and B: the position reaches 5, but the tick that would end the send has not come yet.
    f.ticks(3);
    QCOMPARE(f.serial.output, QByteArray("AB"));
    QCOMPARE(f.form->State.FilePos, 5);
}

void TestFileSend::positionKeptAcrossALoad_data() {
    QTest::addColumn<int>("newSize");
    QTest::addColumn<QByteArray>("firstTick");   // sent on the first tick after a start
    QTest::addColumn<QByteArray>("secondStart"); // sent on one tick after a second start

    // Position 40 lies past the end of 10 bytes, so the first tick only ends the send and a second
    // start gives the first byte. In 100 bytes it is a valid place, and the send goes on with the
    // 40th byte, 'n'.
    QTest::newRow("shorter file") << 10 << QByteArray() << QByteArray("a");
    QTest::newRow("longer file") << 100 << numbered(40).right(1) << QByteArray();
}

void TestFileSend::positionKeptAcrossALoad() {
    QFETCH(int, newSize);
    QFETCH(QByteArray, firstTick);
    QFETCH(QByteArray, secondStart);

    SendFixture f;
    f.load(numbered(60));
    f.form->Send_Files->click();
    // Positions 1 to 39 are taken, which leaves 40 as the next.
    f.ticks(39);
    f.form->Send_Files->click(); // stopped at position 40
    QCOMPARE(f.form->State.FilePos, 40);
    f.serial.output.clear();

    // Upper case tells the second file's bytes from the first's: an 'N' can only come from the new
    // content.
    f.load(QByteArray(numbered(newSize)).toUpper());
    QCOMPARE(f.form->State.FilePos, 40);
    f.form->Send_Files->click();
    f.tick();
    QCOMPARE(f.serial.output, firstTick.toUpper());
    if (firstTick.isEmpty()) {
        // Past the end: the send ended and the position went back to 1.
        QCOMPARE(f.form->State.FilePos, 1);
        QCOMPARE(f.form->Send_Files->text(), "发送文件");
        QVERIFY(!f.form->Timer2.enabled());
        f.form->Send_Files->click();
        f.tick();
        QCOMPARE(f.serial.output, secondStart.toUpper());
    } else {
        QCOMPARE(f.form->State.FilePos, 41);
    }
}

void TestFileSend::loadWhileAutoSendRuns() {
    SendFixture f;
    f.form->Send_Box->setText("typed");
    f.form->AutoSend_Time->setText("20");
    f.form->Auto_Send->setChecked(true);
    // Auto-send puts out the whole text on one tick, unlike a file send.
    f.tick();
    QCOMPARE(f.serial.output, QByteArray("typed"));

    f.load("file");
    QVERIFY(!f.form->Auto_Send->isChecked());
    QVERIFY(!f.form->Auto_Send->isEnabled());
    QVERIFY(!f.form->Send_Button->isEnabled());
    QVERIFY(!f.form->Timer2.enabled());
    // The 20 ms auto-send period is dropped together with the check mark, and the unchanged output
    // below shows that the load itself sends nothing.
    QCOMPARE(f.form->Timer2.interval(), 1000);
    QCOMPARE(f.form->Send_Box->text(), "file");
    QVERIFY(f.form->Send_Files->isEnabled());
    QCOMPARE(f.serial.output, QByteArray("typed"));
}

void TestFileSend::loadWhileAFileSendRuns() {
    SendFixture f;
    f.load("first");
    f.form->Send_Files->click();
    // "fi" is out and the position is 3. The load stops the send but keeps that position, so the
    // next start skips "se" and sends "cond"; the fifth tick is the one that ends it.
    f.ticks(2);

    f.load("second");
    QVERIFY(!f.form->Timer2.enabled());
    QCOMPARE(f.form->Timer2.interval(), 1000);
    QCOMPARE(f.form->Send_Files->text(), "发送文件");
    QVERIFY(f.form->Send_Files->isEnabled());
    QCOMPARE(f.form->State.FileSending, 0);
    QCOMPARE(f.form->Send_Box->text(), "second");
    QCOMPARE(f.form->State.FilePos, 3);

    f.form->Send_Files->click();
    f.ticks(5);
    QCOMPARE(f.serial.output, QByteArray("ficond"));
}

void TestFileSend::typedKeyLeavesFileMode_data() {
    QTest::addColumn<bool>("sending");
    QTest::newRow("file loaded") << false;
    QTest::newRow("file sending") << true;
}

void TestFileSend::typedKeyLeavesFileMode() {
    QFETCH(bool, sending);

    SendFixture f;
    f.load("ABC");
    if (sending) {
        f.form->Send_Files->click();
        f.tick();
    }
    // 1 when the file is only loaded, 2 after one tick. Leaving file mode by a key must not reset
    // it.
    const int position = f.form->State.FilePos;
    // The key is sent to the area itself, as typing would be. In file mode it empties the area and
    // is used up by that, so no "x" is left behind.
    QTest::keyClick(f.form->Send_Box, Qt::Key_X);

    QCOMPARE(f.form->Send_Box->text(), QString()); // the typed key goes too
    QVERIFY(f.form->Send_Button->isEnabled());
    QVERIFY(f.form->Auto_Send->isEnabled());
    QVERIFY(!f.form->Auto_Send->isChecked());
    QVERIFY(!f.form->Send_Files->isEnabled());
    QCOMPARE(f.form->Send_Files->text(), "发送文件");
    QVERIFY(!f.form->Timer2.enabled());
    QCOMPARE(f.form->Timer2.interval(), 1000);
    QCOMPARE(f.form->State.FileSending, 0);
    QCOMPARE(f.form->State.FilePos, position);

    // Out of file mode, typing edits the area as usual.
    QTest::keyClick(f.form->Send_Box, Qt::Key_Y);
    QCOMPARE(f.form->Send_Box->text(), "y");
}

void TestFileSend::clearButtonInEachState_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("no file, auto-send running") << "no file";
    QTest::newRow("file loaded") << "loaded";
    QTest::newRow("file sending") << "sending";
}

void TestFileSend::clearButtonInEachState() {
    QFETCH(QString, state);

    SendFixture f;
    if (state == "no file") {
        f.form->Send_Box->setText("typed");
        f.form->AutoSend_Time->setText("40");
        f.form->Auto_Send->setChecked(true);
    } else {
        f.load("file");
        if (state == "sending") {
            f.form->Send_Files->click();
            f.tick();
        }
    }
    // Clearing also ends file mode, whether or not a send is running, and frees the controls for
    // typed text. Without a file it must not disturb auto-send, even though the area is now empty.
    f.form->S_Clear->click();

    QCOMPARE(f.form->Send_Box->text(), QString());
    QVERIFY(!f.form->Send_Files->isEnabled());
    QVERIFY(f.form->Send_Button->isEnabled());
    QVERIFY(f.form->Auto_Send->isEnabled());
    QCOMPARE(f.form->State.FileSending, 0);
    if (state == "no file") {
        // Nothing else changes: auto-send goes on at its period.
        QVERIFY(f.form->Auto_Send->isChecked());
        QVERIFY(f.form->Timer2.enabled());
        QCOMPARE(f.form->Timer2.interval(), 40);
    } else {
        QVERIFY(!f.form->Auto_Send->isChecked());
        QVERIFY(!f.form->Timer2.enabled());
        QCOMPARE(f.form->Timer2.interval(), 1000);
    }
}

void TestFileSend::lineBreaksHeldAsCrLf_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("held");
    QTest::addColumn<int>("ticksToEnd"); // positions taken, plus the tick that ends the send

    // Each kind of break is held as two bytes, so the first three rows have 6 positions and one
    // closing tick, 7 in all. Without a final break there are 4 positions, hence 5 ticks: none is
    // added at the end.
    QTest::newRow("LF alone") << QByteArray("A\nB\n") << QByteArray("A\r\nB\r\n") << 7;
    QTest::newRow("CR alone") << QByteArray("A\rB\r") << QByteArray("A\r\nB\r\n") << 7;
    QTest::newRow("CR LF") << QByteArray("A\r\nB\r\n") << QByteArray("A\r\nB\r\n") << 7;
    QTest::newRow("no break at the end") << QByteArray("A\nB") << QByteArray("A\r\nB") << 5;
}

void TestFileSend::lineBreaksHeldAsCrLf() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, held);
    QFETCH(int, ticksToEnd);

    SendFixture f;
    f.load(file);
    QCOMPARE(sendAreaBytes(f.form->Send_Box->text()), held);
    f.form->Send_Files->click();
    // One tick short of the end every position has been taken, yet the send still counts as
    // running. Stopping there and then taking the last tick fixes the exact length.
    f.ticks(ticksToEnd - 1);
    QCOMPARE(f.form->State.FileSending, 1);
    f.tick();
    QCOMPARE(f.form->State.FileSending, 0);
    QCOMPARE(f.serial.output, QByteArray("AB"));
}

void TestFileSend::cancelledDialogChangesNothing() {
    SendFixture f;
    f.load("AB");
    f.form->Send_Files->click();
    f.tick();
    // An empty answer stands for a cancelled dialog. The proposal count of 2 proves the dialog did
    // open, and B still goes out on the next tick.
    f.platform.openAnswers.push_back(std::nullopt);
    f.form->Open_Filse->click();

    QCOMPARE(f.platform.dialogProposals.size(), 2);
    QVERIFY(f.form->Timer2.enabled());
    QCOMPARE(f.form->Send_Files->text(), "终止发送");
    QCOMPARE(f.form->Send_Box->text(), "AB");
    f.tick();
    QCOMPARE(f.serial.output, QByteArray("AB"));
}

void TestFileSend::fileThatCannotBeOpenedChangesNothing() {
    SendFixture f;
    f.load("AB");
    f.form->Send_Files->click();
    f.tick();
    // The path is never created, so opening fails after the dialog has already given an answer.
    // The running send must be untouched by then, not stopped first and lost.
    const QString missing = f.dir.filePath("missing.txt");
    f.platform.openAnswers.push_back(missing);
    f.form->Open_Filse->click();

    QCOMPARE(f.platform.exceptions, QStringList{"Cannot open file " + missing});
    QVERIFY(f.form->Send_Files->isEnabled()); // the send can still be stopped
    QCOMPARE(f.form->Send_Files->text(), "终止发送");
    QVERIFY(f.form->Timer2.enabled());
    QCOMPARE(f.form->Send_Box->text(), "AB");

    // A folder cannot be opened as a file either.
    f.platform.openAnswers.push_back(f.dir.path());
    f.form->Open_Filse->click();
    QCOMPARE(f.platform.exceptions.size(), 2);
    QCOMPARE(f.platform.exceptions.last(), "Cannot open file " + f.dir.path());

    f.tick();
    QCOMPARE(f.serial.output, QByteArray("AB"));
}

void TestFileSend::binaryFileIsSentAsItsBytes() {
    QByteArray all;
    // Every byte value once, zero included, so nothing may be lost by showing the bytes as text in
    // the area.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    all.append("\xb7", 1); // a lead byte with no partner at the end

    SendFixture f;
    f.load(all);
    QVERIFY(!f.form->Send_Box->text().isEmpty());
    f.form->Send_Files->click();
    // The lone LF and the lone CR each become CR LF: two more positions, then the end.
    f.ticks(all.size() + 3);

    QByteArray expected = all;
    // CR is removed before LF because it stands later: taking out index 10 first would move CR
    // from 13 to 12. The 257 bytes less these two leave 255 to be sent and counted.
    expected.remove(0x0d, 1);
    expected.remove(0x0a, 1);
    QCOMPARE(f.serial.output, expected);
    QCOMPARE(f.form->State.FileSending, 0);
    QCOMPARE(f.form->State.TxCount, expected.size());
}

void TestFileSend::emptyFileEndsAtTheFirstTick() {
    SendFixture f;
    f.load(QByteArray());
    QCOMPARE(f.form->Send_Box->text(), QString());
    // An empty area is still a loaded file here, so the button must depend on the mode and not on
    // the text.
    QVERIFY(f.form->Send_Files->isEnabled());
    f.form->Send_Files->click();
    f.tick();

    QCOMPARE(f.serial.output, QByteArray());
    QCOMPARE(f.form->State.FileSending, 0);
    QCOMPARE(f.form->State.FilePos, 1);
    QVERIFY(!f.form->Timer2.enabled());
}

void TestFileSend::pausesWhilePortNotWanted() {
    SendFixture f;
    f.load("ABC");
    f.form->Send_Files->click();
    f.tick();
    f.form->State.PortEnabled = 0;
    // The timer keeps running, but these ticks take no position; B is still next when the port is
    // wanted again.
    f.ticks(4);
    QCOMPARE(f.serial.output, QByteArray("A"));
    QCOMPARE(f.form->State.FilePos, 2);
    QVERIFY(f.form->Timer2.enabled());

    f.form->State.PortEnabled = 1;
    f.ticks(2);
    QCOMPARE(f.serial.output, QByteArray("ABC"));
}

void TestFileSend::failedByteIsPassedOverAndShownOnce() {
    SendFixture f;
    f.load("AB\r\nCDE");
    f.form->Send_Files->click();
    f.tick();
    // Three failures are armed, one each for B, C and D. A failed byte is not tried again: the
    // position moves past it without raising TxCount, and the message is given once for the whole
    // run of failures.
    f.serial.failures["SendOneByte"] = {"device gone", 3};
    f.ticks(5); // B fails, CR and LF pass, C and D fail
    QCOMPARE(f.platform.exceptions, QStringList{"device gone"});
    QCOMPARE(f.form->State.FilePos, 7);
    QCOMPARE(f.form->State.TxCount, 1);
    QVERIFY(f.form->Timer2.enabled());

    f.tick();
    QCOMPARE(f.serial.output, QByteArray("AE"));
    QCOMPARE(f.txLabel(), "TX:2");
}

void TestFileSend::periodFieldSetsThePace() {
    SendFixture f;
    f.load("ABC");
    f.form->Send_Files->click();
    // A period typed during a file send takes effect at once, but holds only until the next start.
    f.form->AutoSend_Time->setText("500");
    QCOMPARE(f.form->Timer2.interval(), 500);
    QVERIFY(f.form->Timer2.enabled());

    f.form->Send_Files->click();
    f.form->Send_Files->click(); // a new start sets the file pace again
    QCOMPARE(f.form->Timer2.interval(), 1);
}

// The slot defined below this line runs too, since the test's slots are taken from the class
// declaration.
QTEST_MAIN(TestFileSend)
#include "tst_file_send.moc"

// Positions are owed by the clock, not by the ticks: a late tick catches up with the
// milliseconds that passed, never more, and time spent paused or failing is not owed.
void TestFileSend::lateTickTakesWhatIsOwedAndNoMore() {
    SendFixture f;
    f.load(numbered(40));
    f.form->Send_Files->click();

    // Four milliseconds in one tick owe four positions.
    f.nowMs += 4;
    emit f.form->Timer2.tick();
    QCOMPARE(f.serial.output, QByteArray("abcd"));
    emit f.form->Timer2.tick(); // a tick with no time passed owes nothing
    QCOMPARE(f.serial.output, QByteArray("abcd"));
    f.tick();
    QCOMPARE(f.serial.output, QByteArray("abcde"));

    f.form->State.PortEnabled = 0;
    // These 100 ms pass while the port is not wanted, so the next tick sends only "f".
    f.nowMs += 100;
    f.tick();
    f.form->State.PortEnabled = 1;
    f.tick();
    QCOMPARE(f.serial.output, QByteArray("abcdef"));

    f.serial.failures["SendOneByte"] = {"device gone", 1};
    // The failure at g drops the rest of the 50 ms owed; the following tick takes h alone. Eight
    // positions are then used, which makes the next one 9.
    f.nowMs += 50;
    emit f.form->Timer2.tick(); // g fails and ends the tick
    f.tick();
    QCOMPARE(f.serial.output, QByteArray("abcdefh"));
    QCOMPARE(f.form->State.FilePos, 9);

    f.form->AutoSend_Time->setText("500"); // one position per 500 ms from here
    f.nowMs += 499;
    emit f.form->Timer2.tick();
    QCOMPARE(f.serial.output, QByteArray("abcdefh"));
    // The 499 ms were kept, not dropped: with 501 more they make 1000, which owes two positions, i
    // and j. 501 ms alone would owe one.
    f.nowMs += 501;
    emit f.form->Timer2.tick();
    QCOMPARE(f.serial.output, QByteArray("abcdefhij"));
}
