// SPDX-License-Identifier: GPL-3.0-or-later
// The frame check alone, without a port or a window: frames of several lengths checked with
// the menu's algorithms and with parameters outside the catalogue, each pass over the same
// bytes. Each rate is printed beside the rate of reading the same bytes once (a plain sum of
// every byte), measured in the same run, and beside the target of 50 MB/s.
#include "core/checksum/checksum.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

constexpr double kTargetMBps = 50;
constexpr qsizetype kBytes = 16 * 1000 * 1000;
constexpr int kRuns = 5;
// Where the plain read leaves its sum, so that the compiler keeps the loop.
volatile quint8 g_sink = 0;

// Frames of one length, back to back, each ending in its checksum.
QList<QByteArray> makeFrames(qsizetype frameSize, const Checksum& checksum) {
    std::mt19937 random(7);
    QList<QByteArray> frames;
    for (qsizetype total = 0; total < kBytes; total += frameSize) {
        QByteArray data(frameSize - checksum.size(), Qt::Uninitialized);
        for (char& b : data)
            b = char(random());
        frames << withChecksum(data, {}, checksum, false);
    }
    return frames;
}

// The median rate over the runs, in MB/s, of a pass that visits every frame.
template <typename Pass> double medianRate(const QList<QByteArray>& frames, Pass pass) {
    std::vector<double> rates;
    qsizetype bytes = 0;
    for (const QByteArray& frame : frames)
        bytes += frame.size();
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const qsizetype counted = pass(frames);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (counted != qsizetype(frames.size()))
            std::fprintf(stderr, "  %lld of %lld frames held\n", qint64(counted),
                         qint64(frames.size()));
        rates.push_back(double(bytes) / seconds / 1e6);
    }
    std::nth_element(rates.begin(), rates.begin() + kRuns / 2, rates.end());
    return rates[kRuns / 2];
}

} // namespace

int main() {
    std::printf("Frame check (MB = 10^6 bytes, %lld MB of frames, median of %d runs)\n",
                qint64(kBytes / 1000000), kRuns);
    const QStringList keys{"CRC-16/MODBUS",
                           "CRC-16/IBM-3740",
                           "CRC-8/MAXIM-DOW",
                           "CRC-32/ISO-HDLC",
                           "CRC-24/BLE",
                           "SUM8",
                           "LRC",
                           "width=16 poly=0x1021 init=0x1234 refin=true "
                           "refout=true xorout=0x0000"};
    for (const qsizetype frameSize : {8, 256}) {
        for (const QString& key : keys) {
            const Checksum checksum = *parseChecksum(key).checksum;
            const QList<QByteArray> frames = makeFrames(frameSize, checksum);
            const double read = medianRate(frames, [](const QList<QByteArray>& all) {
                quint8 sum = 0;
                for (const QByteArray& frame : all)
                    for (const char b : frame)
                        sum = quint8(sum + quint8(b));
                g_sink = sum;
                return all.size();
            });
            const double check = medianRate(frames, [&checksum](const QList<QByteArray>& all) {
                qsizetype held = 0;
                for (const QByteArray& frame : all)
                    held += frameChecksumHolds(frame, checksum, false) ? 1 : 0;
                return held;
            });
            const QString name = key.startsWith(QLatin1String("width")) ? "other parameters" : key;
            std::printf("%4lld-byte frames %-18s %8.1f MB/s, %.2f of a plain read (%.0f MB/s), "
                        "x%.1f target %.0f MB/s\n",
                        qint64(frameSize), qPrintable(name), check, check / read, read,
                        check / kTargetMBps, kTargetMBps);
        }
    }
    return 0;
}
