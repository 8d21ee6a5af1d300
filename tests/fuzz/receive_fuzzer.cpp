// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the receive model as the window does (bytes read as GB, UTF-8 or Latin-1 arriving in
// chunks of any size, some after a silence, the pump taking them, the user changing the
// format, stopping and resuming, clearing, switching auto-clear, resizing and saving) and
// checks it against the plain reference model after every step: the same lines, never more
// than the hard limit once the pump has taken bytes, and a saved file that holds exactly the
// area's bytes.
#include "core/receive/display_unit.h"
#include "core/receive/line_limits.h"
#include "core/receive/receive_decoder.h"
#include "core/receive/receive_lines.h"
#include "core/receive/received_text_file.h"
#include "reference_lines.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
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
// The pump's largest read.
constexpr int kMaxChunk = 4096;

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

struct Session {
    Session(int wrapWidth, int encoding)
        : lines(UnitWidths([](char32_t c) { return narrow(c) ? narrowWidth(c) : kWide; }),
                wrapWidth),
          reference(
              [](const std::string& unit) {
                  const auto first = uint8_t(unit[0]);
                  return unit.size() == 1 && narrow(first) ? narrowWidth(first) : kWide;
              },
              wrapWidth) {
        // As at start-up: text display, auto-clear on; the encoding as the user last chose it.
        decoder.setAutoClear(true);
        reference.setAutoClear(true);
        lines.setEncoding(TextEncoding(encoding));
        reference.setEncoding(ReferenceLines::Encoding(encoding));
    }

    // One pass of the pump: chunks read while bytes wait and the pass goes on; a lead byte at
    // the end of a chunk takes the first byte of the next, or stands alone when none came.
    void pump(FuzzedDataProvider& in) {
        if (waiting.isEmpty())
            return;
        limitsHold = true;
        decoder.setAutoClear(autoClear);
        if (!displayOn) {
            decoder.applyLimits(lines);
            reference.applyLimits();
            return;
        }
        do {
            const int size = in.ConsumeIntegralInRange<int>(1, kMaxChunk);
            const QByteArray chunk = waiting.left(size);
            waiting.remove(0, chunk.size());
            if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
                // The port was found empty at the read before: these bytes start a frame.
                decoder.startFrame(lines);
                reference.startFrame();
            }
            decoder.feed(lines, chunk);
            for (const char byte : chunk)
                reference.take(uint8_t(byte));
            if (decoder.waitsForPartner() != reference.waitsForPartner())
                mismatch("waiting lead bytes", -1, {}, {});
            if (decoder.waitsForPartner() && waiting.isEmpty()) {
                decoder.showLeadAlone(lines);
                reference.partnerMissing();
            }
        } while ((decoder.waitsForPartner() || in.ConsumeBool()) && !waiting.isEmpty());
    }

    ReceiveLines lines;
    ReceiveDecoder decoder;
    ReferenceLines reference;
    QByteArray waiting; // arrived at the port, not yet taken
    bool displayOn = true;
    bool autoClear = true;
    bool limitsHold = true; // no new width since the pump last found bytes
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int wrapWidth = in.ConsumeIntegralInRange<int>(16, 1600);
    Session s(wrapWidth, in.ConsumeIntegralInRange<int>(0, 2));
    // VELMORA_FUZZ_TRACE=1 prints each step, for reading a failing input.
    static const bool trace = std::getenv("VELMORA_FUZZ_TRACE") != nullptr;
    for (int steps = 1; in.remaining_bytes() > 0; ++steps) {
        const int step = in.ConsumeIntegralInRange<int>(0, 11);
        if (trace)
            std::fprintf(stderr, "step %d, waiting %s, lines %d\n", step,
                         s.waiting.toHex(' ').constData(), s.lines.count());
        switch (step) {
        case 0:
        case 1:
        case 2: {
            const auto count = in.ConsumeIntegralInRange<size_t>(1, 512);
            const std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(count);
            s.waiting.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
            break;
        }
        case 3:
        case 4:
        case 5:
            s.pump(in);
            break;
        case 6: {
            const int format = in.ConsumeIntegralInRange<int>(0, 2);
            s.decoder.setFormat(DisplayFormat(format));
            s.reference.setFormat(ReferenceLines::Format(format));
            break;
        }
        case 7:
            // Stopping reopens the port, which drops what it held.
            s.displayOn = !s.displayOn;
            if (!s.displayOn)
                s.waiting.clear();
            break;
        case 8:
            s.lines.clear();
            s.reference.clear();
            break;
        case 9:
            s.autoClear = !s.autoClear;
            s.reference.setAutoClear(s.autoClear);
            break;
        case 10: {
            const int wrapWidth = in.ConsumeIntegralInRange<int>(16, 1600);
            s.lines.setWrapWidth(wrapWidth);
            s.reference.setWrapWidth(wrapWidth);
            s.limitsHold = false;
            break;
        }
        case 11:
            save(s.lines, s.reference);
            break;
        }
        // All lines now and then and after a new width, the last few after every step.
        compare(s.lines, s.reference, s.limitsHold,
                step == 10 || steps % 64 == 0 ? 0 : s.lines.count() - 3);
    }
    s.displayOn = true;
    if (trace)
        std::fprintf(stderr, "end, wrap width %d, waiting %s\n", s.lines.wrapWidth(),
                     s.waiting.toHex(' ').constData());
    while (!s.waiting.isEmpty())
        s.pump(in);
    compare(s.lines, s.reference, s.limitsHold);
    save(s.lines, s.reference);
    return 0;
}
