// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_files.h"
#include "ui/console/console_view.h"
#include "ui/console/console_window.h"
#include "ui/controls/panel.h"
#include "ui/language/language.h"
#include "ui/receive/receive_view.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The console window on the main window, with the scripted port: opened from the receive
// area's menu and its shortcut, listening beside the receive area, keys to the port and the
// TX counter, the engine's answers, the menu's entries and choices, remembered between runs.
class TestConsoleWindow : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this pair around every test function and, for a test with a _data() slot,
    // around each of its rows.
    void init();
    void cleanup();
    void opensFromReceiveMenuTitledWithPort();
    void opensWithShortcutInMainWindow();
    void listensBesideReceiveArea();
    void characterSplitBetweenReadsShowsWhole_data();
    void characterSplitBetweenReadsShowsWhole();
    void keysGoToPortAndAreCounted();
    void cursorKeysFollowBoardMode();
    void answersBoardQueries();
    void floodDrawnOffWindowThreadAnswersInOrder();
    void closedPortTakesNoKeys();
    void localEchoByChoice();
    void longPasteAsksFirst_data();
    void longPasteAsksFirst();
    void selectionByCharacterWordAndLine();
    void scrollbackHoldsViewWhileScrolledAway();
    void saveAsTextInPortEncoding();
    void clearAndReset();
    void choicesRemembered();
    void staysOnTopWithMainWindow();
    void closingLeavesReceiveAreaListening();
    void englishTitle();
    void accessibleTextReadsScreen();
};

namespace {

// The entry of that name that the menu shows, wherever the action belongs.
QAction* menuEntry(const QMenu& menu, const QString& name) {
    // QMenu::actions() lists what the menu shows. A findChild() would search only the menu's own
    // children and miss an action that another object owns and the menu merely lists.
    const QList<QAction*> actions = menu.actions();
    const auto found = std::find_if(actions.begin(), actions.end(), [&](const QAction* action) {
        return action->objectName() == name;
    });
    // Null when no entry has the name, so a caller can tell that the menu lacks it.
    return found == actions.end() ? nullptr : *found;
}

// Takes the user's way in: a right click on the receive area, then the menu's entry. Null means
// that no popup came up or that the entry was missing or had another text or shortcut, so tests
// check the result before using it. The text compared is the Chinese one, so this works only while
// that language is applied.
ConsoleWindow* openConsole(WindowFixture& f) {
    auto* view = f.find<ReceiveView>("DISPLAY");
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                            view->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(view->viewport(), &click);
    QMenu* menu = nullptr;
    // The assignment inside the condition leaves the popup in menu once there is one. qWaitFor()
    // runs the event loop between tries and gives up after its default timeout.
    if (!QTest::qWaitFor([&] {
            return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr;
        }))
        return nullptr;
    QAction* entry = menuEntry(*menu, "console");
    if (!entry || entry->text() != "终端…" ||
        entry->shortcut() != QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T))
        return nullptr;
    // Triggered while the menu is still open: a menu may delete itself on closing, and actions it
    // owns would go with it.
    entry->trigger();
    menu->close();
    return f.window->consoleWindow();
}

// The console's right-click menu, built as at an opening.
std::unique_ptr<QMenu> consoleMenu(ConsoleWindow& console) {
    // The menu is filled but not shown. Actions that entry() and subEntry() find in it may belong
    // to it, so each test holds the returned menu in a local for as long as it uses them.
    auto menu = std::make_unique<QMenu>();
    console.fillMenu(menu.get());
    return menu;
}

// Looks among the actions first, at any depth, then among the submenus, for which it returns the
// action that opens them. A missing name ends the whole test program through qFatal(), so callers
// use the result unchecked.
QAction* entry(QMenu& menu, const char* name) {
    if (QAction* action = menu.findChild<QAction*>(name))
        return action;
    for (QMenu* sub : menu.findChildren<QMenu*>())
        if (QString(sub->objectName()) == name)
            return sub->menuAction();
    qFatal("no entry %s", name);
}

// The submenu is found by object name, the entry in it by its shown text, such as "16" for a font
// size. No match ends the program, as in entry().
QAction* subEntry(QMenu& menu, const char* submenu, const QString& text) {
    auto* sub = menu.findChild<QMenu*>(submenu);
    for (QAction* action : sub->actions())
        if (action->text() == text)
            return action;
    qFatal("no entry %s in %s", qPrintable(text), submenu);
}

// Returns once the session has handed every byte on to its listeners (the reader may hold a
// chunk between the port and the buffer, so an empty port and buffer are not enough).
void receive(WindowFixture& f, const QByteArray& bytes) {
    qsizetype handed = 0;
    // Connected before the bytes go in, so that no chunk is handed on uncounted. The chunks' sizes
    // are summed because the bytes may arrive in any number of pieces.
    const QMetaObject::Connection counting =
        QObject::connect(&f.session, &Session::received,
                         [&handed](const ReceivedChunk& chunk) { handed += chunk.bytes.size(); });
    f.port.receive(bytes);
    QTRY_COMPARE(handed, bytes.size());
    QObject::disconnect(counting);
}

// The caption comes with its prefix: eight bytes sent read as "TX:8".
QString txCount(WindowFixture& f) {
    return f.find<Panel>("TXCount")->caption();
}

// A key that types text outside ASCII, as an input method or a Chinese layout gives it.
void typeText(QWidget* widget, const QString& text) {
    // Key code 0 stands for no key, so only the event's text tells what was typed.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

// buttons is the state after the event, as Qt reports it: LeftButton for a press or a drag,
// NoButton once the button is up. Events sent this way skip the window system's click detection,
// so a double click has to be sent as an event of its own.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// In the view's own coordinates, with row counted from the top row shown. With cells 8 pixels
// wide, column 5 gives 5 * 8 + 4 = 44, well away from the borders to either neighbour.
QPoint cellCentre(const ConsoleView& view, int column, int row) {
    const QSize cell = view.cellSize();
    return {column * cell.width() + cell.width() / 2, row * cell.height() + cell.height() / 2};
}

} // namespace

// Choices are remembered in the settings, so anything left there by an earlier run would change
// the defaults the tests compare with.
void TestConsoleWindow::init() {
    QSettings().clear();
}

void TestConsoleWindow::cleanup() {
    // A test that fails while English is applied returns before switching back. The others compare
    // Chinese texts, so the language is restored here whatever the outcome.
    applyLanguage("zh");
    QSettings().clear();
}

void TestConsoleWindow::opensFromReceiveMenuTitledWithPort() {
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    QVERIFY(console->isVisible());
    QCOMPARE(console->windowTitle(), "COM1 终端");
    // 80 by 24 at the first opening.
    QTRY_COMPARE(console->screen().columns(), 80);
    QCOMPARE(console->screen().rows(), 24);
    // A second choice brings the same window forward.
    QCOMPARE(openConsole(f), console);
}

void TestConsoleWindow::opensWithShortcutInMainWindow() {
    WindowFixture f;
    f.window->show();
    // Qt matches a window's shortcuts only while that window is active, so the key has to wait for
    // this.
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    // From the send area as from the receive area.
    auto* sendArea = f.find("Send_Box");
    sendArea->setFocus();
    QTest::keyClick(sendArea, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(f.window->consoleWindow());
    QVERIFY(f.window->consoleWindow()->isVisible());
}

// After receive() the console's screen is compared at once, while the receive area, which may show
// its text later, is waited for.
void TestConsoleWindow::listensBesideReceiveArea() {
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    receive(f, "U-Boot 2024.01\r\n\x1b[32mOK\x1b[0m\r\n=> ");
    QCOMPARE(console->screen().rowText(0), "U-Boot 2024.01");
    QCOMPARE(console->screen().rowText(1), "OK");
    // cell() takes the row first, whereas cursor() is a point with the column as x: after "=> " on
    // the third row it is column 3, row 2.
    QCOMPARE(console->screen().cell(1, 0).foreground, qRgb(0, 0xe0, 0));
    QCOMPARE(console->screen().cursor(), QPoint(3, 2));
    // The receive area holds the same bytes as before, escape sequences and all.
    QTRY_VERIFY(
        f.find<ReceiveView>("DISPLAY")->lines().text().endsWith("\x1b[32mOK\x1b[0m\r\r\n=> "));
    // The CR LF that was sent reads back from the receive area as CR CR LF, so this start ends in
    // the first CR only.
    QVERIFY(f.find<ReceiveView>("DISPLAY")->lines().text().startsWith("U-Boot 2024.01\r"));
}

// The GB row is cut after the first byte of a two-byte character, the UTF-8 row after two bytes of
// three. In Latin-1 every byte is a character, so its row shows that nothing is held back or
// joined.
void TestConsoleWindow::characterSplitBetweenReadsShowsWhole_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QString>("shown");
    QTest::newRow("GB") << TextEncoding::Gb << QByteArray("\xb7") << QByteArray("\xa2\xcb\xcd")
                        << QStringLiteral("发送");
    QTest::newRow("UTF-8") << TextEncoding::Utf8 << QByteArray("\xe5\x8f")
                           << QByteArray("\x91\xe9\x80\x81") << QStringLiteral("发送");
    QTest::newRow("Latin-1") << TextEncoding::Latin1 << QByteArray("\xe9") << QByteArray("t\xe9")
                             << QStringLiteral("été");
}

void TestConsoleWindow::characterSplitBetweenReadsShowsWhole() {
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QString, shown);
    WindowFixture f;
    // Set before the console exists, so the console has to pick up the session's encoding when it
    // opens.
    f.session.setTextEncoding(encoding);
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    // receive() returns only after the first part has been handed on, so the two parts cannot
    // merge into one read.
    receive(f, first);
    receive(f, second);
    QCOMPARE(console->screen().rowText(0), shown);
}

void TestConsoleWindow::keysGoToPortAndAreCounted() {
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    ConsoleView* view = &console->view();
    QTest::keyClicks(view, "ls");
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    // Eight bytes: two letters, the tab, 0x03 for Ctrl+C, three for the Up key's ESC [ A, and one
    // CR for Return.
    QCOMPARE(f.port.output, QByteArray("ls\t\x03\x1b[A\r"));
    QCOMPARE(txCount(f), "TX:8");
    // Text in the port's encoding; the counter counts bytes.
    typeText(view, QStringLiteral("中"));
    QCOMPARE(f.port.output.right(2), QByteArray("\xd6\xd0"));
    QCOMPARE(txCount(f), "TX:10");
    // Local echo is off by default.
    QCOMPARE(console->screen().rowText(0), "");
}

// ESC [ ? 1 h turns on application cursor keys, in which Up sends ESC O A; ESC [ ? 1 l goes back
// to ESC [ A. The port's output piles up, so one comparison at the end covers both.
void TestConsoleWindow::cursorKeysFollowBoardMode() {
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    receive(f, "\x1b[?1h");
    QTest::keyClick(&console->view(), Qt::Key_Up);
    receive(f, "\x1b[?1l");
    QTest::keyClick(&console->view(), Qt::Key_Up);
    QCOMPARE(f.port.output, QByteArray("\x1bOA\x1b[A"));
}

void TestConsoleWindow::answersBoardQueries() {
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    // Moves the cursor to row 12, column 34 and asks for its position. The report counts from 1 as
    // the move does, so the same numbers come back.
    receive(f, "\x1b[12;34H\x1b[6n");
    QCOMPARE(f.port.output, QByteArray("\x1b[12;34R"));
    // Asks for the device attributes; the answer is that of a VT100 with the advanced video
    // option. The output still holds the first answer, so both are compared.
    receive(f, "\x1b[c");
    QCOMPARE(f.port.output, QByteArray("\x1b[12;34R\x1b[?1;2c"));
}

// A flood longer than a read, drawn on the engine's thread: its queries answered to the port
// in order and counted, its GB text shown whole.
void TestConsoleWindow::floodDrawnOffWindowThreadAnswersInOrder() {
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    QByteArray flood;
    QByteArray expected;
    for (int n = 1; n <= 2000; ++n) {
        flood += "log line " + QByteArray::number(n) + " \xd6\xd0\xce\xc4\r\n";
        // Every hundredth line adds a query, 20 in all, each at a place of its own so that answers
        // out of order would show. For n = 300 it is row 3, column 6, answered by ESC [ 3 ; 6 R.
        if (n % 100 == 0) {
            const QByteArray row = QByteArray::number(n / 100);
            const QByteArray column = QByteArray::number(n / 50);
            // The last move returns the cursor to the empty bottom row. Without it the next log
            // line would be written over the row just asked about instead of scrolling the screen.
            flood += "\x1b[" + row + ";" + column + "H\x1b[6n\x1b[24;1H";
            expected += "\x1b[" + row + ";" + column + "R";
        }
    }
    // Guards the test's premise: were the read size raised, the flood might fit into a single read
    // and the test would pass without trying what it is for.
    QVERIFY(flood.size() > 2 * PortReader::kReadBytes);
    receive(f, flood);
    // The answers to a flood come through the event loop, hence the wait. The last query follows
    // the last log line, so once its answer is here, all the text has been drawn.
    QTRY_COMPARE(f.port.output, expected);
    QCOMPARE(txCount(f), QString("TX:%1").arg(expected.size()));
    // The line's own CR LF scrolled it up from the bottom row, 23, to row 22.
    QCOMPARE(console->screen().rowText(22), QStringLiteral("log line 2000 中文"));
}

void TestConsoleWindow::closedPortTakesNoKeys() {
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    // The fixture's port is open at this point, and the same button closes it.
    f.find<QPushButton>("U_OPEN")->click();
    QVERIFY(!f.session.isOpen());
    QTest::keyClicks(&console->view(), "abc");
    QCOMPARE(f.port.output, QByteArray());
    QCOMPARE(txCount(f), "TX:0");
    // The keys are dropped quietly: typing into a console whose port is closed is not reported as
    // an error.
    QVERIFY(f.platform.exceptions.isEmpty());
}

void TestConsoleWindow::localEchoByChoice() {
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    auto menu = consoleMenu(*console);
    QAction* echo = entry(*menu, "consoleLocalEcho");
    QVERIFY(!echo->isChecked());
    echo->trigger();
    QTest::keyClicks(&console->view(), "at");
    QTest::keyClick(&console->view(), Qt::Key_Return);
    typeText(&console->view(), QStringLiteral("中"));
    QCOMPARE(f.port.output, QByteArray("at\r\xd6\xd0"));
    // The port gets a bare CR for Return, but the echo also moves down a row: the character typed
    // next stands at the start of row 1 instead of overwriting "at".
    QCOMPARE(console->screen().rowText(0), "at");
    QCOMPARE(console->screen().rowText(1), "中");
}

// The limit itself is still pasted unasked; one byte more brings the question. Answer 0 pastes,
// while 1 (cancel) and -1 (the box closed) must both send nothing.
void TestConsoleWindow::longPasteAsksFirst_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("sent");
    QTest::newRow("short, not asked") << 100 << QList<int>{} << 0 << true;
    QTest::newRow("4 KB, not asked")
        << int(ConsoleWindow::kPasteAskBytes) << QList<int>{} << 0 << true;
    QTest::newRow("longer, pasted")
        << int(ConsoleWindow::kPasteAskBytes) + 1 << QList<int>{0} << 1 << true;
    QTest::newRow("longer, cancelled") << 10'000 << QList<int>{1} << 1 << false;
    QTest::newRow("longer, box closed") << 10'000 << QList<int>{-1} << 1 << false;
}

void TestConsoleWindow::longPasteAsksFirst() {
    QFETCH(int, length);
    QFETCH(QList<int>, answers);
    QFETCH(int, questions);
    QFETCH(bool, sent);
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    QString text(length, QLatin1Char('p'));
    // A line break in the middle, to show what a paste makes of it.
    text[length / 2] = QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text);
    // Queued before the key is pressed, because the question is asked and answered while the key
    // click is being handled.
    for (const int answer : answers)
        f.platform.choiceAnswers.push_back(answer);
    QTest::keyClick(&console->view(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.platform.questions.size(), questions);
    QByteArray expected = text.toLatin1();
    // A pasted LF goes out as CR, the byte Return sends by default. It is one byte for one, so the
    // length and the TX count stay those of the text.
    expected[length / 2] = '\r';
    QCOMPARE(f.port.output, sent ? expected : QByteArray());
    QCOMPARE(txCount(f), QString("TX:%1").arg(sent ? length : 0));
}

void TestConsoleWindow::selectionByCharacterWordAndLine() {
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    receive(f, "root@board:~# cat /etc/os-release\r\nNAME=\"Debian\"");
    ConsoleView* view = &console->view();
    // A drag from column 5 to column 9 of the first row.
    sendMouse(view, QEvent::MouseButtonPress, cellCentre(*view, 5, 0), Qt::LeftButton);
    // Both end cells belong to the selection: "b" is at column 5 and "d" at column 9.
    sendMouse(view, QEvent::MouseMove, cellCentre(*view, 9, 0), Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, cellCentre(*view, 9, 0), Qt::NoButton);
    QCOMPARE(view->selectedText(), "board");
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), "board");
    // Over two lines.
    sendMouse(view, QEvent::MouseButtonPress, cellCentre(*view, 18, 0), Qt::LeftButton);
    // From the "/" at column 18 of the first row to the "E" at column 3 of the second. The blank
    // cells after the first row's text are not part of the result.
    sendMouse(view, QEvent::MouseMove, cellCentre(*view, 3, 1), Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, cellCentre(*view, 3, 1), Qt::NoButton);
    QCOMPARE(view->selectedText(), "/etc/os-release\nNAME");
    // A double click takes the word, a path whole.
    sendMouse(view, QEvent::MouseButtonPress, cellCentre(*view, 24, 0), Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, cellCentre(*view, 24, 0), Qt::NoButton);
    // Qt delivers a double click as press, release, double click, release, with the double click
    // in place of a second press. Column 24 is the "s" of "os", so the word has to reach past the
    // slashes and the hyphen on both sides.
    sendMouse(view, QEvent::MouseButtonDblClick, cellCentre(*view, 24, 0), Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, cellCentre(*view, 24, 0), Qt::NoButton);
    QCOMPARE(view->selectedText(), "/etc/os-release");
    // A third click at once takes the line.
    sendMouse(view, QEvent::MouseButtonPress, cellCentre(*view, 24, 0), Qt::LeftButton);
    // The third press counts only within the double-click interval, so nothing that waits may be
    // put between it and the double click.
    sendMouse(view, QEvent::MouseButtonRelease, cellCentre(*view, 24, 0), Qt::NoButton);
    QCOMPARE(view->selectedText(), "root@board:~# cat /etc/os-release");
    // The menu copies the whole screen.
    auto menu = consoleMenu(*console);
    // Unlike a save, the copy keeps empty rows as empty lines, hence the two line breaks after the
    // second row's text.
    entry(*menu, "consoleCopyScreen")->trigger();
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(
        "root@board:~# cat /etc/os-release\nNAME=\"Debian\"\n\n"));
}

void TestConsoleWindow::scrollbackHoldsViewWhileScrolledAway() {
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    ConsoleView* view = &console->view();
    // The counts below depend on a screen of 24 rows, so the window's layout has to settle first.
    QTRY_COMPARE(console->screen().rows(), 24);
    QByteArray lines;
    for (int n = 1; n <= 100; ++n)
        lines += "line " + QByteArray::number(n) + "\r\n";
    receive(f, lines);
    // The 100 lines and the empty row holding the cursor make 101 rows; 24 are on the screen and
    // 77 above it.
    QCOMPARE(console->screen().scrollbackLines(), 77);
    QCOMPARE(view->scrolledBack(), 0);
    QTest::keyClick(view, Qt::Key_PageUp, Qt::ShiftModifier);
    // A page is one row less than the screen, so one row stays in view from page to page.
    QCOMPARE(view->scrolledBack(), 23);
    // The top row shown is now the scrollback's line 54.
    QCOMPARE(view->cellAt({0, 0}).y(), 77 - 23);
    // Lines are numbered from 0 at the oldest one kept, and 77 - 23 = 54 is the 55th line.
    QCOMPARE(console->screen().lineText(view->cellAt({0, 0}).y()), "line 55");
    // New output while scrolled away keeps the same lines in view.
    receive(f, "line 101\r\nline 102\r\n");
    // The scrollback has grown to 79 lines, so the view must now be 25 back to stay on index 54.
    QCOMPARE(console->screen().lineText(view->cellAt({0, 0}).y()), "line 55");
    // The wheel scrolls three lines a notch.
    QWheelEvent wheel(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    QCOMPARE(console->screen().lineText(view->cellAt({0, 0}).y()), "line 58");
    // A typed key brings the bottom back, and new output keeps it.
    QTest::keyClick(view, Qt::Key_A);
    QCOMPARE(view->scrolledBack(), 0);
    receive(f, "line 103\r\n");
    QCOMPARE(view->scrolledBack(), 0);
    QCOMPARE(console->screen().rowText(22), "line 103");
    QTest::keyClick(view, Qt::Key_PageUp, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_PageDown, Qt::ShiftModifier);
    // One page down undoes one page up exactly and ends at the bottom.
    QCOMPARE(view->scrolledBack(), 0);
}

void TestConsoleWindow::saveAsTextInPortEncoding() {
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    // Set on the screen itself. Four lines on three rows push the first into the scrollback, so
    // the file must be put together from both parts.
    console->screen().resize(3, 20);
    // The colour sequence before "fourth" must leave no trace in the saved file.
    receive(f, "\xb5\xda\xd2\xbb\xd0\xd0\r\nsecond\r\nthird\r\n\x1b[31mfourth");
    const QTemporaryDir dir;
    const QString path = dir.filePath("console.txt");
    // The platform takes its answer to the save dialog from this queue, so it is filled before the
    // entry is triggered.
    f.platform.saveAnswers.push_back(path);
    auto menu = consoleMenu(*console);
    entry(*menu, "consoleSaveText")->trigger();
    // Scrollback and screen, CR LF between lines, GB as received; the empty rows at the
    // screen's foot are not written.
    QCOMPARE(contents(path),
             QByteArray("\xb5\xda\xd2\xbb\xd0\xd0\r\nsecond\r\nthird\r\nfourth\r\n"));
    QCOMPARE(f.platform.dialogFilters, QStringList{"Text File(*.txt)|*.txt"});
    // The file's name is proposed the next time.
    f.platform.saveAnswers.push_back(std::nullopt);
    // The empty answer cancels the dialog. It still records the name it proposed, which is all
    // this second save is for.
    entry(*menu, "consoleSaveText")->trigger();
    QCOMPARE(f.platform.dialogProposals.last(), path);
}

void TestConsoleWindow::clearAndReset() {
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    QByteArray lines;
    for (int n = 0; n < 40; ++n)
        lines += "x\r\n";
    // Forty lines overflow 24 rows, so there is a scrollback to clear. The sequences then turn on
    // application cursor keys and the line-drawing character set, the two modes checked below.
    receive(f, lines + "\x1b[?1h\x1b(0");
    auto menu = consoleMenu(*console);
    entry(*menu, "consoleClear")->trigger();
    QCOMPARE(console->screen().scrollbackLines(), 0);
    QCOMPARE(console->screen().rowText(0), "");
    // Cleared, the board's modes stay; reset ends them.
    QTest::keyClick(&console->view(), Qt::Key_Up);
    // The same key is pressed before and after the reset: ESC O A shows that clearing kept the
    // mode, ESC [ A that the reset ended it.
    entry(*menu, "consoleReset")->trigger();
    QTest::keyClick(&console->view(), Qt::Key_Up);
    QCOMPARE(f.port.output, QByteArray("\x1bOA\x1b[A"));
    receive(f, "q");
    // In the line-drawing set "q" is a horizontal line, so a plain "q" shows that the reset
    // restored the character set too.
    QCOMPARE(console->screen().rowText(0), "q");
}

void TestConsoleWindow::choicesRemembered() {
    {
        // The first window and its fixture end with this block, so the second fixture can know the
        // choices only from the settings.
        WindowFixture f;
        ConsoleWindow* console = openConsole(f);
        QVERIFY(console);
        auto menu = consoleMenu(*console);
        subEntry(*menu, "consoleEnterKey", "CR LF")->trigger();
        subEntry(*menu, "consoleBackspaceKey", "BS (0x08)")->trigger();
        subEntry(*menu, "consoleFontSize", "16")->trigger();
        entry(*menu, "consoleLocalEcho")->trigger();
        QTest::keyClick(&console->view(), Qt::Key_Return);
        QTest::keyClick(&console->view(), Qt::Key_Backspace);
        // CR LF for Return and 0x08 for Backspace: the choices take effect at once, without
        // reopening the console.
        QCOMPARE(f.port.output, QByteArray("\r\n\b"));
        console->resize(500, 300);
        console->move(40, 50);
        console->close();
        // Closing also destroys the console, though perhaps only once the event loop runs, hence
        // the wait.
        QTRY_VERIFY(!f.window->consoleWindow());
    }
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    QCOMPARE(console->size(), QSize(500, 300));
    QCOMPARE(console->view().fontSize(), 16);
    auto menu = consoleMenu(*console);
    QVERIFY(subEntry(*menu, "consoleEnterKey", "CR LF")->isChecked());
    QVERIFY(subEntry(*menu, "consoleBackspaceKey", "BS (0x08)")->isChecked());
    QVERIFY(subEntry(*menu, "consoleFontSize", "16")->isChecked());
    QVERIFY(entry(*menu, "consoleLocalEcho")->isChecked());
    QTest::keyClick(&console->view(), Qt::Key_Return);
    QTest::keyClick(&console->view(), Qt::Key_Backspace);
    // The restored choices must reach the keys as well as the check marks in the menu.
    QCOMPARE(f.port.output, QByteArray("\r\n\b"));
}

void TestConsoleWindow::staysOnTopWithMainWindow() {
    WindowFixture f;
    QTest::mouseClick(f.find<Panel>("FrontShow"), Qt::LeftButton);
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    // The console opens after the main window was put on top and takes over that state. The calls
    // pile up in order, so the later comparison repeats these two before the pair that switches
    // both off.
    QCOMPARE(f.platform.onTopCalls, QStringList({"Form1=1", "consoleWindow=1"}));
    QTest::mouseClick(f.find<Panel>("FrontShow"), Qt::LeftButton);
    QCOMPARE(f.platform.onTopCalls,
             QStringList({"Form1=1", "consoleWindow=1", "Form1=0", "consoleWindow=0"}));
}

void TestConsoleWindow::closingLeavesReceiveAreaListening() {
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    receive(f, "one ");
    console->close();
    QTRY_VERIFY(!f.window->consoleWindow());
    receive(f, "two");
    // One unbroken text: closing the console neither loses bytes nor starts a new line in the
    // receive area.
    QTRY_COMPARE(f.find<ReceiveView>("DISPLAY")->lines().text(), QByteArray("one two"));
    QVERIFY(f.session.isOpen());
    // Neither opening nor closing the console sends anything to the port.
    QCOMPARE(f.port.output, QByteArray());
    // With the display stopped and no console, nothing asks for the port's bytes.
    f.find<QPushButton>("T_Stop")->click();
    QVERIFY(!f.session.demanded());
}

void TestConsoleWindow::englishTitle() {
    // Applied before the fixture is built, so that the windows are created in English.
    // openConsole() cannot be used here, as it insists on the Chinese entry, so its steps are
    // repeated.
    QVERIFY(applyLanguage("en"));
    WindowFixture f;
    auto* view = f.find<ReceiveView>("DISPLAY");
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                            view->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(view->viewport(), &click);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QAction* console = menuEntry(*menu, "console");
    QCOMPARE(console->text(), "Console…");
    console->trigger();
    menu->close();
    QVERIFY(f.window->consoleWindow());
    QCOMPARE(f.window->consoleWindow()->windowTitle(), "COM1 console");
    auto consoleEntries = consoleMenu(*f.window->consoleWindow());
    QCOMPARE(entry(*consoleEntries, "consoleSaveText")->text(), "Save as text…");
    QVERIFY(applyLanguage("zh"));
    // The console is still open: a change of language has to retitle an existing window, not only
    // those opened later.
    QCOMPARE(f.window->consoleWindow()->windowTitle(), "COM1 终端");
}

// The rows as the lines of one text, the cursor as the caret, places both ways.
void TestConsoleWindow::accessibleTextReadsScreen() {
    WindowFixture f;
    ConsoleWindow* console = openConsole(f);
    QVERIFY(console);
    // Four rows make the expected text end in a line break: three rows with text, then an empty
    // one with no break after it.
    console->screen().resize(4, 30);
    receive(f, "login: root\r\n\xc4\xe3\xba\xc3 board\r\n$ ls\x1b[D");
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(&console->view());
    QVERIFY(item);
    QCOMPARE(item->role(), QAccessible::Terminal);
    QCOMPARE(item->text(QAccessible::Name), "COM1 终端");
    QAccessibleTextInterface* text = item->textInterface();
    QVERIFY(text);
    const QString all = "login: root\n你好 board\n$ ls\n";
    QCOMPARE(text->characterCount(), all.size());
    QCOMPARE(text->text(0, text->characterCount()), all);
    QCOMPARE(item->text(QAccessible::Value), all);
    // The cursor is on the "s" of the third row: after "$ l".
    QCOMPARE(text->cursorPosition(), all.indexOf("s\n"));
    int start = 0;
    int end = 0;
    // Line boundaries give the row without its line break, whether the row is asked for by an
    // offset inside it or from the row before or after.
    QCOMPARE(text->textAtOffset(all.indexOf("好"), QAccessible::LineBoundary, &start, &end),
             "你好 board");
    QCOMPARE(text->textAfterOffset(0, QAccessible::LineBoundary, &start, &end), "你好 board");
    QCOMPARE(text->textBeforeOffset(all.indexOf("$"), QAccessible::LineBoundary, &start, &end),
             "你好 board");
    // Offset 2 is the "g"; the word stops before the colon.
    QCOMPARE(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end), "login");
    // "b" of "board" sits after two wide characters and a space: column 5 of row 1.
    const QSize cell = console->view().cellSize();
    // Offsets count characters while places count cells: "b" is the fourth character of its row
    // but stands in the sixth cell.
    const QRect b = text->characterRect(all.indexOf("board"));
    QCOMPARE(b, QRect(console->view().mapToGlobal(QPoint(5 * cell.width(), cell.height())), cell));
    const QRect wide = text->characterRect(all.indexOf("好"));
    QCOMPARE(wide.width(), 2 * cell.width());
    QCOMPARE(text->offsetAtPoint(b.center()), all.indexOf("board"));
    // The point lies in the second of the two cells the wide character covers, and must still give
    // that character's offset, not the next one's.
    QCOMPARE(text->offsetAtPoint(wide.topLeft() + QPoint(cell.width() + 1, 1)), all.indexOf("好"));
}

QTEST_MAIN(TestConsoleWindow)
#include "tst_console_window.moc"
