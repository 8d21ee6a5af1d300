// SPDX-License-Identifier: GPL-3.0-or-later
// The file send: a file loaded into the send area and sent one position per millisecond.
#include "core/send/send_area_text.h"
#include "send_panel_fixture.h"

#include <QFile>
#include <QTest>
#include <sys/stat.h>

using State = FileSender::State;

namespace {

// n bytes without line breaks, each telling its 1-based position: "abc...zabc...".
QByteArray numbered(int n) {
    QByteArray bytes;
    // The byte follows from the position: position 40 has i = 39, and 39 % 26 = 13 gives 'n'.
    // Letters repeat every 26 positions, so a test that tells positions apart has to compare whole
    // runs or know the position it expects.
    for (int i = 0; i < n; ++i)
        bytes.append(char('a' + i % 26));
    return bytes;
}

// A platform that notes the filter each open dialog shows.
class FilterWatchingPlatform : public TestPlatform {
  public:
    QStringList filters;
    bool executeOpenDialog(FileDialogState& state) override {
        // Noted before the base class answers, so the list holds the filter as the panel passed it
        // in, one entry per dialog in the order shown.
        filters << state.filter;
        return TestPlatform::executeOpenDialog(state);
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the rows for the slot
// of the same name, which then runs once per row. The class has no fields: every test builds its
// own panel, so none depends on what another left behind.
class TestSendPanelFileSend : public QObject {
    Q_OBJECT
  private slots:
    void loadEntersFileMode();
    void openDialogShowsTextFilesAndProposesTheLastChoice();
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
    void onlyRegularFilesUpToTheLimitLoad_data();
    void onlyRegularFilesUpToTheLimitLoad();
    void binaryFileIsSentAsItsBytes();
    void emptyFileEndsAtTheFirstTick();
    void startWithoutAFileDoesNothing();
    void pausesWhilePortNotWanted();
    void failedByteIsPassedOverAndShownOnce();
    void newStartShowsTheSameFailureAgain();
    void periodFieldSetsThePace();
    void lateTickTakesWhatIsOwedAndNoMore();
};

void TestSendPanelFileSend::loadEntersFileMode() {
    SendPanelFixture f;
    // The four bytes after the line break are two double-byte characters. The CR LF pair shows as
    // one line break in the box, which is why the text compared below holds a single \n.
    f.load("hello\r\n\xb7\xa2\xcb\xcd"); // code page 936 bytes

    QCOMPARE(f.sendBox.text(), QString::fromUtf8("hello\n发送"));
    QCOMPARE(f.platform.dialogProposals.size(), 1);
    // The first Idle comes before the load, so a load with no file before it adds just one state,
    // Loaded.
    QCOMPARE(f.announcedStates(), QList<State>({State::Idle, State::Loaded}));
    // In file mode neither the send button nor auto-send can be used; the send is started with
    // startOrStop() instead.
    QVERIFY(!f.sendButton.isEnabled());
    QVERIFY(!f.autoSend.isEnabled());
    QVERIFY(!f.autoSend.isChecked());
    QVERIFY(!f.timer2.enabled());
    // Loading leaves the timer off at its resting interval of 1000. The pace of 1 is set by the
    // start, not by the load.
    QCOMPARE(f.timer2.interval(), 1000);
    QCOMPARE(f.platform.exceptions, QStringList());
    QCOMPARE(f.port.output, QByteArray());
}

// The panel is wired by hand here so that its dialogs go to a FilterWatchingPlatform. The objects
// it is given are declared before it and so outlive it.
void TestSendPanelFileSend::openDialogShowsTextFilesAndProposesTheLastChoice() {
    FilterWatchingPlatform platform;
    FakeSerialPort port;
    Session session(port);
    QWidget band;
    SendPanel panel(session, platform, &band);
    panel.start();
    QTemporaryDir dir;
    const QString chosen = dir.filePath("chosen.txt");
    QFile file(chosen);
    // Opening for writing creates the file. It stays empty, as the dialogs are what is tested and
    // not the content.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // The answers are used in order: the first dialog returns the path, the second is cancelled.
    platform.openAnswers = {chosen, std::nullopt};
    panel.openFile();
    panel.openFile();

    QCOMPARE(platform.filters, QStringList(2, "Text Files(*.txt)|*.txt"));
    // The first dialog has no earlier choice to propose, so its entry is empty; the second
    // proposes the path chosen in the first.
    QCOMPARE(platform.dialogProposals, QStringList({QString(), chosen}));
}

// "A\r\nB" has four positions: A, CR, LF and B. With no line ending chosen, CR and LF each use up
// a tick but put nothing on the port.
void TestSendPanelFileSend::takesOnePositionPerTick() {
    SendPanelFixture f;
    f.load("A\r\nB");
    f.startOrStop();
    QVERIFY(f.timer2.enabled());
    QCOMPARE(f.timer2.interval(), 1);
    QCOMPARE(f.fileState(), State::Sending);

    QByteArrayList sent;
    QList<State> states;
    // Four ticks take the four positions, and a fifth finds the end. The state therefore still
    // reads Sending after B has gone out.
    for (int i = 0; i < 5; ++i) {
        f.tick();
        sent << f.port.output;
        states << f.fileState();
    }
    // The port's output is never cleared in this loop, so each entry holds all that was sent so
    // far: "A" repeats while CR and LF pass.
    QCOMPARE(sent, QByteArrayList({"A", "A", "A", "AB", "AB"}));
    QCOMPARE(states, QList<State>({State::Sending, State::Sending, State::Sending, State::Sending,
                                   State::Loaded}));
    // Each byte is counted on its own.
    QCOMPARE(f.sent.size(), 2);
    // Each entry of f.sent is one announcement, and its first argument is the number of bytes it
    // counts.
    QCOMPARE(f.sent.at(0).at(0).toLongLong(), 1);
    QCOMPARE(f.sent.at(1).at(0).toLongLong(), 1);
    // The end: back to "file loaded".
    QVERIFY(!f.timer2.enabled());
    QCOMPARE(f.timer2.interval(), 1000);
    QCOMPARE(f.announcedStates(),
             QList<State>({State::Idle, State::Loaded, State::Sending, State::Loaded}));

    // The next start sends from the first byte.
    f.startOrStop();
    f.tick();
    // The output still holds "AB" from the first send; the added A shows that reaching the end put
    // the position back to 1.
    QCOMPARE(f.port.output, QByteArray("ABA"));
}

// A stop keeps the position, unlike reaching the end. After A the position is 2, so the second
// start has CR, LF and B left to take.
void TestSendPanelFileSend::stopAndStartGoesOnWithTheNextByte() {
    SendPanelFixture f;
    f.load("A\r\nB");
    f.startOrStop();
    f.tick();
    f.startOrStop(); // stop

    QVERIFY(!f.timer2.enabled());
    QCOMPARE(f.timer2.interval(), 1000);
    QCOMPARE(f.fileState(), State::Loaded);

    f.startOrStop(); // start again: CR, LF, then B
    f.ticks(3);
    QCOMPARE(f.port.output, QByteArray("AB"));
    QCOMPARE(f.fileState(), State::Sending);
    // B was the last position, and this further tick finds nothing after it and ends the send.
    f.tick();
    QCOMPARE(f.fileState(), State::Loaded);
}

void TestSendPanelFileSend::positionKeptAcrossALoad_data() {
    QTest::addColumn<int>("newSize");
    QTest::addColumn<QByteArray>("firstTick");   // sent on the first tick after a start
    QTest::addColumn<QByteArray>("secondStart"); // sent on one tick after a second start

    // Position 40 lies past the end of a 10-byte file: the first tick sends nothing and ends the
    // send, and the next start begins at 'a'.
    QTest::newRow("shorter file") << 10 << QByteArray() << QByteArray("a");
    // Position 40 exists in a 100-byte file, so the first tick sends its 'n'. The last column is
    // not read for this row, because the send is still running.
    QTest::newRow("longer file") << 100 << numbered(40).right(1) << QByteArray();
}

void TestSendPanelFileSend::positionKeptAcrossALoad() {
    QFETCH(int, newSize);
    QFETCH(QByteArray, firstTick);
    QFETCH(QByteArray, secondStart);

    SendPanelFixture f;
    f.load(numbered(60));
    f.startOrStop();
    // Ticks 1 to 39 send positions 1 to 39, which leaves position 40 as the next one.
    f.ticks(39);
    f.startOrStop(); // stopped at position 40
    QCOMPARE(f.port.output, numbered(39));
    f.port.output.clear();

    // The second file is in capitals, so a byte left over from the first file could not pass for
    // one of the second.
    f.load(QByteArray(numbered(newSize)).toUpper());
    f.startOrStop();
    f.tick();
    QCOMPARE(f.port.output, firstTick.toUpper());
    // An empty firstTick marks the row whose kept position is past the end of the new file.
    if (firstTick.isEmpty()) {
        // Past the end: the send ended and the position went back to 1.
        QCOMPARE(f.fileState(), State::Loaded);
        QVERIFY(!f.timer2.enabled());
        f.startOrStop();
        f.tick();
        QCOMPARE(f.port.output, secondStart.toUpper());
    } else {
        QCOMPARE(f.fileState(), State::Sending);
    }
}

void TestSendPanelFileSend::loadWhileAutoSendRuns() {
    SendPanelFixture f;
    f.sendBox.setText("typed");
    f.period.setText("20");
    f.autoSend.setChecked(true);
    // One auto-send tick puts the whole text out, unlike a file send, which takes the text
    // position by position.
    f.tick();
    QCOMPARE(f.port.output, QByteArray("typed"));

    f.load("file");
    // Auto-send and the file send share timer2, so the load has to switch auto-send off and not
    // just disable its box. The interval goes back to 1000, not to the 20 typed in the field.
    QVERIFY(!f.autoSend.isChecked());
    QVERIFY(!f.autoSend.isEnabled());
    QVERIFY(!f.sendButton.isEnabled());
    QVERIFY(!f.timer2.enabled());
    QCOMPARE(f.timer2.interval(), 1000);
    QCOMPARE(f.sendBox.text(), "file");
    QCOMPARE(f.fileState(), State::Loaded);
    QCOMPARE(f.port.output, QByteArray("typed"));
    QCOMPARE(f.platform.exceptions, QStringList());
}

void TestSendPanelFileSend::loadWhileAFileSendRuns() {
    SendPanelFixture f;
    f.load("first");
    f.startOrStop();
    f.ticks(2);

    f.load("second");
    QVERIFY(!f.timer2.enabled());
    QCOMPARE(f.timer2.interval(), 1000);
    // Loading over a running send passes through Idle before Loaded, so the old send is seen to
    // end before the new file is announced.
    QCOMPARE(f.announcedStates(), QList<State>({State::Idle, State::Loaded, State::Sending,
                                                State::Idle, State::Loaded}));
    QCOMPARE(f.sendBox.text(), "second");

    f.startOrStop();
    // The two ticks on "first" sent "fi" and left position 3. In "second" that is 'c', so four
    // ticks send "cond" and the fifth ends the send.
    f.ticks(5);
    QCOMPARE(f.port.output, QByteArray("ficond")); // on from the third position
}

void TestSendPanelFileSend::typedKeyLeavesFileMode_data() {
    QTest::addColumn<bool>("sending");
    QTest::addColumn<QByteArray>("nextSent"); // the first byte of the next file sent
    // Without a start the position is still 1, which is 'v' in "vwxyz". In the other row one tick
    // sent A, so the next file goes on at position 2, 'w'.
    QTest::newRow("file loaded") << false << QByteArray("v");
    QTest::newRow("file sending") << true << QByteArray("w");
}

void TestSendPanelFileSend::typedKeyLeavesFileMode() {
    QFETCH(bool, sending);
    QFETCH(QByteArray, nextSent);

    SendPanelFixture f;
    f.load("ABC");
    if (sending) {
        f.startOrStop();
        f.tick();
    }
    // The key press takes the panel out of file mode and empties the box, whether or not the send
    // is running. The x itself is swallowed, which the empty text below proves.
    QTest::keyClick(&f.sendBox, Qt::Key_X);

    QCOMPARE(f.sendBox.text(), QString()); // the typed key goes too
    QVERIFY(f.sendButton.isEnabled());
    QVERIFY(f.autoSend.isEnabled());
    QVERIFY(!f.autoSend.isChecked());
    QCOMPARE(f.fileState(), State::Idle);
    QVERIFY(!f.timer2.enabled());
    QCOMPARE(f.timer2.interval(), 1000);

    // Out of file mode, typing edits the area as usual.
    QTest::keyClick(&f.sendBox, Qt::Key_Y);
    QCOMPARE(f.sendBox.text(), "y");

    // The position is kept for the next file.
    f.port.output.clear();
    f.load("vwxyz");
    f.startOrStop();
    f.tick();
    QCOMPARE(f.port.output, nextSent);
}

void TestSendPanelFileSend::clearButtonInEachState_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("no file, auto-send running") << "no file";
    QTest::newRow("file loaded") << "loaded";
    QTest::newRow("file sending") << "sending";
}

void TestSendPanelFileSend::clearButtonInEachState() {
    QFETCH(QString, state);

    SendPanelFixture f;
    if (state == "no file") {
        f.sendBox.setText("typed");
        f.period.setText("40");
        f.autoSend.setChecked(true);
    } else {
        f.load("file");
        if (state == "sending") {
            f.startOrStop();
            f.tick();
        }
    }
    // The same button does two things: with a file it leaves file mode and stops the timer, and
    // without one it just empties the text.
    f.clear.click();

    QCOMPARE(f.sendBox.text(), QString());
    QCOMPARE(f.fileState(), State::Idle);
    QVERIFY(f.sendButton.isEnabled());
    QVERIFY(f.autoSend.isEnabled());
    // Clearing typed text must not disturb a running auto-send, so the box stays checked and the
    // timer keeps the period of 40.
    if (state == "no file") {
        // Nothing else changes: auto-send goes on at its period.
        QCOMPARE(f.announcedStates(), QList<State>{State::Idle});
        QVERIFY(f.autoSend.isChecked());
        QVERIFY(f.timer2.enabled());
        QCOMPARE(f.timer2.interval(), 40);
    } else {
        QVERIFY(!f.autoSend.isChecked());
        QVERIFY(!f.timer2.enabled());
        QCOMPARE(f.timer2.interval(), 1000);
    }
}

void TestSendPanelFileSend::lineBreaksHeldAsCrLf_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("held");
    QTest::addColumn<int>("ticksToEnd"); // positions taken, plus the tick that ends the send

    // Both breaks are held as two bytes each: A, CR, LF, B, CR, LF make 6 positions, and the
    // ending tick makes 7.
    QTest::newRow("LF alone") << QByteArray("A\nB\n") << QByteArray("A\r\nB\r\n") << 7;
    QTest::newRow("CR alone") << QByteArray("A\rB\r") << QByteArray("A\r\nB\r\n") << 7;
    QTest::newRow("CR LF") << QByteArray("A\r\nB\r\n") << QByteArray("A\r\nB\r\n") << 7;
    // No break is added after the last line: A, CR, LF and B make 4 positions, plus the ending
    // tick.
    QTest::newRow("no break at the end") << QByteArray("A\nB") << QByteArray("A\r\nB") << 5;
}

void TestSendPanelFileSend::lineBreaksHeldAsCrLf() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, held);
    QFETCH(int, ticksToEnd);

    SendPanelFixture f;
    f.load(file);
    QCOMPARE(sendAreaBytes(f.sendBox.text()), held);
    f.startOrStop();
    // Stopping one tick short pins the count from both sides: the send is still running after the
    // last position and has ended one tick later.
    f.ticks(ticksToEnd - 1);
    QCOMPARE(f.fileState(), State::Sending);
    f.tick();
    QCOMPARE(f.fileState(), State::Loaded);
    // With no line ending chosen the breaks cost ticks but send nothing, so every row puts out the
    // same two letters.
    QCOMPARE(f.port.output, QByteArray("AB"));
}

void TestSendPanelFileSend::cancelledDialogChangesNothing() {
    SendPanelFixture f;
    f.load("AB");
    f.startOrStop();
    f.tick();
    // The number of states announced so far; an equal number afterwards shows that the send was
    // not stopped and started again in between.
    const qsizetype announced = f.fileStates.size();
    f.platform.openAnswers.push_back(std::nullopt);
    f.panel.openFile();

    // One proposal from the load and one from this call, so the dialog was shown and the cancel
    // took effect there.
    QCOMPARE(f.platform.dialogProposals.size(), 2);
    QVERIFY(f.timer2.enabled());
    QCOMPARE(f.fileStates.size(), announced);
    QCOMPARE(f.sendBox.text(), "AB");
    // The send goes on where it was: A went out before the dialog, and this tick sends B.
    f.tick();
    QCOMPARE(f.port.output, QByteArray("AB"));
}

void TestSendPanelFileSend::fileThatCannotBeOpenedChangesNothing() {
    SendPanelFixture f;
    f.load("AB");
    f.startOrStop();
    f.tick();
    const qsizetype announced = f.fileStates.size();
    // The name is only built, and no file is written under it, so opening it must fail.
    const QString missing = f.dir.filePath("missing.txt");
    f.platform.openAnswers.push_back(missing);
    f.panel.openFile();

    QCOMPARE(f.platform.exceptions, QStringList{"Cannot open file " + missing});
    QCOMPARE(f.fileStates.size(), announced); // the send can still be stopped
    QCOMPARE(f.fileState(), State::Sending);
    QVERIFY(f.timer2.enabled());
    QCOMPARE(f.sendBox.text(), "AB");

    // A folder cannot be opened as a file either.
    f.platform.openAnswers.push_back(f.dir.path());
    // The send is still running during this second refusal as well. The message differs from the
    // one above in that it adds the reason after a colon.
    f.panel.openFile();
    QCOMPARE(f.platform.exceptions.size(), 2);
    QCOMPARE(f.platform.exceptions.last(),
             "Cannot open file " + f.dir.path() + ": not a regular file");

    // After both refusals the position is unchanged, so the next byte is B.
    f.tick();
    QCOMPARE(f.port.output, QByteArray("AB"));
}

// Files that would hang the window (a FIFO waits for a writer, a device never ends) or that no
// send could finish are refused with the reason; the largest file a send takes loads.
void TestSendPanelFileSend::onlyRegularFilesUpToTheLimitLoad_data() {
    // Names what the test has to prepare, or is itself the path for the two devices.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why"); // empty: the file loads
    QTest::newRow("FIFO") << "fifo"
                          << "not a regular file";
    QTest::newRow("endless device") << "/dev/zero"
                                    << "not a regular file";
    QTest::newRow("endless random device") << "/dev/urandom"
                                           << "not a regular file";
    QTest::newRow("50 MB") << "50 MB"
                           << "larger than 1048576 bytes, the most a file send takes";
    QTest::newRow("one byte over the limit")
        << "over"
        << "larger than 1048576 bytes, the most a file send takes";
    // With the row before it this fixes the limit as inclusive: 1048576 bytes load and 1048577 are
    // refused.
    QTest::newRow("exactly the limit") << "limit" << QString();
}

void TestSendPanelFileSend::onlyRegularFilesUpToTheLimitLoad() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    SendPanelFixture f;
    QString path = kind;
    if (kind == "fifo") {
        path = f.dir.filePath("fifo");
        // mkfifo returns 0 on success. Nothing opens the other end, so an ordinary blocking open
        // for reading would wait here and the test would not return.
        QCOMPARE(::mkfifo(qPrintable(path), 0600), 0);
    } else if (kind == "over" || kind == "limit") {
        // 1024 * 1024 is 1048576. The content is plain ASCII without breaks, so one byte becomes
        // one character and the box size can be compared with the file size.
        path = f.writeFile(QByteArray(1024 * 1024 + (kind == "over" ? 1 : 0), 'x'));
    } else if (kind == "50 MB") {
        path = f.dir.filePath("big.bin");
        QFile big(path); // sparse: the size is what counts, not the disk it takes
        // QFile closes the file when it goes out of scope at the end of this block, before the
        // panel is asked to open it.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(50'000'000));
    }
    f.platform.openAnswers.push_back(path);
    f.panel.openFile();
    if (why.isEmpty()) {
        QVERIFY(f.platform.exceptions.isEmpty());
        QCOMPARE(f.fileState(), State::Loaded);
        QCOMPARE(f.sendBox.text().size(), 1024 * 1024);
    } else {
        QCOMPARE(f.platform.exceptions, QStringList{"Cannot open file " + path + ": " + why});
        // A refused file leaves a fresh panel as it was: no file mode and an empty box.
        QCOMPARE(f.fileState(), State::Idle);
        QCOMPARE(f.sendBox.text(), QString());
    }
}

void TestSendPanelFileSend::binaryFileIsSentAsItsBytes() {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // With this byte the file is 257 bytes long. The bytes are shown as text in the box, yet must
    // come back unchanged, even those that form no character.
    all.append("\xb7", 1); // a lead byte with no partner at the end

    SendPanelFixture f;
    f.load(all);
    QVERIFY(!f.sendBox.text().isEmpty());
    f.startOrStop();
    // The lone LF and the lone CR each become CR LF: two more positions, then the end.
    f.ticks(all.size() + 3);

    QByteArray expected = all;
    // The CR goes first because it has the higher index. Removing the LF at 0x0a first would move
    // the CR down to 0x0c, and 0x0d would then hit the wrong byte.
    expected.remove(0x0d, 1);
    expected.remove(0x0a, 1);
    QCOMPARE(f.port.output, expected);
    QCOMPARE(f.fileState(), State::Loaded);
    QCOMPARE(f.transmitted(), expected.size());
}

void TestSendPanelFileSend::emptyFileEndsAtTheFirstTick() {
    SendPanelFixture f;
    f.load(QByteArray());
    QCOMPARE(f.sendBox.text(), QString());
    // An empty file still counts as loaded; what tells the states apart is the load, not the text
    // in the box.
    QCOMPARE(f.fileState(), State::Loaded);
    f.startOrStop();
    // There is no position 1 to take, so the first tick already finds the end and stops the timer.
    f.tick();

    QCOMPARE(f.port.output, QByteArray());
    QCOMPARE(f.fileState(), State::Loaded);
    QVERIFY(!f.timer2.enabled());
}

void TestSendPanelFileSend::startWithoutAFileDoesNothing() {
    SendPanelFixture f;
    f.sendBox.setText("typed");
    // Typed text does not count as a file: the start announces no state and leaves the timer off.
    f.startOrStop();

    QCOMPARE(f.announcedStates(), QList<State>{State::Idle});
    QVERIFY(!f.timer2.enabled());
    QCOMPARE(f.timer2.interval(), 1000);
    QCOMPARE(f.port.output, QByteArray());
}

void TestSendPanelFileSend::pausesWhilePortNotWanted() {
    SendPanelFixture f;
    f.load("ABC");
    f.startOrStop();
    f.tick();
    // A port that is not wanted pauses the send and does not end it: the timer keeps running and
    // the state stays Sending, but no position is taken.
    f.session.setWanted(false);
    f.ticks(4);
    QCOMPARE(f.port.output, QByteArray("A"));
    QCOMPARE(f.fileState(), State::Sending);
    QVERIFY(f.timer2.enabled());

    f.session.setWanted(true);
    // Two ticks send B and C. The four paused ticks are not made up for, and no letter is lost.
    f.ticks(2);
    QCOMPARE(f.port.output, QByteArray("ABC"));
}

void TestSendPanelFileSend::failedByteIsPassedOverAndShownOnce() {
    SendPanelFixture f;
    f.load("AB\r\nCDE");
    f.startOrStop();
    f.tick();
    // Three writes fail, then writing works again. CR and LF write nothing here and so use up none
    // of the three: they go to B, C and D.
    f.port.failures["write"] = {"device gone", 3};
    f.ticks(5); // B fails, CR and LF pass, C and D fail
    QCOMPARE(f.platform.exceptions, QStringList{"device gone"});
    // Just A was counted; a byte the port refused does not add to the total.
    QCOMPARE(f.transmitted(), 1);
    QVERIFY(f.timer2.enabled());

    f.tick(); // on at the seventh position
    QCOMPARE(f.port.output, QByteArray("AE"));
    QCOMPARE(f.transmitted(), 2);
}

void TestSendPanelFileSend::newStartShowsTheSameFailureAgain() {
    SendPanelFixture f;
    f.load("ABCD");
    // With -1 the failure does not run out, so the ticks on both sides of the restart meet the
    // same message.
    f.port.failures["write"] = {"device gone", -1};
    f.startOrStop();
    f.ticks(2);
    // Two failed bytes, one message: within a send the same failure is not shown a second time.
    QCOMPARE(f.platform.exceptions, QStringList{"device gone"});

    f.startOrStop(); // stop
    f.startOrStop(); // a new start: the failure is news again
    f.tick();
    QCOMPARE(f.platform.exceptions, QStringList({"device gone", "device gone"}));
    QCOMPARE(f.port.output, QByteArray());
}

void TestSendPanelFileSend::periodFieldSetsThePace() {
    SendPanelFixture f;
    f.load("ABC");
    f.startOrStop();
    // Editing the field while the file is being sent changes the running timer at once, without a
    // stop.
    f.period.setText("500");
    QCOMPARE(f.timer2.interval(), 500);
    QVERIFY(f.timer2.enabled());

    f.startOrStop();
    f.startOrStop(); // a new start sets the file pace again
    QCOMPARE(f.timer2.interval(), 1);
}

// Positions are owed by the clock, not by the ticks: a late tick catches up with the
// milliseconds that passed, never more, and time spent paused or failing is not owed.
void TestSendPanelFileSend::lateTickTakesWhatIsOwedAndNoMore() {
    SendPanelFixture f;
    f.load(numbered(40));
    f.startOrStop();

    // Moves the clock without firing the timer. At one position per millisecond 4 ms owe four
    // positions, and the single tick below sends all of them.
    f.nowMs += 4;
    emit f.timer2.tick();
    QCOMPARE(f.port.output, QByteArray("abcd"));
    emit f.timer2.tick(); // a tick with no time passed owes nothing
    QCOMPARE(f.port.output, QByteArray("abcd"));
    f.tick();
    QCOMPARE(f.port.output, QByteArray("abcde"));

    f.session.setWanted(false);
    // These 100 ms pass while the port is not wanted. The tick during the pause writes them off,
    // so the first tick afterwards sends just f.
    f.nowMs += 100;
    f.tick();
    f.session.setWanted(true);
    f.tick();
    QCOMPARE(f.port.output, QByteArray("abcdef"));

    f.port.failures["write"] = {"device gone", 1};
    // Fifty positions are due, but the first write fails and ends the tick. The rest are dropped,
    // and g is passed over, so the next tick sends h.
    f.nowMs += 50;
    emit f.timer2.tick(); // g fails and ends the tick
    f.tick();
    QCOMPARE(f.port.output, QByteArray("abcdefh"));

    f.period.setText("500"); // one position per 500 ms from here
    // One millisecond short of the period, so nothing is due yet. The 499 ms are kept: with the
    // 501 ms added below they make 1000, which is two periods and sends i and j.
    f.nowMs += 499;
    emit f.timer2.tick();
    QCOMPARE(f.port.output, QByteArray("abcdefh"));
    f.nowMs += 501;
    emit f.timer2.tick();
    QCOMPARE(f.port.output, QByteArray("abcdefhij"));
}

// QTEST_MAIN supplies the main function with a QApplication, which the widgets need. The moc
// output is included after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestSendPanelFileSend)
#include "tst_send_panel_file_send.moc"
