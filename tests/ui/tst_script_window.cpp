// SPDX-License-Identifier: GPL-3.0-or-later
// Scripts in the window: the send menus' entry that runs a chosen script and, while it runs,
// stops it; the script's own window with its log, checks and verdict; its last line in the
// status strip; the window's choices the script sends with; a window that answers while the
// script spins; both languages.
#include "core/text_encoding.h"
#include "script/script_run.h"
#include "tests/support/script_log.h"
#include "ui/controls/panel.h"
#include "ui/language/language.h"
#include "ui/script/script_host.h"
#include "ui/script/script_log_window.h"
#include "window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A script file in a folder that lasts as long as the fixture.
struct ScriptFile {
    QTemporaryDir dir;
    QString path;
    explicit ScriptFile(const QByteArray& source)
        : path(dir.filePath(QStringLiteral("board.lua"))) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(source);
    }
};

// The entry at the end of the send button's menu, by its object name; the menu is closed
// again after its text is read or it is chosen.
QString scriptEntry(WindowFixture& f, bool choose) {
    auto* sendButton = f.find<QPushButton>("Send_Button");
    emit sendButton->customContextMenuRequested(QPoint(4, 4));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return QStringLiteral("no menu");
    QString text = QStringLiteral("no entry");
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("runScript")) {
            text = action->text();
            if (choose)
                action->trigger();
        }
    }
    menu->close();
    return text;
}

} // namespace

class TestScriptWindow : public QObject {
    Q_OBJECT
  private slots:
    void cleanup();
    void runAndStopFromTheSendMenu();
    void windowAnswersWhileTheScriptSpins();
    void scriptSendsWithTheWindowsChoices();
    void verdictOfAFinishedScript();
    void captionsInEnglish();
};

void TestScriptWindow::cleanup() {
    applyLanguage("zh");
}

void TestScriptWindow::runAndStopFromTheSendMenu() {
    WindowFixture f;
    ScriptHost& host = f.window->scriptHost();
    QVERIFY(!host.window()); // nothing is made before a script runs
    const ScriptFile script("log('hello') check(true, 'board up') sleep(600000)");
    f.platform.openAnswers.push_back(script.path);
    QCOMPARE(scriptEntry(f, true), QString::fromUtf8("运行脚本…"));
    QCOMPARE(f.platform.dialogFilters.last(), QString::fromUtf8("Lua 脚本(*.lua)|*.lua"));
    QTRY_COMPARE(logLines(host), (QStringList{"hello", QString::fromUtf8("✔ board up")}));
    QVERIFY(host.window()->isVisible());
    QCOMPARE(host.window()->windowTitle(), QString::fromUtf8("脚本 - board.lua"));
    QCOMPARE(f.find<QLabel>("StatusNote")->text(), QString::fromUtf8("✔ board up"));
    QCOMPARE(scriptEntry(f, false), QString::fromUtf8("停止脚本"));
    QCOMPARE(host.window()->findChild<QPushButton*>("scriptRunOrStop")->text(),
             QString::fromUtf8("停止脚本"));

    QCOMPARE(scriptEntry(f, true), QString::fromUtf8("停止脚本"));
    QTRY_VERIFY(!host.isRunning());
    QCOMPARE(verdictOf(host), QString::fromUtf8("已停止: 1 个测试, 0 个失败, 1 个出错"));
    QCOMPARE(f.find<QLabel>("StatusNote")->text(), verdictOf(host));
    QCOMPARE(scriptEntry(f, false), QString::fromUtf8("运行脚本…"));
    QCOMPARE(f.platform.messages, QStringList{});
}

// The script's busy loop runs beside the window: its events go on (the log line shows, the
// button answers) and the stop ends the loop.
void TestScriptWindow::windowAnswersWhileTheScriptSpins() {
    WindowFixture f;
    ScriptHost& host = f.window->scriptHost();
    const ScriptFile script("log('spinning') while true do end");
    host.runFile(script.path);
    QTRY_COMPARE(logLines(host), QStringList{"spinning"});
    bool timerRan = false;
    QTimer::singleShot(0, f.window.get(), [&timerRan] { timerRan = true; });
    QTRY_VERIFY(timerRan);
    QVERIFY(host.isRunning());
    host.window()->findChild<QPushButton*>("scriptRunOrStop")->click();
    QTRY_VERIFY(!host.isRunning());
    QVERIFY(verdictOf(host).startsWith(QString::fromUtf8("已停止")));
}

// In the window a script takes the port's text encoding and the send area's line ending.
void TestScriptWindow::scriptSendsWithTheWindowsChoices() {
    WindowFixture f;
    f.session.setTextEncoding(TextEncoding::Utf8);
    const ScriptFile script("port.sendline('中')");
    f.port.output.clear();
    f.window->scriptHost().runFile(script.path);
    QTRY_VERIFY(!f.window->scriptHost().isRunning());
    // The send area sends no line break: Enter's CR goes out.
    QCOMPARE(f.port.output, QByteArray("\xe4\xb8\xad\r"));
    QCOMPARE(f.find<Panel>("TXCount")->caption(), QStringLiteral("TX:4"));
}

void TestScriptWindow::verdictOfAFinishedScript() {
    WindowFixture f;
    ScriptHost& host = f.window->scriptHost();
    const ScriptFile script("test('a', function() check(false, 'version') end)\n"
                            "test('b', function() error('boom') end)");
    host.runFile(script.path, {QStringLiteral("x")});
    QTRY_VERIFY(!host.isRunning());
    QCOMPARE(verdictOf(host), QString::fromUtf8("脚本出错: 2 个测试, 1 个失败, 1 个出错"));
    QCOMPARE(logLines(host), (QStringList{QString::fromUtf8("✘ check failed: version"),
                                          "error in test b: board.lua:2: boom"}));
    // A file that cannot be read is said in a box, and nothing runs.
    host.runFile(QStringLiteral("/nonexistent/board.lua"));
    QVERIFY(!host.isRunning());
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY(f.platform.messages.first().startsWith(QString::fromUtf8("运行脚本|无法读取脚本")));
}

void TestScriptWindow::captionsInEnglish() {
    WindowFixture f;
    applyLanguage("en");
    ScriptHost& host = f.window->scriptHost();
    QCOMPARE(scriptEntry(f, false), QStringLiteral("Run script…"));
    const ScriptFile script("log('up') sleep(600000)");
    host.runFile(script.path);
    QTRY_COMPARE(logLines(host), QStringList{"up"});
    QCOMPARE(scriptEntry(f, false), QStringLiteral("Stop script"));
    QCOMPARE(host.window()->windowTitle(), QStringLiteral("Script - board.lua"));
    QCOMPARE(host.window()->findChild<QPushButton*>("scriptRunOrStop")->text(),
             QStringLiteral("Stop script"));
    scriptEntry(f, true);
    QTRY_VERIFY(!host.isRunning());
    QCOMPARE(verdictOf(host), QStringLiteral("Stopped: 1 tests, 0 failed, 1 errors"));
}

QTEST_MAIN(TestScriptWindow)
#include "tst_script_window.moc"
