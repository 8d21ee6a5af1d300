// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/plot/plot_samples.h"

#include <QByteArray>
#include <QString>
#include <array>

// What the plot window remembers between runs, loaded and saved in one place.
struct PlotChoices {
    // The spans the axis offers: seconds by time, lines by sample number.
    static constexpr std::array<int, 10> kTimeSpans{1, 2, 5, 10, 30, 60, 300, 600, 1800, 3600};
    static constexpr std::array<int, 5> kSampleSpans{100, 1'000, 10'000, 100'000, 1'000'000};

    QByteArray geometry; // the window's place and size; empty before the first close
    int timeSpan = 10;
    int sampleSpan = 1'000;
    bool bySample = false;
    qsizetype limit = PlotSamples::kDefaultLimit;    // samples kept per channel
    int memoryLimit = PlotSamples::kDefaultMemoryMB; // MiB all samples may take
    bool namesOnly = false;                          // channels from name:value pairs only
    QString csvFile;
    QString pngFile;

    // Values that are none of the offered ones fall back to the defaults.
    [[nodiscard]] static PlotChoices load();
    void save() const;
};
