// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plot/plot_export_progress.h"

#include "core/plot/plot_csv_export.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace {
// The bar counts in thousandths.
constexpr int kProgressSteps = 1000;
} // namespace

// Shows a bar and a cancel button that follow() ties to one export through signals; the export's
// finished signal hides them again. The constructor sets no captions, so retranslate() has to run
// once before the first showing as well as after a language change.
PlotExportProgress::PlotExportProgress(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("plotExportProgress");
    m_bar->setRange(0, kProgressSteps);
    m_bar->setMinimumWidth(200);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName("plotCancelExport");
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel);
    hide();
}

// The file stays as it was when the export is cancelled; it ends after the block it writes.
void PlotExportProgress::follow(PlotCsvExport& plotExport) {
    m_bar->setValue(0);
    // With m_bar as the context, the update runs in the bar's thread, even if the signal comes
    // from another.
    connect(&plotExport, &PlotCsvExport::progressed, m_bar, [this, &plotExport](qint64 written) {
        // At least 1, so that an export without samples does not divide by zero.
        const qint64 total = std::max<qint64>(plotExport.sampleCount(), 1);
        // Multiplied before dividing, as whole numbers would otherwise give 0 until the end:
        // 500,000 of 2,000,000 gives 250, a quarter of the bar.
        m_bar->setValue(int(written * kProgressSteps / total));
    });
    connect(&plotExport, &PlotCsvExport::finished, this, &QWidget::hide);
    connect(m_cancel, &QPushButton::clicked, &plotExport, &PlotCsvExport::cancel);
    show();
}

void PlotExportProgress::retranslate() {
    m_bar->setFormat(tr("正在导出 CSV… %p%"));
    m_cancel->setText(tr("取消导出"));
}
