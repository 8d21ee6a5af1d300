// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class PlotSamples;

// What the plot's readout says while paused: the key under the pointer with every shown
// channel's value there, and the marks A and B with each shown channel's difference between
// them. Keys are sample numbers (by sample) or seconds since the plot began.
class PlotReadout {
    Q_DECLARE_TR_FUNCTIONS(PlotReadout)
  public:
    using Marks = std::array<std::optional<double>, 2>;

    PlotReadout(const PlotSamples& samples, std::function<bool(int)> isShown, bool bySample)
        : m_samples(samples), m_isShown(std::move(isShown)), m_bySample(bySample) {}

    [[nodiscard]] QString text(std::optional<double> hovered, const Marks& marks) const;

  private:
    // A channel's value at a key: its last sample at or before it.
    [[nodiscard]] std::optional<double> valueAt(int channel, double key) const;
    [[nodiscard]] QString keyText(double key) const;
    [[nodiscard]] QString valuesAt(double key) const;

    const PlotSamples& m_samples;
    std::function<bool(int)> m_isShown;
    bool m_bySample;
};
