// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class PlotCsvExport;
class QProgressBar;
class QPushButton;

// How far a CSV export of the plot is, with a button that cancels it: shown while an export
// runs, hidden otherwise.
class PlotExportProgress : public QWidget {
    Q_OBJECT
  public:
    explicit PlotExportProgress(QWidget* parent = nullptr);

    // Shows the export's progress until it finishes.
    void follow(PlotCsvExport& plotExport);
    void retranslate();

  private:
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};
