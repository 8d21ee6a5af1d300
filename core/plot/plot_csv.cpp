// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_csv.h"

#include "core/plot/plot_samples.h"

#include <QIODevice>
#include <array>
#include <charconv>
#include <limits>
#include <vector>

namespace {

// Rows are gathered and written in blocks of about this many bytes.
constexpr qsizetype kBlockBytes = 1 << 20;

bool flush(QIODevice& device, QByteArray& block) {
    const bool written = device.write(block) == block.size();
    block.clear();
    return written;
}

} // namespace

QByteArray csvTextCell(const QString& text) {
    QByteArray cell = text.toUtf8();
    if (cell.contains(',') || cell.contains('"') || cell.contains('\n') || cell.contains('\r'))
        cell = '"' + cell.replace("\"", "\"\"") + '"';
    return cell;
}

QByteArray csvSeconds(qint64 ms) {
    const QByteArray millis = QByteArray::number(ms % 1000).rightJustified(3, '0');
    return QByteArray::number(ms / 1000) + '.' + millis;
}

// std::to_chars gives the shortest text that reads back as the same double, and keeps the sign
// of a negative zero, which QByteArray::number drops.
QByteArray csvNumber(double value) {
    std::array<char, 32> text;
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return QByteArray(text.data(), result.ptr - text.data());
}

QString writePlotCsv(const PlotSamples& samples, QIODevice& device,
                     const PlotCsvProgress& progress) {
    const int channels = samples.channelCount();
    QByteArray block = "time_s";
    for (int channel = 0; channel < channels; ++channel)
        block += ',' + csvTextCell(samples.channelName(channel));
    block += "\r\n";

    // A merge of the channels by line: each row is the oldest line some channel still holds.
    std::vector<qsizetype> next(channels, 0);
    qint64 written = 0;
    constexpr qint64 kNone = std::numeric_limits<qint64>::max();
    for (;;) {
        qint64 row = kNone;
        qint64 rowTime = 0;
        for (int channel = 0; channel < channels; ++channel) {
            if (next[channel] < samples.sampleCount(channel) &&
                samples.line(channel, next[channel]) < row) {
                row = samples.line(channel, next[channel]);
                rowTime = samples.timeMs(channel, next[channel]);
            }
        }
        if (row == kNone)
            break;
        block += csvSeconds(rowTime);
        for (int channel = 0; channel < channels; ++channel) {
            block += ',';
            if (next[channel] < samples.sampleCount(channel) &&
                samples.line(channel, next[channel]) == row) {
                block += csvNumber(samples.value(channel, next[channel]++));
                ++written;
            }
        }
        block += "\r\n";
        if (block.size() >= kBlockBytes) {
            if (!flush(device, block))
                return device.errorString();
            if (progress && !progress(written))
                return {};
        }
    }
    if (!flush(device, block))
        return device.errorString();
    return {};
}
