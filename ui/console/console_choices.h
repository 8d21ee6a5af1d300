// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/console/console_keyboard.h"

#include <QByteArray>
#include <QString>
#include <array>

// What the console window remembers between runs, loaded and saved in one place.
struct ConsoleChoices {
    static constexpr std::array<int, 10> kFontSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 24};

    QByteArray geometry; // the window's place and size; empty before the first close
    int fontSize = 11;
    EnterKey enterKey = EnterKey::Cr;
    BackspaceKey backspaceKey = BackspaceKey::Del;
    bool localEcho = false;
    QString saveFile;

    // Values that are none of the offered ones fall back to the defaults.
    [[nodiscard]] static ConsoleChoices load();
    void save() const;
};
