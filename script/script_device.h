// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// What a script does to its port, each run on the session's thread. Each gives the reason it
// could not be done, empty when it was.
class ScriptDevice {
  public:
    // What becomes of an output line.
    enum class LineChange { Keep, High, Low, Toggle };

    virtual ~ScriptDevice() = default;

    virtual QString send(const QByteArray& bytes) = 0;
    virtual QString changeLines(LineChange dataTerminalReady, LineChange requestToSend) = 0;
    virtual QString sendBreak() = 0;
    // Line settings as the settings box reads them ("115200,N,8,1").
    virtual QString applySettings(const QString& settings) = 0;
};
