// SPDX-License-Identifier: GPL-3.0-or-later
// The script API on a real pseudo-terminal: each function with its results, errors and
// timeouts, GB and binary bytes, the sandbox, tests and checks, the stops and limits, and
// tio's table.
#include "core/text_encoding.h"
#include "script_fixture.h"
#include "serial/any_serial_port.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <QSignalSpy>
#include <QTest>

namespace {

// Encodes a test's text as the GB bytes a device would send, so the rows can be written readably.
// "温度=25" with its CR LF becomes nine bytes: two for each Chinese character, then three and two.
QByteArray gb(const QString& text) {
    return encodeText(TextEncoding::Gb, text);
}

// Each test of the report as "name:pass", "name:fail" or "name:error".
QStringList outcomes(const TestReport& report) {
    QStringList shown;
    // An error outranks a failure here: a case that holds both is shown as ":error", so a row that
    // expects ":fail" also states that no error was recorded.
    for (const TestCase& test : report.cases)
        shown << test.name + (test.error.isEmpty() ? test.failure ? ":fail" : ":pass" : ":error");
    return shown;
}

} // namespace

// Qt Test runs these slots one after another, each slot with a _data partner once per row. That
// order matters because the address of COM1 is an environment variable shared by the whole
// process. All but the remote port test build a ScriptFixture of their own, which sets the
// variable and removes it at the end.
class TestScriptApi : public QObject {
    Q_OBJECT
  private slots:
    void functionsOnDevice_data();
    void functionsOnDevice();
    void sentBytes_data();
    void sentBytes();
    void checksAndTests_data();
    void checksAndTests();
    void failureNamesWhatArrived();
    void argumentsAfterTheScript();
    void portControlsOnPseudoTerminal();
    void remotePortWithoutSettings();
    void stopEndsTheScriptWherever_data();
    void stopEndsTheScriptWherever();
    void memoryCapEndsTheScript_data();
    void memoryCapEndsTheScript();
    void portGoingAwayEndsTheScript();
    void tioScriptRunsUnchanged();
    void floodArrivesWholeAndInOrder();
};

// What the device sends before the script starts, the script, and what it logs.
void TestScriptApi::functionsOnDevice_data() {
    // The column names and types have to agree with the QFETCH lines of the test that reads them,
    // since Qt looks them up by name while the test runs.
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("expectedLog");

    // Four backslashes in C++ are two in the Lua source and one in the pattern, which therefore
    // sees \d+. The answer arrives as GB and is matched as text. The index counts from 1, and
    // before is empty because the match starts at the first character.
    QTest::newRow("expect: groups of a GB answer, matched by a UTF-8 pattern")
        << gb(QStringLiteral("温度=25\r\n"))
        << QByteArray("local m = port.expect('温度=(\\\\d+)', 5000)\n"
                      "log(m[0], m[1], m.index, '[' .. m.before .. ']')")
        << QStringList{QStringLiteral("温度=25 25 1 []")};
    // The place in the text decides, not the place in the list: the literal matches at offset 3
    // and 'abc' at offset 7, so the second entry wins and the index is 2.
    QTest::newRow("expect: the earliest match of a list, a plain literal among them")
        << QByteArray("xx a.c abc")
        << QByteArray("local m = port.expect({'abc', {plain = 'a.c'}}, 5000)\n"
                      "log(m[0], m.index, '[' .. m.before .. ']')")
        << QStringList{QStringLiteral("a.c 2 [xx ]")};
    QTest::newRow("expect: a dot does not cross a line end, the timeout gives what arrived")
        << QByteArray("ab\r\ncd")
        << QByteArray("local m, got = port.expect('b.c', 1000)\n"
                      "log(m, got == 'ab\\r\\ncd')")
        << QStringList{QStringLiteral("nil true")};
    // The anchors work on each line, not on the whole text. The dollar holds in front of CR LF, so
    // m[0] is "ok" without the carriage return, while the line end of "x" stays in before.
    QTest::newRow("expect: ^ and $ at the line's start and end")
        << QByteArray("x\r\nok\r\n")
        << QByteArray("local m = port.expect('^ok$', 5000)\n"
                      "log(m[0], m.before == 'x\\r\\n')")
        << QStringList{QStringLiteral("ok true")};
    QTest::newRow("expect: takes the text up to the end of its match")
        << QByteArray("one two")
        << QByteArray("port.expect('one', 5000)\nlog('[' .. port.read(4, 5000) .. ']')")
        << QStringList{QStringLiteral("[ two]")};
    // The first expect takes all five bytes, so the second has nothing left to hand back when its
    // 50 ms are over. It still returns two values, nil and an empty string, and the concatenation
    // would be an error if the second were nil.
    QTest::newRow("expect: what arrived is kept for the next after a timeout")
        << QByteArray("ready")
        << QByteArray("port.expect('ready', 5000)\n"
                      "local m, got = port.expect('never', 50)\n"
                      "log(m, '[' .. got .. ']')")
        << QStringList{QStringLiteral("nil []")};
    // The length is given because a QByteArray made from a plain literal ends at the first zero
    // byte and would be empty here. The result goes through tohex so that the log compares bytes
    // and not decoded text.
    QTest::newRow("read: NUL, 0xFF and a broken character exactly")
        << QByteArray("\x00\xff\x81\x41", 4) << QByteArray("log(tohex(port.read(4, 5000)))")
        << QStringList{QStringLiteral("00 FF 81 41")};
    QTest::newRow("read: at the timeout what arrived, then nil for nothing")
        << QByteArray("ab")
        << QByteArray("port.expect('b', 5000)\n"
                      "log(port.read(5, 50))")
        << QStringList{QStringLiteral("nil")};
    QTest::newRow("read: fewer bytes than asked for at the timeout")
        << QByteArray("abc") << QByteArray("log(port.read(5, 1000))")
        << QStringList{QStringLiteral("abc")};
    // Four reads cover the three line ends and an unfinished line. The CR after l3 ends its line
    // although no LF follows. l4 has no end, so after 100 ms readline gives nil and then the
    // partial text, which log joins with a space.
    QTest::newRow("readline: LF, CR LF and CR end a line; the rest at the timeout")
        << QByteArray("l1\nl2\r\nl3\rl4")
        << QByteArray("log(port.readline(5000))\nlog(port.readline(5000))\n"
                      "log(port.readline(5000))\nlog(port.readline(100))")
        << QStringList{QStringLiteral("l1"), QStringLiteral("l2"), QStringLiteral("l3"),
                       QStringLiteral("nil l4")};
    // The length operator counts bytes: three characters are six bytes in GB on the wire but nine
    // in UTF-8, so the 9 shows that the script got the converted line.
    QTest::newRow("readline: a GB line as UTF-8 text")
        << gb(QStringLiteral("中文行\r\n"))
        << QByteArray("local line = port.readline(5000)\nlog(line, #line)")
        << QStringList{QStringLiteral("中文行 9")};
    // The first readline waits until the data is there, so the flush has something to drop. The
    // extra parentheses around the last call keep just its first result; without them the partial
    // text would be logged after the nil.
    QTest::newRow("flush: drops what was received and not read")
        << QByteArray("junk\nkeep\n")
        << QByteArray("log(port.readline(5000))\nlog(port.flush())\nlog((port.readline(100)))")
        << QStringList{QStringLiteral("junk"), QStringLiteral("true"), QStringLiteral("nil")};
    QTest::newRow("silence: true once nothing arrives")
        << QByteArray() << QByteArray("log(port.silence(30, 5000))")
        << QStringList{QStringLiteral("true")};
    // The byte order differs by checksum: the Modbus CRC 0xCDC5 comes out low byte first as C5 CD,
    // while CRC-32 comes out high byte first as CB F4 39 26. SUM8 gives 1 + 2 + 3 = 06. The third
    // line also shows that hex accepts a 0x prefix, commas and spaces.
    QTest::newRow("hex, tohex and crc as the send area reads and appends them")
        << QByteArray()
        << QByteArray("log(tohex(crc('CRC-16/MODBUS', hex('01 03 00 00 00 0A'))))\n"
                      "log(crc('CRC-16/MODBUS', hex('01 03 00 00 00 0A')) == hex('C5 CD'))\n"
                      "log(tohex(hex('0x01,02 0a')), tohex(crc('CRC-32', '123456789')))\n"
                      "log(tohex(crc('SUM8', hex('01 02 03'))))")
        << QStringList{QStringLiteral("C5 CD"), QStringLiteral("true"),
                       QStringLiteral("01 02 0A CB F4 39 26"), QStringLiteral("06")};
    QTest::newRow("sandbox: no io, os, debug, package, require, dofile or loadfile")
        << QByteArray() << QByteArray("log(io, os, debug, package, require, dofile, loadfile)")
        << QStringList{QStringLiteral("nil nil nil nil nil nil nil")};
    // Standard Lua accepts both text and binary chunks when no mode is given. Here the mode stays
    // 't' even when the script asks for 'b', which is why both refusals carry the same message.
    QTest::newRow("sandbox: load takes text, never a binary chunk")
        << QByteArray()
        << QByteArray("log(load('return 1 + 1')())\n"
                      "log(load(string.dump(function() end)))\n"
                      "log(load(string.dump(function() end), 'x', 'b'))")
        << QStringList{QStringLiteral("2"),
                       QStringLiteral("nil attempt to load a binary chunk (mode is 't')"),
                       QStringLiteral("nil attempt to load a binary chunk (mode is 't')")};
    // print separates its values with tabs, as in standard Lua, where log uses single spaces.
    QTest::newRow("print writes to the log") << QByteArray() << QByteArray("print('a', 1, nil)")
                                             << QStringList{QStringLiteral("a\t1\tnil")};
}

void TestScriptApi::functionsOnDevice() {
    QFETCH(QByteArray, device);
    QFETCH(QByteArray, source);
    QFETCH(QStringList, expectedLog);
    ScriptFixture fixture;
    // The fixture has already opened the session, so the device's bytes are written to an open
    // port before the script starts, and the script has to find input that came ahead of its first
    // call.
    QCOMPARE(fixture.pty.writeAtMaster(device), device.size());
    // The result is a reference into the fixture's run, not a copy, so it is good only while the
    // fixture lives and would show the next script's outcome if another were started.
    const ScriptResult& result = fixture.runToEnd(source);
    QVERIFY2(!result.scriptError && !result.checkFailed, qPrintable(result.message));
    QCOMPARE(fixture.log, expectedLog);
}

// The script, its encoding and line ending, and the bytes that reach the device.
void TestScriptApi::sentBytes_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("lineEnding");
    QTest::addColumn<QByteArray>("expected");

    // Lua reads \0 and \255 as decimal escapes, giving the bytes 00 and FF. No CR follows them
    // although the row sets one as the line ending, because send adds nothing. The expected value
    // needs its length, as it begins with a zero byte.
    QTest::newRow("send: the bytes exactly")
        << QByteArray("port.send('\\0\\255\\r\\n')") << TextEncoding::Gb << QByteArray("\r")
        << QByteArray("\x00\xff\r\n", 4);
    QTest::newRow("sendline: GB and CR") << QByteArray("port.sendline('中文')") << TextEncoding::Gb
                                         << QByteArray("\r") << QByteArray("\xd6\xd0\xce\xc4\r");
    QTest::newRow("sendline: UTF-8 and LF")
        << QByteArray("port.sendline('中')") << TextEncoding::Utf8 << QByteArray("\n")
        << QByteArray("\xe4\xb8\xad\n");
    // The é is two bytes in the UTF-8 source and the single byte E9 on the wire. The empty
    // sendline still sends its line ending, so CR LF appears twice in a row.
    QTest::newRow("sendline: Latin-1 and CR LF, twice")
        << QByteArray("port.sendline('é') port.sendline('')") << TextEncoding::Latin1
        << QByteArray("\r\n") << QByteArray("\xe9\r\n\r\n");
}

void TestScriptApi::sentBytes() {
    QFETCH(QByteArray, source);
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, lineEnding);
    QFETCH(QByteArray, expected);
    ScriptFixture fixture;
    ScriptOptions options = ScriptFixture::optionsFor(source);
    options.encoding = encoding;
    options.lineEnding = lineEnding;
    fixture.start(options);
    QVERIFY(fixture.waitForEnd());
    QVERIFY2(!fixture.run.result().scriptError, qPrintable(fixture.run.result().message));
    QCOMPARE(fixture.pty.readAtMaster(expected.size(), 5000), expected);
}

// The script, and the tests of its report with how each ended, its verdict and its log.
void TestScriptApi::checksAndTests_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("expectedTests");
    QTest::addColumn<bool>("checkFailed");
    QTest::addColumn<bool>("scriptError");
    QTest::addColumn<QStringList>("expectedLog");

    // A check made outside any test is recorded under the script's file name, so this report has
    // two cases. Scripts whose checks all sit inside tests, as in the next row, get no such case.
    QTest::newRow("every check holds")
        << QByteArray("log(check(true, 'top'))\n"
                      "log(test('t', function() check(1 == 1, 'inner') end))")
        << QStringList{"case.lua:pass", "t:pass"} << false << false << QStringList{"true", "true"};
    // The failed check leaves the test function at once, so 'not here' is missing from the log.
    // test itself returns false to the script, which carries on, and the verdict of the whole run
    // is still a failed check.
    QTest::newRow("a failed check ends its test; the next test runs")
        << QByteArray("log(test('one', function() check(false, 'first') log('not here') end))\n"
                      "test('two', function() check(true, 'second') end)")
        << QStringList{"one:fail", "two:pass"} << true << false << QStringList{"false"};
    // An error counts as scriptError and not as checkFailed, so the two verdicts stay apart. The
    // message is written to the log when the test ends, ahead of what the next test logs.
    QTest::newRow("an error in a test ends it as an error; the next test runs")
        << QByteArray("test('bad', function() error('boom') end)\n"
                      "test('good', function() log('ran') end)")
        << QStringList{"bad:error", "good:pass"} << false << true
        << QStringList{"error in test bad: case.lua:1: boom", "ran"};
    QTest::newRow("a failed check outside a test ends the script")
        << QByteArray("check(false, 'top')\nlog('after')") << QStringList{"case.lua:fail"} << true
        << false << QStringList{};
    // An ordinary error would make pcall return false and let the script go on to log twice. The
    // empty log shows that a failed check passes through pcall and ends the script.
    QTest::newRow("pcall does not catch a failed check")
        << QByteArray("log(pcall(check, false, 'caught'))\nlog('after')")
        << QStringList{"case.lua:fail"} << true << false << QStringList{};
    // Inside a test the failed check passes through pcall too, but it stops at the test's edge:
    // 'on' is not logged, and 'next' is.
    QTest::newRow("pcall in a test does not keep it going after a failed check")
        << QByteArray("test('t', function() pcall(check, false, 'x') log('on') end)\nlog('next')")
        << QStringList{"t:fail"} << true << false << QStringList{"next"};
    QTest::newRow("a syntax error")
        << QByteArray("this is not lua") << QStringList{"case.lua:error"} << false << true
        << QStringList{};
    QTest::newRow("a runtime error outside a test")
        << QByteArray("log('before')\nlocal x = nil\nx.y = 1\nlog('after')")
        << QStringList{"case.lua:error"} << false << true << QStringList{"before"};
    QTest::newRow("bad hex is an error of the script")
        << QByteArray("hex('01 0G')") << QStringList{"case.lua:error"} << false << true
        << QStringList{};
    QTest::newRow("an unknown checksum is an error of the script")
        << QByteArray("crc('CRC-99/NONE', 'x')") << QStringList{"case.lua:error"} << false << true
        << QStringList{};
    // The inner test gets no case of its own; the refusal is raised as an error inside the outer
    // one, which is the single entry in the report.
    QTest::newRow("a test inside a test is an error of the outer one")
        << QByteArray("test('outer', function() test('inner', function() end) end)")
        << QStringList{"outer:error"} << false << true
        << QStringList{"error in test outer: case.lua:1: test() cannot run inside another test"};
}

void TestScriptApi::checksAndTests() {
    QFETCH(QByteArray, source);
    QFETCH(QStringList, expectedTests);
    QFETCH(bool, checkFailed);
    QFETCH(bool, scriptError);
    QFETCH(QStringList, expectedLog);
    ScriptFixture fixture;
    const ScriptResult& result = fixture.runToEnd(source);
    QCOMPARE(outcomes(result.report), expectedTests);
    QCOMPARE(result.checkFailed, checkFailed);
    QCOMPARE(result.scriptError, scriptError);
    QCOMPARE(fixture.log, expectedLog);
    QVERIFY(!result.stopped);
}

void TestScriptApi::failureNamesWhatArrived() {
    ScriptFixture fixture;
    fixture.pty.writeAtMaster("Password incorrect\r\n");
    // The first expect takes everything up to "incorrect", so just the CR LF is left for the test.
    // The second pattern, a literal dollar and a space, finds nothing in 100 ms. Its call is not
    // the last argument, so Lua keeps only the nil, and 'shell prompt' remains the second argument
    // of check.
    const ScriptResult& result = fixture.runToEnd(
        "port.expect('incorrect', 5000)\n"
        "test('login', function() check(port.expect('\\\\$ ', 100), 'shell prompt') end)");
    QCOMPARE(outcomes(result.report), QStringList{"login:fail"});
    // Taking the first case and dereferencing its failure rely on the comparison above: a mismatch
    // there returns from the test, so from here on there is one case and its failure is set.
    const TestCase& login = result.report.cases.first();
    QCOMPARE(*login.failure, QStringLiteral("check failed: shell prompt"));
    QCOMPARE(login.arrived, QStringLiteral("\r\n"));
    QCOMPARE(fixture.checks, QStringList{"-shell prompt"});
}

void TestScriptApi::argumentsAfterTheScript() {
    ScriptFixture fixture;
    // The length of arg is 2 because Lua counts from index 1; the file name at index 0 is left
    // out.
    ScriptOptions options = ScriptFixture::optionsFor("log(#arg, arg[0], arg[1], arg[2])");
    options.arguments = {QStringLiteral("first"), QStringLiteral("第二")};
    fixture.start(options);
    QVERIFY(fixture.waitForEnd());
    QCOMPARE(fixture.log, QStringList{QStringLiteral("2 case.lua first 第二")});
}

// A pseudo-terminal has no modem lines: set gives nil and the reason, which is no failure;
// a break and line settings reach it.
void TestScriptApi::portControlsOnPseudoTerminal() {
    ScriptFixture fixture;
    // The fourth call has an unknown parity letter and must be refused without disturbing the
    // settings made by the third. The checks on speed and stop bits below therefore expect 115200
    // and two stop bits, and the final line shows that the port stayed open.
    const ScriptResult& result = fixture.runToEnd("log(port.set{dtr = false})\n"
                                                  "log(port.brk())\n"
                                                  "log(port.settings('115200,N,8,2'))\n"
                                                  "log(port.settings('9600,X,8,1') == nil)\n"
                                                  "port.sendline('still open')");
    QVERIFY2(!result.scriptError && !result.checkFailed, qPrintable(result.message));
    QCOMPARE(fixture.log.size(), 4);
    QVERIFY2(fixture.log.at(0).startsWith(QStringLiteral("nil COM1")) &&
                 fixture.log.at(0).contains(QStringLiteral("DTR")),
             qPrintable(fixture.log.at(0)));
    QCOMPARE(fixture.log.mid(1), (QStringList{"true", "true", "true"}));
    const std::optional<TtyLine> line = fixture.pty.line();
    QVERIFY(line);
    QCOMPARE(line->outputSpeed, 115200u);
    QVERIFY(line->twoStopBits);
    QCOMPARE(fixture.session.lineSettings().baudRate, 115200);
    // Eleven bytes are the ten of "still open" and the CR that sendline adds when the options name
    // no other ending.
    QCOMPARE(fixture.pty.readAtMaster(11, 5000), QByteArray("still open\r"));
}

// Over raw TCP only bytes reach the device: each setting, line and break gives nil and the
// reason, and the bytes still go through.
void TestScriptApi::remotePortWithoutSettings() {
    QTcpServer server;
    // Port 0 lets the system choose a free port. The server has to listen before the address is
    // built, since the number is known only then, and before the session opens the port.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    qputenv("VELMORA_COM1",
            QByteArray("tcp://127.0.0.1:") + QByteArray::number(server.serverPort()));
    AnySerialPort port;
    Session session(port);
    session.open();
    ScriptRun run(session);
    QStringList log;
    QObject::connect(&run, &ScriptRun::logged, &run, [&log](const QString& line) { log << line; });
    ScriptOptions options;
    options.fileName = QStringLiteral("remote.lua");
    options.source = "log(port.settings('115200,N,8,1'))\n"
                     "log(port.settings('19200,N,8,1'))\n"
                     "log(port.set{dtr = false})\n"
                     "log(port.brk())\n"
                     "log(port.send('through'))";
    run.start(options);
    // The macro keeps the event loop running while it waits. The settings calls open the port
    // again during the script, so the address stays in the environment until all five results are
    // in.
    QTRY_COMPARE_WITH_TIMEOUT(log.size(), 5, 10'000);
    qunsetenv("VELMORA_COM1");
    for (int i = 0; i < 3; ++i)
        QVERIFY2(log.at(i).startsWith(QStringLiteral("nil ")) &&
                     log.at(i).contains(QStringLiteral("tcp:// carries bytes only")),
                 qPrintable(log.at(i)));
    QVERIFY2(log.at(3).startsWith(QStringLiteral("nil ")) &&
                 log.at(3).contains(QStringLiteral("carries no break")),
             qPrintable(log.at(3)));
    QCOMPARE(log.at(4), QStringLiteral("true"));
    // Each change of the settings opened the port again: a connection of its own each time.
    QByteArray received;
    QList<QTcpSocket*> connections;
    // This is called again and again by the wait below, and readAll empties a socket, so the bytes
    // are gathered in received across calls. All connections are read because the one that carries
    // "through" is not known beforehand. The sockets belong to the server and go with it.
    const auto arrived = [&] {
        while (server.hasPendingConnections())
            connections << server.nextPendingConnection();
        for (QTcpSocket* connection : connections)
            received += connection->readAll();
        return received.contains("through");
    };
    QTRY_VERIFY_WITH_TIMEOUT(arrived(), 10'000);
    QTRY_VERIFY(!run.isRunning());
}

// Where the script is when the stop comes, and the test that records it.
void TestScriptApi::stopEndsTheScriptWherever_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("expectedTests");

    // Each row logs 'going' first, which tells the test that the script is running before it sends
    // the stop.
    QTest::newRow("a busy loop") << QByteArray("log('going') while true do end")
                                 << QStringList{"case.lua:error"};
    // A stop that acted as one ordinary error would be swallowed by the pcall, and the outer loop
    // would start the next round. It has to end the outer loop as well.
    QTest::newRow("a busy loop inside pcall, inside a loop")
        << QByteArray("log('going') while true do pcall(function() while true do end end) end")
        << QStringList{"case.lua:error"};
    // An error in a coroutine ends just that coroutine: resume returns false and the loop creates
    // another. The stop has to reach the main script too.
    QTest::newRow("a busy loop inside a coroutine")
        << QByteArray("log('going')\n"
                      "while true do\n"
                      "  coroutine.resume(coroutine.create(function() while true do end end))\n"
                      "end")
        << QStringList{"case.lua:error"};
    // Calling error raises an error at once, so the loop runs inside the message handler, where
    // the stop has to work as well.
    QTest::newRow("an error handler that loops")
        << QByteArray("log('going') xpcall(error, function() while true do end end)")
        << QStringList{"case.lua:error"};
    QTest::newRow("a long expect") << QByteArray("log('going') port.expect('never', 1000000)")
                                   << QStringList{"case.lua:error"};
    QTest::newRow("a long sleep") << QByteArray("log('going') sleep(1000000)")
                                  << QStringList{"case.lua:error"};
    // A stop during a test is recorded on that test, not on the script's file name.
    QTest::newRow("a busy loop in a test")
        << QByteArray("test('t', function() log('going') while true do end end)")
        << QStringList{"t:error"};
}

void TestScriptApi::stopEndsTheScriptWherever() {
    QFETCH(QByteArray, source);
    QFETCH(QStringList, expectedTests);
    ScriptFixture fixture;
    fixture.start(source);
    QTRY_COMPARE(fixture.log, QStringList{"going"});
    fixture.run.stop(ScriptRun::StopReason::Timeout);
    QVERIFY(fixture.waitForEnd());
    const ScriptResult& result = fixture.run.result();
    QVERIFY(result.stopped);
    // A stop is not counted as a script error, although the report shows the case as one with the
    // stop's own text. The verdict and the report are therefore checked separately.
    QVERIFY(!result.scriptError);
    QCOMPARE(fixture.run.stopReason(), ScriptRun::StopReason::Timeout);
    QCOMPARE(outcomes(result.report), expectedTests);
    QCOMPARE(result.report.cases.first().error,
             ScriptRun::stopText(ScriptRun::StopReason::Timeout));
}

void TestScriptApi::memoryCapEndsTheScript_data() {
    QTest::addColumn<QByteArray>("source");
    // The table keeps every string alive, so garbage collection cannot help. At more than 4096
    // bytes each, fewer than 2048 strings fit into the 8 MB set by the test.
    QTest::newRow("a growing table")
        << QByteArray("local t = {} while true do t[#t + 1] = string.rep('x', 4096) .. #t end");
    // The pcall catches an ordinary out-of-memory error and the loop would go on forever, so
    // reaching the cap has to end the script itself.
    QTest::newRow("a growing table, the errors caught")
        << QByteArray("local t = {}\n"
                      "while true do pcall(function() t[#t + 1] = string.rep('y', 4096) .. #t end) "
                      "end");
    // One request for 1 GiB is 128 times the cap, so it is refused in a single step and not by
    // slow growth.
    QTest::newRow("one string past the cap") << QByteArray("local s = string.rep('x', 1 << 30)");
}

void TestScriptApi::memoryCapEndsTheScript() {
    QFETCH(QByteArray, source);
    ScriptFixture fixture;
    ScriptOptions options = ScriptFixture::optionsFor(source);
    options.memoryBytes = 8 * 1024 * 1024;
    fixture.start(options);
    QVERIFY(fixture.waitForEnd());
    QVERIFY(fixture.run.result().scriptError);
    QVERIFY2(fixture.run.result().message.contains(QStringLiteral("memory limit of 8 MB")),
             qPrintable(fixture.run.result().message));
    // The program goes on: the next script runs.
    fixture.log.clear();
    // The same run is started again with default options, which shows that the ended script left
    // nothing behind that keeps the next from running.
    fixture.start("log('again')");
    QVERIFY(fixture.waitForEnd());
    QCOMPARE(fixture.log, QStringList{"again"});
}

void TestScriptApi::portGoingAwayEndsTheScript() {
    ScriptFixture fixture;
    fixture.start("log('going') port.expect('never', 1000000)");
    QTRY_COMPARE(fixture.log, QStringList{"going"});
    // Closing the far end hangs up the terminal while the script has a wait of 1000 seconds ahead
    // of it. The run has to end through the lost port, well before that timeout.
    fixture.pty.closeMaster();
    QVERIFY(fixture.waitForEnd());
    QCOMPARE(fixture.run.stopReason(), ScriptRun::StopReason::PortGone);
    QVERIFY(fixture.run.result().stopped);
}

// A script written for tio's table: a Lua pattern's captures, write, readline, read, the
// sleeps and the lines (which a pseudo-terminal refuses).
void TestScriptApi::tioScriptRunsUnchanged() {
    ScriptFixture fixture;
    // Declared after the fixture, so it is destroyed first: its thread is joined before the
    // pseudo-terminal whose descriptor it uses goes away.
    const EchoDevice echo(fixture.pty);
    // Each expect and read sees the echo of the write before it. The first write returns its byte
    // count, 7. tio.expect gives the captures first and the whole match last, the reverse of
    // port.expect's m[0], so '(%a)=(%a);' logs "k v k=v;". The parentheses around tio.set drop the
    // reason and leave the nil.
    const ScriptResult& result =
        fixture.runToEnd("log(tio.write('login: '))\n"
                         "local user, whole = tio.expect('(%w+): ', 5000)\n"
                         "log(user, '[' .. whole .. ']')\n"
                         "tio.write('a line\\r\\n')\n"
                         "log(tio.readline(5000))\n"
                         "tio.write('xyz')\n"
                         "log(tio.read(3, 5000))\n"
                         "tio.msleep(1) tio.sleep(0)\n"
                         "log(tio.expect('never', 50))\n"
                         "tio.write('k=v;')\n"
                         "log(tio.expect('(%a)=(%a);', 5000))\n"
                         "log((tio.set{DTR = high, RTS = toggle}))");
    QVERIFY2(!result.scriptError, qPrintable(result.message));
    QCOMPARE(fixture.log,
             (QStringList{"7", "login [login: ]", "a line", "xyz", "nil", "k v k=v;", "nil"}));
}

// Every byte of a flood at the pty's full speed reaches a script that reads them all, in
// order; the capture sees them all the same.
void TestScriptApi::floodArrivesWholeAndInOrder() {
    // The pattern length of 251 does not divide the usual buffer sizes, so a lost or doubled piece
    // shifts what follows: 4096 bytes would move it by 80 places. The total is 80 blocks of
    // 251,000 bytes, a little over 20 million.
    constexpr int kBlocks = 80;
    constexpr int kBlockBytes = 251 * 1000;
    QByteArray cycle;
    for (int i = 0; i < 251; ++i)
        cycle.append(char(i));
    const QByteArray block = cycle.repeated(1000);
    ScriptFixture fixture;
    qint64 captured = 0;
    QObject::connect(&fixture.session, &Session::rawReceived, &fixture.run,
                     [&captured](const ReceivedChunk& chunk) { captured += chunk.bytes.size(); });
    // The script builds the same block for itself and compares each read as a whole, so one wrong,
    // missing or misplaced byte costs at least one block and the logged count falls below 80.
    fixture.start(
        QByteArray("local cycle = {} for i = 0, 250 do cycle[#cycle + 1] = string.char(i) end\n"
                   "local block = string.rep(table.concat(cycle), 1000)\n"
                   "local good = 0\n"
                   "for i = 1, ") +
        QByteArray::number(kBlocks) +
        " do\n"
        "  if port.read(" +
        QByteArray::number(kBlockBytes) +
        ", 30000) == block then good = good + 1 end\n"
        "end\n"
        "log(good)");
    // A pseudo-terminal buffers far less than this flood, so the writer may have to wait until the
    // program reads. Reading needs the event loop that waitForEnd runs on this thread; writing
    // from here would leave nobody to make room.
    std::thread writer([&] {
        for (int i = 0; i < kBlocks; ++i)
            fixture.pty.writeAllAtMaster(block);
    });
    QVERIFY(fixture.waitForEnd(120'000));
    writer.join();
    QCOMPARE(fixture.log, QStringList{QString::number(kBlocks)});
    // The count of captured bytes comes through a signal of the session and not through the
    // script, so it is given time to reach the full total.
    QTRY_COMPARE(captured, qint64(kBlocks) * kBlockBytes);
}

// The guiless main provides the event loop that the ports, sockets and timed waits need, without
// asking for a display.
QTEST_GUILESS_MAIN(TestScriptApi)
#include "tst_script_api.moc"
