// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/qt_serial_port.h"
#include "session/session.h"
#include "test_files.h"
#include "test_platform.h"
#include "ui/console/console_view.h"
#include "ui/console/console_window.h"
#include "ui/window/main_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The console on the real port, with a real shell at the other end of a pseudo-terminal
// (socat runs bash on a pty of its own and relays it to the one the program opens): commands
// typed in the console run, and what they draw (plain output, clear, cursor addressing, less
// and vi on the alternate screen) is read back from the console's screen.
class TestConsoleShell : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls init() before and cleanup() after each test, so every test has its own
    // directory, shell, port and windows.
    void init();
    void cleanup();
    void commandOutput();
    void clearEmptiesScreen();
    void printfCursorAddressing();
    void lessPagesAndLeaves();
    void viEditsFile();
    void tabCompletionAndControlC();

  private:
    // Sends characters as text, while key() sends key codes; keys without a character, such as the
    // arrows, go through key().
    void type(const QString& text);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types a command and Enter.
    void run(const QString& command);
    [[nodiscard]] QString screen() const;
    [[nodiscard]] bool screenHas(const QString& text) const { return screen().contains(text); }

    // The order matters. Session is built on the port, and MainWindow on the session and the
    // platform. Members are destroyed from the last to the first, so each goes before what it
    // refers to.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_socat;
    std::unique_ptr<TestPlatform> m_platform;
    std::unique_ptr<QtSerialPort> m_port;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<MainWindow> m_window;
    // Not owned through this pointer; init() connects it so that it turns null when the console is
    // destroyed.
    ConsoleWindow* m_console = nullptr;
};

namespace {
// The longest wait for the shell. The QTRY macros go on as soon as their condition holds, so a
// generous limit costs time just when a test fails.
constexpr int kWaitMs = 20000;
}

void TestConsoleShell::init() {
    // Settings saved by an earlier run or test must not shape this one.
    QSettings().clear();
    m_dir = std::make_unique<QTemporaryDir>();
    const QString link = m_dir->filePath("board");
    m_socat = std::make_unique<QProcess>();
    // The shell's surroundings are fixed here. The tests look for this prompt, TERM decides which
    // sequences the programs send, and HOME in the temporary directory keeps the user's own
    // configuration out. The environment and the working directory must be set before the start,
    // as they are applied then.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TERM", "xterm");
    environment.insert("PS1", "board$ ");
    environment.insert("HOME", m_dir->path());
    environment.insert("LESS", "");
    environment.insert("LANG", "C.UTF-8");
    m_socat->setProcessEnvironment(environment);
    m_socat->setWorkingDirectory(m_dir->path());
    // The program's side is raw and without echo, so bytes pass unchanged. The shell's side is a
    // terminal in its usual modes, which does the echo. With setsid and ctty it is bash's
    // controlling terminal, which Ctrl+C needs to reach the running command; stderr is relayed
    // too, as an interactive bash prompts there.
    m_socat->start("socat", {"PTY,link=" + link + ",raw,echo=0",
                             "EXEC:bash --norc --noprofile -i,pty,setsid,ctty,stderr,sane"});
    QVERIFY2(m_socat->waitForStarted(), "socat is needed");
    // A started socat has not necessarily made the link yet, and the port needs it to open.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(link), kWaitMs);
    qputenv("VELMORA_COM1", link.toLocal8Bit());
    m_platform = std::make_unique<TestPlatform>();
    m_port = std::make_unique<QtSerialPort>();
    m_session = std::make_unique<Session>(*m_port);
    m_window = std::make_unique<MainWindow>(*m_session, *m_platform);
    m_window->start();
    // Matches the UTF-8 locale given to the shell.
    m_session->setTextEncoding(TextEncoding::Utf8);
    QVERIFY(m_session->isOpen());
    m_console = new ConsoleWindow(*m_session, *m_platform, m_window.get());
    connect(m_console, &QObject::destroyed, this, [this] { m_console = nullptr; });
    m_console->show();
    // The width is reached once the shown window has been laid out, so it is polled; the stty
    // below states the same 80 columns.
    QTRY_COMPARE(m_console->screen().columns(), 80);
    // A serial line carries no window size: the shell is told the console's.
    run("stty rows 24 cols 80; cd " + m_dir->path() + "; clear");
    QTRY_VERIFY_WITH_TIMEOUT(m_console->screen().rowText(0) == "board$", kWaitMs);
}

// Takes things down from the user to the used: window, session, port, then the shell. kill() does
// not wait, hence waitForFinished() before the process object goes. The directory is last because
// the link and the shell's working directory are in it. The platform stays until the next init()
// replaces it, when the old window is gone.
void TestConsoleShell::cleanup() {
    m_window.reset();
    m_session.reset();
    m_port.reset();
    m_socat->kill();
    m_socat->waitForFinished();
    m_socat.reset();
    m_dir.reset();
    QSettings().clear();
}

void TestConsoleShell::type(const QString& text) {
    for (const QChar ch : text) {
        // The key code is 0 and just the text is filled in, so no keyboard layout is involved.
        // Characters go one QChar at a time, which suits the plain ASCII typed here. sendEvent
        // returns after delivery, so the event can live on the stack.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&m_console->view(), &press);
    }
}

void TestConsoleShell::key(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(&m_console->view(), Qt::Key(key), modifiers);
}

// Returns without waiting for the command; callers poll the screen for its result.
void TestConsoleShell::run(const QString& command) {
    type(command);
    key(Qt::Key_Return);
}

QString TestConsoleShell::screen() const {
    return m_console->screen().screenText();
}

// The typed line holds 6 * 7 but not 42, so the match can come from the command's output and not
// from the echo. The line end before it pins the output to the start of a row.
void TestConsoleShell::commandOutput() {
    run("echo $((6 * 7)) ok");
    QTRY_VERIFY_WITH_TIMEOUT(screenHas("\n42 ok\nboard$"), kWaitMs);
    // The shell echoed the command as typed; the console itself echoed nothing.
    QCOMPARE(m_console->screen().rowText(0), "board$ echo $((6 * 7)) ok");
    // The doubled backslashes reach the shell as single ones, and printf turns the octal bytes
    // into UTF-8: 344 270 255 is E4 B8 AD, 中. The typed line itself is pure ASCII.
    run("printf '\\344\\270\\255\\346\\226\\207|\\n'");
    QTRY_VERIFY_WITH_TIMEOUT(screenHas("\n中文|\n"), kWaitMs);
}

void TestConsoleShell::clearEmptiesScreen() {
    // Thirty lines do not fit on 24 rows, so some must be in the scrollback before the clear.
    run("seq 1 30");
    QTRY_VERIFY_WITH_TIMEOUT(screenHas("\n30\nboard$"), kWaitMs);
    QVERIFY(m_console->screen().scrollbackLines() > 0);
    run("clear");
    QTRY_VERIFY_WITH_TIMEOUT(m_console->screen().rowText(0) == "board$", kWaitMs);
    for (int row = 1; row < 24; ++row)
        QCOMPARE(m_console->screen().rowText(row), "");
    // The prompt is six characters and a space, so typing starts in column 7.
    QCOMPARE(m_console->screen().cursor(), QPoint(7, 0));
}

void TestConsoleShell::printfCursorAddressing() {
    // HERE goes to row 5, column 10, which is row 4 behind nine blanks when counted from 0. The
    // last address moves the cursor to row 12, where the next prompt appears: seeing it there
    // means everything before has been drawn.
    run("printf '\\033[2J\\033[5;10HHERE\\033[1m\\033[7;3HBOLD\\033[0m\\033[12;1H'");
    QTRY_VERIFY_WITH_TIMEOUT(m_console->screen().rowText(11) == "board$", kWaitMs);
    QCOMPARE(m_console->screen().rowText(4), "         HERE");
    QCOMPARE(m_console->screen().rowText(6), "  BOLD");
    QVERIFY(m_console->screen().cell(6, 2).has(ConsoleCell::Bold));
    QVERIFY(!m_console->screen().cell(4, 9).has(ConsoleCell::Bold));
}

void TestConsoleShell::lessPagesAndLeaves() {
    QByteArray lines;
    for (int n = 1; n <= 100; ++n)
        lines += "line " + QByteArray::number(n) + "\n";
    writeFile(m_dir->filePath("numbers.txt"), lines);
    run("less numbers.txt");
    QTRY_VERIFY_WITH_TIMEOUT(m_console->screen().altScreen(), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_console->screen().rowText(0), "line 1", kWaitMs);
    QCOMPARE(m_console->screen().rowText(22), "line 23");
    key(Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(m_console->screen().rowText(0), "line 24", kWaitMs);
    // The arrow keys reach less in its cursor-key mode.
    key(Qt::Key_Down);
    QTRY_COMPARE_WITH_TIMEOUT(m_console->screen().rowText(0), "line 25", kWaitMs);
    key(Qt::Key_End);
    QTRY_COMPARE_WITH_TIMEOUT(m_console->screen().rowText(22), "line 100", kWaitMs);
    type("q");
    QTRY_VERIFY_WITH_TIMEOUT(!m_console->screen().altScreen(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(screenHas("board$ less numbers.txt\n"), kWaitMs);
    // The main screen is back as it was left, with the command but without the file's text.
    QVERIFY(!screenHas("line 1\n"));
}

void TestConsoleShell::viEditsFile() {
    writeFile(m_dir->filePath("notes.txt"), "first\nsecond\n");
    // -u NONE skips the user's start-up files and -N turns off Vi compatibility, so the keys act
    // the same on each machine.
    run("vi -u NONE -N notes.txt");
    QTRY_VERIFY_WITH_TIMEOUT(m_console->screen().altScreen(), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_console->screen().rowText(1), "second", kWaitMs);
    // vi marks rows past the end of the file with a tilde, so the file has just two lines.
    QCOMPARE(m_console->screen().rowText(2), "~");
    // Down to the second line, to its end, append; Escape; a new line above the first.
    key(Qt::Key_Down);
    key(Qt::Key_End);
    // End stops on the last letter, so a appends after it; i would put the mark before the d.
    type("a!");
    key(Qt::Key_Escape);
    key(Qt::Key_Up);
    type("Otop");
    key(Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(m_console->screen().rowText(0), "top", kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_console->screen().rowText(2), "second!", kWaitMs);
    run(":wq");
    QTRY_VERIFY_WITH_TIMEOUT(!m_console->screen().altScreen(), kWaitMs);
    // The file is checked as well as the screen, to show that the edits were written.
    QTRY_COMPARE_WITH_TIMEOUT(contents(m_dir->filePath("notes.txt")),
                              QByteArray("top\nfirst\nsecond!\n"), kWaitMs);
}

void TestConsoleShell::tabCompletionAndControlC() {
    writeFile(m_dir->filePath("uniquely-named-file.txt"), "contents of the file\n");
    // The prefix fits one file in the directory, so a single Tab completes the whole name.
    type("cat uniq");
    key(Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(screenHas("board$ cat uniquely-named-file.txt"), kWaitMs);
    key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(screenHas("\ncontents of the file\nboard$"), kWaitMs);
    run("sleep 100");
    // The line end after the command shows that Enter has arrived; Ctrl+C sent earlier could drop
    // the typed line instead of stopping the sleep.
    QTRY_VERIFY_WITH_TIMEOUT(screenHas("board$ sleep 100\n"), kWaitMs);
    key(Qt::Key_C, Qt::ControlModifier);
    // The wait is at most 20 seconds and the sleep lasts 100, so a prompt seen here means the
    // command was interrupted.
    QTRY_VERIFY_WITH_TIMEOUT(screenHas("board$ sleep 100\n^C\nboard$"), kWaitMs);
    // The history comes back with the up arrow.
    key(Qt::Key_Up);
    // Including the ^C ties the match to the new prompt, as the earlier one shows the same
    // command.
    QTRY_VERIFY_WITH_TIMEOUT(screenHas("^C\nboard$ sleep 100"), kWaitMs);
}

// Unlike the screen's test this one shows widgets, so it needs the full application object.
QTEST_MAIN(TestConsoleShell)
#include "tst_console_shell.moc"
