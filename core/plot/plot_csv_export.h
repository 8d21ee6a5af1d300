// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/plot/plot_samples.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <thread>

// Writes a plot's samples into a CSV file (writePlotCsv) on a thread of its own, so that the
// window goes on answering while a large file is written. The samples are read where they are,
// without a copy: they must not change from start() until finished() (reading them meanwhile is
// fine). The file is replaced only once every row is written: a cancelled or failed export
// leaves what was there. Its signals come in the thread it was made in.
class PlotCsvExport : public QObject {
    Q_OBJECT
  public:
    enum class Outcome { Written, Cancelled, Failed };

    PlotCsvExport(const PlotSamples& samples, QString fileName, QObject* parent = nullptr);
    // Cancels the writing and waits for its thread.
    ~PlotCsvExport() override;

    void start();
    // The writing stops after the block it is at.
    void cancel() { m_cancelled = true; }
    [[nodiscard]] const QString& fileName() const { return m_fileName; }
    // The samples the file holds once written.
    [[nodiscard]] qint64 sampleCount() const { return m_sampleCount; }

  signals:
    // After each block: how many of the samples are written.
    void progressed(qint64 written);
    // Once, at the end; failure says what went wrong when the outcome is Failed.
    void finished(PlotCsvExport::Outcome outcome, const QString& failure);

  private:
    void write();

    const PlotSamples& m_samples;
    const QString m_fileName;
    qint64 m_sampleCount = 0;
    std::atomic<bool> m_cancelled{false};
    std::thread m_thread;
};
