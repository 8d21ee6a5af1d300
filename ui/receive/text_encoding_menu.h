// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_encoding.h"

#include <QMenu>

class QAction;

// The receive area's choice of the text display's encoding ("文本编码"): GB, UTF-8 or
// Latin-1, one checked. It shows the session's encoding; it does not keep one.
class TextEncodingMenu : public QMenu {
    Q_OBJECT
  public:
    explicit TextEncodingMenu(QWidget* parent = nullptr);

    // Checks the encoding's item; raises nothing.
    void setEncoding(TextEncoding encoding);

  signals:
    // The user chose an encoding (perhaps the one in use).
    void chosen(TextEncoding encoding);

  protected:
    // The captions follow a switch of the program's language.
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();

    [[nodiscard]] QAction* item(TextEncoding encoding) const;

    QAction* m_gb = nullptr;
    QAction* m_utf8 = nullptr;
    QAction* m_latin1 = nullptr;
};
