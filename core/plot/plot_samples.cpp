// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_samples.h"

#include <algorithm>

PlotSamples::PlotSamples(qsizetype limit) : m_limit(std::clamp(limit, kMinLimit, kMaxLimit)) {}

void PlotSamples::setLimit(qsizetype limit) {
    m_limit = std::clamp(limit, kMinLimit, kMaxLimit);
    for (Channel& channel : m_channels)
        trim(channel);
    ++m_revision;
}

void PlotSamples::trim(Channel& channel) const {
    while (qsizetype(channel.samples.size()) > m_limit)
        channel.samples.pop_front();
    if (channel.samples.empty())
        channel.samples.shrink_to_fit();
}

int PlotSamples::channelOf(const PlotField& field) {
    if (field.name.isEmpty()) {
        if (field.position < 1 || field.position > kMaxPositions)
            return -1;
        int& known = m_positions[field.position];
        if (known < 0 && channelCount() < kMaxChannels) {
            known = channelCount();
            m_channels.push_back({QString::number(field.position), {}, 0, 0});
        }
        return known;
    }
    for (int channel = 0; channel < channelCount(); ++channel) {
        if (m_channels[channel].name == field.name)
            return channel;
    }
    if (channelCount() == kMaxChannels)
        return -1;
    m_channels.push_back({field.name.toString(), {}, 0, 0});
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
    } else if (line - channel.lineBase >= m_span || timeMs - channel.timeBase >= m_span) {
        // The base moves up to the oldest sample within half the span of this one, so that
        // the next move is half a span away; older samples go.
        const qint64 half = m_span / 2;
        while (!samples.empty() && (line - (channel.lineBase + samples.front().line) >= half ||
                                    timeMs - (channel.timeBase + samples.front().timeMs) >= half))
            samples.pop_front();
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
    if (qsizetype(samples.size()) > m_limit)
        samples.pop_front();
}

void PlotSamples::clear() {
    m_channels.clear();
    std::fill(m_positions.begin(), m_positions.end(), -1);
    m_lines = 0;
    m_lastTimeMs = 0;
    ++m_revision;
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
