// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/display_format.h"
#include "ui/platform/platform.h"
#include "ui/receive/receive_choices.h"

#include <QObject>

class QMenu;
class ReceiveView;

// The hex dump's entries in the receive area's menu: "Hex+ASCII", a view beside the Hex and
// Dec of the area's controls, its row width ("每行字节数": 8, 16 or 32, remembered), and the
// copies of the selected bytes, in the hexadecimal views, as hex text, as a C array and as
// Python bytes. Without a selection the copies take every byte the area shows.
class HexDumpMenu : public QObject {
    Q_OBJECT
  public:
    HexDumpMenu(ReceiveView& view, ReceiveChoices& choices, Platform& platform,
                QObject* parent = nullptr);

    // Adds the entries for the view the area shows.
    void addEntries(QMenu* menu, DisplayFormat shown);
    // The bytes shown in the selection, or in the whole area without one.
    [[nodiscard]] QByteArray selectedBytes() const;

  signals:
    // "Hex+ASCII" was checked or unchecked.
    void viewChosen(bool hexDump);
    // Another row width was chosen.
    void rowBytesChosen(int rowBytes);

  private:
    void copy(QString (*form)(QByteArrayView));

    ReceiveView& m_view;
    ReceiveChoices& m_choices;
    Platform& m_platform;
};
