// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/send/line_pacer.h"

#include <QDialog>

class Platform;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// The box of line-by-line sending: on or off, the delay after each character and after each
// line, and what to wait for before the next line (nothing, a prompt, the line's echo) within a
// timeout. It does not block: it reports the pacing with pacingAccepted() once it can be used;
// a pacing that cannot is named in a message and the box stays open.
class LineByLineDialog : public QDialog {
    Q_OBJECT
  public:
    LineByLineDialog(const LinePacing& pacing, Platform& platform, QWidget* parent);

    [[nodiscard]] LinePacing pacing() const;

  signals:
    void pacingAccepted(const LinePacing& pacing);

  private:
    void onOkClicked();
    // The prompt and the timeout mean something only while something is awaited.
    void showWait();

    Platform& m_platform;
    QCheckBox* m_on = nullptr;
    QSpinBox* m_charDelay = nullptr;
    QSpinBox* m_lineDelay = nullptr;
    QComboBox* m_wait = nullptr;
    QLineEdit* m_prompt = nullptr;
    QCheckBox* m_regex = nullptr;
    QSpinBox* m_timeout = nullptr;
};
