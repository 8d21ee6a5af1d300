// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/quick_send/command_file.h"
#include "ui/quick_send/quick_send_choices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSettings>
#include <QTest>

// The user's list of ready commands as the window keeps it between runs: written before the
// window starts, as a run before would have left it, read back after, and removed when done.
inline void keepCommands(const QList<QuickCommand>& commands) {
    QDir().mkpath(QFileInfo(QuickSendChoices::commandListPath()).path());
    QCOMPARE(CommandFile::write(QuickSendChoices::commandListPath(), commands), QString());
}

inline QList<QuickCommand> keptCommands() {
    return CommandFile::read(QuickSendChoices::commandListPath()).commands;
}

inline void forgetKeptCommands() {
    QFile::remove(QuickSendChoices::commandListPath());
}

// The base of a test class whose functions each start with no remembered choices, and leave
// no kept list and no device for COM1 behind.
class KeptCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { QSettings().clear(); }
    void cleanup() {
        forgetKeptCommands();
        qunsetenv("VELMORA_COM1");
    }
};
