// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/console/console_grid.h"
#include "ui/console/console_screen.h"

#include <QRandomGenerator>
#include <QTest>
#include <string>
#include <vector>

// The console's grid kept as a ring of rows: scrolls of the whole grid and of bands within
// it, before and after the ring has wrapped, and resizes, each compared after every step with
// a plain model that moves every row; then the same edge cases through the terminal.
class TestConsoleGrid : public QObject {
    Q_OBJECT
  private slots:
    void followsPlainModel_data();
    void followsPlainModel();
    void randomStepsFollowPlainModel();
    void screenOnWrappedRing_data();
    void screenOnWrappedRing();
};

namespace {

// Sets the character alone and leaves the cell's other fields at their defaults; the comparisons
// below look at nothing but characters.
ConsoleCell cellOf(char ch) {
    ConsoleCell cell;
    cell.ch = char32_t(ch);
    return cell;
}

// A visible dot, the same one PlainGrid fills with, so that blank rows compare equal in both and
// label() can tell them from lettered ones.
const ConsoleCell kBlank = cellOf('.');

// Rows of characters that move one by one: what the ring must look like.
struct PlainGrid {
    std::vector<std::string> rows;

    // A positive count moves rows up, a negative one down. The band is copied first because rows
    // are overwritten while others still need their old text. For "s 1 4 1", row 1 takes old row
    // 2, row 2 takes old row 3, and row 3 looks for entry 3 of a band of three and becomes blank.
    void scroll(int top, int bottom, int count) {
        top = std::max(top, 0);
        bottom = std::min(bottom, int(rows.size()));
        const std::string blank(rows.empty() ? 0 : rows[0].size(), '.');
        // std::max keeps the range's end from coming before its start: "s 4 2 1" gives an empty
        // band, and the loop below does not run.
        std::vector<std::string> band(rows.begin() + top, rows.begin() + std::max(top, bottom));
        for (int row = top; row < bottom; ++row) {
            const int from = row - top + count;
            rows[size_t(row)] = from >= 0 && from < int(band.size()) ? band[size_t(from)] : blank;
        }
    }
    void resize(int height, int width) {
        // The existing rows get the new width before rows are added, so all rows stay equally
        // long; scroll() relies on this when it sizes a blank row by the first one. Shrinking
        // drops columns at the right and rows at the bottom.
        for (std::string& row : rows)
            row.resize(size_t(width), '.');
        rows.resize(size_t(height), std::string(size_t(width), '.'));
    }
};

// Each row written with its own letters, so that any row out of place shows.
void label(ConsoleGrid& grid, PlainGrid& plain, char& next) {
    // Only rows whose first cell is a dot are written. A lettered row that a resize has widened,
    // such as "abca..", keeps its dots, since it can already be told from its neighbours.
    for (int row = 0; row < grid.rows(); ++row)
        if (grid.row(row)[0].ch == U'.') {
            for (int column = 0; column < grid.columns(); ++column)
                grid.row(row)[column] = cellOf(char(next + column % 3));
            plain.rows[size_t(row)] = std::string();
            for (int column = 0; column < grid.columns(); ++column)
                plain.rows[size_t(row)] += char(next + column % 3);
            // Goes back to 'a' after 'x', because a row starting with 'x' already uses 'y' and
            // 'z'. Letters therefore repeat after 24 rows, far more than these grids hold at once.
            next = char(next == 'x' ? 'a' : next + 1);
        }
}

// Reads through grid.row(), so the rows come out in the order shown, wherever the ring keeps them.
QStringList rowsOf(const ConsoleGrid& grid) {
    QStringList out;
    for (int row = 0; row < grid.rows(); ++row) {
        QString text;
        for (int column = 0; column < grid.columns(); ++column)
            text += QChar(char16_t(grid.row(row)[column].ch));
        out << text;
    }
    return out;
}

QStringList rowsOf(const PlainGrid& plain) {
    QStringList out;
    for (const std::string& row : plain.rows)
        out << QString::fromStdString(row);
    return out;
}

// Steps: "s TOP BOTTOM COUNT" scrolls, "r ROWS COLUMNS" resizes.
void apply(const QString& step, ConsoleGrid& grid, PlainGrid& plain) {
    // Any first word other than "s" is taken as a resize.
    const QStringList words = step.split(QLatin1Char(' '));
    if (words[0] == QLatin1String("s")) {
        grid.scrollRows(words[1].toInt(), words[2].toInt(), words[3].toInt(), kBlank);
        plain.scroll(words[1].toInt(), words[2].toInt(), words[3].toInt());
    } else {
        grid.resize(words[1].toInt(), words[2].toInt(), kBlank);
        plain.resize(words[1].toInt(), words[2].toInt());
    }
}

} // namespace

void TestConsoleGrid::followsPlainModel_data() {
    QTest::addColumn<QStringList>("steps"); // on a grid of 5 rows by 4 columns
    // The counts add up to 11 on five rows, so the ring's start goes round twice.
    QTest::newRow("whole grid up, past the ring's end")
        << QStringList{"s 0 5 1", "s 0 5 2", "s 0 5 1", "s 0 5 3", "s 0 5 4"};
    QTest::newRow("whole grid down, past the ring's start")
        << QStringList{"s 0 5 -1", "s 0 5 -3", "s 0 5 -2"};
    QTest::newRow("band inside a wrapped ring")
        << QStringList{"s 0 5 3", "s 1 4 1", "s 1 4 -1", "s 2 5 2", "s 0 3 -1"};
    // Scrolling by four leaves the top row in the ring's last place and the second row in its
    // first, so the band "0 2" straddles the seam.
    QTest::newRow("band across the ring's seam")
        << QStringList{"s 0 5 4", "s 0 2 1", "s 3 5 -1", "s 1 5 1"};
    // For "s 2 5 -7" the model looks for band entries -7 to -5, finds none, and blanks all three
    // rows.
    QTest::newRow("scroll by the band's height or more blanks it")
        << QStringList{"s 0 5 2", "s 1 3 2", "s 2 5 -7", "s 0 5 5"};
    // A count of zero, an empty band and a band whose bottom lies above its top must all leave the
    // rows alone.
    QTest::newRow("nothing to move") << QStringList{"s 0 5 0", "s 3 3 1", "s 4 2 1"};
    QTest::newRow("resize after the ring wrapped")
        << QStringList{"s 0 5 3", "r 7 6", "s 0 7 2", "r 3 2", "s 0 3 1", "r 5 4"};
}

void TestConsoleGrid::followsPlainModel() {
    QFETCH(QStringList, steps);
    ConsoleGrid grid(5, 4, kBlank);
    PlainGrid plain{std::vector<std::string>(5, "....")};
    char next = 'a';
    // The grid starts all blank, and blank rows look alike; without letters a row in the wrong
    // place would go unnoticed.
    label(grid, plain, next);
    for (const QString& step : steps) {
        apply(step, grid, plain);
        QVERIFY2(rowsOf(grid) == rowsOf(plain), qPrintable(step + ": " + rowsOf(grid).join('|') +
                                                           " against " + rowsOf(plain).join('|')));
        // Rows blanked by this step get fresh letters, so that the next step can show where they
        // go.
        label(grid, plain, next);
    }
}

void TestConsoleGrid::randomStepsFollowPlainModel() {
    // The fixed seed gives the same steps on every run, so the step number in a failure message
    // can be reached again.
    QRandomGenerator random(7);
    ConsoleGrid grid(6, 3, kBlank);
    PlainGrid plain{std::vector<std::string>(6, "...")};
    char next = 'a';
    label(grid, plain, next);
    for (int n = 0; n < 5'000; ++n) {
        QString step;
        // About one step in 40 is a resize, to between 1 and 8 rows and 1 and 4 columns, as the
        // upper bounds are exclusive.
        if (random.bounded(40) == 0) {
            step = QString("r %1 %2").arg(random.bounded(1, 9)).arg(random.bounded(1, 5));
        } else {
            // The band always lies within the current grid but may be empty, as bottom can equal
            // top; counts run from -3 to 3.
            const int top = random.bounded(grid.rows());
            const int bottom = random.bounded(top, grid.rows() + 1);
            step = QString("s %1 %2 %3").arg(top).arg(bottom).arg(random.bounded(-3, 4));
        }
        apply(step, grid, plain);
        QVERIFY2(rowsOf(grid) == rowsOf(plain),
                 qPrintable(QString("step %1, %2: ").arg(n).arg(step) + rowsOf(grid).join('|') +
                            " against " + rowsOf(plain).join('|')));
        label(grid, plain, next);
    }
}

void TestConsoleGrid::screenOnWrappedRing_data() {
    // After six lines on four rows the ring starts two rows in.
    QTest::addColumn<QByteArray>("stream");
    // Before the stream the screen shows l3 to l6 and the scrollback holds l1 and l2, so an
    // expected scrollback of 2 means the stream added nothing to it.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("scrollback");
    QTest::newRow("lines go on") << QByteArray("\r\nl7") << QStringList{"l4", "l5", "l6", "l7"}
                                 << 3;
    // Rows 2 and 3 hold l4 and l5. The line feed on row 3 scrolls just those two, and l4 is
    // dropped instead of going to the scrollback because the region does not start at the top row.
    QTest::newRow("scroll region in the middle")
        << QByteArray("\x1b[2;3r\x1b[3;1H\nx\x1b[r") << QStringList{"l3", "l5", "x", "l6"} << 2;
    QTest::newRow("scroll region from the top feeds the scrollback")
        << QByteArray("\x1b[1;2r\x1b[2;1H\ny\x1b[r") << QStringList{"l4", "y", "l5", "l6"} << 3;
    // Reverse index on the top row moves everything down; l6 falls off the bottom and does not
    // count as scrollback.
    QTest::newRow("reverse index at the top")
        << QByteArray("\x1b[H\x1bMz") << QStringList{"z", "l3", "l4", "l5"} << 2;
    // Inserting at row 2 pushes l6 out and gives l3, blank, l4, l5; deleting row 4 then removes l5
    // and leaves a blank last row.
    QTest::newRow("insert and delete lines")
        << QByteArray("\x1b[2;1H\x1b[L\x1b[4;1H\x1b[M") << QStringList{"l3", "", "l4", ""} << 2;
    QTest::newRow("wide characters scroll whole")
        << QByteArray("\r\n中文") << QStringList{"l4", "l5", "l6", "中文"} << 3;
}

void TestConsoleGrid::screenOnWrappedRing() {
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, rows);
    QFETCH(int, scrollback);
    ConsoleScreen screen(4, 10);
    // No line end follows l6, so five line feeds on four rows scroll exactly twice.
    screen.feedUtf8("l1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6");
    screen.feedUtf8(stream);
    QStringList shown;
    for (int row = 0; row < screen.rows(); ++row)
        shown << screen.rowText(row);
    QCOMPARE(shown, rows);
    QCOMPARE(screen.scrollbackLines(), scrollback);
    // Line numbers start at the oldest scrollback line, not at the top of the screen.
    QCOMPARE(screen.lineText(0), "l1");
    // Growing brings the scrollback back in order above what the screen showed; shrinking
    // sends it up again.
    screen.resize(4 + scrollback, 10);
    QStringList all;
    for (int row = 0; row < screen.rows(); ++row)
        all << screen.rowText(row);
    // Skips the lines that came back from the scrollback: with three of them the screen has seven
    // rows, and the earlier four are rows 3 to 6.
    QCOMPARE(all.mid(scrollback), rows);
    QCOMPARE(all.first(), "l1");
    QCOMPARE(screen.scrollbackLines(), 0);
}

// The grid and the screen need no widgets, so a plain QCoreApplication is enough and no display is
// required.
QTEST_GUILESS_MAIN(TestConsoleGrid)
#include "tst_console_grid.moc"
