// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_csv_export.h"

#include "core/plot/plot_csv.h"

#include <QSaveFile>

PlotCsvExport::PlotCsvExport(const PlotSamples& samples, QString fileName, QObject* parent)
    : QObject(parent), m_samples(samples), m_fileName(std::move(fileName)) {
    for (int channel = 0; channel < m_samples.channelCount(); ++channel)
        m_sampleCount += m_samples.sampleCount(channel);
}

PlotCsvExport::~PlotCsvExport() {
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void PlotCsvExport::start() {
    m_thread = std::thread([this] { write(); });
}

// On the export's thread: what it tells is handed to this object's thread, where it is
// dropped if the object is gone by then.
void PlotCsvExport::write() {
    auto tell = [this](auto&& emitting) {
        QMetaObject::invokeMethod(this, std::forward<decltype(emitting)>(emitting),
                                  Qt::QueuedConnection);
    };
    auto finish = [&](Outcome outcome, const QString& failure) {
        tell([this, outcome, failure] { emit finished(outcome, failure); });
    };
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        return finish(Outcome::Failed, file.errorString());
    const QString failure = writePlotCsv(m_samples, file, [&](qint64 written) {
        tell([this, written] { emit progressed(written); });
        return !m_cancelled;
    });
    if (!failure.isEmpty())
        return finish(Outcome::Failed, failure);
    if (m_cancelled)
        return finish(Outcome::Cancelled, {});
    // The buffered rest is flushed and checked first: commit() alone can rename a file the
    // disk cut short into place and report success.
    if (!file.flush() || !file.commit())
        return finish(Outcome::Failed, file.errorString());
    finish(Outcome::Written, {});
}
