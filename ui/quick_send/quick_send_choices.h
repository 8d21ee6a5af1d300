// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// What the window of ready commands remembers between runs, loaded and saved in one place. The
// commands themselves are kept in a file of their own beside the settings.
struct QuickSendChoices {
    QByteArray geometry; // the window's place and size; empty before it was first shown

    [[nodiscard]] static QuickSendChoices load();
    void save() const;

    // Where the user's list of commands is kept: quick-commands.json beside the settings file.
    [[nodiscard]] static QString commandListPath();
};
