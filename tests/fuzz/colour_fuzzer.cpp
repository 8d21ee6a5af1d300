// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the receive model with ANSI colours on the same bytes twice, once whole and once cut
// into reads of any size, and checks that both give exactly the same lines: the same bytes,
// hidden sequences, colour runs and wraps. With colours turned off afterwards, the lines must
// be those of a model that never read colours, so that no byte was hidden for good.
#include "core/receive/display_unit.h"
#include "core/receive/line_limits.h"
#include "core/receive/receive_decoder.h"
#include "core/receive/receive_lines.h"

#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Printable ASCII narrow, every other unit wide, as in the receive model's fuzzer.
int width(char32_t character) {
    return character >= 0x20 && character <= 0x7E ? 48 + int(character % 3) * 16 : 128;
}

ReceiveLines makeLines(TextEncoding encoding, int wrapWidth, bool colours) {
    ReceiveLines lines{UnitWidths(width), wrapWidth};
    lines.setEncoding(encoding);
    lines.setAnsiColours(colours);
    return lines;
}

void finish(ReceiveDecoder& decoder, ReceiveLines& lines) {
    if (decoder.waitsForPartner())
        decoder.showLeadAlone(lines);
}

void expectSame(const ReceiveLines& real, const ReceiveLines& expected, const char* what) {
    bool same = real.count() == expected.count();
    for (int i = 0; same && i < real.count(); ++i)
        same = real.line(i) == expected.line(i);
    if (!same) {
        std::fprintf(stderr, "%s: lines differ (%d and %d lines)\n", what, real.count(),
                     expected.count());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const auto encoding =
        input.PickValueInArray({TextEncoding::Gb, TextEncoding::Utf8, TextEncoding::Latin1});
    const int wrapWidth = input.ConsumeIntegralInRange(64, 64 * 100);
    const bool autoClear = input.ConsumeBool();
    std::vector<size_t> cuts;
    for (int i = input.ConsumeIntegralInRange(0, 16); i > 0; --i)
        cuts.push_back(input.ConsumeIntegralInRange<size_t>(0, 64));
    const std::string stream = input.ConsumeRemainingBytesAsString();

    ReceiveLines whole = makeLines(encoding, wrapWidth, true);
    ReceiveDecoder wholeDecoder;
    wholeDecoder.setAutoClear(autoClear);
    wholeDecoder.feed(whole, QByteArrayView(stream.data(), qsizetype(stream.size())));
    finish(wholeDecoder, whole);

    ReceiveLines split = makeLines(encoding, wrapWidth, true);
    ReceiveDecoder splitDecoder;
    splitDecoder.setAutoClear(autoClear);
    size_t at = 0;
    for (size_t i = 0; at < stream.size(); ++i) {
        const size_t length =
            std::min(cuts.empty() ? 1 : cuts[i % cuts.size()] + 1, stream.size() - at);
        splitDecoder.feed(split, QByteArrayView(stream.data() + at, qsizetype(length)));
        at += length;
    }
    finish(splitDecoder, split);
    expectSame(split, whole, "split and whole");
    if (whole.text() != split.text())
        std::abort();

    // Without a clear, turning colours off shows every byte as a model without colours does.
    if (whole.clearCount() == 0) {
        ReceiveLines plain = makeLines(encoding, wrapWidth, false);
        ReceiveDecoder plainDecoder;
        plainDecoder.setAutoClear(autoClear);
        plainDecoder.feed(plain, QByteArrayView(stream.data(), qsizetype(stream.size())));
        finish(plainDecoder, plain);
        if (plain.clearCount() == 0) {
            whole.setAnsiColours(false);
            expectSame(whole, plain, "colours off and never on");
        }
    }
    return 0;
}
