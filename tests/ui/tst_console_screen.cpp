// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/console/console_screen.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

// The console's terminal without a window: known byte streams read back from the screen as
// text, places and attributes; the answers to the board's queries; the scrollback and its cap;
// hostile input that must leave the screen working and its memory bounded.
class TestConsoleScreen : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs these slots in the order they are declared. A slot with a _data twin runs once
    // for each row of that table, and the tests build their screen inside the slot, so nothing
    // drawn by one row is left for the next.
    void screenAfterStream_data();
    void screenAfterStream();
    void cursorAfterStream_data();
    void cursorAfterStream();
    void attributes_data();
    void attributes();
    void greyRamp();
    void wideCharactersTakeTwoCells();
    void characterSplitAcrossFeeds();
    void alternateScreenKeepsMainScreen();
    void answersQueries_data();
    void answersQueries();
    void bellAndTitle();
    void scrollbackKeepsLinesUpToItsCap();
    void resizeFollowsGrid();
    void resetAndClear();
    void textBetweenPlaces();
    void hostileInput_data();
    void hostileInput();
};

namespace {

// Reads the rows from the top of the visible screen, not from the scrollback. rowText leaves out
// the blanks after a row's last character, so an untouched row compares equal to "".
QStringList rows(const ConsoleScreen& screen, int count) {
    QStringList out;
    for (int row = 0; row < count; ++row)
        out << screen.rowText(row);
    return out;
}

} // namespace

// The length of the expected list decides how many rows are compared. A closing "" is therefore a
// check of its own: it shows that nothing spilled into the row below. Rows past the list's end are
// not looked at.
void TestConsoleScreen::screenAfterStream_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("rows"); // the first rows of a 10 x 20 screen

    // Addresses in the stream are row;column counted from 1, so 3;5 is row 2, column 4 counted
    // from 0, and four blanks stand before the X. The writes go bottom first, so their order alone
    // cannot give the right picture.
    QTest::newRow("cursor addressing")
        << QByteArray("\x1b[3;5HX\x1b[1;1HA\x1b[2;2HB") << QStringList{"A", " B", "    X", ""};
    // After "ab" the cursor is in column 2; two rows down, c goes there and leaves it in column 3.
    // Three left is column 0 for d, then one up from column 1 is where e lands.
    QTest::newRow("relative moves")
        << QByteArray("ab\x1b[2Bc\x1b[3Dd\x1b[Ae") << QStringList{"ab", " e", "d c", ""};
    // Backspace moves the cursor without erasing: X then overwrites the c. A lone CR likewise
    // returns to column 0 and leaves the text, so L replaces just the l.
    QTest::newRow("CR LF and backspace")
        << QByteArray("abc\bX\r\nline2\rL") << QStringList{"abX", "Line2", ""};
    // Column 3 is the c. The erase takes in the cell under the cursor, so "ab" is what remains.
    QTest::newRow("erase to line end")
        << QByteArray("abcdef\x1b[1;3H\x1b[K") << QStringList{"ab", ""};
    // This direction includes the cursor's cell too: a, b and c turn blank, and def stays where it
    // was.
    QTest::newRow("erase to line start")
        << QByteArray("abcdef\x1b[1;3H\x1b[1K") << QStringList{"   def", ""};
    // From row 2, column 2 the rest of that row goes, which leaves the t, and then the whole row
    // beneath.
    QTest::newRow("erase display below")
        << QByteArray("one\r\ntwo\r\nthree\x1b[2;2H\x1b[J") << QStringList{"one", "t", "", ""};
    QTest::newRow("erase whole display")
        << QByteArray("one\r\ntwo\x1b[2J") << QStringList{"", "", ""};
    // The cursor is on b. Two cells are taken out and the rest of the row slides left, unlike the
    // erase cases, which leave a gap.
    QTest::newRow("delete characters")
        << QByteArray("abcdef\x1b[1;2H\x1b[2P") << QStringList{"adef", ""};
    // Two blanks open at b and push bcdef right; the cursor stays at the gap, so XY fills it.
    QTest::newRow("insert characters")
        << QByteArray("abcdef\x1b[1;2H\x1b[2@XY") << QStringList{"aXYbcdef", ""};
    // Blanks b, c and d in place; e and f do not move.
    QTest::newRow("erase characters")
        << QByteArray("abcdef\x1b[1;2H\x1b[3X") << QStringList{"a   ef", ""};
    // The blank line opens at the cursor's row and pushes the later rows down.
    QTest::newRow("insert line") << QByteArray("one\r\ntwo\r\nthree\x1b[2;1H\x1b[L")
                                 << QStringList{"one", "", "two", "three"};
    QTest::newRow("delete line") << QByteArray("one\r\ntwo\r\nthree\x1b[1;1H\x1b[M")
                                 << QStringList{"two", "three", ""};
    // Rows 2 to 4 scroll; the rows around them stay.
    QTest::newRow("scroll region") << QByteArray("top\r\nr2\r\nr3\r\nr4\r\nbottom"
                                                 "\x1b[2;4r\x1b[4;1H\nnew")
                                   << QStringList{"top", "r3", "r4", "new", "bottom"};
    // The region is rows 2 and 3 with the cursor on its top row. Going up from there scrolls the
    // region down: r2 moves to row 3, r3 falls out, and "up" is written on the freed row. The rows
    // outside stay.
    QTest::newRow("reverse index in scroll region")
        << QByteArray("top\r\nr2\r\nr3\r\nbottom\x1b[2;3r\x1b[2;1H\x1bMup")
        << QStringList{"top", "up", "r2", "bottom"};
    // 25 characters on 20 columns: 20 fill the first row and 5 go on to the next.
    QTest::newRow("autowrap") << QByteArray(25, 'x') << QStringList{QString(20, 'x'), "xxxxx"};
    // Without wrapping the cursor stays at the last column, where each further character replaces
    // the one before. The y comes last, so it is what column 20 keeps.
    QTest::newRow("autowrap off") << (QByteArray("\x1b[?7l") + QByteArray(24, 'x') + "y")
                                  << QStringList{QString(19, 'x') + "y", ""};
    // Stops stand at every eighth column: b lands in column 8 and c in column 16, counted from 0.
    QTest::newRow("default tab stops") << QByteArray("a\tb\tc") << QStringList{"a       b       c"};
    // Every stop is cleared, then one is set in column 3, counted from 0. The first tab reaches
    // it; the second finds no stop ahead and goes to the last column, 19.
    QTest::newRow("tab stop set and cleared")
        << QByteArray("\x1b[3g\x1b[1;4H\x1bH\r\ta\tb") << QStringList{"   a               b"};
    // With origin mode on, addresses count from the top of the region, rows 3 to 6. So 1;1 is row
    // 3, and row 10 is held to the region's bottom, row 6.
    QTest::newRow("origin mode") << QByteArray("\x1b[3;6r\x1b[?6h\x1b[1;1HO\x1b[10;1HE")
                                 << QStringList{"", "", "O", "", "", "E"};
    // ESC ( 0 turns the letters into line pieces and ESC ( B turns them back, so the "ok" comes
    // out as letters. Spaces are the same in both sets.
    QTest::newRow("DEC line drawing") << QByteArray("\x1b(0lqqk\r\nx  x\r\nmqqj\x1b(B ok")
                                      << QStringList{"┌──┐", "│  │", "└──┘ ok"};
    // A title may end with BEL or with ESC and a backslash; both endings are tried, and neither
    // title may leave text on the screen.
    QTest::newRow("title string ignored")
        << QByteArray("\x1b]0;board title\x07\x1b]2;other\x1b\\shown") << QStringList{"shown"};
    QTest::newRow("UTF-8 and GB text decoded before")
        << QByteArray("温度 25℃") << QStringList{"温度 25℃"};
}

void TestConsoleScreen::screenAfterStream() {
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, rows);
    ConsoleScreen screen(10, 20);
    screen.feedUtf8(stream);
    // The fetched list hides the helper of the same name, hence the :: before the call.
    QCOMPARE(::rows(screen, int(rows.size())), rows);
}

// The cursor is a QPoint, so column comes first and both count from 0, while the stream gives row
// first and counts from 1: 7;12 is expected as (11, 6).
void TestConsoleScreen::cursorAfterStream_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<bool>("visible");
    QTest::newRow("home") << QByteArray("abc\x1b[H") << QPoint(0, 0) << true;
    QTest::newRow("addressed") << QByteArray("\x1b[7;12H") << QPoint(11, 6) << true;
    // The farthest cell of the 10 x 20 screen is column 19, row 9.
    QTest::newRow("held to the screen") << QByteArray("\x1b[99;99H") << QPoint(19, 9) << true;
    QTest::newRow("after text") << QByteArray("ab\r\ncd") << QPoint(2, 1) << true;
    // The literal is cut because a \x escape takes every hex digit that follows: written in one
    // piece, the 7 and the 8 would become part of the escape instead of the characters after ESC.
    // ESC 7 saves the place, ESC 8 returns to it.
    QTest::newRow("saved and restored") << QByteArray("\x1b[3;4H\x1b"
                                                      "7\x1b[H\x1b"
                                                      "8")
                                        << QPoint(3, 2) << true;
    QTest::newRow("hidden") << QByteArray("\x1b[?25l") << QPoint(0, 0) << false;
    QTest::newRow("shown again") << QByteArray("\x1b[?25l\x1b[?25h") << QPoint(0, 0) << true;
}

void TestConsoleScreen::cursorAfterStream() {
    QFETCH(QByteArray, stream);
    QFETCH(QPoint, cursor);
    QFETCH(bool, visible);
    ConsoleScreen screen(10, 20);
    screen.feedUtf8(stream);
    QCOMPARE(screen.cursor(), cursor);
    QCOMPARE(screen.cursorVisible(), visible);
}

// The first column holds just the parameters; attributes() puts the start and the final m around
// them. The flags are compared as a whole, so a stray attribute fails a row too. A colour of 0
// means it is not compared, and no qRgb value can be mistaken for it, as qRgb sets the alpha to
// 0xff.
void TestConsoleScreen::attributes_data() {
    QTest::addColumn<QByteArray>("sgr");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QRgb>("foreground"); // 0: the default
    QTest::addColumn<QRgb>("background");
    using C = ConsoleCell;
    // A cell in the default colours carries both of these flags. Setting a colour takes its flag
    // away: 94 sets the foreground and leaves DefaultBackground, 32;41 sets both and leaves 0.
    const int plain = C::DefaultForeground | C::DefaultBackground;
    QTest::newRow("none") << QByteArray("0") << plain << QRgb(0) << QRgb(0);
    QTest::newRow("bold") << QByteArray("1") << (plain | C::Bold) << QRgb(0) << QRgb(0);
    // The engine keeps no faint attribute: faint text is drawn as plain text.
    QTest::newRow("faint drawn plain") << QByteArray("2") << plain << QRgb(0) << QRgb(0);
    QTest::newRow("italic") << QByteArray("3") << (plain | C::Italic) << QRgb(0) << QRgb(0);
    QTest::newRow("underline") << QByteArray("4") << (plain | C::Underline) << QRgb(0) << QRgb(0);
    QTest::newRow("blink shown as bold")
        << QByteArray("5") << (plain | C::Bold) << QRgb(0) << QRgb(0);
    QTest::newRow("inverse") << QByteArray("7") << (plain | C::Inverse) << QRgb(0) << QRgb(0);
    QTest::newRow("strike") << QByteArray("9") << (plain | C::Strike) << QRgb(0) << QRgb(0);
    QTest::newRow("bold off again") << QByteArray("1;22") << plain << QRgb(0) << QRgb(0);
    QTest::newRow("8 colours") << QByteArray("32;41") << 0 << qRgb(0, 0xe0, 0) << qRgb(0xe0, 0, 0);
    QTest::newRow("16 colours, bright")
        << QByteArray("94") << int(C::DefaultBackground) << qRgb(0x40, 0x40, 0xff) << QRgb(0);
    // The colour cube starts at index 16 with steps of 36 for red, 6 for green and 1 for blue. 196
    // is 16 + 5 * 36: full red, no green, no blue.
    QTest::newRow("256 colours, cube")
        << QByteArray("38;5;196") << int(C::DefaultBackground) << qRgb(0xff, 0, 0) << QRgb(0);
    // Each colour takes five parameters, so the 48 must be read as the start of the second one and
    // not as part of the first.
    QTest::newRow("24-bit") << QByteArray("38;2;10;20;30;48;2;200;100;50") << 0 << qRgb(10, 20, 30)
                            << qRgb(200, 100, 50);
    QTest::newRow("colour then default") << QByteArray("31;39") << plain << QRgb(0) << QRgb(0);
    // This row closes its own sequence and opens a second, empty one, which attributes() then
    // ends: the stream is ESC[1;4;31m followed by ESC[m. Missing parameters count as 0, the reset.
    QTest::newRow("reset by an empty SGR")
        << QByteArray("1;4;31m\x1b[") << plain << QRgb(0) << QRgb(0);
}

void TestConsoleScreen::attributes() {
    QFETCH(QByteArray, sgr);
    QFETCH(int, flags);
    QFETCH(QRgb, foreground);
    QFETCH(QRgb, background);
    ConsoleScreen screen(4, 20);
    // X takes the attributes under test. Y comes after the reset and shows that they end there.
    screen.feedUtf8("\x1b[" + sgr + "mX\x1b[0mY");
    const ConsoleCell cell = screen.cell(0, 0);
    QCOMPARE(QString(QChar(cell.ch)), "X");
    QCOMPARE(int(cell.flags), flags);
    if (foreground != 0)
        QCOMPARE(cell.foreground, foreground);
    if (background != 0)
        QCOMPARE(cell.background, background);
    // What follows the reset is plain again.
    QCOMPARE(int(screen.cell(0, 1).flags),
             int(ConsoleCell::DefaultForeground | ConsoleCell::DefaultBackground));
}

// The 24 greys of the 256 colours: grey, from near black to near white, each lighter.
void TestConsoleScreen::greyRamp() {
    ConsoleScreen screen(4, 30);
    QByteArray stream;
    // One space for each index from 232 to 255, so column n shows the background of index 232 + n.
    // The screen is 30 columns wide, which keeps the 24 cells on one row.
    for (int index = 232; index < 256; ++index)
        stream += "\x1b[48;5;" + QByteArray::number(index) + "m ";
    screen.feedUtf8(stream);
    // Starts below the range of a colour channel, so the first grey passes the test for being
    // lighter whatever its value.
    int previous = -1;
    for (int column = 0; column < 24; ++column) {
        const QRgb grey = screen.cell(0, column).background;
        QCOMPARE(qRed(grey), qGreen(grey));
        QCOMPARE(qGreen(grey), qBlue(grey));
        QVERIFY2(qRed(grey) > previous, qPrintable(QString::number(column)));
        previous = qRed(grey);
    }
    QVERIFY(qRed(screen.cell(0, 0).background) < 0x10);
    QVERIFY(qRed(screen.cell(0, 23).background) > 0xe0);
}

// 中 takes columns 0 and 1, 文 takes 2 and 3, so a is in column 4 and the cursor ends in column 6.
// The "cde" then fills up to column 8; the one column left is too narrow for 汉, and it stays
// blank.
void TestConsoleScreen::wideCharactersTakeTwoCells() {
    ConsoleScreen screen(4, 10);
    screen.feed(QStringLiteral("中文ab"));
    QCOMPARE(screen.cell(0, 0).ch, U'中');
    QCOMPARE(int(screen.cell(0, 0).width), 2);
    QCOMPARE(screen.cell(0, 2).ch, U'文');
    QCOMPARE(screen.cell(0, 4).ch, U'a');
    QCOMPARE(screen.cursor(), QPoint(6, 0));
    QCOMPARE(screen.rowText(0), "中文ab");
    // A wide character that no longer fits at the line's end goes to the next line whole.
    screen.feed(QStringLiteral("cde汉"));
    QCOMPARE(screen.rowText(0), "中文abcde");
    QCOMPARE(screen.rowText(1), "汉");
}

void TestConsoleScreen::characterSplitAcrossFeeds() {
    // 中 (E4 B8 AD) and an escape sequence, each cut between feeds.
    ConsoleScreen screen(4, 20);
    // The feeds end after each of the first two bytes of 中, after ESC [ and between the digits of
    // 31. The screen must therefore keep both a partial character and a partial sequence from one
    // call to the next. Red on the R shows that 3 and 1 were joined to 31; R is in column 2
    // because 中 takes two cells.
    for (const QByteArray& piece : {QByteArray("\xe4"), QByteArray("\xb8"), QByteArray("\xad\x1b["),
                                    QByteArray("3"), QByteArray("1mR")})
        screen.feedUtf8(piece);
    QCOMPARE(screen.rowText(0), "中R");
    QCOMPARE(screen.cell(0, 2).foreground, qRgb(0xe0, 0, 0));
}

// The alternate screen has five rows. Seven line ends from its top row move the cursor down four
// times and scroll three times, so lines do leave the top while the scrollback must stay empty.
void TestConsoleScreen::alternateScreenKeepsMainScreen() {
    ConsoleScreen screen(5, 30);
    screen.feedUtf8("shell prompt$ less file\r\n");
    screen.feedUtf8("\x1b[?1049h\x1b[H\x1b[2Jpage one");
    QVERIFY(screen.altScreen());
    QCOMPARE(screen.rowText(0), "page one");
    // Full-screen programs' lines never reach the scrollback.
    screen.feedUtf8("\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    QCOMPARE(screen.scrollbackLines(), 0);
    screen.feedUtf8("\x1b[?1049l");
    QVERIFY(!screen.altScreen());
    QCOMPARE(screen.rowText(0), "shell prompt$ less file");
    // Leaving the alternate screen also brings back the cursor, to the row under the command where
    // it stood before.
    QCOMPARE(screen.cursor(), QPoint(0, 1));
}

void TestConsoleScreen::answersQueries_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("answer");
    // The report counts from 1 and gives the row first, like the address that placed the cursor.
    QTest::newRow("cursor position report")
        << QByteArray("\x1b[5;12H\x1b[6n") << QByteArray("\x1b[5;12R");
    QTest::newRow("status report") << QByteArray("\x1b[5n") << QByteArray("\x1b[0n");
    QTest::newRow("primary device attributes") << QByteArray("\x1b[c") << QByteArray("\x1b[?1;2c");
    QTest::newRow("secondary device attributes")
        << QByteArray("\x1b[>c") << QByteArray("\x1b[>0;100;0c");
}

void TestConsoleScreen::answersQueries() {
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, answer);
    ConsoleScreen screen(24, 80);
    // A spy records from its construction on, so it must exist before the stream is fed. The count
    // is read straight after the feed with no event loop in between, so the answer has to be sent
    // within feedUtf8.
    QSignalSpy answers(&screen, &ConsoleScreen::answer);
    screen.feedUtf8(stream);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.at(0).at(0).toByteArray(), answer);
}

// The same byte means two things: at the end of a title string it is the terminator and must not
// ring, on its own it is the bell. A title must not bring an answer to the board either.
void TestConsoleScreen::bellAndTitle() {
    ConsoleScreen screen(4, 20);
    QSignalSpy bells(&screen, &ConsoleScreen::bell);
    QSignalSpy answers(&screen, &ConsoleScreen::answer);
    screen.feedUtf8("\x1b]0;a title ended by BEL\x07");
    QCOMPARE(bells.size(), 0);
    screen.feedUtf8("ding\x07");
    QCOMPARE(bells.size(), 1);
    QCOMPARE(screen.rowText(0), "ding");
    QCOMPARE(answers.size(), 0);
}

void TestConsoleScreen::scrollbackKeepsLinesUpToItsCap() {
    ConsoleScreen screen(4, 20);
    QByteArray lines;
    for (int n = 0; n < 10; ++n)
        lines += "\x1b[3" + QByteArray::number(n % 8) + "mline " + QByteArray::number(n) + "\r\n";
    screen.feedUtf8(lines);
    // Ten lines and the cursor's empty row on four rows: seven went up.
    QCOMPARE(screen.scrollbackLines(), 7);
    QCOMPARE(screen.lineText(0), "line 0");
    QCOMPARE(screen.lineText(6), "line 6");
    QCOMPARE(screen.rowText(0), "line 7");
    // Colours go into the scrollback with the text; the blanks after a line's end do not.
    QCOMPARE(screen.line(3).size(), 6);
    QCOMPARE(screen.line(3).at(0).foreground, qRgb(0xe0, 0xe0, 0));

    QByteArray many;
    // Goes on from the ten lines above, so the numbering stays unbroken and the last line is
    // "line" and total - 1.
    for (int n = 10; n < ConsoleScreen::kScrollbackLines + 100; ++n)
        many += "line " + QByteArray::number(n) + "\r\n";
    screen.feedUtf8(many);
    QCOMPARE(screen.scrollbackLines(), ConsoleScreen::kScrollbackLines);
    const int total = ConsoleScreen::kScrollbackLines + 100;
    // The oldest went first: the kept ones end three rows above the cursor.
    QCOMPARE(screen.droppedLines(), qint64(total - 3 - ConsoleScreen::kScrollbackLines));
    QCOMPARE(screen.lineText(0),
             QString("line %1").arg(total - 3 - ConsoleScreen::kScrollbackLines));
    QCOMPARE(screen.rowText(2), QString("line %1").arg(total - 1));
}

// Six lines on four rows put a and b into the scrollback; two more rows bring just these two back.
// Sizes outside the limits are not refused but held to the nearest one, for both rows and columns.
void TestConsoleScreen::resizeFollowsGrid() {
    ConsoleScreen screen(4, 20);
    screen.feedUtf8("a\r\nb\r\nc\r\nd\r\ne\r\nf");
    QCOMPARE(screen.scrollbackLines(), 2);
    screen.resize(6, 30);
    QCOMPARE(screen.rows(), 6);
    QCOMPARE(screen.columns(), 30);
    // Growing brings the scrollback's lines back onto the screen.
    QCOMPARE(screen.scrollbackLines(), 0);
    // The parentheses keep the commas of the braced list from being read as separators of the
    // macro's arguments.
    QCOMPARE(rows(screen, 6), (QStringList{"a", "b", "c", "d", "e", "f"}));
    screen.resize(1, 1);
    QCOMPARE(screen.rows(), ConsoleScreen::kMinSize);
    QCOMPARE(screen.columns(), ConsoleScreen::kMinSize);
    screen.resize(100'000, 100'000);
    QCOMPARE(screen.rows(), ConsoleScreen::kMaxRows);
    QCOMPARE(screen.columns(), ConsoleScreen::kMaxColumns);
}

void TestConsoleScreen::resetAndClear() {
    ConsoleScreen screen(4, 20);
    // Five lines and the cursor's row on four rows send two lines up. The stream's tail leaves
    // red, a hidden cursor and the line-drawing set switched on for the reset to undo.
    screen.feedUtf8("1\r\n2\r\n3\r\n4\r\n5\r\n\x1b[31m\x1b[?25l\x1b(0");
    QCOMPARE(screen.scrollbackLines(), 2);
    screen.clear();
    QCOMPARE(screen.scrollbackLines(), 0);
    // Four empty rows joined by line ends: three of them, none after the last row.
    QCOMPARE(screen.screenText(), "\n\n\n");
    QCOMPARE(screen.cursor(), QPoint(0, 0));
    screen.reset();
    QVERIFY(screen.cursorVisible());
    // The reset ends the line-drawing set and the colour.
    screen.feedUtf8("qx");
    QCOMPARE(screen.rowText(0), "qx");
    QVERIFY(screen.cell(0, 0).has(ConsoleCell::DefaultForeground));
}

// Places are column and row, and both ends are included: from column 6 of row 0 to column 5 of row
// 1 gives "line" and "second". The two ends may come in either order. 中文 covers columns 7 to 10,
// two for each character, and an end beyond a row's text adds no blanks.
void TestConsoleScreen::textBetweenPlaces() {
    ConsoleScreen screen(4, 20);
    screen.feedUtf8("first line\r\nsecond 中文 x\r\nthird");
    QCOMPARE(screen.text({6, 0}, {5, 1}), "line\nsecond");
    QCOMPARE(screen.text({5, 1}, {6, 0}), "line\nsecond");
    QCOMPARE(screen.text({7, 1}, {10, 1}), "中文");
    QCOMPARE(screen.text({0, 1}, {19, 2}), "second 中文 x\nthird");
    QCOMPARE(screen.allText(), "first line\nsecond 中文 x\nthird\n");
}

void TestConsoleScreen::hostileInput_data() {
    QTest::addColumn<QByteArray>("stream");
    // The fixed seed gives the same bytes on every run, so a failure can be repeated. The rows
    // share this generator: changing how many numbers the noise draws also changes the escapes
    // below.
    QRandomGenerator random(30);
    // The bytes may start uninitialized because the loop writes each of them before use.
    QByteArray noise(4 * 1024 * 1024, Qt::Uninitialized);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    QTest::newRow("random bytes") << noise;
    QByteArray escapes;
    // Each piece is a sequence without a final letter, broken off by the ESC of the next; the
    // parameters run up to 2^30 - 1.
    for (int n = 0; n < 300'000; ++n)
        escapes += "\x1b[" + QByteArray::number(random.bounded(1 << 30)) + ";";
    QTest::newRow("endless escape") << escapes;
    // The string has no terminator, so a terminal that kept it whole would hold 2 MB for a title.
    QTest::newRow("endless OSC string") << ("\x1b]0;" + QByteArray(2 * 1024 * 1024, 'a'));
    QTest::newRow("huge scroll region") << QByteArray("\x1b[1;99999999r\x1b[99999999;1H\n\n"
                                                      "\x1b[99999999L\x1b[99999999M");
    // The last sequence asks for the x to be repeated 99,999,999 times, the one before it for as
    // many inserted cells.
    QTest::newRow("huge moves and repeats")
        << QByteArray("\x1b[99999999C\x1b[99999999B\x1b[99999999@x\x1b[99999999b");
    QTest::newRow("1 MB line") << (QByteArray("\x1b[32m") + QByteArray(1024 * 1024, 'y'));
    QByteArray wide;
    // A double-width character with a combining accent, five bytes together. hostileInput() cuts
    // at 4096, which is 819 * 5 + 1, so the first cut falls inside a character.
    for (int n = 0; n < 200'000; ++n)
        wide += "中\xcc\x81";
    QTest::newRow("wide and combining") << wide;
}

void TestConsoleScreen::hostileInput() {
    QFETCH(QByteArray, stream);
    ConsoleScreen screen(24, 80);
    // Feeds pieces of 4096 bytes, the last one shorter, so long sequences and strings run across
    // many calls. The view passes each piece without copying it.
    for (qsizetype at = 0; at < stream.size(); at += 4096)
        screen.feedUtf8(
            QByteArrayView(stream).sliced(at, std::min<qsizetype>(4096, stream.size() - at)));
    QVERIFY(screen.scrollbackLines() <= ConsoleScreen::kScrollbackLines);
    // A cap on lines alone would not bound the memory if a line could grow without end, so the
    // cells are counted as well. The product is taken in qsizetype, not in int.
    qsizetype cells = 0;
    for (int line = 0; line < screen.scrollbackLines(); ++line)
        cells += screen.line(line).size();
    QVERIFY(cells <= qsizetype(ConsoleScreen::kScrollbackLines) * screen.columns());
    // Afterwards the terminal still works: a reset and text draw as they should.
    screen.reset();
    // Made after the stream and the reset, so answers to queries that the random bytes happen to
    // contain are not counted.
    QSignalSpy answers(&screen, &ConsoleScreen::answer);
    screen.feedUtf8("\x1b[H\x1b[2Jstill here\x1b[6n");
    QCOMPARE(screen.rowText(0), "still here");
    QCOMPARE(answers.size(), 1);
    // "still here" is ten characters, which puts the cursor in column 11, counted from 1.
    QCOMPARE(answers.at(0).at(0).toByteArray(), QByteArray("\x1b[1;11R"));
}

// Needs no display: the main function made here sets up no GUI application. The .moc file is
// included because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestConsoleScreen)
#include "tst_console_screen.moc"
