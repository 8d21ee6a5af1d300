// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/com_port_codec.h"
#include "serial/com_port_requests.h"
#include "serial/telnet_codec.h"
#include "serial/telnet_options.h"

#include <QTest>

using namespace Telnet;

// Qt Test keeps table values in QVariant-like storage. Declaring these types here, outside any
// namespace, lets addColumn and QFETCH use them.
Q_DECLARE_METATYPE(QList<TelnetEvent>)
Q_DECLARE_METATYPE(std::optional<ComPort::Reply>)
Q_DECLARE_METATYPE(ComPort::Reply)

namespace {

// Two hex digits make one byte. The tables use it to write bytes as they travel: ff is IAC, fb
// WILL, fc WONT, fd DO, fe DONT, fffa opens a subnegotiation, fff0 closes it, and 2c is the
// COM-port option.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

} // namespace

// Covers the protocol from the bytes up: escaping and decoding, option negotiation, COM-port
// requests and replies, then the judging of those replies. No socket and no clock is involved;
// bytes and times are passed in, so cuts between reads and deadlines can be placed exactly.
class TestTelnetCodec : public QObject {
    Q_OBJECT

  private slots:
    void escapesTheCommandByte_data();
    void escapesTheCommandByte();
    void decodesDataAndCommandsAcrossReads_data();
    void decodesDataAndCommandsAcrossReads();
    void negotiatesOptions_data();
    void negotiatesOptions();
    void encodesComPortRequests_data();
    void encodesComPortRequests();
    void readsServerReplies_data();
    void readsServerReplies();
    void readsClientRequests_data();
    void readsClientRequests();
    void encodesServerReplies_data();
    void encodesServerReplies();
    void readsModemState();
    void judgesRepliesAndSilence();
};

void TestTelnetCodec::escapesTheCommandByte_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("sent");

    // fe is the value next to the command byte and must stay single.
    QTest::newRow("no command byte") << hex("0041fe") << hex("0041fe");
    QTest::newRow("one doubled") << hex("41ff42") << hex("41ffff42");
    QTest::newRow("a run doubled") << hex("ffffff") << hex("ffffffffffff");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestTelnetCodec::escapesTheCommandByte() {
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, sent);
    QCOMPARE(escape(data), sent);
    // Whatever way a read cuts it, the far end's bytes decode to the data again.
    for (qsizetype cut = 0; cut <= sent.size(); ++cut) {
        // A new decoder for each cut, as it remembers an unfinished command from one feed to the
        // next.
        TelnetDecoder decoder;
        TelnetDecoder::Output out;
        decoder.feed(sent.left(cut), out);
        decoder.feed(sent.mid(cut), out);
        QCOMPARE(out.data, data);
        // A doubled command byte is data and must not turn up as an event.
        QVERIFY(out.events.isEmpty());
    }
}

void TestTelnetCodec::decodesDataAndCommandsAcrossReads_data() {
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<TelnetEvent>>("events");

    // The three command bytes vanish from the data, and 41 and 42 close up. Events and data are
    // collected apart, so their order relative to each other is not kept.
    QTest::newRow("negotiation between data") << QList<QByteArray>{hex("41fffb2c42")} << hex("4142")
                                              << QList<TelnetEvent>{{kWill, kComPortOption, {}}};
    // An ff at the end of a read can be the start of a command or half of a doubled byte, so the
    // decoder has to hold it until the next byte comes.
    QTest::newRow("negotiation cut after IAC")
        << QList<QByteArray>{hex("41ff"), hex("fd0042")} << hex("4142")
        << QList<TelnetEvent>{{kDo, kBinary, {}}};
    QTest::newRow("negotiation cut after the verb")
        << QList<QByteArray>{hex("fffe"), hex("01")} << QByteArray()
        << QList<TelnetEvent>{{kDont, kEcho, {}}};
    QTest::newRow("doubled IAC cut in two")
        << QList<QByteArray>{hex("ff"), hex("ff")} << hex("ff") << QList<TelnetEvent>{};
    // Joined up, the bytes after 6b are ff ff, which stand for one ff in the payload, then ff f0,
    // which ends the subnegotiation. The 41 that follows is data again.
    QTest::newRow("subnegotiation with a doubled IAC, cut inside")
        << QList<QByteArray>{hex("fffa2c6b"), hex("ff"), hex("ffff"), hex("f041")} << hex("41")
        << QList<TelnetEvent>{{kSb, kComPortOption, hex("6bff")}};
    // The payload begins after the option byte: 65 is the command and 0001c200 the rate 115200,
    // high byte first.
    QTest::newRow("baud rate reply in one read")
        << QList<QByteArray>{hex("fffa2c650001c200fff0")} << QByteArray()
        << QList<TelnetEvent>{{kSb, kComPortOption, hex("650001c200")}};
    // f1 and f9 are commands without an option byte. Read like a negotiation, ff f9 would swallow
    // the 42.
    QTest::newRow("other commands dropped")
        << QList<QByteArray>{hex("41fff1fff942")} << hex("4142") << QList<TelnetEvent>{};
    // The 00 after fb is an option number, not a data byte.
    QTest::newRow("two events in a row")
        << QList<QByteArray>{hex("fffb00fffd03")} << QByteArray()
        << QList<TelnetEvent>{{kWill, kBinary, {}}, {kDo, kSuppressGoAhead, {}}};
}

void TestTelnetCodec::decodesDataAndCommandsAcrossReads() {
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QByteArray, data);
    QFETCH(QList<TelnetEvent>, events);

    TelnetDecoder decoder;
    TelnetDecoder::Output out;
    // One decoder and one output serve all the reads, so what a cut leaves open carries over.
    for (const QByteArray& read : reads)
        decoder.feed(read, out);
    QCOMPARE(out.data, data);
    QCOMPARE(out.events, events);
}

void TestTelnetCodec::negotiatesOptions_data() {
    QTest::addColumn<TelnetOptions::Role>("role");
    QTest::addColumn<bool>("comPortControl");
    QTest::addColumn<QByteArray>("offer");
    QTest::addColumn<QList<QByteArray>>("server"); // verb and option, one command each
    QTest::addColumn<QList<QByteArray>>("answers");
    // accepted and refused describe the COM-port option after the last command of the row. Both
    // are false when it was not offered, and also after it was accepted and then withdrawn.
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("refused");

    constexpr auto Client = TelnetOptions::Role::Client;
    constexpr auto Server = TelnetOptions::Role::Server;
    // WILL and DO for option 00, binary, then the same for option 03, suppress go-ahead. Both
    // roles begin with these four commands.
    const QByteArray offer = hex("fffb00fffd00fffb03fffd03");
    // All three commands agree to something already offered or asked for, so none gets an answer.
    QTest::newRow("server takes the COM-port option")
        << Client << true << offer + hex("fffb2c")
        << QList<QByteArray>{hex("fd2c"), hex("fd00"), hex("fb00")} << QList<QByteArray>{{}, {}, {}}
        << true << false;
    // A DONT that declines an offer needs no answer, as the option was never on.
    QTest::newRow("server declines the COM-port option")
        << Client << true << offer + hex("fffb2c") << QList<QByteArray>{hex("fe2c")}
        << QList<QByteArray>{{}} << false << true;
    // WILL 01 is taken with DO 01. The options 18 and 05 are refused, each with the opposite verb:
    // DO gets WONT, WILL gets DONT.
    QTest::newRow("server lets its echo on, asks for an unknown option")
        << Client << false << offer << QList<QByteArray>{hex("fb01"), hex("fd18"), hex("fb05")}
        << QList<QByteArray>{hex("fffd01"), hex("fffc18"), hex("fffe05")} << false << false;
    QTest::newRow("plain telnet refuses the COM-port option asked for")
        << Client << false << offer << QList<QByteArray>{hex("fd2c")}
        << QList<QByteArray>{hex("fffc2c")} << false << false;
    // Answering a command that changes nothing could keep two ends replying to each other for
    // ever.
    QTest::newRow("repeated offers get no second answer")
        << Client << false << offer << QList<QByteArray>{hex("fb01"), hex("fb01")}
        << QList<QByteArray>{hex("fffd01"), {}} << false << false;
    // The first DO 00 confirms the offer. DONT 00 then switches the option off and is acknowledged
    // with WONT, while the second DONT changes nothing.
    QTest::newRow("binary switched off after it was on")
        << Client << false << offer << QList<QByteArray>{hex("fd00"), hex("fe00"), hex("fe00")}
        << QList<QByteArray>{{}, hex("fffc00"), {}} << false << false;
    // Unlike a declined offer, the withdrawal of an active option is acknowledged, and it does not
    // count as refused.
    QTest::newRow("COM-port option taken, then withdrawn")
        << Client << true << offer + hex("fffb2c") << QList<QByteArray>{hex("fd2c"), hex("fe2c")}
        << QList<QByteArray>{{}, hex("fffc2c")} << false << false;

    // The server's side: it offers to echo, and takes the COM-port option either way.
    const QByteArray serverOffer = offer + hex("fffb01");
    // The repeated WILL gets no second DO.
    QTest::newRow("server takes the client's offer of the COM-port option")
        << Server << true << serverOffer << QList<QByteArray>{hex("fb2c"), hex("fb2c")}
        << QList<QByteArray>{hex("fffd2c"), {}} << true << false;
    // The client may ask with DO where others offer with WILL; the server then answers WILL, and
    // the option counts as accepted just the same.
    QTest::newRow("server performs the COM-port option the client asks for")
        << Server << true << serverOffer << QList<QByteArray>{hex("fd2c")}
        << QList<QByteArray>{hex("fffb2c")} << true << false;
    QTest::newRow("plain telnet server refuses the COM-port option")
        << Server << false << serverOffer << QList<QByteArray>{hex("fb2c"), hex("fd2c")}
        << QList<QByteArray>{hex("fffe2c"), hex("fffc2c")} << false << false;
    // DO 01 confirms the echo already offered, so it gets no answer; DONT 01 ends it and is
    // acknowledged.
    QTest::newRow("server echoes until the client says not to")
        << Server << true << serverOffer << QList<QByteArray>{hex("fd01"), hex("fe01")}
        << QList<QByteArray>{{}, hex("fffc01")} << false << false;
    QTest::newRow("server refuses a client that would echo")
        << Server << true << serverOffer << QList<QByteArray>{hex("fb01")}
        << QList<QByteArray>{hex("fffe01")} << false << false;
}

void TestTelnetCodec::negotiatesOptions() {
    QFETCH(TelnetOptions::Role, role);
    QFETCH(bool, comPortControl);
    QFETCH(QByteArray, offer);
    QFETCH(QList<QByteArray>, server);
    QFETCH(QList<QByteArray>, answers);
    QFETCH(bool, accepted);
    QFETCH(bool, refused);

    TelnetOptions options(comPortControl, role);
    QCOMPARE(options.offer(), offer);
    // The commands go to one object in order, since an answer depends on what was agreed before.
    // The casts to quint8 matter where char is signed: fd would otherwise be a negative number.
    for (qsizetype i = 0; i < server.size(); ++i)
        QCOMPARE(options.answer(quint8(server[i][0]), quint8(server[i][1])), answers[i]);
    QCOMPARE(options.comPortAccepted(), accepted);
    QCOMPARE(options.comPortRefused(), refused);
}

void TestTelnetCodec::encodesComPortRequests_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("bytes");

    using namespace ComPort;
    // The rate travels as four bytes, high byte first: 9600 is 0x2580.
    QTest::newRow("baud 9600") << setBaudRate(9600) << hex("fffa2c0100002580fff0");
    QTest::newRow("baud 250000") << setBaudRate(250000) << hex("fffa2c010003d090fff0");
    QTest::newRow("baud 1000000") << setBaudRate(1000000) << hex("fffa2c01000f4240fff0");
    // The value bytes are 00 01 ff ff. Each ff is doubled, which gives four, and the fifth ff
    // belongs to the closing ff f0.
    QTest::newRow("baud with 0xFF doubled")
        << setBaudRate(0x0001FFFF) << hex("fffa2c010001fffffffffff0");
    QTest::newRow("5 data bits") << setDataSize(5) << hex("fffa2c0205fff0");
    QTest::newRow("8 data bits") << setDataSize(8) << hex("fffa2c0208fff0");
    QTest::newRow("no parity") << setParity(Parity::None) << hex("fffa2c0301fff0");
    QTest::newRow("odd parity") << setParity(Parity::Odd) << hex("fffa2c0302fff0");
    QTest::newRow("even parity") << setParity(Parity::Even) << hex("fffa2c0303fff0");
    QTest::newRow("mark parity") << setParity(Parity::Mark) << hex("fffa2c0304fff0");
    QTest::newRow("space parity") << setParity(Parity::Space) << hex("fffa2c0305fff0");
    QTest::newRow("1 stop bit") << setStopSize(StopBits::One) << hex("fffa2c0401fff0");
    QTest::newRow("2 stop bits") << setStopSize(StopBits::Two) << hex("fffa2c0402fff0");
    // The values on the wire do not follow the length: 1.5 stop bits is 3, after 2 stop bits.
    QTest::newRow("1.5 stop bits") << setStopSize(StopBits::OneAndHalf) << hex("fffa2c0403fff0");
    // Flow control, break, DTR and RTS share command 05 and differ just in the value, so their
    // replies have to be told apart by value too.
    QTest::newRow("no flow control")
        << setControl(flowControlValue(FlowControl::None)) << hex("fffa2c0501fff0");
    QTest::newRow("XON/XOFF") << setControl(flowControlValue(FlowControl::XonXoff))
                              << hex("fffa2c0502fff0");
    QTest::newRow("RTS/CTS") << setControl(flowControlValue(FlowControl::RtsCts))
                             << hex("fffa2c0503fff0");
    QTest::newRow("break on") << setControl(Control::BreakOn) << hex("fffa2c0505fff0");
    QTest::newRow("break off") << setControl(Control::BreakOff) << hex("fffa2c0506fff0");
    QTest::newRow("DTR on") << setControl(Control::DtrOn) << hex("fffa2c0508fff0");
    QTest::newRow("DTR off") << setControl(Control::DtrOff) << hex("fffa2c0509fff0");
    QTest::newRow("RTS on") << setControl(Control::RtsOn) << hex("fffa2c050bfff0");
    QTest::newRow("RTS off") << setControl(Control::RtsOff) << hex("fffa2c050cfff0");
    QTest::newRow("line state mask, 0xFF doubled") << setLineStateMask(0xFF)
                                                   << hex("fffa2c0affff"
                                                          "fff0");
    QTest::newRow("modem state mask") << setModemStateMask(0xF0) << hex("fffa2c0bf0fff0");
    QTest::newRow("purge receive buffer") << purgeData(Purge::Receive) << hex("fffa2c0c01fff0");
    QTest::newRow("purge both buffers") << purgeData(Purge::Both) << hex("fffa2c0c03fff0");
}

void TestTelnetCodec::encodesComPortRequests() {
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, bytes);
    // Compared as hex text, so that a failure prints readable bytes.
    QCOMPARE(request.toHex(), bytes.toHex());
}

void TestTelnetCodec::readsServerReplies_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<std::optional<ComPort::Reply>>("reply");

    using ComPort::Command;
    using ComPort::Reply;
    // A server's reply carries the code of the request plus 100: 0x65 is 101, the answer to
    // command 1.
    QTest::newRow("baud rate") << hex("650003d090")
                               << std::optional(Reply{Command::SetBaudRate, 250000});
    QTest::newRow("data size") << hex("6607") << std::optional(Reply{Command::SetDataSize, 7});
    QTest::newRow("parity") << hex("6703") << std::optional(Reply{Command::SetParity, 3});
    QTest::newRow("stop size") << hex("6803") << std::optional(Reply{Command::SetStopSize, 3});
    QTest::newRow("control") << hex("6909") << std::optional(Reply{Command::SetControl, 9});
    QTest::newRow("line state") << hex("6a10")
                                << std::optional(Reply{Command::NotifyLineState, 0x10});
    QTest::newRow("modem state") << hex("6bb0")
                                 << std::optional(Reply{Command::NotifyModemState, 0xb0});
    // 6c has no value byte and yields no reply.
    QTest::newRow("flow suspend") << hex("6c") << std::optional<Reply>();
    QTest::newRow("purge") << hex("7001") << std::optional(Reply{Command::PurgeData, 1});
    // A code without the added 100 belongs to the client's direction and is not taken for a reply.
    QTest::newRow("a client's request") << hex("0100002580") << std::optional<Reply>();
    // A rate needs four value bytes; with two there is no reply, and no guess from part of the
    // number.
    QTest::newRow("baud rate cut short") << hex("650000") << std::optional<Reply>();
    QTest::newRow("unknown command") << hex("7101") << std::optional<Reply>();
    QTest::newRow("empty") << QByteArray() << std::optional<Reply>();
}

void TestTelnetCodec::readsServerReplies() {
    QFETCH(QByteArray, payload);
    QFETCH(std::optional<ComPort::Reply>, reply);
    QCOMPARE(ComPort::parseReply(payload), reply);
}

void TestTelnetCodec::readsClientRequests_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<std::optional<ComPort::Request>>("request");

    using ComPort::Command;
    using ComPort::Request;
    QTest::newRow("baud rate") << hex("010001c200")
                               << std::optional(Request{Command::SetBaudRate, 115200});
    // A rate of 0 is a question and not a setting. It is passed on as 0, for the caller to tell
    // apart.
    QTest::newRow("the baud rate in force asked")
        << hex("0100000000") << std::optional(Request{Command::SetBaudRate, 0});
    QTest::newRow("data size") << hex("0207") << std::optional(Request{Command::SetDataSize, 7});
    QTest::newRow("DTR off") << hex("0509") << std::optional(Request{Command::SetControl, 9});
    QTest::newRow("flow suspend") << hex("08") << std::optional<Request>();
    QTest::newRow("purge both") << hex("0c03") << std::optional(Request{Command::PurgeData, 3});
    QTest::newRow("a server's reply") << hex("650001c200") << std::optional<Request>();
    // One value byte where four are needed gives no request.
    QTest::newRow("baud rate cut short") << hex("0100") << std::optional<Request>();
    QTest::newRow("unknown command") << hex("0d01") << std::optional<Request>();
    QTest::newRow("empty") << QByteArray() << std::optional<Request>();
}

void TestTelnetCodec::readsClientRequests() {
    QFETCH(QByteArray, payload);
    QFETCH(std::optional<ComPort::Request>, request);
    QCOMPARE(ComPort::parseRequest(payload), request);
}

void TestTelnetCodec::encodesServerReplies_data() {
    QTest::addColumn<ComPort::Reply>("reply");
    QTest::addColumn<QByteArray>("bytes");

    using ComPort::Command;
    QTest::newRow("baud rate") << ComPort::Reply{Command::SetBaudRate, 115200}
                               << hex("fffa2c650001c200fff0");
    // 0xFF00 is 00 00 ff 00, and the ff inside is doubled like any other.
    QTest::newRow("baud rate with 0xFF doubled")
        << ComPort::Reply{Command::SetBaudRate, 0xFF00} << hex("fffa2c650000ffff00fff0");
    QTest::newRow("stop size") << ComPort::Reply{Command::SetStopSize, 2} << hex("fffa2c6802fff0");
    QTest::newRow("RTS on") << ComPort::Reply{Command::SetControl, 11} << hex("fffa2c690bfff0");
    // 0x6e is 110, command 10 plus 100. The string is written in two parts that the compiler
    // joins.
    QTest::newRow("line state mask 0xFF") << ComPort::Reply{Command::SetLineStateMask, 0xFF}
                                          << hex("fffa2c6effff"
                                                 "fff0");
}

// What the server sends is what the client side reads back.
void TestTelnetCodec::encodesServerReplies() {
    QFETCH(ComPort::Reply, reply);
    QFETCH(QByteArray, bytes);
    const QByteArray sent = ComPort::reply(reply);
    QCOMPARE(sent.toHex(), bytes.toHex());
    TelnetDecoder decoder;
    TelnetDecoder::Output out;
    decoder.feed(sent, out);
    // Checked before first() is used, which needs a list that is not empty.
    QCOMPARE(out.events.size(), 1);
    // The decoder has already taken off the framing and undone the doubling, so the payload is
    // just what parseReply expects.
    QCOMPARE(ComPort::parseReply(out.events.first().payload), std::optional(reply));
}

// The upper four bits carry the state of the lines. The members do not follow the order of the
// bits: 0x80 sets the third and 0x40 the fourth. Of 0x3f just 0x30 counts, which sets the first
// two.
void TestTelnetCodec::readsModemState() {
    QCOMPARE(ComPort::modemLinesOf(0x00), (ModemLines{false, false, false, false}));
    QCOMPARE(ComPort::modemLinesOf(0x10), (ModemLines{true, false, false, false}));
    QCOMPARE(ComPort::modemLinesOf(0x20), (ModemLines{false, true, false, false}));
    QCOMPARE(ComPort::modemLinesOf(0x80), (ModemLines{false, false, true, false}));
    QCOMPARE(ComPort::modemLinesOf(0x40), (ModemLines{false, false, false, true}));
    // The delta bits say what changed, not what is.
    QCOMPARE(ComPort::modemLinesOf(0x3f), (ModemLines{true, true, false, false}));
}

void TestTelnetCodec::judgesRepliesAndSilence() {
    using ComPort::Command;
    using ComPort::Reply;
    ComPortRequests requests;
    // ask() takes the command, the value, the words for a message, whether silence is acceptable,
    // and the time in milliseconds. Times are plain numbers, so the test never has to wait.
    requests.ask(Command::SetBaudRate, 250000, QStringLiteral("the baud rate 250000"), false, 0);
    requests.ask(Command::SetParity, 3, QStringLiteral("even parity"), false, 0);
    requests.ask(Command::SetControl, 9, QStringLiteral("DTR"), true, 0);
    requests.ask(Command::SetControl, 3, QStringLiteral("the flow control"), false, 100);
    // The earliest deadline counts: that of the requests made at 0, not that of the flow control
    // made at 100.
    QCOMPARE(requests.nextDeadline(), ComPortRequests::kAnswerMs);

    // An empty text means there is nothing to report. The matching answer also ends the request.
    QCOMPARE(requests.answer({Command::SetBaudRate, 250000}), QString());
    // A reply nobody waits for (the baud rate was answered) means nothing.
    QCOMPARE(requests.answer({Command::SetBaudRate, 9600}), QString());
    // Even parity was asked for as 3 and the server answers with 1, so it kept something else. The
    // message uses the words given to ask().
    QCOMPARE(requests.answer({Command::SetParity, 1}),
             QStringLiteral("the server refused even parity"));
    // The flow control's reply is told from DTR's by its value.
    QCOMPARE(requests.answer({Command::SetControl, 3}), QString());

    // DTR is never answered: forgotten quietly at its deadline.
    QCOMPARE(requests.expire(ComPortRequests::kAnswerMs - 1), QStringList());
    // A request runs out exactly at its deadline, not one millisecond after it.
    QCOMPARE(requests.expire(ComPortRequests::kAnswerMs), QStringList());
    // -1 means that nothing is waiting any more, so DTR is gone too.
    QCOMPARE(requests.nextDeadline(), -1);

    requests.ask(Command::SetBaudRate, 1000000, QStringLiteral("the baud rate 1000000"), false, 0);
    // For a baud rate the message gives the value the server chose, as it may have picked another
    // rate where other settings are just refused.
    QCOMPARE(requests.answer({Command::SetBaudRate, 115200}),
             QStringLiteral("the server set the baud rate 115200 instead of 1000000"));
    requests.ask(Command::SetDataSize, 5, QStringLiteral("5 data bits"), false, 0);
    // Silence is reported here because the request was made with false. The baud rate asked for at
    // the same time is missing from the list, as its answer ended it.
    QCOMPARE(requests.expire(ComPortRequests::kAnswerMs),
             QStringList{QStringLiteral("the server did not answer 5 data bits within 2 s")});
}

QTEST_GUILESS_MAIN(TestTelnetCodec)
#include "tst_telnet_codec.moc"
