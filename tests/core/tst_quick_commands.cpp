// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/quick_send/command_file.h"
#include "core/quick_send/quick_command_list.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/ready_commands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace {

// Every field and every kind of step, in both languages.
QList<QuickCommand> everyKind() {
    // The "AT" given here is replaced when the steps are assigned just below, so of this call just
    // the name and the line ending remain.
    QuickCommand sequence = plainCommand(QString::fromUtf8("信号 强度"), "AT", "crlf");
    // A step is its kind, its text, whether that text is a regular expression, and a time in
    // milliseconds, which is the timeout of a WaitFor and the length of a Wait. The last text
    // holds a line break and quotes, which the JSON has to escape and describeCommand has to show
    // on one line.
    sequence.steps = {{CommandStep::Kind::Send, "AT"},
                      {CommandStep::Kind::WaitFor, "OK", false, 1000},
                      {CommandStep::Kind::Wait, {}, false, 50},
                      {CommandStep::Kind::WaitFor, R"(\+CSQ: (\d+),\d+)", true, 2500},
                      {CommandStep::Kind::Send, QString::fromUtf8("第二行\n\"引号\"")}};
    // The checksum bytes C5 CD are typed into the text here, while the next command, with the same
    // name, leaves them to its checksum setting. A list may therefore hold two commands of one
    // name.
    QuickCommand modbus = plainCommand("Read", "01 03 00 00 00 0A C5 CD");
    modbus.hex = true;
    // The longest repeat that commandProblem accepts; 65536 is refused in commandProblems.
    modbus.repeatMs = 65535;
    QuickCommand checked = plainCommand("Read", "01 03 00 00 00 0A");
    checked.hex = true;
    checked.checksum = "CRC-16/MODBUS";
    checked.checksumTurnedRound = true;
    QuickCommand own = plainCommand("own CRC", "AT", "crlf");
    // A checksum can be spelled out by its parameters instead of a known name. All of them are
    // given, since one left out makes the command invalid.
    own.checksum = "width=16 poly=0x1021 init=0x1d0f refin=false refout=false xorout=0x0001";
    // The order matters to scriptCommandsRoundTrip, which inserts a script at index 1 and then
    // expects the sequence at index 2.
    return {plainCommand("AT", "AT", "cr"),   sequence, modbus,
            plainCommand("&x", "a\tb", "lf"), checked,  own};
}

QByteArray withCommands(const QByteArray& commands) {
    // The argument is pasted in as it is, so it has to be the text of a JSON array. The
    // "truncated" row leaves out the closing bracket on purpose to break the whole document.
    return R"({"format": "velmora-commands", "version": 1, "commands": )" + commands + "}";
}

QByteArray withCommandsV2(const QByteArray& commands) {
    // Version 2 is the one whose commands may be scripts; the same entry under version 1 fails on
    // an unknown key.
    return R"({"format": "velmora-commands", "version": 2, "commands": )" + commands + "}";
}

QString names(const QuickCommandList& list) {
    // Joined by commas, the order of a whole list can be compared as one string, such as
    // "a,b,b,c,d".
    QStringList out;
    for (const QuickCommand& command : list.commands())
        out << command.name;
    return out.join(',');
}

} // namespace

// Qt Test runs a slot once for each row that the function of the same name ending in _data adds.
// The tests build their own lists and temporary folders, so none depends on another having run.
class TestQuickCommands : public QObject {
    Q_OBJECT
  private slots:
    void listOperations_data();
    void listOperations();
    void fullListTakesNoMore();
    void commandProblems_data();
    void commandProblems();
    void sendBytesFollowTheSendRules_data();
    void sendBytesFollowTheSendRules();
    void roundTrip();
    void scriptCommandsRoundTrip();
    void listWithoutScriptsWrittenAsBefore();
    void badFilesRefused_data();
    void badFilesRefused();
    void fileWrittenWholeAndReadBack();
    void unwritableFileKeepsTheOldOne();
    void unreadableFilesRefused();
};

void TestQuickCommands::listOperations_data() {
    QTest::addColumn<QString>("operation"); // on the list a,b,c,d
    QTest::addColumn<int>("row");
    // Used by the move rows alone; the others put 0 here.
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("after");

    // The copy goes right after its original, not to the end of the list: b at row 1 gives a
    // second b at row 2.
    QTest::newRow("duplicate") << "duplicate" << 1 << 0 << true << "a,b,b,c,d";
    QTest::newRow("duplicate last") << "duplicate" << 3 << 0 << true << "a,b,c,d,d";
    // The target is the row where the command ends up, counted after it has been taken out. Moving
    // a from 0 to 2 leaves b,c,d and puts a at index 2, giving b,c,a,d.
    QTest::newRow("move down") << "move" << 0 << 2 << true << "b,c,a,d";
    QTest::newRow("move up") << "move" << 3 << 0 << true << "d,a,b,c";
    // With four commands the last valid target is 3, so 4 is refused rather than taken as
    // "append". A refused operation must leave the list as it was.
    QTest::newRow("move past end") << "move" << 3 << 4 << false << "a,b,c,d";
    QTest::newRow("move above top") << "move" << 0 << -1 << false << "a,b,c,d";
    QTest::newRow("remove") << "remove" << 2 << 0 << true << "a,b,d";
    QTest::newRow("remove out of range") << "remove" << 4 << 0 << false << "a,b,c,d";
    QTest::newRow("replace") << "replace" << 0 << 0 << true << "x,b,c,d";
    QTest::newRow("replace out of range") << "replace" << -1 << 0 << false << "a,b,c,d";
}

void TestQuickCommands::listOperations() {
    QFETCH(QString, operation);
    QFETCH(int, row);
    QFETCH(int, to);
    QFETCH(bool, done);
    QFETCH(QString, after);

    // Built anew for each row, so a change made by one operation cannot reach the next.
    QuickCommandList list({plainCommand("a", "1"), plainCommand("b", "2"), plainCommand("c", "3"),
                           plainCommand("d", "4")});
    bool result = false;
    // A name other than the first three falls through to replace, so a new operation needs its own
    // branch here as well as its rows.
    if (operation == "duplicate")
        result = list.duplicate(row);
    else if (operation == "move")
        result = list.move(row, to);
    else if (operation == "remove")
        result = list.remove(row);
    else
        result = list.replace(row, plainCommand("x", "9"));
    QCOMPARE(result, done);
    // Compared after refusals too, which shows that a false result goes with an untouched list.
    QCOMPARE(names(list), after);
    // The names alone would not show a copy that lost its steps or settings. Both duplicate rows
    // succeed, so row + 1 exists.
    if (operation == "duplicate")
        QCOMPARE(list.at(row + 1), list.at(row));
}

void TestQuickCommands::fullListTakesNoMore() {
    QuickCommandList list(
        QList<QuickCommand>(QuickCommandList::kCapacity - 1, plainCommand("a", "1")));
    // One place is free and two commands are offered. appendAll takes them all or none, so the
    // size must still be kCapacity - 1 and the first of the two must not have slipped in.
    QVERIFY(!list.appendAll({plainCommand("b", "2"), plainCommand("c", "3")}));
    QCOMPARE(list.size(), QuickCommandList::kCapacity - 1);
    // This takes the last place; from here on both ways of adding one command have to refuse and
    // keep the size at kCapacity.
    QVERIFY(list.duplicate(0));
    QVERIFY(!list.duplicate(0));
    QVERIFY(!list.append(plainCommand("b", "2")));
    QCOMPARE(list.size(), QuickCommandList::kCapacity);
}

void TestQuickCommands::commandProblems_data() {
    QTest::addColumn<QuickCommand>("command");
    QTest::addColumn<QString>("problem"); // a part of the message; empty: accepted

    // One variable is changed from row to row. A row stores a copy when it is streamed in, so
    // later changes leave earlier rows alone, but settings not reset do carry over to the rows
    // below.
    QuickCommand command = plainCommand("AT", "AT");
    QTest::newRow("plain") << command << "";
    // A name of spaces counts as empty, although its length is 2.
    command.name = "  ";
    QTest::newRow("blank name") << command << QString::fromUtf8("名称为空");
    command = plainCommand(QString(101, u'n'), "AT");
    QTest::newRow("long name") << command << QString::fromUtf8("名称超过 100");
    command = plainCommand("AT", "");
    QTest::newRow("empty send") << command << QString::fromUtf8("第 1 步: 发送的内容为空");
    command = plainCommand("AT", "AT", "crcr");
    QTest::newRow("unknown ending") << command << "crcr";
    command = plainCommand("AT", "AT");
    // 65536 is one past the longest repeat. The next row sets -1 on the same command, so both ends
    // of the range are tried.
    command.repeatMs = 65536;
    QTest::newRow("repeat too long") << command << "1~65535";
    command.repeatMs = -1;
    QTest::newRow("negative repeat") << command << "1~65535";
    command = plainCommand("hex", "01 0G");
    command.hex = true;
    QTest::newRow("bad hex") << command << "0G";
    // The command is still in hex mode from the row above, so "01" is a valid first step and the
    // complaint must be about step 2. Steps are counted from 1 in messages.
    command.steps = {{CommandStep::Kind::Send, "01"}, {CommandStep::Kind::Wait, {}, false, 0}};
    QTest::newRow("zero wait") << command << QString::fromUtf8("第 2 步: 等待时间");
    command.steps = {{CommandStep::Kind::WaitFor, "(", true, 10}};
    QTest::newRow("bad regex") << command << QString::fromUtf8("正则表达式有误");
    // The same text as in the row before, but not marked as a regular expression, so the bracket
    // is plain text and is accepted. Hex mode is still on, which shows that the text waited for is
    // not read as hex.
    command.steps = {{CommandStep::Kind::WaitFor, "(", false, 10}};
    QTest::newRow("plain pattern with a bracket") << command << "";
    command.steps = {{CommandStep::Kind::WaitFor, "OK", false, QuickCommand::kMaxWaitMs + 1}};
    QTest::newRow("timeout too long") << command << QString::fromUtf8("超时不在");
    command.steps = {};
    QTest::newRow("no steps") << command << QString::fromUtf8("没有步骤");
    // One step over the limit of 100. Hex mode is still on and "x" is no hex, yet the message has
    // to name the number of steps.
    command.steps = QList<CommandStep>(101, CommandStep{CommandStep::Kind::Send, "x"});
    QTest::newRow("too many steps") << command << QString::fromUtf8("步骤超过 100");
    // A fresh command turns hex mode off again and brings back one valid step, so that the
    // checksum is the one thing wrong.
    command = plainCommand("AT", "AT");
    command.checksum = "CRC-99";
    QTest::newRow("unknown checksum") << command << QString::fromUtf8("校验: “CRC-99”不是已知的");
    // The width and polynomial are there but init is not, and the message has to name the missing
    // parameter.
    command.checksum = "width=16 poly=0";
    QTest::newRow("checksum parameters") << command << QString::fromUtf8("校验: init：缺少");
    // A script's steps and send rules are not its own: only its name and source count.
    command = scriptCommand("login", "port.sendline('root')");
    // No steps and an unknown line ending are each refused for an ordinary command in the rows
    // above; a script with both must pass.
    command.steps = {};
    command.lineEnding = "crcr";
    QTest::newRow("script") << command << "";
    // Spaces, line feeds and tabs alone count as no script.
    QTest::newRow("blank script") << scriptCommand("login", " \n\t")
                                  << QString::fromUtf8("脚本为空");
    QTest::newRow("script too long")
        << scriptCommand("login", QString(QuickCommand::kMaxScriptLength + 1, u'-'))
        << QString::fromUtf8("脚本超过 262144 个字符");
    QTest::newRow("script without a name")
        << scriptCommand(" ", "log(1)") << QString::fromUtf8("名称为空");
}

void TestQuickCommands::commandProblems() {
    QFETCH(QuickCommand, command);
    QFETCH(QString, problem);

    const QString found = commandProblem(command);
    // An accepted command must give exactly an empty string. For a refused one a part of the
    // message is enough, so its wording around that part may change.
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem), qPrintable(found));
}

void TestQuickCommands::sendBytesFollowTheSendRules_data() {
    QTest::addColumn<QuickCommand>("command");
    // The encoding travels as an int and is cast back in the test, so the enum needs no metatype
    // in this file.
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("areaChecksum"); // chosen in the send area's menu

    // A line feed in the text stands for the chosen line ending. With none chosen it is dropped,
    // so "AT\nB" is sent as ATB.
    QTest::newRow("no ending") << plainCommand("a", "AT\nB") << int(TextEncoding::Gb)
                               << QByteArray("ATB") << "";
    // The ending replaces the line feed inside the text and is also added at the end.
    QTest::newRow("crlf") << plainCommand("a", "AT\nB", "crlf") << int(TextEncoding::Gb)
                          << QByteArray("AT\r\nB\r\n") << "";
    // The same character is B7 A2 in GB and, in the next row, E5 8F 91 in UTF-8; the text is
    // encoded when the bytes are made.
    QTest::newRow("gb") << plainCommand("a", QString::fromUtf8("发"), "cr") << int(TextEncoding::Gb)
                        << QByteArray("\xb7\xa2\r") << "";
    QTest::newRow("utf-8") << plainCommand("a", QString::fromUtf8("发")) << int(TextEncoding::Utf8)
                           << QByteArray("\xe5\x8f\x91") << "";
    // Hex text may mix 0x prefixes, commas, spaces and both letter cases. The crlf setting is
    // ignored in hex mode, since added bytes would spoil a binary frame.
    QuickCommand hex = plainCommand("h", "0x01,0A ff", "crlf");
    hex.hex = true;
    QTest::newRow("hex has no ending")
        << hex << int(TextEncoding::Gb) << QByteArray("\x01\x0a\xff") << "";

    // The six bytes have the CRC 0xCDC5, sent low byte first as C5 CD. The send area's SUM8 must
    // not be used as well, because the command has a checksum of its own.
    QuickCommand modbus = plainCommand("m", "01 03 00 00 00 0A");
    modbus.hex = true;
    modbus.checksum = "CRC-16/MODBUS";
    QTest::newRow("hex with its own CRC, low byte first")
        << modbus << int(TextEncoding::Gb) << QByteArray::fromHex("01030000000AC5CD") << "SUM8";
    // Turning round swaps the two checksum bytes to CD C5 and leaves the data bytes in their
    // order.
    modbus.checksumTurnedRound = true;
    QTest::newRow("turned round") << modbus << int(TextEncoding::Gb)
                                  << QByteArray::fromHex("01030000000ACDC5") << "";
    // This command sets no checksum, so the send area's applies: 0x41 + 0x54 = 0x95. It is placed
    // before CR LF and does not count them.
    QuickCommand at = plainCommand("a", "AT", "crlf");
    QTest::newRow("the send area's checksum, before the ending")
        << at << int(TextEncoding::Gb) << QByteArray("AT\x95\r\n") << "SUM8";
    // "none" differs from leaving the checksum unset: it keeps the send area's checksum off this
    // command.
    at.checksum = "none";
    QTest::newRow("its own none, whatever the send area's")
        << at << int(TextEncoding::Gb) << QByteArray("AT\r\n") << "SUM8";
    // 0x41 xor 0x54 = 0x15. The name is written in lower case and still found.
    at.checksum = "xor8";
    QTest::newRow("its own, by name")
        << at << int(TextEncoding::Gb) << QByteArray("AT\x15\r\n") << "CRC-16/MODBUS";
}

void TestQuickCommands::sendBytesFollowTheSendRules() {
    QFETCH(QuickCommand, command);
    QFETCH(int, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, areaChecksum);

    // A row with an invalid command would prove nothing about the bytes, so validity is checked
    // first.
    QCOMPARE(commandProblem(command), QString());
    // value() throws if a row names a checksum that parseChecksum does not know. The send area's
    // own byte order is left unturned here.
    const ChecksumSetting area{parseChecksum(areaChecksum).checksum.value(), false};
    QCOMPARE(sendStepBytes(command, command.steps.front(), TextEncoding(encoding), area), bytes);
}

void TestQuickCommands::roundTrip() {
    const QList<QuickCommand> commands = everyKind();
    // fromJson refuses invalid commands, so a bad sample is caught here under its own message
    // rather than as a failed reading.
    for (const QuickCommand& command : commands)
        QCOMPARE(commandProblem(command), QString());
    const QByteArray json = CommandFile::toJson(commands);
    const CommandFile::Reading reading = CommandFile::fromJson(json);
    QCOMPARE(reading.error, QString());
    // Compares whole commands, so a field that toJson or fromJson forgets shows up here as long as
    // everyKind gives it a value other than its default.
    QCOMPARE(reading.commands, commands);
    // A plain command is written with a text, a sequence with its steps.
    QVERIFY(json.contains(R"("text": "AT")"));
    QVERIFY(json.contains(R"("waitFor": "OK")"));
    // Without scripts the list must carry the lower version, even though this program writes
    // version 2 as well.
    QVERIFY(json.contains(R"("version": 1)"));
    QCOMPARE(CommandFile::fromJson(CommandFile::toJson({})).commands, QList<QuickCommand>());
}

// Scripts keep every character, and share a list with the other kinds; such a list is written
// as the version that holds scripts.
void TestQuickCommands::scriptCommandsRoundTrip() {
    // At index 1 the script pushes the sequence to index 2, where its description is checked
    // below. Its source mixes CR LF with LF and holds quotes, a backslash and Chinese text.
    QList<QuickCommand> commands = everyKind();
    commands.insert(
        1, scriptCommand(QString::fromUtf8("登录"),
                         QString::fromUtf8("-- 登录 \"板子\"\r\nport.sendline('root')\n"
                                           "check(port.expect({plain = 'a\\tb'}), '中文')\n")));
    // The length 3 is needed: without it fromUtf8 would stop at the zero byte and the script would
    // be just "a".
    commands.append(scriptCommand("nul", QString::fromUtf8("a\0b", 3)));
    for (const QuickCommand& command : commands)
        QCOMPARE(commandProblem(command), QString());
    const QByteArray json = CommandFile::toJson(commands);
    QVERIFY(json.contains(R"("version": 2)"));
    const CommandFile::Reading reading = CommandFile::fromJson(json);
    QCOMPARE(reading.error, QString());
    QCOMPARE(reading.commands, commands);
    QVERIFY(reading.commands[1].isScript());
    QVERIFY(!reading.commands[1].isSequence());
    // A script is described by its first line alone, without the carriage return that ends it.
    QCOMPARE(describeCommand(reading.commands[1]), QString::fromUtf8("Lua 脚本: -- 登录 \"板子\""));
    // Steps are joined by arrows, a regular expression stands between slashes, and a line break in
    // a text is shown as a mark so that the description stays on one line.
    QCOMPARE(describeCommand(reading.commands[2]),
             QString::fromUtf8("发送 AT → 等待 \"OK\" (超时 1000 毫秒) → 等待 50 毫秒 → 等待匹配 "
                               "/\\+CSQ: (\\d+),\\d+/ (超时 2500 毫秒) → 发送 第二行↵\"引号\""));
}

// A list with no script is written byte for byte as before scripts existed, so that an older
// reader still takes it.
void TestQuickCommands::listWithoutScriptsWrittenAsBefore() {
    // Compared byte for byte below, so the sorted keys, the indent of four spaces and the final
    // line feed all count. Settings at their defaults, such as hex or regex, are left out of the
    // file.
    const QByteArray before = R"({
    "commands": [
        {
            "lineEnding": "cr",
            "name": "AT",
            "text": "AT"
        },
        {
            "lineEnding": "none",
            "name": "S",
            "steps": [
                {
                    "send": "a"
                },
                {
                    "timeoutMs": 5,
                    "waitFor": "OK"
                }
            ]
        }
    ],
    "format": "velmora-commands",
    "version": 1
}
)";
    const CommandFile::Reading reading = CommandFile::fromJson(before);
    QCOMPARE(reading.error, QString());
    QCOMPARE(reading.commands.size(), 2);
    QCOMPARE(CommandFile::versionFor(reading.commands), 1);
    QCOMPARE(CommandFile::toJson(reading.commands), before);
    // A single script anywhere in the list raises the version of the whole file to 2.
    QCOMPARE(CommandFile::versionFor({reading.commands[0], scriptCommand("s", "log(1)")}), 2);
}

void TestQuickCommands::badFilesRefused_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message"); // a part of it

    // Shared by files that are no JSON, have no object at the top or name another format; the user
    // need not tell these apart.
    const QString notOurs = QString::fromUtf8("这不是快捷发送命令的文件");
    QTest::newRow("empty") << QByteArray() << notOurs;
    QTest::newRow("not json") << QByteArray("AT\r\nOK") << notOurs;
    QTest::newRow("truncated") << withCommands(R"([{"name": "AT", "text": "AT"})") << notOurs;
    QTest::newRow("array") << QByteArray("[]") << notOurs;
    QTest::newRow("other format") << QByteArray(R"({"format": "x", "version": 1, "commands": []})")
                                  << notOurs;
    QTest::newRow("no version") << QByteArray(R"({"format": "velmora-commands", "commands": []})")
                                << QString::fromUtf8("版本号有误");
    QTest::newRow("version text")
        << QByteArray(R"({"format": "velmora-commands", "version": "1", "commands": []})")
        << QString::fromUtf8("版本号有误");
    // Version 2 is the newest that can be read. The message names both numbers, so it changes when
    // the version is raised.
    QTest::newRow("newer") << QByteArray(
                                  R"({"format": "velmora-commands", "version": 3, "commands": []})")
                           << QString::fromUtf8("版本 3 比本程序能读的版本 2 新");
    // Scripts came with version 2: a version 1 file that has one is not ours.
    QTest::newRow("script in a version 1 file")
        << withCommands(R"x([{"name": "L", "script": "log(1)"}])x")
        << QString::fromUtf8("第 1 条命令 \"L\": 未知的项 \"script\"");
    // A script command may not have a text too; the extra key is refused as unknown, not ignored.
    // The raw strings with "log(1)" need the x delimiter, since the )" inside them would end a
    // plain one.
    QTest::newRow("script with a text")
        << withCommandsV2(R"x([{"name": "L", "script": "log(1)", "text": "AT"}])x")
        << QString::fromUtf8("未知的项 \"text\"");
    QTest::newRow("script not text") << withCommandsV2(R"([{"name": "L", "script": 1}])")
                                     << QString::fromUtf8("\"script\" 应是文字");
    QTest::newRow("blank script") << withCommandsV2(R"([{"name": "L", "script": "  "}])")
                                  << QString::fromUtf8("第 1 条命令 \"L\": 脚本为空");
    QTest::newRow("script without a name")
        << withCommandsV2(R"x([{"script": "log(1)"}])x") << QString::fromUtf8("\"name\" 应是文字");
    QTest::newRow("no commands") << QByteArray(R"({"format": "velmora-commands", "version": 1})")
                                 << "\"commands\"";
    QTest::newRow("entry not an object") << withCommands(R"([{"name": "AT", "text": "AT"}, 7])")
                                         << QString::fromUtf8("第 2 条命令: 不是一个对象");
    // Without a usable name the message can give just the position, counted from 1.
    QTest::newRow("no name") << withCommands(R"([{"text": "AT"}])")
                             << QString::fromUtf8("第 1 条命令: \"name\" 应是文字");
    QTest::newRow("text and steps")
        << withCommands(R"([{"name": "AT", "text": "AT", "steps": []}])")
        << QString::fromUtf8("第 1 条命令 \"AT\": 应有 \"text\" 或 \"steps\"");
    QTest::newRow("text not a string")
        << withCommands(R"([{"name": "AT", "text": 5}])") << QString::fromUtf8("\"text\" 应是文字");
    // Unknown keys are an error, so a misspelt or newer setting is not silently lost when the list
    // is next saved.
    QTest::newRow("unknown key") << withCommands(R"([{"name": "AT", "text": "AT", "crc": 1}])")
                                 << QString::fromUtf8("未知的项 \"crc\"");
    QTest::newRow("hex not bool") << withCommands(R"([{"name": "AT", "text": "AT", "hex": "yes"}])")
                                  << "\"hex\"";
    // The interval has to be a whole number; 2.5 is refused, not rounded.
    QTest::newRow("repeat fraction")
        << withCommands(R"([{"name": "AT", "text": "AT", "repeatMs": 2.5}])") << "\"repeatMs\"";
    QTest::newRow("repeat too long")
        << withCommands(R"([{"name": "AT", "text": "AT", "repeatMs": 70000}])") << "0~65535";
    // Endings are stored by name, such as "cr". The JSON escape here yields the carriage return
    // itself, which is not a name.
    QTest::newRow("bad line ending")
        << withCommands(R"([{"name": "AT", "text": "AT", "lineEnding": "\r"}])")
        << QString::fromUtf8("未知的行尾");
    // The single text of a plain command is reported as step 1, because reading turns it into one
    // Send step.
    QTest::newRow("bad hex") << withCommands(R"([{"name": "M", "text": "01 XY", "hex": true}])")
                             << QString::fromUtf8("第 1 条命令 \"M\": 第 1 步");
    QTest::newRow("step of two kinds")
        << withCommands(R"([{"name": "S", "steps": [{"send": "a"}, {"send": "b", "waitMs": 5}]}])")
        << QString::fromUtf8("第 1 条命令 \"S\": 第 2 步: 应有");
    // A timeout has no default: leaving it out is refused with the same message that gives the
    // range.
    QTest::newRow("wait without timeout")
        << withCommands(R"([{"name": "S", "steps": [{"waitFor": "OK"}]}])")
        << QString::fromUtf8("第 1 步: \"timeoutMs\" 应是 1~3600000");
    QTest::newRow("bad regex") << withCommands(
                                      R"([{"name": "S", "steps": [{"waitFor": "(", "regex": true,
                        "timeoutMs": 5}]}])")
                               << QString::fromUtf8("正则表达式有误");
    QTest::newRow("step not an object") << withCommands(R"([{"name": "S", "steps": ["AT"]}])")
                                        << QString::fromUtf8("第 1 步: 不是一个对象");
    QTest::newRow("no steps") << withCommands(R"([{"name": "S", "steps": []}])")
                              << QString::fromUtf8("没有步骤");
    QTest::newRow("unknown checksum")
        << withCommands(R"([{"name": "M", "text": "01", "hex": true, "checksum": "CRC-99"}])")
        << QString::fromUtf8("第 1 条命令 \"M\": 校验");
    QTest::newRow("checksum not text")
        << withCommands(R"([{"name": "M", "text": "01", "checksum": 16}])") << "\"checksum\"";
    // One bad entry refuses the whole file. badFilesRefused checks that the two good ones are not
    // handed back.
    QTest::newRow("third entry bad, first two good")
        << withCommands(R"([{"name": "A", "text": "A"}, {"name": "B", "text": "B"},
                        {"name": "C", "text": ""}])")
        << QString::fromUtf8("第 3 条命令 \"C\"");
}

void TestQuickCommands::badFilesRefused() {
    QFETCH(QByteArray, json);
    QFETCH(QString, message);

    const CommandFile::Reading reading = CommandFile::fromJson(json);
    QVERIFY(!reading.ok());
    QVERIFY2(reading.error.contains(message), qPrintable(reading.error));
    QCOMPARE(reading.commands, QList<QuickCommand>());
}

void TestQuickCommands::fileWrittenWholeAndReadBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath("commands.json");
    // write returns an empty string on success and a message otherwise.
    QCOMPARE(CommandFile::write(path, everyKind()), QString());
    const CommandFile::Reading reading = CommandFile::read(path);
    QCOMPARE(reading.error, QString());
    QCOMPARE(reading.commands, everyKind());
    // Writing again replaces the file whole, leaving nothing beside it.
    QCOMPARE(CommandFile::write(path, {plainCommand("AT", "AT")}), QString());
    QCOMPARE(CommandFile::read(path).commands, QList<QuickCommand>{plainCommand("AT", "AT")});
    // Hidden files are listed too, so a temporary file left behind under a dotted name would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"commands.json"});
}

void TestQuickCommands::unwritableFileKeepsTheOldOne() {
    QTemporaryDir dir;
    const QString path = dir.filePath("commands.json");
    QCOMPARE(CommandFile::write(path, everyKind()), QString());
    // The disk fills up part way through the new file (a limit on file size stands for it,
    // and holds for root too): the old file stays whole.
    const QuickCommand large = plainCommand("large", QString(QuickCommand::kMaxTextLength, u'x'));
    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that CommandFile::write can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered. The hard one stays as it was, so the old value can be set
    // again without special rights.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The message is kept and checked after the limit and the handler are restored: a failing
    // check returns from the function at once and would leave both in force for the tests that
    // follow.
    const QString error = CommandFile::write(path, {large});
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY2(error.contains(path), qPrintable(error));
    QCOMPARE(CommandFile::read(path).commands, everyKind());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"commands.json"});
    // A folder that does not exist is reported as an error.
    QCOMPARE(CommandFile::write(dir.filePath("no/such/folder.json"), everyKind()).isEmpty(), false);
    // A new file small enough to sit in the write buffer, cut short only when it is flushed at
    // the end: still refused, the old file whole.
    const qint64 oldSize = QFileInfo(path).size();
    QList<QuickCommand> longer = everyKind();
    // The 64 characters of this text alone outgrow the 16 spare bytes allowed below, so the new
    // file cannot fit.
    longer.append(plainCommand("one more", QString(64, u'y')));
    QString flushed;
    {
        // The limit lies just above the old size, so nearly all of the new file fits and the
        // failure comes at its end. The block ends before the checks, so they run without the
        // limit.
        const FileSizeLimit limit(rlim_t(oldSize) + 16);
        flushed = CommandFile::write(path, longer);
    }
    QVERIFY2(flushed.contains(path), qPrintable(flushed));
    QCOMPARE(CommandFile::read(path).commands, everyKind());
    // A list larger than read() takes is not written, so that the next start does not lose it
    // to a refusal.
    QList<QuickCommand> huge;
    // Stops at the first count whose texts alone exceed kMaxFileBytes, so the file would be too
    // large whatever the names and JSON around them add.
    while (huge.size() * QuickCommand::kMaxTextLength <= CommandFile::kMaxFileBytes)
        huge.append(plainCommand(QString::number(huge.size()),
                                 QString(QuickCommand::kMaxTextLength, u'z')));
    const QString tooLarge = CommandFile::write(path, huge);
    QVERIFY2(tooLarge.contains(QString::number(CommandFile::kMaxFileBytes)), qPrintable(tooLarge));
    QCOMPARE(CommandFile::read(path).commands, everyKind());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"commands.json"});
}

void TestQuickCommands::unreadableFilesRefused() {
    QTemporaryDir dir;
    QCOMPARE(CommandFile::read(dir.filePath("missing.json")).commands, QList<QuickCommand>());
    QVERIFY(CommandFile::read(dir.filePath("missing.json")).error.contains("missing.json"));
    // A folder exists and has a path like a file, so it needs its own refusal.
    QVERIFY(CommandFile::read(dir.path()).error.contains(QString::fromUtf8("不是普通文件")));
    QFile large(dir.filePath("large.json"));
    QVERIFY(large.open(QIODevice::WriteOnly));
    // One byte over the limit, made by resizing without writing any content. The message must name
    // the limit, which shows that the size is what refuses the file, not its lack of JSON.
    QVERIFY(large.resize(CommandFile::kMaxFileBytes + 1));
    large.close();
    QVERIFY(CommandFile::read(large.fileName())
                .error.contains(QString::number(CommandFile::kMaxFileBytes)));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included
// because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestQuickCommands)
#include "tst_quick_commands.moc"
