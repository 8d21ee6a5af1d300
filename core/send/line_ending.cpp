// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/line_ending.h"

#include <QLatin1StringView>
#include <QtGlobal>
#include <array>

namespace {

constexpr std::array<LineEnding, 4> kLineEndings{{
    {"none", QT_TRANSLATE_NOOP("LineEnding", "不发送"), {}},
    {"cr", QT_TRANSLATE_NOOP("LineEnding", "CR"), "\r"},
    {"lf", QT_TRANSLATE_NOOP("LineEnding", "LF"), "\n"},
    {"crlf", QT_TRANSLATE_NOOP("LineEnding", "CR LF"), "\r\n"},
}};

} // namespace

std::span<const LineEnding> lineEndings() {
    return kLineEndings;
}

const LineEnding& lineEndingByKey(QStringView key) {
    for (const LineEnding& ending : kLineEndings)
        if (key == QLatin1StringView(ending.key))
            return ending;
    return kLineEndings.front();
}

QByteArray withLineEnding(const QByteArray& text, QByteArrayView ending) {
    QByteArray out;
    out.reserve(text.size() + ending.size());
    const qsizetype n = text.size();
    bool lineOpen = false; // bytes of a line not yet ended
    for (qsizetype i = 0; i < n; ++i) {
        const char b = text[i];
        if (b == '\r' || b == '\n') {
            if (b == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i; // CR LF is one line break
            out.append(ending);
            lineOpen = false;
        } else {
            out.append(b);
            lineOpen = true;
        }
    }
    if (lineOpen)
        out.append(ending);
    return out;
}
