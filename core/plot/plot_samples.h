// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/plot/plot_extremes.h"
#include "core/plot/plot_line_parser.h"

#include <QString>
#include <deque>
#include <span>
#include <vector>

// The samples a plot keeps: up to kMaxChannels channels, the first names seen (a value by
// position is the channel named by its position, "1", "2"...), each keeping its last
// channelLimit() samples with the line they came from and the time it arrived. Older samples
// go first. The channels share a memory limit equally: the more channels, the fewer samples
// each keeps, up to limit().
//
// A sample takes 16 bytes: its value, and its line and time as 32-bit offsets from a base of
// its channel's. When an offset would overflow (after about 49 days, or 4 billion lines), the
// channel's samples more than half that span older than the new one go (about 24 days, or 2
// billion lines back), and the base moves up to the oldest left. The extremes of its values,
// kept for drawing, add about one byte a sample, beyond the memory limit.
class PlotSamples {
  public:
    static constexpr int kMaxChannels = 64;
    static constexpr qsizetype kDefaultLimit = 1'000'000;
    static constexpr qsizetype kMinLimit = 1'000;
    static constexpr qsizetype kMaxLimit = 10'000'000;
    static constexpr int kDefaultMemoryMB = 200;
    static constexpr int kMinMemoryMB = 16;
    static constexpr int kMaxMemoryMB = 16'384;

    explicit PlotSamples(qsizetype limit = kDefaultLimit, int memoryMB = kDefaultMemoryMB);

    // Clamped to kMinLimit..kMaxLimit; channels holding more drop their oldest samples.
    void setLimit(qsizetype limit);
    [[nodiscard]] qsizetype limit() const { return m_limit; }
    // The memory all samples may take, in MiB, clamped to kMinMemoryMB..kMaxMemoryMB; channels
    // holding more than their share drop their oldest samples.
    void setMemoryLimit(int megabytes);
    [[nodiscard]] int memoryLimit() const { return m_memoryMB; }
    // The samples each channel keeps: limit(), or fewer where the channels' shares of the
    // memory limit hold fewer.
    [[nodiscard]] qsizetype channelLimit() const { return m_channelLimit; }

    // One line's values, arrived timeMs after the plot started. A time earlier than the last
    // line's (the clock was set back) counts as the last line's. Values of channels beyond
    // the first kMaxChannels are dropped; a line none of whose values is kept counts no line.
    void addLine(qint64 timeMs, std::span<const PlotField> fields);
    // Empties every channel and forgets the names; lines count from 0 again.
    void clear();

    [[nodiscard]] int channelCount() const { return int(m_channels.size()); }
    [[nodiscard]] const QString& channelName(int channel) const { return m_channels[channel].name; }
    [[nodiscard]] qsizetype sampleCount(int channel) const {
        return qsizetype(m_channels[channel].samples.size());
    }
    [[nodiscard]] double value(int channel, qsizetype index) const {
        return m_channels[channel].samples[index].value;
    }
    // The least and greatest value of a channel's samples from index first up to last
    // (exclusive, first < last), the first of equal values taken, in time that does not grow
    // with the number of samples.
    [[nodiscard]] PlotExtremes::Extent extremes(int channel, qsizetype first, qsizetype last) const;
    // The number of the line a sample came from, 0 for the first line kept since the start.
    [[nodiscard]] qint64 line(int channel, qsizetype index) const;
    // Milliseconds from the plot's start to the sample's arrival.
    [[nodiscard]] qint64 timeMs(int channel, qsizetype index) const;
    // The index of a channel's first sample at or after a time, or from a line on.
    [[nodiscard]] qsizetype firstAtOrAfterTime(int channel, qint64 timeMs) const;
    [[nodiscard]] qsizetype firstFromLine(int channel, qint64 line) const;
    // Calls visit(line, timeMs, value) for a channel's samples from index first up to last,
    // oldest first: a walk without an index lookup per sample.
    template <typename Visit>
    void visit(int channel, qsizetype first, qsizetype last, Visit&& visit) const {
        const Channel& c = m_channels[channel];
        const auto end = c.samples.begin() + last;
        for (auto it = c.samples.begin() + first; it != end; ++it)
            visit(c.lineBase + it->line, c.timeBase + it->timeMs, it->value);
    }
    // The lines that gave at least one kept value.
    [[nodiscard]] qint64 lineCount() const { return m_lines; }
    // The time of the last line kept, 0 before the first.
    [[nodiscard]] qint64 lastTimeMs() const { return m_lastTimeMs; }
    // Changes with every line kept and every clear: a view redraws only when it moved.
    [[nodiscard]] quint64 revision() const { return m_revision; }

  private:
    struct Sample {
        double value;
        quint32 line;
        quint32 timeMs;
    };
    struct Channel {
        QString name;
        std::deque<Sample> samples;
        qint64 lineBase = 0;
        qint64 timeBase = 0;
        PlotExtremes extremes; // of the values, numbered from the channel's first sample
        // Tells the extremes that the samples before the kept ones are gone.
        void followDrops() { extremes.dropBefore(extremes.count() - qint64(samples.size())); }
    };

    // The largest offset a sample may have from its channel's base.
    static constexpr qint64 kOffsetSpan = qint64(1) << 32;

    [[nodiscard]] int channelOf(const PlotField& field);
    void append(Channel& channel, qint64 line, qint64 timeMs, double value);
    // Works out channelLimit() anew and drops what channels hold beyond it.
    void followLimits();

    std::vector<Channel> m_channels;
    // The channel of each position, -1 until one is made for it.
    std::vector<int> m_positions = std::vector<int>(kMaxPositions + 1, -1);
    qsizetype m_limit;
    int m_memoryMB;
    qsizetype m_channelLimit = 0;
    qint64 m_lines = 0;
    qint64 m_lastTimeMs = 0;
    quint64 m_revision = 0;
};
