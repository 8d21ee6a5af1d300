// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/script/script_host.h"
#include "ui/script/script_log_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>

// What a script's own window shows: its log, a line at a time, and its verdict; nothing while
// no script has opened the window.
inline QStringList logLines(const ScriptHost& host) {
    if (!host.window())
        return {};
    const QString text =
        host.window()->findChild<QPlainTextEdit*>(QStringLiteral("scriptLog"))->toPlainText();
    return text.isEmpty() ? QStringList{} : text.split(u'\n');
}

inline QString verdictOf(const ScriptHost& host) {
    return host.window()
               ? host.window()->findChild<QLabel*>(QStringLiteral("scriptVerdict"))->text()
               : QString();
}
