// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/modem_block.h"
#include "core/transfer/modem_receiver.h"
#include "core/transfer/modem_sender.h"
#include "core/transfer/ymodem_header.h"
#include "support/modem_padding.h"
#include "support/test_files.h"

#include <QTest>
#include <functional>

// Drives a modem sender and receiver as plain state machines: bytes go in through receive, come
// out through takeOutput, and time is a number passed by the caller, so no test waits or opens a
// port. Line joins a real sender to a real receiver and checks the outcome of whole transfers, on
// a clean line or a damaged one. Bench holds one machine, and the test plays the opposite end,
// comparing the exact bytes of each answer. A slot ending in _data fills the rows that the slot of
// the same name fetches.
Q_DECLARE_METATYPE(TransferProtocol)
Q_DECLARE_METATYPE(ModemCheck)

namespace {

// A sender and a receiver of ours joined by a line on a clock the test moves. What one side
// writes reaches the other through `fault`, which may change or drop it; when nothing is
// under way the clock jumps to the nearer deadline.
struct Line {
    ModemSender sender;
    ModemReceiver receiver;
    // Milliseconds on the test's own clock. It moves only in run, and only when neither side wrote
    // anything, so waits cost no real time.
    qint64 now = 0;
    // Called in both directions on each step, even with no bytes to carry, so a replacement has to
    // cope with empty input.
    std::function<QByteArray(QByteArray, bool toReceiver)> fault = [](QByteArray b, bool) {
        return b;
    };
    QList<ReceivedModemFile> files;

    // Starts both ends, then alternates between carrying bytes and jumping the clock until both
    // have stopped. Failure to stop fails the test here, but the states are left for the caller to
    // check.
    void run(QList<ModemFile> sent, const TransferOptions& options) {
        receiver.start(options, now);
        sender.start(std::move(sent), options, now);
        // The step limit turns two machines that answer each other endlessly into a failure
        // instead of a hang.
        for (int steps = 0; steps < 200000; ++steps) {
            // Both outputs are taken before either side receives, so an answer to these bytes
            // travels in the next step and neither side gets ahead of the other.
            const QByteArray toReceiver = fault(sender.takeOutput(), true);
            const QByteArray toSender = fault(receiver.takeOutput(), false);
            receiver.receive(toReceiver, now);
            sender.receive(toSender, now);
            files += receiver.takeFiles();
            // While bytes are moving the clock stands still, so a deadline can pass only on a
            // silent line.
            if (!toReceiver.isEmpty() || !toSender.isEmpty())
                continue;
            const bool sending = sender.state() == TransferState::Running;
            const bool receiving = receiver.state() == TransferState::Running;
            // One side still running keeps the loop alive, so that its time-outs and retries play
            // out after the other has ended.
            if (!sending && !receiving)
                return;
            qint64 next = std::numeric_limits<qint64>::max();
            if (sender.deadline())
                next = std::min(next, *sender.deadline());
            if (receiver.deadline())
                next = std::min(next, *receiver.deadline());
            // The maximum still standing means neither side has a deadline: nothing could ever
            // happen again, and the caller's check of the states shows who was left running.
            if (next == std::numeric_limits<qint64>::max())
                return;
            // A deadline may already lie in the past; the clock must not run backwards.
            now = std::max(now, next);
            // Both are ticked though perhaps only one is due, so a tick before a machine's
            // deadline has to be harmless.
            sender.tick(now);
            receiver.tick(now);
        }
        QFAIL("the transfer did not end");
    }
};

TransferOptions optionsFor(TransferProtocol protocol, ModemCheck check = ModemCheck::Auto) {
    TransferOptions options;
    options.protocol = protocol;
    options.check = check;
    return options;
}

// What an XMODEM receiver keeps: the data padded with 0x1A to whole 128-byte blocks.
QByteArray padded(const QByteArray& data) {
    QByteArray result = data;
    // A whole number of blocks gets no padding, so 128 bytes stay 128 and empty data stays empty,
    // while 129 bytes gain 127 to make 256.
    if (result.size() % 128)
        result += QByteArray(128 - result.size() % 128, ModemByte::Pad);
    return result;
}

// Plays the other end's part by hand against a sender or a receiver: feeds it bytes, collects
// what it wrote, and lets its deadline pass.
template <typename Machine> struct Bench {
    Machine machine;
    qint64 now = 0;
    // Delivers bytes at the current time and returns what is waiting to be sent. That includes
    // output left from start, which is why receiver tests take the first ask out beforehand.
    QByteArray feed(QByteArrayView bytes) {
        machine.receive(bytes, now);
        return machine.takeOutput();
    }
    // Jumps straight to the machine's deadline and returns what the time-out made it write.
    // Without a deadline the clock stays where it is.
    QByteArray expire() {
        now = machine.deadline().value_or(now);
        machine.tick(now);
        return machine.takeOutput();
    }
};
using SenderBench = Bench<ModemSender>;
using ReceiverBench = Bench<ModemReceiver>;

const QByteArray kAck(1, ModemByte::Ack);
const QByteArray kNak(1, ModemByte::Nak);
const QByteArray kEot(1, ModemByte::Eot);
// Two CANs in a row are what the sender accepts as a cancel; one alone is ignored.
const QByteArray kCan2(2, ModemByte::Can);

} // namespace

class TestModemTransfer : public QObject {
    Q_OBJECT
  private slots:
    void filesArriveIdentical_data();
    void filesArriveIdentical();
    void ymodemBatchKeepsNamesAndTimes();
    void xmodemPaddingIsTrimmedOnlyWhenAsked();
    void damagedLineStillDeliversIdentically_data();
    void damagedLineStillDeliversIdentically();
    void senderFollowsTheReceiversChoiceOfCheck_data();
    void senderFollowsTheReceiversChoiceOfCheck();
    void senderRetriesThenGivesUp();
    void senderHearsTheReceiversCancel();
    void senderCancelTellsTheReceiver();
    void senderBlockNumbersWrapPast255();
    void senderShortLastBlock_data();
    void senderShortLastBlock();
    void receiverFallsBackToTheSum();
    void receiverAcknowledgesDuplicatesOnce();
    void receiverRefusesBlocksOutOfOrder();
    void receiverRefusesDamageAfterTheLineIsQuiet();
    void receiverTimesOutAndGivesUp_data();
    void receiverTimesOutAndGivesUp();
    void receiverHearsTheSendersCancel_data();
    void receiverHearsTheSendersCancel();
    void receiverTakesBlockZero_data();
    void receiverTakesBlockZero();
};

void TestModemTransfer::filesArriveIdentical_data() {
    QTest::addColumn<TransferProtocol>("protocol");
    QTest::addColumn<ModemCheck>("check");
    QTest::addColumn<int>("size");
    const struct {
        const char* name;
        TransferProtocol protocol;
        ModemCheck check;
    } kinds[] = {{"xmodem sum", TransferProtocol::Xmodem, ModemCheck::Sum},
                 {"xmodem crc", TransferProtocol::Xmodem, ModemCheck::Crc},
                 {"xmodem-1k", TransferProtocol::Xmodem1k, ModemCheck::Auto},
                 {"ymodem", TransferProtocol::Ymodem, ModemCheck::Auto}};
    // Four kinds by nine sizes give 36 rows. The sizes sit on and beside the 128 and 1024 block
    // edges, 0 is the empty file, and 40000 bytes take 313 blocks of 128, so the one-byte block
    // number wraps on the way.
    for (const auto& kind : kinds)
        for (int size : {0, 1, 127, 128, 129, 1023, 1024, 1025, 40000})
            QTest::addRow("%s, %d bytes", kind.name, size) << kind.protocol << kind.check << size;
}

void TestModemTransfer::filesArriveIdentical() {
    QFETCH(TransferProtocol, protocol);
    QFETCH(ModemCheck, check);
    QFETCH(int, size);
    const QByteArray data = randomBytes(size, quint32(size));
    Line line;
    line.run({{"f.bin", data, 1700000000}}, optionsFor(protocol, check));
    QCOMPARE(line.sender.state(), TransferState::Done);
    QCOMPARE(line.receiver.state(), TransferState::Done);
    QCOMPARE(line.files.size(), 1);
    // YMODEM announces the file's length, so the data must match exactly. XMODEM does not, so
    // there the received file may end in padding, judged against the largest block the protocol
    // uses.
    if (protocol == TransferProtocol::Ymodem) {
        QCOMPARE(line.files[0].name, QString("f.bin"));
        QCOMPARE(line.files[0].data, data);
    } else {
        const int largest = protocol == TransferProtocol::Xmodem ? 128 : 1024;
        QVERIFY(keptWithPadding(line.files[0].data, data, largest));
    }
    // The sender counts the file's own bytes and not the padding: 129 bytes fill two XMODEM blocks
    // of 128, yet the count is 129.
    QCOMPARE(line.sender.progress().fileBytes, size);
    // On a clean line a single retry is a fault, even though the file would still arrive intact.
    QCOMPARE(line.receiver.progress().retries, 0);
    QCOMPARE(line.sender.progress().retries, 0);
}

void TestModemTransfer::ymodemBatchKeepsNamesAndTimes() {
    Line line;
    // The batch mixes a file of several blocks, an empty one without a time, and a name outside
    // ASCII. The missing time must come back as missing, not as zero.
    const QList<ModemFile> sent{{"one.bin", randomBytes(3000, 1), 1600000000},
                                {"empty", {}, std::nullopt},
                                {QString::fromUtf8("三.txt"), randomBytes(129, 3), 1234567}};
    line.run(sent, optionsFor(TransferProtocol::Ymodem));
    QCOMPARE(line.receiver.state(), TransferState::Done);
    QCOMPARE(line.sender.state(), TransferState::Done);
    QCOMPARE(line.files.size(), sent.size());
    for (qsizetype i = 0; i < sent.size(); ++i) {
        QCOMPARE(line.files[i].name, sent[i].name);
        QCOMPARE(line.files[i].data, sent[i].data);
        QCOMPARE(line.files[i].mtime, sent[i].mtime);
    }
    // The nameless block 0 that closes a batch is not counted as a file.
    QCOMPARE(line.receiver.progress().fileCount, 3);
}

void TestModemTransfer::xmodemPaddingIsTrimmedOnlyWhenAsked() {
    // Eight bytes, with three pad bytes in the middle. Trimming may remove only the 120 added at
    // the end; stopping at the first pad byte would leave just "boot".
    const QByteArray data = QByteArray("boot") + QByteArray(3, ModemByte::Pad) + "x";
    for (bool trim : {false, true}) {
        Line line;
        TransferOptions options = optionsFor(TransferProtocol::Xmodem);
        options.trim = trim;
        line.run({{"", data, {}}}, options);
        QCOMPARE(line.files.size(), 1);
        QCOMPARE(line.files[0].data, trim ? data : padded(data));
    }
}

void TestModemTransfer::damagedLineStillDeliversIdentically_data() {
    QTest::addColumn<TransferProtocol>("protocol");
    QTest::addColumn<QString>("damage");
    for (TransferProtocol p :
         {TransferProtocol::Xmodem, TransferProtocol::Xmodem1k, TransferProtocol::Ymodem})
        for (const char* damage :
             {"flip", "drop", "lose answer", "extra byte", "start becomes EOT"})
            QTest::addRow("%s, %s", qPrintable(transferProtocolName(p)), damage) << p << damage;
}

// Every seventh write toward the receiver is damaged (a byte flipped or dropped, a stray byte
// added, or a block's first byte turned into EOT, with the EOTs among its random data after
// it), or every seventh answer lost: the transfer takes retries and ends identical.
void TestModemTransfer::damagedLineStillDeliversIdentically() {
    QFETCH(TransferProtocol, protocol);
    QFETCH(QString, damage);
    const QByteArray data = randomBytes(20000, 7);
    Line line;
    int writes = 0;
    // Counts non-empty writes of both directions together. When the seventh goes the way that this
    // kind of damage spares, it passes untouched and the count moves on.
    line.fault = [&](QByteArray bytes, bool toReceiver) {
        if (bytes.isEmpty() || ++writes % 7 != 0)
            return bytes;
        // The answer to the last block (or EOT) has no answer of its own: lost, the sender
        // cannot tell the transfer ended, in every protocol of the family.
        if (damage == "lose answer")
            return toReceiver || line.receiver.state() != TransferState::Running ? bytes
                                                                                 : QByteArray();
        if (!toReceiver)
            return bytes;
        // The middle of a 133-byte block is offset 66, within its data. For a lone EOT it is
        // offset 0, so a flip changes the EOT itself and a drop leaves nothing to deliver.
        const qsizetype at = bytes.size() / 2;
        if (damage == "flip")
            bytes[at] = char(bytes[at] ^ 0x20);
        else if (damage == "drop")
            bytes.remove(at, 1);
        else if (damage == "start becomes EOT")
            bytes[0] = char(ModemByte::Eot);
        else
            bytes.insert(at, char(ModemByte::Soh));
        return bytes;
    };
    line.run({{"f", data, {}}}, optionsFor(protocol));
    QCOMPARE(line.sender.state(), TransferState::Done);
    QCOMPARE(line.receiver.state(), TransferState::Done);
    QCOMPARE(line.files.size(), 1);
    if (protocol == TransferProtocol::Ymodem)
        QCOMPARE(line.files[0].data, data);
    else
        QVERIFY(keptWithPadding(line.files[0].data, data, 1024));
    // Without this, a fault that never struck would let the test pass while proving nothing.
    QVERIFY(line.sender.progress().retries + line.receiver.progress().retries > 0);
}

void TestModemTransfer::senderFollowsTheReceiversChoiceOfCheck_data() {
    QTest::addColumn<ModemCheck>("check");
    QTest::addColumn<char>("ask");
    QTest::addColumn<int>("blockLength"); // 0: the ask is not taken
    // A block is 3 bytes of header, 128 of data and the check: 2 bytes of CRC make 133, a 1-byte
    // sum makes 132. Auto takes either ask, while a fixed choice ignores the other one.
    QTest::newRow("auto, C") << ModemCheck::Auto << ModemByte::AskCrc << 133;
    QTest::newRow("auto, NAK") << ModemCheck::Auto << ModemByte::Nak << 132;
    QTest::newRow("crc, C") << ModemCheck::Crc << ModemByte::AskCrc << 133;
    QTest::newRow("crc, NAK") << ModemCheck::Crc << ModemByte::Nak << 0;
    QTest::newRow("sum, NAK") << ModemCheck::Sum << ModemByte::Nak << 132;
    QTest::newRow("sum, C") << ModemCheck::Sum << ModemByte::AskCrc << 0;
    QTest::newRow("noise") << ModemCheck::Auto << 'x' << 0;
}

void TestModemTransfer::senderFollowsTheReceiversChoiceOfCheck() {
    QFETCH(ModemCheck, check);
    QFETCH(char, ask);
    QFETCH(int, blockLength);
    SenderBench b;
    b.machine.start({{"", "hello", {}}}, optionsFor(TransferProtocol::Xmodem, check), 0);
    // The sender must not speak before it is asked. Anything written by start would show up here
    // too and spoil the expected length.
    const QByteArray block = b.feed(QByteArray(1, ask));
    QCOMPARE(block.size(), blockLength);
    if (blockLength)
        QVERIFY(checkModemBlock(block, blockLength == 133));
}

void TestModemTransfer::senderRetriesThenGivesUp() {
    SenderBench b;
    TransferOptions options = optionsFor(TransferProtocol::Xmodem);
    options.retries = 3;
    // 300 bytes make three blocks, so block 2 is full and is not the last.
    b.machine.start({{"", QByteArray(300, 'a'), {}}}, options, 0);
    const QByteArray first = b.feed("C");
    QCOMPARE(b.feed(kAck).size(), 133); // block 2
    // NAK, then a time-out, then a NAK each send block 2 again.
    const QByteArray second = modemBlock(2, QByteArray(128, 'a'), 128, true);
    QCOMPARE(b.feed(kNak), second);
    QCOMPARE(b.expire(), second);
    QCOMPARE(b.feed(kNak), second);
    QCOMPARE(b.machine.state(), TransferState::Running);
    // NAKs and time-outs draw on the same allowance. Having used exactly the three allowed, the
    // sender is still running.
    QCOMPARE(b.machine.progress().retries, 3);
    // The fourth refusal is one too many: the receiver is told and the sender gives up.
    QCOMPARE(b.feed(kNak), modemCancelBytes());
    QCOMPARE(b.machine.state(), TransferState::Failed);
    // The message names the block that failed and the bytes acknowledged so far, which is block 1
    // alone.
    QVERIFY2(b.machine.message().contains("第 2 块") && b.machine.message().contains("128 字节"),
             qPrintable(b.machine.message()));
    // A machine that has ended must not ask to be woken again.
    QCOMPARE(b.machine.deadline(), std::nullopt);
    QVERIFY(first.startsWith(ModemByte::Soh));
}

void TestModemTransfer::senderHearsTheReceiversCancel() {
    // The phases are: waiting for the first ask, waiting for the answer to block 1, and waiting
    // for the answer to block 2.
    for (int phase = 0; phase < 3; ++phase) {
        SenderBench b;
        b.machine.start({{"", QByteArray(300, 'a'), {}}}, optionsFor(TransferProtocol::Xmodem), 0);
        if (phase > 0)
            b.feed("C");
        if (phase > 1)
            b.feed(kAck);
        // One CAN alone is line noise; two in a row end it.
        b.feed(QByteArray(1, ModemByte::Can) + "x");
        QCOMPARE(b.machine.state(), TransferState::Running);
        // The sender ends quietly; a receiver that cancelled needs no reply.
        QCOMPARE(b.feed(kCan2), QByteArray());
        QCOMPARE(b.machine.state(), TransferState::Cancelled);
        QVERIFY(b.machine.message().contains("接收方取消"));
    }
}

void TestModemTransfer::senderCancelTellsTheReceiver() {
    Line line;
    TransferOptions options = optionsFor(TransferProtocol::Ymodem);
    int writes = 0;
    line.fault = [&](QByteArray bytes, bool toReceiver) {
        // Cancels at the fourth write, well before 10000 bytes could have gone out, so the
        // receiver is in the middle of the file.
        if (toReceiver && !bytes.isEmpty() && ++writes == 4)
            line.sender.cancel(line.now);
        // The block was taken from the sender before the cancel, so the cancel bytes are still
        // waiting there. They are added behind the block and both arrive in one delivery.
        return bytes + (toReceiver ? line.sender.takeOutput() : QByteArray());
    };
    line.run({{"f", randomBytes(10000, 2), {}}}, options);
    QCOMPARE(line.sender.state(), TransferState::Cancelled);
    QCOMPARE(line.receiver.state(), TransferState::Cancelled);
    QVERIFY(line.receiver.message().contains("发送方取消"));
    // A file cut short is not handed over.
    QVERIFY(line.files.isEmpty());
}

void TestModemTransfer::senderBlockNumbersWrapPast255() {
    SenderBench b;
    // 258 full blocks need no padding, so each one compares directly with its slice of the data.
    const QByteArray data = randomBytes(258 * 128, 5);
    b.machine.start({{"", data, {}}}, optionsFor(TransferProtocol::Xmodem), 0);
    QByteArray block = b.feed("C");
    for (int n = 1; n <= 258; ++n) {
        const std::optional<ModemBlock> checked = checkModemBlock(block, true);
        QVERIFY(checked);
        // The number on the wire is one byte, so blocks 256, 257 and 258 carry 0, 1 and 2. The
        // progress below keeps the true count.
        QCOMPARE(checked->number, quint8(n));
        QCOMPARE(checked->data, data.mid((n - 1) * 128, 128));
        QCOMPARE(b.machine.progress().block, n);
        block = b.feed(kAck);
    }
    // The acknowledgement of the last block brings EOT in place of another block, and the one for
    // EOT ends the transfer without further output.
    QCOMPARE(block, kEot);
    QCOMPARE(b.feed(kAck), QByteArray());
    QCOMPARE(b.machine.state(), TransferState::Done);
}

void TestModemTransfer::senderShortLastBlock_data() {
    QTest::addColumn<TransferProtocol>("protocol");
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("blocks"); // data sizes of the blocks
    // A rest of at most 128 bytes goes in a short block: 1025 leaves 1 byte after the first 1024.
    // 1200 leaves 176, too many for one, so a second long block is padded.
    QTest::newRow("xmodem 129") << TransferProtocol::Xmodem << 129 << QList<int>{128, 128};
    QTest::newRow("1k 1025") << TransferProtocol::Xmodem1k << 1025 << QList<int>{1024, 128};
    QTest::newRow("1k 1200") << TransferProtocol::Xmodem1k << 1200 << QList<int>{1024, 1024};
    QTest::newRow("1k 100") << TransferProtocol::Xmodem1k << 100 << QList<int>{128};
}

void TestModemTransfer::senderShortLastBlock() {
    QFETCH(TransferProtocol, protocol);
    QFETCH(int, size);
    QFETCH(QList<int>, blocks);
    SenderBench b;
    const QByteArray data = randomBytes(size, 9);
    b.machine.start({{"", data, {}}}, optionsFor(protocol), 0);
    QByteArray block = b.feed("C");
    QByteArray joined;
    for (int blockSize : blocks) {
        const std::optional<ModemBlock> checked = checkModemBlock(block, true);
        QVERIFY(checked);
        QCOMPARE(checked->data.size(), blockSize);
        joined += checked->data;
        block = b.feed(kAck);
    }
    QCOMPARE(block, kEot);
    // Padding to 128 is not enough when the last block is long: 1200 bytes pad to 1280 and are
    // then widened to the 2048 sent.
    QCOMPARE(joined, padded(data).leftJustified(joined.size(), ModemByte::Pad));
}

void TestModemTransfer::receiverFallsBackToTheSum() {
    ReceiverBench b;
    b.machine.start(optionsFor(TransferProtocol::Xmodem), 0);
    QByteArray asks = b.machine.takeOutput();
    // One ask from start and four from time-outs make five: three for CRC, then NAK, which asks
    // for the sum.
    for (int i = 0; i < 4; ++i)
        asks += b.expire();
    QCOMPARE(asks, QByteArray("CCC") + kNak + kNak);
    // The sum's block is now taken.
    QCOMPARE(b.feed(modemBlock(1, "data", 128, false)), kAck);
    // A YMODEM receiver asks for CRC however long it waits.
    ReceiverBench y;
    y.machine.start(optionsFor(TransferProtocol::Ymodem), 0);
    QByteArray yAsks = y.machine.takeOutput();
    for (int i = 0; i < 4; ++i)
        yAsks += y.expire();
    QCOMPARE(yAsks, QByteArray("CCCCC"));
}

void TestModemTransfer::receiverAcknowledgesDuplicatesOnce() {
    ReceiverBench b;
    b.machine.start(optionsFor(TransferProtocol::Xmodem, ModemCheck::Crc), 0);
    (void)b.machine.takeOutput();
    const QByteArray one = modemBlock(1, QByteArray(128, '1'), 128, true);
    const QByteArray two = modemBlock(2, QByteArray(128, '2'), 128, true);
    QCOMPARE(b.feed(one), kAck);
    // A sender that missed the acknowledgement repeats its block. The receiver must acknowledge
    // again, or the sender would keep repeating, but must store the data once.
    QCOMPARE(b.feed(one), kAck);
    QCOMPARE(b.feed(two), kAck);
    QCOMPARE(b.feed(two), kAck);
    // The first EOT is refused and only its repeat believed, since a damaged byte can look like an
    // EOT.
    QCOMPARE(b.feed(kEot), kNak);
    QCOMPARE(b.feed(kEot), kAck);
    QCOMPARE(b.machine.state(), TransferState::Done);
    const QList<ReceivedModemFile> files = b.machine.takeFiles();
    QCOMPARE(files.size(), 1);
    QCOMPARE(files[0].data, QByteArray(128, '1') + QByteArray(128, '2'));
}

void TestModemTransfer::receiverRefusesBlocksOutOfOrder() {
    ReceiverBench b;
    b.machine.start(optionsFor(TransferProtocol::Xmodem, ModemCheck::Crc), 0);
    (void)b.machine.takeOutput();
    QCOMPARE(b.feed(modemBlock(1, "a", 128, true)), kAck);
    // Block 3 is neither the one awaited nor a repeat of the last. A NAK would only bring block 3
    // again, so the receiver cancels.
    QCOMPARE(b.feed(modemBlock(3, "c", 128, true)), modemCancelBytes());
    QCOMPARE(b.machine.state(), TransferState::Failed);
    QVERIFY2(b.machine.message().contains("等待第 2 块, 收到 3"), qPrintable(b.machine.message()));
    QVERIFY(b.machine.takeFiles().isEmpty());
}

void TestModemTransfer::receiverRefusesDamageAfterTheLineIsQuiet() {
    ReceiverBench b;
    b.machine.start(optionsFor(TransferProtocol::Xmodem1k, ModemCheck::Crc), 0);
    (void)b.machine.takeOutput();
    QByteArray damaged = modemBlock(1, QByteArray(1024, 'z'), 1024, true);
    // One changed data byte breaks the CRC. The refusal waits for silence, so that the NAK does
    // not go out while the rest of a bad block is still arriving.
    damaged[500] = 'y';
    QCOMPARE(b.feed(damaged), QByteArray());
    // More of the line's noise while it settles is swallowed, and puts the NAK off.
    b.now += ModemReceiver::kQuietMs - 1;
    QCOMPARE(b.feed(QByteArray(1, ModemByte::Soh) + "junk"), QByteArray());
    // The quiet time runs from the latest byte: noise one millisecond before the end starts it
    // afresh, and the SOH in it must not open a new block.
    QCOMPARE(*b.machine.deadline(), b.now + ModemReceiver::kQuietMs);
    QCOMPARE(b.expire(), kNak);
    QCOMPARE(b.machine.progress().retries, 1);
    QCOMPARE(b.feed(modemBlock(1, QByteArray(1024, 'z'), 1024, true)), kAck);
    // A block broken off halfway is refused once the line has been silent within it.
    QCOMPARE(b.feed(modemBlock(2, "q", 128, true).left(60)), QByteArray());
    QCOMPARE(*b.machine.deadline(), b.now + ModemReceiver::kInBlockMs);
    // Two waits come before this NAK: the first expiry gives up on the block, the second finds the
    // line quiet.
    QCOMPARE(b.expire(), QByteArray());
    QCOMPARE(b.expire(), kNak);
    QCOMPARE(b.feed(modemBlock(2, "q", 128, true)), kAck);
}

void TestModemTransfer::receiverTimesOutAndGivesUp_data() {
    QTest::addColumn<bool>("afterABlock");
    QTest::addColumn<QString>("message");
    QTest::newRow("sender never starts") << false << "发送方没有开始发送";
    QTest::newRow("sender stops halfway") << true << "发送方没有应答 (第 1 块, 已收到 128 字节)";
}

void TestModemTransfer::receiverTimesOutAndGivesUp() {
    QFETCH(bool, afterABlock);
    QFETCH(QString, message);
    ReceiverBench b;
    TransferOptions options = optionsFor(TransferProtocol::Xmodem, ModemCheck::Crc);
    options.retries = 2;
    b.machine.start(options, 0);
    (void)b.machine.takeOutput();
    if (afterABlock)
        QCOMPARE(b.feed(modemBlock(1, "a", 128, true)), kAck);
    // Before the first block the receiver repeats its opening ask; afterwards it sends NAK. With
    // two retries, the third time-out cancels.
    const QByteArray again = afterABlock ? kNak : QByteArray("C");
    QCOMPARE(b.expire(), again);
    QCOMPARE(b.expire(), again);
    QCOMPARE(b.expire(), modemCancelBytes());
    QCOMPARE(b.machine.state(), TransferState::Failed);
    QCOMPARE(b.machine.message(), message);
    QCOMPARE(b.machine.deadline(), std::nullopt);
}

void TestModemTransfer::receiverHearsTheSendersCancel_data() {
    QTest::addColumn<bool>("midBlock");
    QTest::newRow("between blocks") << false;
    QTest::newRow("inside a block") << true;
}

void TestModemTransfer::receiverHearsTheSendersCancel() {
    QFETCH(bool, midBlock);
    ReceiverBench b;
    b.machine.start(optionsFor(TransferProtocol::Ymodem), 0);
    (void)b.machine.takeOutput();
    // Block 0 is padded with zero bytes, unlike data blocks. Its answer is ACK to accept the
    // header and then C to ask for the data.
    QCOMPARE(b.feed(modemBlock(0, ymodemHeaderData({"f", 300, {}}), 128, true, '\0')), kAck + "C");
    if (midBlock)
        b.feed(modemBlock(1, "abc", 128, true).left(40));
    b.feed(modemCancelBytes());
    if (midBlock) {
        // The CANs fill the block; once the line is quiet they are read as the cancel.
        QCOMPARE(b.machine.state(), TransferState::Running);
        (void)b.expire();
        (void)b.expire();
    }
    QCOMPARE(b.machine.state(), TransferState::Cancelled);
    // The same text holds for both rows, because half a block counts neither as a block nor as
    // bytes received.
    QCOMPARE(b.machine.message(), QString("发送方取消了传输 (第 0 块, 已收到 0 字节)"));
    QVERIFY(b.machine.takeFiles().isEmpty());
}

void TestModemTransfer::receiverTakesBlockZero_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<std::optional<qint64>>("mtime");
    const QByteArray data("0123456789");
    // With a size of 10, the 118 padding bytes of the single block are cut off. 0777 is an octal
    // literal, 511 seconds.
    QTest::newRow("size and time")
        << ymodemHeaderData({"f", 10, 0777}) << data << std::optional<qint64>(0777);
    QTest::newRow("size only") << ymodemHeaderData({"f", 10, {}}) << data
                               << std::optional<qint64>();
    // Without a size the blocks are kept whole, padding and all.
    QTest::newRow("name only") << ymodemHeaderData({"f", {}, {}}) << padded(data)
                               << std::optional<qint64>();
}

void TestModemTransfer::receiverTakesBlockZero() {
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, kept);
    QFETCH(std::optional<qint64>, mtime);
    ReceiverBench b;
    b.machine.start(optionsFor(TransferProtocol::Ymodem), 0);
    QCOMPARE(b.machine.takeOutput(), QByteArray("C"));
    // An EOT before any file is noise, not the end.
    QCOMPARE(b.feed(kEot), QByteArray());
    QCOMPARE(b.feed(modemBlock(0, header, 128, true, '\0')), kAck + "C");
    QCOMPARE(b.machine.progress().fileName, QString("f"));
    QCOMPARE(b.feed(modemBlock(1, "0123456789", 128, true)), kAck);
    QCOMPARE(b.feed(kEot), kNak);
    // The ACK closes the file and the C asks for the next block 0. An empty one ends the batch and
    // gets an ACK alone.
    QCOMPARE(b.feed(kEot), kAck + "C");
    QCOMPARE(b.feed(modemBlock(0, {}, 128, true, '\0')), kAck);
    QCOMPARE(b.machine.state(), TransferState::Done);
    const QList<ReceivedModemFile> files = b.machine.takeFiles();
    QCOMPARE(files.size(), 1);
    QCOMPARE(files[0].data, kept);
    QCOMPARE(files[0].mtime, mtime);
}

// The test needs no window system, so it runs with a core application only.
QTEST_GUILESS_MAIN(TestModemTransfer)
#include "tst_modem_transfer.moc"
