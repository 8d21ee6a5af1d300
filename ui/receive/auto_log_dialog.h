// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/receive/auto_log_choices.h"

#include <QDialog>

class Platform;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The automatic log's box: on or off, the folder, the file-name template, bytes as received or
// text with a time per line, the rotation and the files kept. It does not block: it reports
// the choices with choicesAccepted() once they can be used; a template or folder that cannot
// is named in a message and the box stays open.
class AutoLogDialog : public QDialog {
    Q_OBJECT
  public:
    AutoLogDialog(const AutoLogChoices& choices, Platform& platform, QWidget* parent);

    // The choices as the box shows them now.
    [[nodiscard]] AutoLogChoices choices() const;

  signals:
    void choicesAccepted(const AutoLogChoices& choices);

  private:
    void onOkClicked();
    // The size means something only for rotation by size.
    void showRotation();

    Platform& m_platform;
    QCheckBox* m_on = nullptr;
    QLineEdit* m_folder = nullptr;
    QLineEdit* m_template = nullptr;
    QComboBox* m_form = nullptr;
    QComboBox* m_rotation = nullptr;
    QSpinBox* m_maxMegabytes = nullptr;
    QSpinBox* m_keep = nullptr;
};
