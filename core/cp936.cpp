// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp936.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace {

constexpr const char* kCodec = "GBK";

bool isLead(uint8_t byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
bool isTrail(uint8_t byte) {
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

} // namespace

QByteArray toCp936(const QString& text) {
    QStringEncoder encoder(kCodec);
    return encoder.encode(text);
}

QString fromCp936(const QByteArray& bytes) {
    QStringDecoder decoder(kCodec);
    return decoder.decode(bytes);
}

char16_t cp936PairToUnicode(uint8_t lead, uint8_t trail) {
    if (!isLead(lead) || !isTrail(trail))
        return 0;
    // The decoder is asked once per pair, on first use, so start-up pays nothing.
    constexpr char16_t kUnknown = 0;
    constexpr char16_t kNoCharacter = 0xFFFF;
    static std::array<char16_t, 0x10000> cache{};
    static QStringDecoder decoder(kCodec);
    char16_t& known = cache[(lead << 8) | trail];
    if (known == kUnknown) {
        const char pair[2] = {char(lead), char(trail)};
        decoder.resetState();
        const QString decoded = decoder.decode(QByteArrayView(pair, 2));
        known = decoded.size() == 1 ? decoded.front().unicode() : kNoCharacter;
    }
    return known == kNoCharacter ? 0 : known;
}
