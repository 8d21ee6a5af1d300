// SPDX-License-Identifier: GPL-3.0-or-later
// Ready commands that are Lua scripts: written in the editor and kept in the list; run by the
// row's button on the window's port (a real pseudo-terminal whose far end the test answers as
// the board would), their log and verdict in the script window and on the row; stopped by the
// same button, the send menus' entry or the row going; one script at a time.
#include "core/quick_send/command_file.h"
#include "device_window.h"
#include "tests/support/kept_commands.h"
#include "tests/support/ready_commands.h"
#include "tests/support/script_log.h"
#include "ui/quick_send/quick_send.h"
#include "ui/quick_send/quick_send_choices.h"
#include "ui/quick_send/quick_send_window.h"
#include "ui/script/script_host.h"
#include "ui/script/script_log_window.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

namespace {

// The ready commands' window of a main window, opened, and the parts of it a user reads.
template <typename Window> struct Rows {
    Window& w;
    QuickSendWindow& open() {
        w.window->quickSend().showWindow();
        return *w.window->quickSend().window();
    }
    QTableWidget& table() { return *open().template findChild<QTableWidget*>("quickCommands"); }
    QPushButton& sendButton(int row) {
        return *static_cast<QPushButton*>(table().cellWidget(row, 0));
    }
    QString status(int row) { return table().item(row, 3)->text(); }
    QDialog* editor() { return open().template findChild<QDialog*>("QuickCommandEditor"); }
};

const QString kAsksVersion = QStringLiteral("port.sendline('version')\n"
                                            "local m = port.expect({'ver (\\\\d+)', 'ERROR'}, "
                                            "30000)\n"
                                            "check(m and m.index == 1, 'version answered')\n");

} // namespace

class TestQuickSendScripts : public KeptCommandsTest {
    Q_OBJECT
  private slots:
    void buttonRunsTheScriptOnTheDevice_data();
    void buttonRunsTheScriptOnTheDevice();
    void runningScriptStops_data();
    void runningScriptStops();
    void oneScriptAtATime();
    void editorWritesAScript();
};

void TestQuickSendScripts::buttonRunsTheScriptOnTheDevice_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("passes") << QByteArray("\r\nver 12\r\n")
                            << QStringList{QString::fromUtf8("✔ version answered")}
                            << QString::fromUtf8("通过: 1 个测试, 0 个失败, 0 个出错");
    // A failed check outside a test ends the script, which says so.
    QTest::newRow("check fails") << QByteArray("\r\nERROR\r\n")
                                 << QStringList{QString::fromUtf8(
                                                    "✘ check failed: version answered"),
                                                "check failed: version answered"}
                                 << QString::fromUtf8("检查失败: 1 个测试, 1 个失败, 0 个出错");
}

// The button starts the script on the window's port and shows that it runs; the board's
// answer reaches the script, whose verdict shows in the script window and on the row.
void TestQuickSendScripts::buttonRunsTheScriptOnTheDevice() {
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, log);
    QFETCH(QString, verdict);
    keepCommands({scriptCommand(QString::fromUtf8("版本"), kAsksVersion)});
    DeviceWindow w;
    QVERIFY(w.port->isOpen());
    Rows<DeviceWindow> rows{w};
    ScriptHost& host = w.window->scriptHost();
    QCOMPARE(rows.table().item(0, 2)->text(),
             QString::fromUtf8("Lua 脚本: port.sendline('version')"));
    QCOMPARE(rows.sendButton(0).text(), QString::fromUtf8("▶ 版本"));

    rows.sendButton(0).click();
    // The send area sends no line break: Enter's CR follows the line.
    QCOMPARE(w.pty.readAtMaster(8, 30000), QByteArray("version\r"));
    QVERIFY(w.window->quickSend().isRunning(0));
    QCOMPARE(rows.sendButton(0).text(), QString::fromUtf8("■ 停止 版本"));
    QCOMPARE(rows.status(0), QString::fromUtf8("脚本运行中"));
    QVERIFY(host.window()->isVisible());
    QCOMPARE(host.window()->windowTitle(), QString::fromUtf8("脚本 - 版本"));

    QCOMPARE(w.pty.writeAtMaster(answer), answer.size());
    QTRY_VERIFY_WITH_TIMEOUT(!host.isRunning(), 30000);
    QTRY_COMPARE(rows.status(0), verdict);
    QCOMPARE(verdictOf(host), verdict);
    QCOMPARE(logLines(host), log);
    QVERIFY(!w.window->quickSend().isRunning(0));
    QCOMPARE(rows.sendButton(0).text(), QString::fromUtf8("▶ 版本"));
    QCOMPARE(w.platform.messages, QStringList());
    QCOMPARE(w.platform.exceptions, QStringList());
}

void TestQuickSendScripts::runningScriptStops_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("its button again") << "button";
    QTest::newRow("the send menus' entry") << "menu";
    QTest::newRow("its row removed") << "remove";
}

// A script that waits for ever ends when stopped, its row and the menus' entry back at rest;
// a removed row takes its script with it.
void TestQuickSendScripts::runningScriptStops() {
    QFETCH(QString, how);
    keepCommands({scriptCommand(
        "wait", "log('waiting')\nport.expect('never', 600000)\nlog('not reached')")});
    DeviceWindow w;
    Rows<DeviceWindow> rows{w};
    ScriptHost& host = w.window->scriptHost();
    rows.sendButton(0).click();
    QTRY_COMPARE_WITH_TIMEOUT(logLines(host), QStringList{"waiting"}, 30000);
    QVERIFY(host.isRunning());

    if (how == "button") {
        rows.sendButton(0).click();
    } else if (how == "menu") {
        host.runOrStop();
    } else {
        w.platform.choiceAnswers.push_back(0);
        rows.table().selectRow(0);
        rows.open().findChild<QPushButton*>("removeCommand")->click();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!host.isRunning(), 30000);
    QCOMPARE(verdictOf(host), QString::fromUtf8("已停止: 1 个测试, 0 个失败, 1 个出错"));
    QCOMPARE(logLines(host), (QStringList{"waiting", "the script was stopped"}));
    if (how == "remove") {
        QCOMPARE(rows.table().rowCount(), 0);
        QCOMPARE(keptCommands(), QList<QuickCommand>());
    } else {
        QVERIFY(!w.window->quickSend().isRunning(0));
        QCOMPARE(rows.sendButton(0).text(), QStringLiteral("▶ wait"));
        QCOMPARE(rows.status(0), verdictOf(host));
    }
    QCOMPARE(w.platform.dialogFilters, QStringList()); // the menu's stop asks for no file
}

// While a script runs, another script command is refused with a message and the running one
// goes on; a command of steps still goes out beside it. A script started from the menu ends
// what the row showed of its last run.
void TestQuickSendScripts::oneScriptAtATime() {
    QuickCommand at;
    at.name = "AT";
    at.steps = {{CommandStep::Kind::Send, "AT"}};
    keepCommands({scriptCommand("first", "log('one') sleep(600000)"),
                  scriptCommand("second", "log('two')"), at});
    WindowFixture f;
    Rows<WindowFixture> rows{f};
    ScriptHost& host = f.window->scriptHost();
    rows.sendButton(0).click();
    QTRY_COMPARE(logLines(host), QStringList{"one"});

    rows.sendButton(1).click();
    QCOMPARE(f.platform.messages, QStringList{QString::fromUtf8(
                                      "快捷发送|已有脚本在运行, 先停止它再运行 \"second\"。")});
    QVERIFY(host.isRunning());
    QVERIFY(f.window->quickSend().isRunning(0));
    QVERIFY(!f.window->quickSend().isRunning(1));
    QCOMPARE(rows.status(1), QString());
    f.port.output.clear();
    rows.sendButton(2).click();
    QCOMPARE(f.port.output, QByteArray("AT"));

    rows.sendButton(0).click();
    QTRY_VERIFY(!host.isRunning());
    QTRY_VERIFY(!rows.status(0).isEmpty());
    rows.sendButton(1).click();
    QTRY_VERIFY(!host.isRunning());
    QTRY_COMPARE(rows.status(1), QString::fromUtf8("通过: 1 个测试, 0 个失败, 0 个出错"));
    QCOMPARE(rows.status(0), QString()); // the first row's last run is no longer the last

    const QString path = QDir(QDir::tempPath()).filePath("velmora-menu-script.lua");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("log('menu')");
    file.close();
    host.runFile(path);
    QTRY_VERIFY(!host.isRunning());
    QCOMPARE(rows.status(1), QString());
    QFile::remove(path);
}

// The editor offers the kind; a script is written in its own field, kept in the list, shown
// again when edited, and a blank one is refused.
void TestQuickSendScripts::editorWritesAScript() {
    WindowFixture f;
    Rows<WindowFixture> rows{f};
    rows.open().findChild<QPushButton*>("addCommand")->click();
    QDialog* editor = rows.editor();
    QVERIFY(editor);
    auto* kind = editor->findChild<QComboBox*>("commandKind");
    auto* source = editor->findChild<QPlainTextEdit*>("commandScript");
    auto* steps = editor->findChild<QTableWidget*>("commandSteps");
    QCOMPARE(kind->currentText(), QString::fromUtf8("发送步骤"));
    QVERIFY(steps->isVisibleTo(editor));
    QVERIFY(!source->isVisibleTo(editor));
    kind->setCurrentIndex(1);
    QCOMPARE(kind->currentText(), QString::fromUtf8("Lua 脚本"));
    QVERIFY(!steps->isVisibleTo(editor));
    QVERIFY(source->isVisibleTo(editor));
    editor->findChild<QLineEdit*>("commandName")->setText(QString::fromUtf8("登录"));

    editor->findChild<QPushButton*>("commandOk")->click();
    QCOMPARE(f.platform.messages, QStringList{QString::fromUtf8("命令有误|脚本为空")});
    QCOMPARE(rows.table().rowCount(), 0);

    const QString login =
        QString::fromUtf8("port.sendline('root')\ncheck(port.expect('# '), '登录')\n");
    source->setPlainText(login);
    editor->findChild<QPushButton*>("commandOk")->click();
    QCOMPARE(keptCommands(), QList<QuickCommand>{scriptCommand(QString::fromUtf8("登录"), login)});
    QTRY_VERIFY(!rows.editor());

    rows.table().selectRow(0);
    rows.open().findChild<QPushButton*>("editCommand")->click();
    editor = rows.editor();
    QVERIFY(editor);
    QCOMPARE(editor->findChild<QComboBox*>("commandKind")->currentIndex(), 1);
    QCOMPARE(editor->findChild<QPlainTextEdit*>("commandScript")->toPlainText(), login);
    // Back to steps: the script is not kept with them.
    editor->findChild<QComboBox*>("commandKind")->setCurrentIndex(0);
    editor->findChild<QTableWidget*>("commandSteps")->item(0, 1)->setText("AT");
    editor->findChild<QPushButton*>("commandOk")->click();
    const QList<QuickCommand> kept = keptCommands();
    QCOMPARE(kept.size(), 1);
    QVERIFY(!kept[0].isScript());
    QCOMPARE(kept[0].script, QString());
    QCOMPARE(kept[0].steps.front().text, QStringLiteral("AT"));
}

QTEST_MAIN(TestQuickSendScripts)
#include "tst_quick_send_scripts.moc"
