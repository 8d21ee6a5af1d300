// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plot/plot_choices.h"

#include "core/plot/plot_samples.h"
#include "ui/choices/offered_choice.h"
#include "ui/choices/settings_keys.h"

#include <QSettings>
#include <algorithm>

PlotChoices PlotChoices::load() {
    namespace Keys = SettingsKeys::Plot;
    const QSettings settings;
    PlotChoices choices;
    choices.geometry = settings.value(Keys::Geometry).toByteArray();
    choices.timeSpan =
        offeredChoice(kTimeSpans, settings.value(Keys::TimeSpan).toInt(), choices.timeSpan);
    choices.sampleSpan =
        offeredChoice(kSampleSpans, settings.value(Keys::SampleSpan).toInt(), choices.sampleSpan);
    choices.bySample = settings.value(Keys::BySample, false).toBool();
    choices.limit =
        std::clamp(settings.value(Keys::Limit, qlonglong(PlotSamples::kDefaultLimit)).toLongLong(),
                   qlonglong(PlotSamples::kMinLimit), qlonglong(PlotSamples::kMaxLimit));
    choices.memoryLimit =
        std::clamp(settings.value(Keys::MemoryLimit, PlotSamples::kDefaultMemoryMB).toInt(),
                   PlotSamples::kMinMemoryMB, PlotSamples::kMaxMemoryMB);
    choices.namesOnly = settings.value(Keys::NamesOnly, false).toBool();
    choices.csvFile = settings.value(Keys::CsvFile, QStringLiteral("plot.csv")).toString();
    choices.pngFile = settings.value(Keys::PngFile, QStringLiteral("plot.png")).toString();
    return choices;
}

void PlotChoices::save() const {
    namespace Keys = SettingsKeys::Plot;
    QSettings settings;
    settings.setValue(Keys::Geometry, geometry);
    settings.setValue(Keys::TimeSpan, timeSpan);
    settings.setValue(Keys::SampleSpan, sampleSpan);
    settings.setValue(Keys::BySample, bySample);
    settings.setValue(Keys::Limit, qlonglong(limit));
    settings.setValue(Keys::MemoryLimit, memoryLimit);
    settings.setValue(Keys::NamesOnly, namesOnly);
    settings.setValue(Keys::CsvFile, csvFile);
    settings.setValue(Keys::PngFile, pngFile);
}
