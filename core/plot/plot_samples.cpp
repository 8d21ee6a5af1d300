// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_samples.h"

#include <algorithm>

PlotSamples::PlotSamples(qsizetype limit, int memoryMB)
    : m_limit(std::clamp(limit, kMinLimit, kMaxLimit)),
      m_memoryMB(std::clamp(memoryMB, kMinMemoryMB, kMaxMemoryMB)) {
    followLimits();
}

void PlotSamples::setLimit(qsizetype limit) {
    m_limit = std::clamp(limit, kMinLimit, kMaxLimit);
    followLimits();
    ++m_revision;
}

void PlotSamples::setMemoryLimit(int megabytes) {
    m_memoryMB = std::clamp(megabytes, kMinMemoryMB, kMaxMemoryMB);
    followLimits();
    ++m_revision;
}

void PlotSamples::followLimits() {
    const qint64 share =
        (qint64(m_memoryMB) << 20) / qint64(sizeof(Sample)) / std::max(1, channelCount());
    m_channelLimit = std::min(m_limit, qsizetype(share));
    for (Channel& channel : m_channels) {
        auto& samples = channel.samples;
        if (qsizetype(samples.size()) > m_channelLimit) {
            samples.erase(samples.begin(), samples.end() - m_channelLimit);
            channel.followDrops();
        }
    }
}

int PlotSamples::channelOf(const PlotField& field) {
    if (field.name.isEmpty()) {
        if (field.position < 1 || field.position > kMaxPositions)
            return -1;
        int& known = m_positions[field.position];
        if (known < 0 && channelCount() < kMaxChannels) {
            known = channelCount();
            m_channels.push_back({QString::number(field.position), {}, 0, 0, {}});
            followLimits();
        }
        return known;
    }
    for (int channel = 0; channel < channelCount(); ++channel)
        if (m_channels[channel].name == field.name)
            return channel;
    if (channelCount() == kMaxChannels)
        return -1;
    m_channels.push_back({field.name.toString(), {}, 0, 0, {}});
    followLimits();
    return channelCount() - 1;
}

void PlotSamples::addLine(qint64 timeMs, std::span<const PlotField> fields) {
    timeMs = std::max(timeMs, m_lastTimeMs);
    bool kept = false;
    for (const PlotField& field : fields) {
        const int channel = channelOf(field);
        if (channel < 0)
            continue;
        append(m_channels[channel], m_lines, timeMs, field.value);
        kept = true;
    }
    if (kept) {
        ++m_lines;
        m_lastTimeMs = timeMs;
        ++m_revision;
    }
}

void PlotSamples::append(Channel& channel, qint64 line, qint64 timeMs, double value) {
    auto& samples = channel.samples;
    if (samples.empty()) {
        channel.lineBase = line;
        channel.timeBase = timeMs;
    } else if (line - channel.lineBase >= kOffsetSpan || timeMs - channel.timeBase >= kOffsetSpan) {
        // The base moves up to the oldest sample within half the span of this one, so that
        // the next move is half a span away; older samples go.
        constexpr qint64 half = kOffsetSpan / 2;
        while (!samples.empty() && (line - (channel.lineBase + samples.front().line) >= half ||
                                    timeMs - (channel.timeBase + samples.front().timeMs) >= half))
            samples.pop_front();
        channel.followDrops();
        const qint64 lineBase = samples.empty() ? line : channel.lineBase + samples.front().line;
        const qint64 timeBase =
            samples.empty() ? timeMs : channel.timeBase + samples.front().timeMs;
        for (Sample& sample : samples) {
            sample.line = quint32(channel.lineBase + sample.line - lineBase);
            sample.timeMs = quint32(channel.timeBase + sample.timeMs - timeBase);
        }
        channel.lineBase = lineBase;
        channel.timeBase = timeBase;
    }
    samples.push_back(
        {value, quint32(line - channel.lineBase), quint32(timeMs - channel.timeBase)});
    channel.extremes.push(value);
    if (qsizetype(samples.size()) > m_channelLimit) {
        samples.pop_front();
        channel.followDrops();
    }
}

void PlotSamples::clear() {
    m_channels.clear();
    followLimits();
    std::fill(m_positions.begin(), m_positions.end(), -1);
    m_lines = 0;
    m_lastTimeMs = 0;
    ++m_revision;
}

PlotExtremes::Extent PlotSamples::extremes(int channel, qsizetype first, qsizetype last) const {
    const Channel& c = m_channels[channel];
    const qint64 dropped = c.extremes.count() - qint64(c.samples.size());
    return c.extremes.extent(dropped + first, dropped + last, [&c, dropped](qint64 number) {
        return c.samples[size_t(number - dropped)].value;
    });
}

qint64 PlotSamples::line(int channel, qsizetype index) const {
    const Channel& c = m_channels[channel];
    return c.lineBase + c.samples[index].line;
}

qint64 PlotSamples::timeMs(int channel, qsizetype index) const {
    const Channel& c = m_channels[channel];
    return c.timeBase + c.samples[index].timeMs;
}

qsizetype PlotSamples::firstAtOrAfterTime(int channel, qint64 timeMs) const {
    const Channel& c = m_channels[channel];
    const auto found =
        std::partition_point(c.samples.begin(), c.samples.end(), [&](const Sample& sample) {
            return c.timeBase + sample.timeMs < timeMs;
        });
    return found - c.samples.begin();
}

qsizetype PlotSamples::firstFromLine(int channel, qint64 line) const {
    const Channel& c = m_channels[channel];
    const auto found =
        std::partition_point(c.samples.begin(), c.samples.end(),
                             [&](const Sample& sample) { return c.lineBase + sample.line < line; });
    return found - c.samples.begin();
}
