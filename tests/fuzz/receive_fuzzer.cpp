// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the receive area's model as the window does, through a real session on a scripted
// port (bytes read as GB, UTF-8 or Latin-1 arriving in reads of any size, some after a
// silence, the session handing them on in passes, the user changing the format, stopping and
// resuming, clearing, switching auto-clear, resizing and saving) and checks it against the
// plain reference model after every step: every chunk handed on once, in order, with its
// frame start; the same lines, never more than the hard limit once a pass has found bytes; and
// a saved file that holds exactly the area's bytes.
#include "core/receive/display_unit.h"
#include "core/receive/line_limits.h"
#include "core/receive/receive_model.h"
#include "core/receive/received_text_file.h"
#include "fake_serial_port.h"
#include "reference_lines.h"
#include "session/session.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Widths in 1/64 px: printable ASCII narrow and of three sizes, so that items and text wrap at
// different places; every other unit (controls, lone lead bytes, pairs) wide.
bool narrow(unsigned code) {
    return code >= 0x20 && code <= 0x7E;
}
int narrowWidth(unsigned code) {
    return 48 + int(code % 3) * 16;
}
constexpr int kWide = 128;

[[noreturn]] void mismatch(const char* what, int index, const QByteArray& real,
                           const QByteArray& expected) {
    std::fprintf(stderr, "%s differ at line %d\n  model:     %s\n  reference: %s\n", what, index,
                 real.toHex(' ').constData(), expected.toHex(' ').constData());
    std::abort();
}

void dump(const ReceiveLines& lines, const ReferenceLines& reference) {
    for (int i = 0; i < std::max(lines.count(), reference.count()); ++i) {
        const QByteArray real =
            i < lines.count() ? QByteArray::fromStdString(lines.line(i).bytes) : QByteArray("-");
        const QByteArray expected = i < reference.count() ? reference.lineBytes(i) : "-";
        std::fprintf(stderr, "%4d  %-30s %-30s\n", i, real.toHex(' ').constData(),
                     expected.toHex(' ').constData());
    }
}

// Compares the lines from `from` on (appends change only the last lines; all of them after a
// new width). The limits hold once the pump has found bytes waiting; a new width alone may
// wrap the lines into more, until the next byte.
void compare(const ReceiveLines& lines, const ReferenceLines& reference, bool limitsHold,
             int from = 0) {
    if (std::getenv("VELMORA_FUZZ_TRACE") && lines.text() != reference.text())
        dump(lines, reference);
    if (lines.count() != reference.count())
        mismatch("line counts", -1, QByteArray::number(lines.count()),
                 QByteArray::number(reference.count()));
    if (limitsHold && lines.count() > kMaxLines)
        mismatch("lines above the hard limit", -1, QByteArray::number(lines.count()), {});
    for (int i = std::max(from, 0); i < lines.count(); ++i) {
        const DisplayLine& line = lines.line(i);
        const QByteArray bytes(line.bytes.data(), qsizetype(line.bytes.size()));
        if (bytes != reference.lineBytes(i))
            mismatch("lines", i, bytes, reference.lineBytes(i));
        if (line.wrapped != reference.wrapped(i))
            mismatch("wraps", i, QByteArray::number(line.wrapped),
                     QByteArray::number(reference.wrapped(i)));
    }
}

// In memory where the machine has it: a save ends by syncing the file to its disk.
QString savePath() {
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/velmora-fuzz")
                                                       : QDir::tempPath() + "/velmora-fuzz");
    return dir.filePath(QStringLiteral("saved.txt"));
}

void save(const ReceiveLines& lines, const ReferenceLines& reference) {
    writeReceivedText(savePath(), lines.text());
    QFile file(savePath());
    if (!file.open(QIODevice::ReadOnly))
        mismatch("saved file missing", -1, {}, {});
    const QByteArray saved = file.readAll();
    if (saved != reference.text())
        mismatch("saved bytes", -1, saved, reference.text());
}

// A read's worth of bytes the device sent, as the session is to hand it on.
struct Sent {
    QByteArray bytes;
    bool startsFrame = false;
};

// The silence that starts a frame.
constexpr int kFrameGapMs = 10;

// The receive area on a session of its own, wired to it as the receive panel wires them: the
// model takes the chunks while the display runs, the line limits apply while it is stopped,
// and stopping reopens the port. The reference model listens to the same chunks after it.
struct Area {
    Area(int wrapWidth, int encoding)
        : model(UnitWidths([](char32_t c) { return narrow(c) ? narrowWidth(c) : kWide; }),
                [this](int ms) { return session.waitForBytes(ms); }),
          reference(
              [](const std::string& unit) {
                  const auto first = uint8_t(unit[0]);
                  return unit.size() == 1 && narrow(first) ? narrowWidth(first) : kWide;
              },
              wrapWidth) {
        session.setClock([this] { return now.load(); });
        session.setFrameGapMs(kFrameGapMs);
        session.open();
        model.lines().setWrapWidth(wrapWidth);
        // As at start-up: text display, auto-clear on; the encoding as the user last chose it.
        model.setAutoClear(true);
        reference.setAutoClear(true);
        model.lines().setEncoding(TextEncoding(encoding));
        reference.setEncoding(ReferenceLines::Encoding(encoding));
        QObject::connect(&session, &Session::received, &listener, [this](const ReceivedChunk& c) {
            model.take(c);
            while (model.showHeld()) {
            }
            check(c);
        });
        QObject::connect(&session, &Session::inputWaiting, &listener, [this] {
            model.applyLimits();
            if (!model.showing())
                reference.applyLimits();
            limitsHold = true;
        });
        follow(true);
    }

    // The area takes chunks while its display runs.
    void follow(bool on) {
        model.setShowing(on);
        session.setDemand(&listener, on);
    }

    // The device sends the bytes as one read, after a silence or not; waits until the
    // session's reader has taken them, so that a wait for a partner finds what was sent.
    void send(const QByteArray& bytes, bool silence) {
        now += silence ? kFrameGapMs : 1;
        expected.push_back({bytes, silence && anySent});
        anySent = true;
        const qsizetype before = session.bytesWaiting();
        port.receive(bytes);
        const QDeadlineTimer deadline(30000);
        while (session.bytesWaiting() < before + bytes.size()) {
            if (deadline.hasExpired())
                mismatch("bytes sent never reached the session", -1, bytes, {});
            QThread::yieldCurrentThread();
        }
    }

    // A chunk the model took: the one sent next, whole, with its frame start; the reference
    // takes it, and a lead byte with no byte waiting after it stands alone in both.
    void check(const ReceivedChunk& chunk) {
        if (expected.empty())
            mismatch("chunk never sent", -1, chunk.bytes, {});
        const Sent sent = expected.front();
        expected.pop_front();
        if (chunk.bytes != sent.bytes)
            mismatch("chunks", -1, chunk.bytes, sent.bytes);
        if (chunk.arrival.startsFrame != sent.startsFrame)
            mismatch("frame starts", -1, QByteArray::number(chunk.arrival.startsFrame),
                     QByteArray::number(sent.startsFrame));
        if (chunk.arrival.startsFrame)
            reference.startFrame();
        for (const char byte : chunk.bytes)
            reference.take(uint8_t(byte));
        if (reference.waitsForPartner() && session.bytesWaiting() == 0)
            reference.partnerMissing();
        if (model.waitsForPartner() != reference.waitsForPartner())
            mismatch("waiting lead bytes", -1, {}, {});
    }

    FakeSerialPort port;
    Session session{port};
    QObject listener;
    ReceiveModel model;
    ReferenceLines reference;
    std::atomic<qint64> now{1000}; // the session's clock
    std::deque<Sent> expected;     // sent, not yet handed on
    bool anySent = false;
    bool displayOn = true;
    bool autoClear = true;
    bool limitsHold = true; // no new width since a pass last found bytes
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The session's timers and signals need an application; passes run only when called.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int wrapWidth = in.ConsumeIntegralInRange<int>(16, 1600);
    Area s(wrapWidth, in.ConsumeIntegralInRange<int>(0, 2));
    ReceiveLines& lines = s.model.lines();
    // VELMORA_FUZZ_TRACE=1 prints each step, for reading a failing input.
    static const bool trace = std::getenv("VELMORA_FUZZ_TRACE") != nullptr;
    for (int steps = 1; in.remaining_bytes() > 0; ++steps) {
        const int step = in.ConsumeIntegralInRange<int>(0, 11);
        if (trace)
            std::fprintf(stderr, "step %d, waiting %lld, lines %d\n", step,
                         static_cast<long long>(s.session.bytesWaiting()), lines.count());
        switch (step) {
        case 0:
        case 1:
        case 2: {
            // Bytes arrive, cut into reads of any size; a read after a silence starts a frame.
            const auto count = in.ConsumeIntegralInRange<size_t>(1, 512);
            const std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(count);
            QByteArray rest(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
            while (!rest.isEmpty()) {
                const qsizetype read = in.ConsumeIntegralInRange<qsizetype>(1, rest.size());
                s.send(rest.left(read), in.ConsumeIntegralInRange<int>(0, 7) == 0);
                rest.remove(0, read);
            }
            break;
        }
        case 3:
        case 4:
        case 5:
            s.session.pass();
            break;
        case 6: {
            const int format = in.ConsumeIntegralInRange<int>(0, 2);
            s.model.setFormat(DisplayFormat(format));
            s.reference.setFormat(ReferenceLines::Format(format));
            break;
        }
        case 7:
            // Stopping reopens the port, which drops what it held.
            s.displayOn = !s.displayOn;
            if (!s.displayOn) {
                s.session.reopen();
                s.expected.clear();
            }
            s.follow(s.displayOn);
            break;
        case 8:
            lines.clear();
            s.reference.clear();
            break;
        case 9:
            s.autoClear = !s.autoClear;
            s.model.setAutoClear(s.autoClear);
            s.reference.setAutoClear(s.autoClear);
            break;
        case 10: {
            const int wrapWidth = in.ConsumeIntegralInRange<int>(16, 1600);
            lines.setWrapWidth(wrapWidth);
            s.reference.setWrapWidth(wrapWidth);
            s.limitsHold = false;
            break;
        }
        case 11:
            save(lines, s.reference);
            break;
        }
        // All lines now and then and after a new width, the last few after every step.
        compare(lines, s.reference, s.limitsHold,
                step == 10 || steps % 64 == 0 ? 0 : lines.count() - 3);
    }
    s.displayOn = true;
    s.follow(true);
    if (trace)
        std::fprintf(stderr, "end, wrap width %d, waiting %lld\n", lines.wrapWidth(),
                     static_cast<long long>(s.session.bytesWaiting()));
    while (s.session.bytesWaiting() > 0)
        s.session.pass();
    if (!s.expected.empty())
        mismatch("chunks sent and never handed on", -1, s.expected.front().bytes, {});
    compare(lines, s.reference, s.limitsHold);
    save(lines, s.reference);
    return 0;
}
